#pragma once
// The stored fields of a script's managed instance: the field walk that every
// transfer function runs over the instance's class, so that a script
// component (and a scriptable object) is described, written, read, converted
// and re-linked like any engine object. The walk discovers the fields from
// the class's metadata each time it runs; a script component therefore has
// a type tree of its own.
//
// Which fields are stored, in which order, and how:
// - the fields of the class's bases first, from the class just below the
//   managed MonoBehaviour (or ScriptableObject, or the root of the chain)
//   down to the instance's own class; each class decides by its own
//   SerializePrivateVariables attribute whether its non-public fields count;
// - never static, readonly or [NonSerialized] fields;
// - bool and byte as "UInt8" (meta flag 0x900, then alignment), int, float
//   and double as themselves, strings as "string", the engine's math value
//   types in place as their engine types (Vector4 under "Vector3f"), a
//   LayerMask as "BitField", an enum as "int" (4 bytes, whatever the size of
//   its underlying type: enums of 8-byte types are not stored);
// - a reference to an engine object (or script) as "PPtr<$" + the declared
//   class's simple name + ">";
// - an AnimationCurve as the native curve it owns ("AnimationCurve");
// - a [Serializable] class of a loaded script assembly (not abstract) as a
//   node of its simple name holding its own fields, at most
//   kMaxScriptNestingDepth classes deep, so that a cycle of classes ends;
// - one-dimensional arrays (ScriptArrayTransfer.h).
// Every other field is not stored, without a message.
//
// The walk reads and writes the values in the managed objects' memory. It
// keeps managed objects only on the native stack (where the collector pins
// them), never in heap memory. Main thread only.
#include <string>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Serialize/SerializationFwd.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

struct CommonMonoClasses;
struct TransferScriptInstance;

// Nested serializable classes (through fields and array elements) deeper
// than this are not stored.
const int kMaxScriptNestingDepth = 7;

// The walk over one managed object. Instantiated for the six transfer
// functions (ScriptFieldTransfer.cpp).
template<class TransferFunction>
void TransferScriptData(TransferScriptInstance& unit, TransferFunction& transfer);

// One object the walk works on: the object (null only while a type tree is
// built without one, for the elements of an array), the class whose fields
// are walked, whether that class's non-public fields are stored, the script
// host's common classes, and how many nested classes lie above it.
struct TransferScriptInstance
{
	MonoObject* instance;
	MonoClass* klass;
	bool transferPrivate;
	const CommonMonoClasses* commonClasses;
	int depth;

	template<class TransferFunction>
	void Transfer(TransferFunction& transfer) { TransferScriptData(*this, transfer); }

	// The type name of an array element; a nested field's node is named by
	// its class instead.
	static const char* GetTypeString() { return "Generic Mono"; }
	static bool IsBlockReadable() { return false; }
	static bool CanHoldReferences() { return true; }
};

// One script-side object reference in transit: the instance ID (0: none) and
// the declared class. Its stored type name is m_TypeName ("PPtr<$" + class
// name + ">"), or "PPtr<$>" when that is empty: the name that matches any
// stored reference.
struct MonoPPtr
{
	int m_InstanceID = 0;
	std::string m_TypeName;
	MonoClass* m_Class = nullptr;

	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		int instanceID = m_InstanceID;
		if (transfer.TransferInstanceID(instanceID, this))
			m_InstanceID = instanceID;
	}

	static const char* GetTypeString() { return "PPtr<$>"; }
	static bool IsBlockReadable() { return false; }
	static bool CanHoldReferences() { return true; }
};

// "PPtr<$" + the class's simple name (no namespace) + ">", whatever its
// length.
std::string CalculateMonoPPtrTypeString(MonoClass* klass);

// Whether the class's own non-public fields are stored: it carries
// VorlanEngine.SerializePrivateVariables.
bool CalculateTransferPrivateVariables(MonoClass* klass);

// Whether objects of the class are stored as nested classes: a non-abstract
// class with the serializable attribute, outside the runtime's class library,
// in an assembly the script host has loaded.
bool IsTransferableEmbeddedClass(MonoClass* klass);

// Accepts a nested class field of class klass of the owner's object and
// fills out with the unit of its value, one level deeper than owner: the
// field's object, made with its constructor and stored into the field when
// the field is null (a throwing constructor is logged, the object kept); no
// object while the owner has none. False for a class that is not stored or
// is too deep.
bool PrepareTransferEmbeddedClass(MonoClassField* field, MonoClass* klass, const TransferScriptInstance& owner, TransferScriptInstance& out);

// Enums in memory: the size of the enum's underlying integer (1, 2 or 4
// bytes) and whether it is signed; 0 for the 8-byte types, which are not
// stored. A value is read widened to an int and written back narrowed.
int EnumElementSize(MonoClass* enumClass, bool* isSigned);
int ReadEnumValue(const char* address, int size, bool isSigned);
void WriteEnumValue(char* address, int size, int value);

// The address of a field's value inside a managed object.
inline char* GetFieldAddress(MonoObject* object, MonoClassField* field)
{
	return reinterpret_cast<char*>(object) + mono_field_get_offset(field);
}
