/*
 * Walks the fields of a managed script object and hands each storable one to a transfer function:
 * the streamed writer and readers, the safe reader, the reference remap pass and the ProxyTransfer
 * pass. TransferScriptData first recurses into base classes, stopping below the MonoBehaviour and
 * ScriptableObject classes, and then visits the class's own fields, skipping static, readonly and
 * NonSerialized ones and non-public ones unless the class allows private fields. TransferField
 * picks a handler by the field's Mono type code. Numbers and engine value types are transferred in
 * place in the object's memory. Strings, bools, enums and object references go through an
 * engine-side copy that is written back when reading. Nested serializable classes and curves are
 * created when their field is null, and nesting stops at kMaxScriptNestingDepth.
 */
#include "Runtime/Mono/ScriptFieldTransfer.h"

#include <string.h>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/reflection.h>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Mono/ScriptArrayTransfer.h"
#include "Runtime/Mono/ScriptTransferKinds.h"
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

// Maps an enum's underlying type to its byte size and signedness. It returns 0 for 8-byte and any
// other base types, and callers leave such fields unstored. In that case *isSigned is not written.
// For example, an enum based on ushort gives 2 and unsigned.
int EnumElementSize(MonoClass* enumClass, bool* isSigned)
{
	MonoType* base = mono_class_enum_basetype(enumClass);
	switch (base != nullptr ? mono_type_get_type(base) : 0)
	{
		case MONO_TYPE_I1: *isSigned = true; return 1;
		case MONO_TYPE_U1: *isSigned = false; return 1;
		case MONO_TYPE_I2: *isSigned = true; return 2;
		case MONO_TYPE_U2:
		case MONO_TYPE_CHAR: *isSigned = false; return 2;
		case MONO_TYPE_I4: *isSigned = true; return 4;
		case MONO_TYPE_U4: *isSigned = false; return 4;
		default: return 0;
	}
}

// Widens a stored enum value of 1, 2 or 4 bytes to an int, using memcpy so the address need not be
// aligned. A 1-byte 0xFF gives -1 when signed and 255 when unsigned. Any size other than 1 or 2
// reads 4 bytes.
int ReadEnumValue(const char* address, int size, bool isSigned)
{
	switch (size)
	{
		case 1:
		{
			UInt8 value;
			memcpy(&value, address, 1);
			return isSigned ? static_cast<int>(static_cast<SInt8>(value)) : static_cast<int>(value);
		}
		case 2:
		{
			UInt16 value;
			memcpy(&value, address, 2);
			return isSigned ? static_cast<int>(static_cast<SInt16>(value)) : static_cast<int>(value);
		}
		default:
		{
			int value;
			memcpy(&value, address, 4);
			return value;
		}
	}
}

// Keeps only the low size bytes of value, so 300 (0x12C) written to a 1-byte enum becomes 44
// (0x2C). Nothing past the enum's own size is touched.
void WriteEnumValue(char* address, int size, int value)
{
	switch (size)
	{
		case 1:
		{
			const UInt8 narrow = static_cast<UInt8>(value);
			memcpy(address, &narrow, 1);
			break;
		}
		case 2:
		{
			const UInt16 narrow = static_cast<UInt16>(value);
			memcpy(address, &narrow, 2);
			break;
		}
		default:
			memcpy(address, &value, 4);
			break;
	}
}

namespace
{
// The meta flags of a script field, and of a bool or byte field.
const int kScriptFieldFlags = 0x800;
const int kScriptByteFieldFlags = 0x900;

// Whether a field's attributes keep it from being stored by a unit.
bool IsSkippedField(MonoClassField* field, bool transferPrivate)
{
	const uint32_t flags = mono_field_get_flags(field);
	if ((flags & (MONO_FIELD_ATTR_STATIC | MONO_FIELD_ATTR_INIT_ONLY | MONO_FIELD_ATTR_NOT_SERIALIZED)) != 0)
		return true;
	// Private, assembly, family-or-assembly (bit 0) and family access.
	const bool nonPublic = (flags & 1) != 0 || (flags & 0xF) == MONO_FIELD_ATTR_FAMILY;
	// Public fields are always stored. Non-public ones are stored only when
	// CalculateTransferPrivateVariables found the attribute on the class being walked.
	return nonPublic && !transferPrivate;
}

// A leaf stored as the engine type Value, held in place in the managed
// object. The type-tree builder (and any pass without an object) works on a
// temporary.
template<class Value, class TransferFunction>
void TransferValueField(const TransferScriptInstance& unit, MonoClassField* field, const char* name, TransferFunction& transfer, int metaFlags)
{
	if (kIsTypeTree<TransferFunction> || unit.instance == nullptr)
	{
		Value temporary{};
		transfer.Transfer(temporary, name, metaFlags);
		return;
	}
	// The field's memory is used directly as a Value: a write copies from it and a read overwrites
	// it. This relies on the managed field having Value's layout.
	transfer.Transfer(*reinterpret_cast<Value*>(GetFieldAddress(unit.instance, field)), name, metaFlags);
}

// A bool: its byte, read back as 0 or 1 whatever byte was stored.
template<class TransferFunction>
void TransferBoolField(const TransferScriptInstance& unit, MonoClassField* field, const char* name, TransferFunction& transfer)
{
	unsigned char* address = unit.instance != nullptr ? reinterpret_cast<unsigned char*>(GetFieldAddress(unit.instance, field)) : nullptr;
	unsigned char value = address != nullptr ? *address : 0;
	transfer.Transfer(value, name, kScriptByteFieldFlags);
	// Any non-zero stored byte, such as 7, becomes exactly 1. Without an object, 0 is transferred
	// and nothing is written back.
	if (transfer.IsReading() && address != nullptr)
		*address = value != 0 ? 1 : 0;
}

// An enum: its value widened to an int, stored as "int", and narrowed back
// to the enum's own size on reading, never touching memory beyond it.
template<class TransferFunction>
void TransferEnumField(const TransferScriptInstance& unit, MonoClassField* field, MonoClass* enumClass, const char* name, TransferFunction& transfer)
{
	bool isSigned = true;
	const int size = EnumElementSize(enumClass, &isSigned);
	if (size == 0)
		return;
	// The type-tree pass gets no address, so it transfers a zero and never writes back.
	char* address = unit.instance != nullptr && !kIsTypeTree<TransferFunction> ? GetFieldAddress(unit.instance, field) : nullptr;
	int value = address != nullptr ? ReadEnumValue(address, size, isSigned) : 0;
	transfer.Transfer(value, name, kScriptFieldFlags);
	if (transfer.IsReading() && address != nullptr)
		WriteEnumValue(address, size, value);
}

// Strings: a managed string is replaced, never changed.
template<class TransferFunction>
void TransferString(const TransferScriptInstance& unit, MonoClassField* field, const char* name, TransferFunction& transfer, int metaFlags)
{
	MonoObject* owner = unit.instance;
	// Strings hold no references, so the remap pass only needs the shape.
	if (kIsTypeTree<TransferFunction> || kIsRemap<TransferFunction> || owner == nullptr)
	{
		std::string temporary;
		transfer.Transfer(temporary, name, metaFlags);
		return;
	}
	std::string value;
	// The safe reader starts from the field's current text so that a field absent from the data
	// keeps its value. The streamed reader overwrites the value, so it skips this.
	if (transfer.IsWriting() || kIsSafeRead<TransferFunction>)
	{
		MonoString* current = nullptr;
		mono_field_get_value(owner, field, &current);
		value = MonoStringToCpp(current);
	}
	transfer.Transfer(value, name, metaFlags);
	// A safe read stores the result whether or not the field was stored, so
	// a null string becomes the empty one.
	if (transfer.IsReading())
		mono_field_set_value(owner, field, MonoStringNew(value));
}

// Object references.
template<class TransferFunction>
void TransferPPtr(const TransferScriptInstance& unit, MonoClassField* field, const char* name, MonoClass* fieldClass, int classID, TransferFunction& transfer,
	int metaFlags)
{
	MonoPPtr pptr;
	pptr.m_Class = fieldClass;
	// The type string, for example "PPtr<$Transform>", is what the type tree records for this
	// reference and what the safe reader matches against.
	pptr.m_TypeName = CalculateMonoPPtrTypeString(fieldClass);
	MonoObject* owner = unit.instance;
	if constexpr (kIsTypeTree<TransferFunction>)
	{
		transfer.BeginTransfer(name, pptr.m_TypeName.c_str(), nullptr, metaFlags);
		pptr.Transfer(transfer);
		transfer.EndTransfer();
		return;
	}
	else
	{
		if (owner == nullptr)
			return;
		// The writer, the remap pass and the safe reader start from the instance ID of the object
		// the field holds now; 0 when it holds none.
		if (!transfer.IsReading() || kIsSafeRead<TransferFunction>)
		{
			MonoObject* current = nullptr;
			mono_field_get_value(owner, field, &current);
			pptr.m_InstanceID = WrapperInstanceIDOrZero(current);
		}
		if constexpr (kIsSafeRead<TransferFunction>)
			transfer.TransferWithTypeString(pptr, name, pptr.m_TypeName.c_str(), 0);
		else if constexpr (kIsRemap<TransferFunction>)
			transfer.Transfer(pptr, name, metaFlags);
		else
			pptr.Transfer(transfer);
		// The remap pass may change the ID, so it stores the resolved object just as a read does.
		if (transfer.IsReading() || kIsRemap<TransferFunction>)
			mono_field_set_value(owner, field, TransferPPtrToMonoObject(pptr.m_InstanceID, fieldClass, classID, field, owner));
	}
}

// The native curve of a curve field: of the field's managed curve, made
// (its constructor run, a throw ignored) and stored when the field is null.
// Null when there is no object or the managed curve holds no native curve.
AnimationCurveTpl<float>* PrepareAnimationCurveTransfer(MonoClassField* field, MonoObject* owner, MonoClass* curveClass)
{
	if (owner == nullptr)
		return nullptr;
	MonoObject* curve = nullptr;
	mono_field_get_value(owner, field, &curve);
	if (curve == nullptr)
	{
		curve = mono_object_new(mono_domain_get(), curveClass);
		if (curve == nullptr)
			return nullptr;
		MonoException* exception = nullptr;
		mono_runtime_object_init_exception(curve, &exception);
		mono_field_set_value(owner, field, curve);
	}
	return static_cast<AnimationCurveTpl<float>*>(GetHandleNativePointer(curve));
}

template<class TransferFunction>
void TransferAnimationCurve(const TransferScriptInstance& unit, MonoClassField* field, const char* name, TransferFunction& transfer)
{
	// With no object, or a managed curve without a native one, this is null.
	AnimationCurveTpl<float>* curve = PrepareAnimationCurveTransfer(field, unit.instance, unit.commonClasses->animationCurve);
	// Without a native curve the stored form still follows the type tree.
	AnimationCurveTpl<float> temporary;
	// The temporary is default-constructed and its result is discarded.
	transfer.Transfer(curve != nullptr ? *curve : temporary, name, kScriptFieldFlags);
}

// A nested serializable class, under a node named by its class.
template<class TransferFunction>
void TransferEmbeddedClass(const TransferScriptInstance& unit, MonoClassField* field, MonoClass* klass, const char* name, TransferFunction& transfer)
{
	TransferScriptInstance nested;
	// A false result means the field is not stored at all, either because the depth limit is
	// reached or the class is not transferable. The stored data then simply lacks it.
	if (!PrepareTransferEmbeddedClass(field, klass, unit, nested))
		return;
	const char* typeName = mono_class_get_name(klass);
	// The type tree, the safe reader and the remap pass see the nested fields under a node named
	// by the field. The streamed reader and writer transfer the fields inline with no node of
	// their own.
	if constexpr (kIsTypeTree<TransferFunction>)
	{
		transfer.BeginTransfer(name, typeName, nullptr, kScriptFieldFlags);
		TransferScriptData(nested, transfer);
		transfer.EndTransfer();
	}
	else if constexpr (kIsSafeRead<TransferFunction>)
		transfer.TransferWithTypeString(nested, name, typeName, kScriptFieldFlags);
	else if constexpr (kIsRemap<TransferFunction>)
		transfer.Transfer(nested, name, kScriptFieldFlags);
	else
		TransferScriptData(nested, transfer);
}

template<class TransferFunction>
void TransferValueTypeField(const TransferScriptInstance& unit, MonoClassField* field, MonoClass* klass, const char* name, TransferFunction& transfer)
{
	// When klass is one of the engine value types that VisitEngineValueType recognises, the field
	// is transferred in place as that type. Otherwise only enums are stored, and other structs are
	// skipped.
	if (VisitEngineValueType(*unit.commonClasses, klass, [&]<class T>(T*) { TransferValueField<T>(unit, field, name, transfer, kScriptFieldFlags); }))
		return;
	if (mono_class_is_enum(klass))
		TransferEnumField(unit, field, klass, name, transfer);
}

template<class TransferFunction>
void TransferClassField(const TransferScriptInstance& unit, MonoClassField* field, MonoClass* klass, const char* name, TransferFunction& transfer)
{
	// -1 means klass is not an engine object class. Engine references are checked first, then
	// curves, then nested classes. A field whose type is the class being walked is never stored.
	const int classID = GetClassIDFromMonoClass(klass);
	if (classID != -1)
		TransferPPtr(unit, field, name, klass, classID, transfer, kScriptFieldFlags);
	else if (klass == unit.commonClasses->animationCurve)
		TransferAnimationCurve(unit, field, name, transfer);
	else if (klass != unit.klass)
		TransferEmbeddedClass(unit, field, klass, name, transfer);
}

template<class TransferFunction>
void TransferField(const TransferScriptInstance& unit, MonoClassField* field, TransferFunction& transfer)
{
	// Type codes without a case, such as long or short, leave the field unstored.
	MonoType* type = mono_field_get_type(field);
	const char* name = mono_field_get_name(field);
	switch (mono_type_get_type(type))
	{
		case MONO_TYPE_BOOLEAN:
			TransferBoolField(unit, field, name, transfer);
			// Bools and bytes are a single byte, so the transfer aligns after them. This keeps
			// following fields on the 4-byte boundary seen in the stored layout.
			transfer.Align();
			break;
		case MONO_TYPE_U1:
			TransferValueField<unsigned char>(unit, field, name, transfer, kScriptByteFieldFlags);
			transfer.Align();
			break;
		case MONO_TYPE_I4:
			TransferValueField<int>(unit, field, name, transfer, kScriptFieldFlags);
			break;
		case MONO_TYPE_R4:
			TransferValueField<float>(unit, field, name, transfer, kScriptFieldFlags);
			break;
		case MONO_TYPE_R8:
			TransferValueField<double>(unit, field, name, transfer, kScriptFieldFlags);
			break;
		case MONO_TYPE_STRING:
			TransferString(unit, field, name, transfer, kScriptFieldFlags);
			break;
		case MONO_TYPE_VALUETYPE:
			TransferValueTypeField(unit, field, mono_type_get_class(type), name, transfer);
			break;
		case MONO_TYPE_CLASS:
			TransferClassField(unit, field, mono_type_get_class(type), name, transfer);
			break;
		case MONO_TYPE_SZARRAY:
			// Only one-dimensional arrays reach this point. The element class decides how each
			// element is stored.
			TransferScriptArray(unit, field, name, mono_class_get_element_class(mono_class_from_mono_type(type)), transfer, kScriptFieldFlags);
			break;
		default:
			break;
	}
}
}

std::string CalculateMonoPPtrTypeString(MonoClass* klass)
{
	// A null class gives "PPtr<$>".
	return std::string("PPtr<$") + (klass != nullptr ? mono_class_get_name(klass) : "") + ">";
}

bool CalculateTransferPrivateVariables(MonoClass* klass)
{
	MonoManager* manager = GetMonoManagerPtr();
	MonoClass* attributeClass = manager != nullptr ? manager->GetCommonClasses().serializePrivateVariables : nullptr;
	// This is false without a manager, without the attribute class, or for a null class.
	if (klass == nullptr || attributeClass == nullptr)
		return false;
	MonoCustomAttrInfo* attributes = mono_custom_attrs_from_class(klass);
	if (attributes == nullptr)
		return false;
	const bool found = mono_custom_attrs_has_attr(attributes, attributeClass);
	// The attribute info is freed on the path where it was obtained.
	mono_custom_attrs_free(attributes);
	return found;
}

bool IsTransferableEmbeddedClass(MonoClass* klass)
{
	// A class qualifies only when it is marked serializable, is neither abstract nor an interface,
	// and comes from an assembly the manager knows rather than corlib.
	const uint32_t flags = mono_class_get_flags(klass);
	if ((flags & MONO_TYPE_ATTR_SERIALIZABLE) == 0 || (flags & (MONO_TYPE_ATTR_ABSTRACT | MONO_TYPE_ATTR_INTERFACE)) != 0)
		return false;
	MonoImage* image = mono_class_get_image(klass);
	if (image == mono_get_corlib())
		return false;
	MonoManager* manager = GetMonoManagerPtr();
	return manager != nullptr && manager->GetAssemblyIndexFromImage(image) != -1;
}

bool PrepareTransferEmbeddedClass(MonoClassField* field, MonoClass* klass, const TransferScriptInstance& owner, TransferScriptInstance& out)
{
	// At the depth limit the nested field is refused rather than walked. This bounds recursion
	// through chains of nested classes.
	if (owner.depth >= kMaxScriptNestingDepth || !IsTransferableEmbeddedClass(klass))
		return false;
	MonoObject* value = nullptr;
	if (owner.instance != nullptr)
	{
		mono_field_get_value(owner.instance, field, &value);
		if (value == nullptr)
		{
			value = mono_object_new(mono_domain_get(), klass);
			if (value == nullptr)
				return false;
			MonoException* exception = nullptr;
			mono_runtime_object_init_exception(value, &exception);
			if (exception != nullptr)
				LogException(exception, nullptr, std::string());
			mono_field_set_value(owner.instance, field, value);
		}
	}
	// Without an owner object, out.instance stays null, so the nested walk works on temporaries.
	out.instance = value;
	out.klass = klass;
	out.transferPrivate = CalculateTransferPrivateVariables(klass);
	out.commonClasses = owner.commonClasses;
	// Each nested level adds one, so a field of a field of the script is at depth 2 when the
	// script unit is at depth 0.
	out.depth = owner.depth + 1;
	return true;
}

template<class TransferFunction>
void TransferScriptData(TransferScriptInstance& unit, TransferFunction& transfer)
{
	const CommonMonoClasses& common = *unit.commonClasses;
	MonoClass* parent = mono_class_get_parent(unit.klass);
	// Base fields are transferred before the derived class's own fields. For C : B :
	// MonoBehaviour, B's fields come first, then C's. Each base uses its own private-field
	// setting.
	if (parent != nullptr && parent != common.monoBehaviour && parent != common.scriptableObject)
	{
		TransferScriptInstance base = unit;
		base.klass = parent;
		base.transferPrivate = CalculateTransferPrivateVariables(parent);
		TransferScriptData(base, transfer);
	}

	void* iterator = nullptr;
	// mono_class_get_fields yields only the fields declared by this class, so base fields are not
	// repeated.
	while (MonoClassField* field = mono_class_get_fields(unit.klass, &iterator))
	{
		if (!IsSkippedField(field, unit.transferPrivate))
			TransferField(unit, field, transfer);
	}

	// After a read or a remap, GUIStyle instances get Apply called so their native side picks up
	// the new values.
	if ((transfer.IsReading() || kIsRemap<TransferFunction>) && unit.instance != nullptr && unit.klass == common.guiStyle && common.guiStyle != nullptr)
		CallMethodChecked(unit.instance, "Apply", nullptr, nullptr);
}

// These are the transfer functions the field walk is built for. Calling it with any other type
// would fail to link.
template void TransferScriptData(TransferScriptInstance&, ProxyTransfer&);
template void TransferScriptData(TransferScriptInstance&, SafeBinaryRead&);
template void TransferScriptData(TransferScriptInstance&, StreamedBinaryWrite<false>&);
template void TransferScriptData(TransferScriptInstance&, StreamedBinaryRead<false>&);
template void TransferScriptData(TransferScriptInstance&, StreamedBinaryRead<true>&);
template void TransferScriptData(TransferScriptInstance&, RemapPPtrTransfer&);
