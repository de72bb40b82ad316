#!/usr/bin/env python3
"""Tests of Tools/GenerateInternalCalls.py: what it writes from a small table,
and the inconsistent tables it refuses. Run by CTest."""
import os
import subprocess
import sys
import tempfile
import unittest

GENERATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'GenerateInternalCalls.py')
AREAS = ['BaseClass', 'Animations', 'Graphics', 'GUI', 'GUIUtility', 'Handles', 'Math',
         'Networking', 'NewDynamics', 'ScriptAssets', 'Utils', 'iPhoneInput']

TYPES = """
type class Object
type class Component : Object
type class Transform : Component
type class Texture : Object
type class RenderTexture : Texture
type struct Vector3
"""

# Calls of the first bindings file; the other files stay empty.
CALLS = """
Object | INTERNAL_CALL_CompareBaseObjects | internal static bool (Object lhs, Object rhs) | Object_CUSTOM_CompareBaseObjects | MonoBoolean (MonoObject* lhs, MonoObject* rhs)
Transform | get_position | public Vector3 () | Transform_GetPosition | Vector3f (Reference<Transform> self)
Transform | set_position | internal void (Vector3 value) | Transform_SetPosition | pending
Transform | INTERNAL_CALL_RotateAround | internal void (ref Vector3 axis, float angle) | Transform_CUSTOM_RotateAround | void (Reference<Transform> self, const Vector3f& axis, float angle)
Texture | INTERNAL_CALL_Apply | internal void (bool updateMipmaps) | Texture_CUSTOM_Apply | pending
RenderTexture | INTERNAL_CALL_Apply | internal void (bool updateMipmaps) | RenderTexture_CUSTOM_Apply | pending
"""

BINDINGS = """
MonoBoolean Object_CUSTOM_CompareBaseObjects(MonoObject* lhs, MonoObject* rhs)
{
	return lhs == rhs;
}

Vector3f Transform_GetPosition(Reference<Transform> self)
{
	return Vector3f();
}

void Transform_CUSTOM_RotateAround(Reference<Transform> self, const Vector3f& axis, float angle)
{
}
"""


def table_text(calls=CALLS, types=TYPES, areas=AREAS):
    text = types
    for area in areas:
        text += f'\n[{area}]\n'
        if area == 'BaseClass':
            text += calls
    return text


class GeneratorTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def path(self, name):
        return os.path.join(self.folder.name, name)

    def run_generator(self, table, bindings=BINDINGS):
        with open(self.path('InternalCalls.txt'), 'w') as handle:
            handle.write(table)
        with open(self.path('Bindings.cpp'), 'w') as handle:
            handle.write(bindings)
        result = subprocess.run([sys.executable, GENERATOR, '--table', self.path('InternalCalls.txt'),
                                 '--cpp', self.path('out.cpp'), '--header', self.path('out.h'),
                                 '--cs', self.path('out.cs'), '--bindings-source', self.path('Bindings.cpp')],
                                capture_output=True, text=True)
        return result.returncode, result.stderr

    def read(self, name):
        with open(self.path(name)) as handle:
            return handle.read()

    def assertRefused(self, table, message, bindings=BINDINGS):
        status, errors = self.run_generator(table, bindings)
        self.assertEqual(1, status, errors)
        self.assertIn(message, errors)
        self.assertFalse(os.path.exists(self.path('out.cpp')), 'nothing is written for a refused table')

    def test_a_consistent_table_gives_tables_declarations_and_managed_members(self):
        status, errors = self.run_generator(table_text())
        self.assertEqual(0, status, errors)
        cpp = self.read('out.cpp')
        self.assertIn('"VorlanEngine.Object::INTERNAL_CALL_CompareBaseObjects",\n\t"VorlanEngine.Transform::get_position",', cpp)
        self.assertIn('Bound(&Object_CUSTOM_CompareBaseObjects)', cpp)
        # Pending calls are bound to the stand-in that names them.
        self.assertIn('Bound(&InternalCallNotBuilt<0, 2>)', cpp)
        self.assertIn('void ExportiPhoneInput()', cpp)
        header = self.read('out.h')
        self.assertIn('Vector3f Transform_GetPosition(Reference<Transform> self);', header)
        self.assertIn('class Transform;', header)
        self.assertNotIn('Transform_SetPosition', header)
        cs = self.read('out.cs')
        # Both accessors make one property; the less visible one says so.
        self.assertIn('public extern Vector3 position\n\t\t{\n'
                      '\t\t\t[MethodImpl(MethodImplOptions.InternalCall)] get;\n'
                      '\t\t\t[MethodImpl(MethodImplOptions.InternalCall)] internal set;', cs)
        self.assertIn('public partial class RenderTexture : Texture', cs)
        # A member that hides one of a base class is declared new.
        self.assertIn('internal new extern void INTERNAL_CALL_Apply(bool updateMipmaps);', cs)
        self.assertIn('internal extern void INTERNAL_CALL_RotateAround(ref Vector3 axis, float angle);', cs)

    def test_refuses_inconsistent_tables(self):
        cases = [
            ('a name listed twice',
             table_text(CALLS + 'Object | INTERNAL_CALL_CompareBaseObjects | internal static bool (Object lhs, Object rhs) | Object_CUSTOM_Other | pending\n'),
             'VorlanEngine.Object::INTERNAL_CALL_CompareBaseObjects is already listed'),
            ('a native function used twice',
             table_text(CALLS + 'Transform | get_rotation | public Vector3 () | Transform_GetPosition | pending\n'),
             'native function Transform_GetPosition is already used'),
            ('a bound function that no source defines',
             table_text(CALLS.replace('Transform_SetPosition | pending', 'Transform_SetPosition | void (Reference<Transform> self, Vector3f value)')),
             'Transform_SetPosition is bound but no bindings source defines it'),
            ('a managed bool taken as 16 bits',
             table_text(CALLS.replace('Texture_CUSTOM_Apply | pending', 'Texture_CUSTOM_Apply | void (Reference<Texture> self, short updateMipmaps)')),
             'parameter updateMipmaps (bool) cannot arrive as short (a managed bool arrives as one byte: MonoBoolean)'),
            ('a bool result returned as int',
             table_text(CALLS.replace('MonoBoolean (MonoObject* lhs', 'int (MonoObject* lhs')),
             'a bool result cannot be returned as int'),
            ('an instance member without its instance',
             table_text(CALLS.replace('void (Reference<Transform> self, const Vector3f& axis, float angle)', 'void (const Vector3f& axis, float angle)')),
             'takes 1 parameter(s) after the instance where the C# signature has 2'),
            ('a method value type passed by value',
             table_text(CALLS.replace('const Vector3f& axis', 'Vector3f axis')),
             'parameter axis (ref Vector3) cannot arrive as Vector3f'),
            ('a type without declaration',
             table_text(CALLS + 'Transform | get_parent | public Trasnform () | Transform_GetParent | pending\n'),
             'type Trasnform is not declared'),
            ('bindings files out of order',
             table_text(areas=['Animations', 'BaseClass'] + AREAS[2:]),
             'the bindings files must be listed once each, in this order'),
        ]
        for what, table, message in cases:
            with self.subTest(what):
                self.assertRefused(table, message)


if __name__ == '__main__':
    unittest.main()
