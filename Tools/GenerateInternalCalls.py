#!/usr/bin/env python3
"""Writes the internal calls' registration tables, native declarations and
C# declarations from Runtime/Export/InternalCalls.txt (its header describes
the format). Run by the build:

  GenerateInternalCalls.py --table FILE --cpp OUT.cpp --header OUT.h --cs OUT.cs
                           [--bindings-source FILE ...]

Exits with status 1 and one message per fault, "FILE:LINE: text", when the
table is inconsistent: a name listed twice, a native function used twice, a
bound native function that no bindings source defines, a native signature
that does not fit its C# signature, a type that is not declared.
"""
import argparse
import os
import re
import sys

# The bindings files, in the order the script host registers them.
AREAS = ['BaseClass', 'Animations', 'Graphics', 'GUI', 'GUIUtility', 'Handles', 'Math',
         'Networking', 'NewDynamics', 'ScriptAssets', 'Utils', 'iPhoneInput']

NAMESPACE = 'VorlanEngine'
PENDING = 'pending'

# C# types that need no declaration.
BUILTIN_TYPES = {'void', 'bool', 'byte', 'char', 'short', 'int', 'uint', 'float', 'double', 'string',
                 'object', 'IntPtr', 'Type', 'IEnumerator'}
INTEGER_TYPES = {'byte', 'char', 'short', 'int', 'uint'}
NATIVE_INTEGERS = {'int', 'unsigned', 'unsigned int', 'short', 'unsigned short', 'char', 'signed char',
                   'unsigned char', 'SInt8', 'UInt8', 'SInt16', 'UInt16', 'SInt32', 'UInt32'}
ACCESSIBILITY = ['public', 'internal', 'protected', 'private']
CS_KEYWORDS = {'abstract', 'as', 'base', 'bool', 'break', 'byte', 'case', 'catch', 'char', 'checked', 'class',
               'const', 'continue', 'decimal', 'default', 'delegate', 'do', 'double', 'else', 'enum', 'event',
               'explicit', 'extern', 'false', 'finally', 'fixed', 'float', 'for', 'foreach', 'goto', 'if',
               'implicit', 'in', 'int', 'interface', 'internal', 'is', 'lock', 'long', 'namespace', 'new', 'null',
               'object', 'operator', 'out', 'override', 'params', 'private', 'protected', 'public', 'readonly',
               'ref', 'return', 'sbyte', 'sealed', 'short', 'sizeof', 'stackalloc', 'static', 'string', 'struct',
               'switch', 'this', 'throw', 'true', 'try', 'typeof', 'uint', 'ulong', 'unchecked', 'unsafe',
               'ushort', 'using', 'virtual', 'void', 'volatile', 'while'}

errors = []


def fail(where, text):
    errors.append(f'{where}: {text}')


class TypeInfo:
    def __init__(self, kind, name, base, where):
        self.kind = kind  # 'class' or 'struct'
        self.name = name
        self.base = base
        self.where = where


class Parameter:
    def __init__(self, modifier, type, name):
        self.modifier = modifier  # '', 'ref' or 'out'
        self.type = type
        self.name = name


class Call:
    def __init__(self, area, cls, member, signature, native, native_signature, where):
        self.area = area
        self.cls = cls
        self.member = member
        self.native = native
        self.native_signature = native_signature
        self.where = where
        self.accessibility = 'internal'
        self.static = False
        self.result = 'void'
        self.parameters = []
        self.parse_signature(signature)

    @property
    def name(self):
        return f'{NAMESPACE}.{self.cls}::{self.member}'

    @property
    def pending(self):
        return self.native_signature == PENDING

    @property
    def is_constructor(self):
        return self.member == '.ctor'

    def parse_signature(self, signature):
        match = re.fullmatch(r'\s*(.*?)\s*\((.*)\)\s*', signature)
        if not match:
            fail(self.where, f'C# signature "{signature}" has no parameter list')
            return
        words = match.group(1).split()
        if words and words[0] in ACCESSIBILITY:
            self.accessibility = words.pop(0)
        else:
            fail(self.where, f'C# signature "{signature}" starts with no accessibility')
        if words and words[0] == 'static':
            self.static = True
            words.pop(0)
        if self.is_constructor:
            if words or self.static:
                fail(self.where, 'a constructor has no result type and is not static')
            self.result = None
        elif len(words) != 1:
            fail(self.where, f'C# signature "{signature}" needs exactly one result type')
        else:
            self.result = words[0]
        text = match.group(2).strip()
        for part in ([p.strip() for p in text.split(',')] if text else []):
            words = part.split()
            modifier = ''
            if words and words[0] in ('ref', 'out'):
                modifier = words.pop(0)
            if len(words) != 2:
                fail(self.where, f'parameter "{part}" is not "[ref|out] Type name"')
                continue
            self.parameters.append(Parameter(modifier, words[0], words[1]))


def parse_table(path):
    types = {}
    type_order = []
    calls = []
    area = None
    seen_areas = []
    with open(path, encoding='utf-8') as table:
        for number, line in enumerate(table, 1):
            where = f'{path}:{number}'
            text = line.strip()
            if not text or text.startswith('#'):
                continue
            if text.startswith('['):
                match = re.fullmatch(r'\[(\w+)\]', text)
                if not match or match.group(1) not in AREAS:
                    fail(where, f'unknown bindings file {text}')
                    continue
                area = match.group(1)
                if area in seen_areas:
                    fail(where, f'bindings file [{area}] listed twice')
                seen_areas.append(area)
                continue
            if text.startswith('type '):
                match = re.fullmatch(r'type\s+(class|struct)\s+(\w+)(?:\s*:\s*(\w+))?', text)
                if not match:
                    fail(where, f'"{text}" is not "type class|struct Name [: Base]"')
                    continue
                kind, name, base = match.groups()
                if kind == 'struct' and base:
                    fail(where, f'struct {name} cannot have a base')
                if name in types:
                    fail(where, f'type {name} declared twice')
                types[name] = TypeInfo(kind, name, base, where)
                type_order.append(name)
                continue
            columns = [c.strip() for c in text.split('|')]
            if len(columns) != 5:
                fail(where, 'a call needs five columns: Class | member | C# signature | native function | native signature')
                continue
            if area is None:
                fail(where, 'a call before the first [bindings file] section')
                continue
            cls, member, signature, native, native_signature = columns
            if not re.fullmatch(r'(get_|set_|INTERNAL_CALL_)\w+|\.ctor', member):
                fail(where, f'member "{member}" is not get_x, set_x, INTERNAL_CALL_Name or .ctor')
            if not re.fullmatch(r'[A-Za-z_]\w*', native):
                fail(where, f'native function "{native}" is not a C++ name')
            calls.append(Call(area, cls, member, signature, native, native_signature, where))
    if seen_areas != AREAS:
        fail(path, 'the bindings files must be listed once each, in this order: ' + ', '.join(AREAS))
    return types, type_order, calls


def check_types(types, calls):
    for info in types.values():
        if info.base and info.base not in types:
            fail(info.where, f'base {info.base} of {info.name} is not declared')

    def check(type_name, where):
        element = type_name[:-2] if type_name.endswith('[]') else type_name
        if element not in BUILTIN_TYPES and element not in types:
            fail(where, f'type {element} is not declared by a "type" line')

    for call in calls:
        if call.cls not in types:
            fail(call.where, f'class {call.cls} is not declared by a "type" line')
        if call.result:
            check(call.result, call.where)
        for parameter in call.parameters:
            check(parameter.type, call.where)
        info = types.get(call.cls)
        if info and info.kind == 'struct' and call.is_constructor:
            fail(call.where, 'a struct has no internal-call constructor')


def derives_from(types, name, ancestor):
    while name:
        if name == ancestor:
            return True
        info = types.get(name)
        name = info.base if info else None
    return False


def check_unique(calls):
    names = {}
    natives = {}
    for call in calls:
        if call.name in names:
            fail(call.where, f'{call.name} is already listed at {names[call.name]}')
        names.setdefault(call.name, call.where)
        if call.native in natives:
            fail(call.where, f'native function {call.native} is already used at {natives[call.native]}')
        natives.setdefault(call.native, call.where)
    # Both accessors of a property agree on its type and on being static.
    properties = {}
    for call in calls:
        if call.member.startswith(('get_', 'set_')):
            key = (call.cls, call.member[4:])
            value_type = call.result if call.member.startswith('get_') else (call.parameters[0].type if len(call.parameters) == 1 else None)
            if call.member.startswith('get_') and call.parameters:
                fail(call.where, 'a getter takes no parameter')
            if call.member.startswith('set_') and (len(call.parameters) != 1 or call.result != 'void' or call.parameters[0].modifier):
                fail(call.where, 'a setter takes one value and returns void')
            if key in properties:
                other_type, other_static, other_where = properties[key]
                if other_type != value_type or other_static != call.static:
                    fail(call.where, f'accessors of {call.cls}.{key[1]} disagree with {other_where}')
            else:
                properties[key] = (value_type, call.static, call.where)


def split_top_level(text):
    parts = []
    depth = 0
    current = ''
    for ch in text:
        if ch in '<(':
            depth += 1
        elif ch in '>)':
            depth -= 1
        if ch == ',' and depth == 0:
            parts.append(current)
            current = ''
        else:
            current += ch
    if current.strip():
        parts.append(current)
    return [p.strip() for p in parts]


def native_parameter_type(text):
    """The type of "Type name" (the name is optional)."""
    text = ' '.join(text.split())
    match = re.fullmatch(r'(.*?[\s*&>])\s*([A-Za-z_]\w*)', text)
    if match and match.group(1).strip() and not match.group(1).strip().endswith('::'):
        candidate = match.group(1).strip()
        # "unsigned int" without a name keeps both words.
        if candidate not in ('unsigned', 'signed', 'const'):
            return candidate
    return text


def parse_native_signature(call):
    match = re.fullmatch(r'\s*(.*?)\s*\((.*)\)\s*', call.native_signature)
    if not match or not match.group(1):
        fail(call.where, f'native signature "{call.native_signature}" is not "Result (parameters)"')
        return None, []
    return ' '.join(match.group(1).split()), [native_parameter_type(p) for p in split_top_level(match.group(2))]


def is_pointer_or_reference(native):
    return native.endswith('*') or native.endswith('&')


def native_fits(types, cs_type, modifier, native, is_result=False):
    """Whether a native type can carry a C# type by the binding conventions."""
    native = native.replace(' *', '*').replace(' &', '&')
    if modifier:
        # ref and out: a pointer or reference to the native form of the type.
        if not is_pointer_or_reference(native):
            return False
        inner = native[:-1].strip()
        if inner.startswith('const ') and modifier == 'out':
            return False
        inner = inner[6:] if inner.startswith('const ') else inner
        return native_fits(types, cs_type, '', inner, is_result)
    if cs_type == 'void':
        return native == 'void'
    if cs_type == 'bool':
        return native == 'MonoBoolean'
    if cs_type in INTEGER_TYPES:
        return native in NATIVE_INTEGERS
    if cs_type == 'float':
        return native == 'float'
    if cs_type == 'double':
        return native == 'double'
    if cs_type == 'string':
        return native == 'MonoString*'
    if cs_type.endswith('[]'):
        return native == 'MonoArray*'
    if cs_type in ('object', 'Type', 'IEnumerator'):
        return native in ('MonoObject*', 'MonoReflectionType*')
    if cs_type == 'IntPtr':
        return native.endswith('*')
    info = types.get(cs_type)
    if info is None:
        return False
    if info.kind == 'struct':
        return not is_pointer_or_reference(native) and not native.startswith('Mono')
    if is_result:
        return native == 'MonoObject*'
    if native == 'MonoObject*':
        return True
    if derives_from(types, cs_type, 'Object'):
        return native.startswith('Reference<')
    if derives_from(types, cs_type, 'RefCounted'):
        return native.startswith('MonoRefCounted<')
    return False


def check_native_signatures(types, calls):
    for call in calls:
        if call.pending:
            continue
        result, parameters = parse_native_signature(call)
        if result is None:
            continue
        expected = list(call.parameters)
        instance = None
        if call.is_constructor or not call.static:
            if not parameters:
                fail(call.where, f'{call.native} needs the instance as its first parameter')
                continue
            instance = parameters.pop(0)
        if len(parameters) != len(expected):
            fail(call.where, f'{call.native} takes {len(parameters)} parameter(s) after the instance where the C# signature has {len(expected)}')
            continue
        if instance is not None:
            info = types.get(call.cls)
            if call.is_constructor:
                fits = instance == 'MonoObject*'
            elif info and info.kind == 'struct':
                fits = is_pointer_or_reference(instance)
            else:
                fits = native_fits(types, call.cls, '', instance)
            if not fits:
                fail(call.where, f'{call.native}: the instance of {call.cls} cannot arrive as {instance}')
        for parameter, native in zip(expected, parameters):
            if not native_fits(types, parameter.type, parameter.modifier, native):
                cs = (parameter.modifier + ' ' + parameter.type).strip()
                hint = ' (a managed bool arrives as one byte: MonoBoolean)' if parameter.type == 'bool' else ''
                fail(call.where, f'{call.native}: parameter {parameter.name} ({cs}) cannot arrive as {native}{hint}')
        cs_result = 'void' if call.is_constructor else call.result
        if cs_result and not native_fits(types, cs_result, '', result, is_result=True):
            hint = ' (a managed bool is returned as MonoBoolean)' if cs_result == 'bool' else ''
            fail(call.where, f'{call.native}: a {cs_result} result cannot be returned as {result}{hint}')


def check_definitions(calls, sources):
    texts = {}
    for source in sources:
        try:
            with open(source, encoding='utf-8') as handle:
                texts[source] = handle.read()
        except OSError as error:
            fail(source, f'cannot read the bindings source: {error}')
    for call in calls:
        if call.pending:
            continue
        pattern = re.compile(r'^[A-Za-z_][^;{}\n]*\b' + re.escape(call.native) + r'\s*\(', re.MULTILINE)
        if not any(pattern.search(text) for text in texts.values()):
            fail(call.where, f'{call.native} is bound but no bindings source defines it (list the source in Runtime/Export/Sources.cmake, or mark the call pending)')


def cpp_string(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


GENERATED_NOTICE = 'Generated by Tools/GenerateInternalCalls.py from Runtime/Export/InternalCalls.txt: edit the table, not this file.'


def write_if_changed(path, text):
    os.makedirs(os.path.dirname(path) or '.', exist_ok=True)
    try:
        with open(path, encoding='utf-8') as handle:
            if handle.read() == text:
                return
    except OSError:
        pass
    with open(path, 'w', encoding='utf-8') as handle:
        handle.write(text)


def write_header(path, calls):
    lines = ['// ' + GENERATED_NOTICE,
             '//',
             '// The native functions bound to internal calls. Every bindings source',
             '// includes this header, so that a definition that differs from its',
             '// table entry does not compile or link.',
             '#pragma once',
             '#include "Runtime/Export/Generated/BindingConventions.h"',
             '']
    declared = set()
    forward = []
    for call in calls:
        if call.pending:
            continue
        for match in re.finditer(r'(?:Reference|MonoRefCounted)<\s*([\w:]+)\s*>', call.native_signature):
            name = match.group(1)
            if name not in declared:
                declared.add(name)
                if name.startswith('Vorlan::'):
                    forward.append(f'namespace Vorlan {{ class {name[8:]}; }}')
                elif '::' not in name:
                    forward.append(f'class {name};')
        # A value type of the engine's namespace passed or returned by value:
        # a declaration suffices for the function declarations.
        for match in re.finditer(r'(?<![<\w:])Vorlan::(\w+)', call.native_signature):
            name = 'Vorlan::' + match.group(1)
            if name not in declared:
                declared.add(name)
                forward.append(f'namespace Vorlan {{ struct {match.group(1)}; }}')
        # A value type that a subsystem defines under the managed name and
        # that an out parameter fills: declared, as the pointer needs no more.
        if call.native_signature.count('(') == 1:
            _, native_parameters = parse_native_signature(call)
            for parameter, native in zip([p for p in call.parameters], native_parameters[-len(call.parameters):] if call.parameters else []):
                if parameter.modifier == 'out' and parameter.type[:1].isupper() and native.replace(' ', '') == parameter.type + '*' and parameter.type not in declared:
                    declared.add(parameter.type)
                    forward.append(f'struct {parameter.type};')
    lines += sorted(forward)
    if forward:
        lines.append('')
    area = None
    for call in calls:
        if call.pending:
            continue
        if call.area != area:
            area = call.area
            lines.append(f'// {area}')
        result, parameters = call.native_signature.split('(', 1)
        lines.append(f'{result.strip()} {call.native}({parameters}; // {call.name}')
    write_if_changed(path, '\n'.join(lines) + '\n')


def write_cpp(path, calls):
    lines = ['// ' + GENERATED_NOTICE,
             '//',
             '// The twelve registration functions and their tables: s_IcallNames[i] is',
             '// registered with s_IcallFuncs[i]. A call whose bindings are not built',
             '// yet is bound to a stand-in that raises VorlanEngine.VorlanException',
             '// naming it.',
             '#include "Runtime/Export/Generated/ExportBindings.h"',
             '',
             '#include <mono/metadata/loader.h>',
             '',
             '#include "Runtime/Export/Generated/InternalCallDeclarations.h"',
             '',
             'namespace',
             '{',
             'template<int Area, int Index>',
             'void InternalCallNotBuilt()',
             '{',
             '\tRaiseInternalCallNotBuilt(GetInternalCallTables()[Area].names[Index]);',
             '}',
             '',
             'template<class Function>',
             'const void* Bound(Function function)',
             '{',
             '\treturn reinterpret_cast<const void*>(function);',
             '}',
             '}',
             '']
    for area_index, area in enumerate(AREAS):
        area_calls = [c for c in calls if c.area == area]
        lines.append(f'namespace {area}Bindings')
        lines.append('{')
        lines.append(f'const int kCount = {len(area_calls)};')
        lines.append('const char* const s_IcallNames[kCount] = {')
        for call in area_calls:
            lines.append(f'\t{cpp_string(call.name)},')
        lines.append('};')
        lines.append('const void* const s_IcallFuncs[kCount] = {')
        for index, call in enumerate(area_calls):
            if call.pending:
                lines.append(f'\tBound(&InternalCallNotBuilt<{area_index}, {index}>),')
            else:
                lines.append(f'\tBound(&{call.native}),')
        lines.append('};')
        lines.append('}')
        lines.append('')
        lines.append(f'void Export{area}()')
        lines.append('{')
        lines.append(f'\tfor (int i = 0; i < {area}Bindings::kCount; ++i)')
        lines.append(f'\t\tmono_add_internal_call({area}Bindings::s_IcallNames[i], {area}Bindings::s_IcallFuncs[i]);')
        lines.append('}')
        lines.append('')
    lines.append('const InternalCallTable* GetInternalCallTables()')
    lines.append('{')
    lines.append(f'\tstatic const InternalCallTable tables[{len(AREAS)}] = {{')
    for area in AREAS:
        lines.append(f'\t\t{{"Export{area}", &Export{area}, {area}Bindings::s_IcallNames, {area}Bindings::s_IcallFuncs, {area}Bindings::kCount}},')
    lines.append('\t};')
    lines.append('\treturn tables;')
    lines.append('}')
    write_if_changed(path, '\n'.join(lines) + '\n')


def cs_name(name):
    return '@' + name if name in CS_KEYWORDS else name


def cs_parameters(call):
    return ', '.join(((p.modifier + ' ') if p.modifier else '') + p.type + ' ' + cs_name(p.name) for p in call.parameters)


def write_cs(path, types, type_order, calls):
    by_class = {}
    for call in calls:
        by_class.setdefault(call.cls, []).append(call)

    def inherited_members(name):
        members = set()
        info = types.get(name)
        base = info.base if info else None
        while base:
            for call in by_class.get(base, []):
                if call.member.startswith(('get_', 'set_')):
                    members.add(('property', call.member[4:]))
                elif not call.is_constructor:
                    members.add(('method', call.member, tuple((p.modifier, p.type) for p in call.parameters)))
            info = types.get(base)
            base = info.base if info else None
        return members

    attribute = '[MethodImpl(MethodImplOptions.InternalCall)]'
    lines = ['// ' + GENERATED_NOTICE,
             '//',
             '// The managed side of every internal call: each member below is bound by',
             '// its full name to the native function of its table entry.',
             'using System;',
             'using System.Collections;',
             'using System.Runtime.CompilerServices;',
             '',
             f'namespace {NAMESPACE}',
             '{']
    first = True
    for name in type_order:
        info = types[name]
        if not first:
            lines.append('')
        first = False
        declaration = f'\tpublic partial {info.kind} {name}'
        if info.base:
            declaration += f' : {info.base}'
        lines.append(declaration)
        lines.append('\t{')
        inherited = inherited_members(name)
        done = set()
        members = by_class.get(name, [])
        for call in members:
            if call.member.startswith(('get_', 'set_')):
                prop = call.member[4:]
                if prop in done:
                    continue
                done.add(prop)
                getter = next((c for c in members if c.member == 'get_' + prop), None)
                setter = next((c for c in members if c.member == 'set_' + prop), None)
                accessors = [a for a in (getter, setter) if a]
                visibility = min((a.accessibility for a in accessors), key=ACCESSIBILITY.index)
                value_type = getter.result if getter else setter.parameters[0].type
                modifiers = [visibility]
                if ('property', prop) in inherited:
                    modifiers.append('new')
                if call.static:
                    modifiers.append('static')
                modifiers.append('extern')
                lines.append(f'\t\t{" ".join(modifiers)} {value_type} {cs_name(prop)}')
                lines.append('\t\t{')
                for accessor, keyword in ((getter, 'get'), (setter, 'set')):
                    if accessor is None:
                        continue
                    own = '' if accessor.accessibility == visibility else accessor.accessibility + ' '
                    lines.append(f'\t\t\t{attribute} {own}{keyword};')
                lines.append('\t\t}')
            elif call.is_constructor:
                lines.append(f'\t\t{attribute}')
                lines.append(f'\t\t{call.accessibility} extern {name}({cs_parameters(call)});')
            else:
                modifiers = [call.accessibility]
                if ('method', call.member, tuple((p.modifier, p.type) for p in call.parameters)) in inherited:
                    modifiers.append('new')
                if call.static:
                    modifiers.append('static')
                modifiers.append('extern')
                lines.append(f'\t\t{attribute}')
                lines.append(f'\t\t{" ".join(modifiers)} {call.result} {call.member}({cs_parameters(call)});')
        lines.append('\t}')
    lines.append('}')
    write_if_changed(path, '\n'.join(lines) + '\n')


def main():
    parser = argparse.ArgumentParser(description='Writes the internal-call tables and declarations.')
    parser.add_argument('--table', required=True)
    parser.add_argument('--cpp', required=True)
    parser.add_argument('--header', required=True)
    parser.add_argument('--cs', required=True)
    parser.add_argument('--bindings-source', action='append', default=[])
    arguments = parser.parse_args()

    types, type_order, calls = parse_table(arguments.table)
    check_types(types, calls)
    check_unique(calls)
    check_native_signatures(types, calls)
    check_definitions(calls, arguments.bindings_source)
    if errors:
        for error in errors:
            print(error, file=sys.stderr)
        return 1
    write_header(arguments.header, calls)
    write_cpp(arguments.cpp, calls)
    write_cs(arguments.cs, types, type_order, calls)
    return 0


if __name__ == '__main__':
    sys.exit(main())
