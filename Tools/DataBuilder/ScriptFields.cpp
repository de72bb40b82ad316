/*
 * Assigns a value to a stored field of a script component's managed instance; the field is named
 * by a dot-separated path. Each SetScriptField overload wraps its value in a FieldValue that
 * carries a kind and a managed type name, and hands it to SetField. SetField resolves the path
 * against both the script's serialized type tree and the managed classes, uses Accepts to check
 * that the field's type takes the kind, and then writes the value. Every failure is logged with
 * the owner's name and returns false before anything is written.
 */
#include "Tools/DataBuilder/ScriptFields.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/utils/mono-publib.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Mono/ScriptFieldTransfer.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace Content
{
namespace
{
// The value given for a field, of one kind.
struct FieldValue
{
	// The kind decides which Accepts test applies and how SetField writes the value.
	enum Kind
	{
		kBool,
		kInt,
		kFloat,
		kDouble,
		kString,
		kVector2,
		kVector3,
		kVector4,
		kQuaternion,
		kColor,
		kRect,
		kReference,
	};
	Kind kind;
	const char* typeName; // the managed type a field of this kind has
	// Points at the caller's value, so it is valid only for the duration of the SetField call.
	const void* bytes;    // the value types' bytes, in the managed layout
	// text is used only by kString and object only by kReference; the other kinds leave both null.
	const std::string* text;
	Object* object;
};

std::string ManagedTypeName(MonoType* type)
{
	// Mono allocates the name, so it is copied before mono_free; a null name becomes "?".
	char* name = mono_type_get_name(type);
	std::string copy = name != nullptr ? name : "?";
	mono_free(name);
	return copy;
}

// Where a fault is reported: the script's game object, or the component.
std::string OwnerName(Vorlan::Component& script)
{
	Vorlan::GameObject* go = script.GetGameObjectPtr();
	return go != nullptr ? go->GetName() : std::string("A script component");
}

// The field of that name of the class or one of its bases.
MonoClassField* FindField(MonoClass* klass, const std::string& name)
{
	// The class is searched before its bases, so a field redeclared in a derived class hides the
	// base field of the same name.
	for (; klass != nullptr; klass = mono_class_get_parent(klass))
	{
		void* iterator = nullptr;
		while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
		{
			if (name == mono_field_get_name(field))
				return field;
		}
	}
	return nullptr;
}

// Whether a field of this managed type takes a value of the kind.
bool Accepts(MonoType* type, const FieldValue& value, const CommonMonoClasses& common)
{
	const int code = mono_type_get_type(type);
	// Only value types and classes have a MonoClass to compare; for primitives klass stays null,
	// so the struct kinds fail.
	MonoClass* klass = code == MONO_TYPE_VALUETYPE || code == MONO_TYPE_CLASS ? mono_type_get_class(type) : nullptr;
	switch (value.kind)
	{
		case FieldValue::kBool: return code == MONO_TYPE_BOOLEAN;
		// Ints also fit any enum field, which SetField then writes at the enum's own size.
		case FieldValue::kInt: return code == MONO_TYPE_I4 || (klass != nullptr && code == MONO_TYPE_VALUETYPE && mono_class_is_enum(klass));
		case FieldValue::kFloat: return code == MONO_TYPE_R4;
		case FieldValue::kDouble: return code == MONO_TYPE_R8;
		case FieldValue::kString: return code == MONO_TYPE_STRING;
		case FieldValue::kVector2: return klass != nullptr && klass == common.vector2;
		case FieldValue::kVector3: return klass != nullptr && klass == common.vector3;
		case FieldValue::kVector4: return klass != nullptr && klass == common.vector4;
		case FieldValue::kQuaternion: return klass != nullptr && klass == common.quaternion;
		case FieldValue::kColor: return klass != nullptr && klass == common.color;
		case FieldValue::kRect: return klass != nullptr && klass == common.rect;
		// Only classes that map to a native class ID count, so plain managed classes are refused.
		case FieldValue::kReference: return code == MONO_TYPE_CLASS && GetClassIDFromMonoClass(klass) != -1;
	}
	return false;
}

// The root's child of that name among the script's own fields (those after
// "m_Name"); null when the script stores none.
const TypeTree* FindScriptFieldNode(const TypeTree& root, const std::string& name)
{
	// Children before "m_Name" are skipped, and "m_Name" itself never matches because the flag is
	// set after the check; for children [a, m_Name, b], "b" is found and "a" is not.
	bool scriptFields = false;
	for (const TypeTree& child : root.m_Children)
	{
		if (scriptFields && child.m_Name == name)
			return &child;
		scriptFields = scriptFields || child.m_Name == "m_Name";
	}
	return nullptr;
}

const TypeTree* FindChildNode(const TypeTree& node, const std::string& name)
{
	for (const TypeTree& child : node.m_Children)
	{
		if (child.m_Name == name)
			return &child;
	}
	return nullptr;
}

bool SetField(Vorlan::Component& script, const std::string& name, const FieldValue& value)
{
	const std::string owner = OwnerName(script);
	// Any component other than a MonoBehaviour has no instance here and fails the check below.
	MonoBehaviour* behaviour = script.GetClassID() == ClassID::kMonoBehaviour ? static_cast<MonoBehaviour*>(&script) : nullptr;
	MonoObject* instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
	const CommonMonoClasses* common = GetCommonMonoClassesPtr();
	if (instance == nullptr || common == nullptr)
	{
		ErrorString(Format("%s: the component has no script instance, so its field '%s' cannot be set", owner.c_str(), name.c_str()));
		return false;
	}
	const std::string scriptName = mono_class_get_name(behaviour->GetClass());

	// The fields the script stores, as its own walk describes them; the walk
	// also makes the nested objects a path goes through.
	TypeTree tree;
	GenerateTypeTree(*behaviour, &tree, 0);
	// node, object and field follow the path step by step; a null node means the first part is
	// looked up among the script's own fields.
	const TypeTree* node = nullptr;
	MonoObject* object = instance;
	MonoClassField* field = nullptr;
	size_t start = 0;
	while (true)
	{
		// E.g. "stats.speed" gives "stats" first, then "speed" once start has moved to 6.
		const size_t dot = name.find('.', start);
		const std::string part = name.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
		if (field != nullptr)
		{
			// The path goes on through a nested object.
			MonoObject* nested = nullptr;
			// Reads the reference held by the previous part's field; a null value leaves object
			// null, which fails at the next lookup.
			mono_field_get_value(object, field, &nested);
			object = nested;
		}
		// Each part must exist in both the type tree and the managed class, so members that are
		// not serialized cannot be reached.
		node = node == nullptr ? FindScriptFieldNode(tree, part) : FindChildNode(*node, part);
		field = node != nullptr && object != nullptr ? FindField(mono_object_get_class(object), part) : nullptr;
		if (field == nullptr)
		{
			ErrorString(Format("%s: the script %s has no stored field '%s'", owner.c_str(), scriptName.c_str(), name.c_str()));
			return false;
		}
		if (dot == std::string::npos)
			break;
		// An intermediate part must be a class-typed, non-array field whose tree type does not
		// start with "PPtr<", so structs, arrays and object references cannot be path steps.
		if (mono_type_get_type(mono_field_get_type(field)) != MONO_TYPE_CLASS || node->m_IsArray != 0 || node->m_Type.compare(0, 5, "PPtr<") == 0)
		{
			ErrorString(Format("%s: the script %s has no stored field '%s'", owner.c_str(), scriptName.c_str(), name.c_str()));
			return false;
		}
		start = dot + 1;
	}

	MonoType* type = mono_field_get_type(field);
	if (!Accepts(type, value, *common))
	{
		ErrorString(Format("%s: the field '%s' of the script %s is a %s, not a %s", owner.c_str(), name.c_str(), scriptName.c_str(), ManagedTypeName(type).c_str(),
			value.typeName));
		return false;
	}

	switch (value.kind)
	{
		case FieldValue::kBool:
		{
			// The C++ bool is converted to a MonoBoolean of 0 or 1 before the write.
			const MonoBoolean flag = *static_cast<const bool*>(value.bytes) ? 1 : 0;
			mono_field_set_value(object, field, const_cast<MonoBoolean*>(&flag));
			break;
		}
		case FieldValue::kInt:
		{
			const int number = *static_cast<const int*>(value.bytes);
			// For enums the element size comes from the enum itself; plain int fields are written
			// as 4 bytes.
			MonoClass* enumClass = mono_type_get_type(type) == MONO_TYPE_VALUETYPE ? mono_type_get_class(type) : nullptr;
			bool isSigned = true;
			const int size = enumClass != nullptr ? EnumElementSize(enumClass, &isSigned) : 4;
			WriteEnumValue(GetFieldAddress(object, field), size, number);
			break;
		}
		case FieldValue::kString:
			// Reference-type fields take the string object pointer itself rather than a pointer to
			// it.
			mono_field_set_value(object, field, MonoStringNew(*value.text));
			break;
		case FieldValue::kReference:
		{
			// A null value clears the field; a non-null value must have a managed wrapper whose
			// class is the field's class or a subclass of it.
			MonoObject* wrapper = value.object != nullptr ? ObjectToMonoObjectImpl(value.object) : nullptr;
			MonoClass* fieldClass = mono_type_get_class(type);
			if (value.object != nullptr && (wrapper == nullptr || !mono_class_is_subclass_of(mono_object_get_class(wrapper), fieldClass, false)))
			{
				ErrorString(Format("%s: the field '%s' of the script %s takes a %s, not the %s '%s'", owner.c_str(), name.c_str(), scriptName.c_str(),
					ManagedTypeName(type).c_str(), value.object->GetClassName().c_str(), value.object->GetName().c_str()));
				return false;
			}
			mono_field_set_value(object, field, wrapper);
			break;
		}
		default:
			// Floats, doubles and the struct kinds copy the caller's bytes as they stand.
			mono_field_set_value(object, field, const_cast<void*>(value.bytes));
			break;
	}
	return true;
}

// text and object stay null; the string and reference overloads set them afterwards.
FieldValue Make(FieldValue::Kind kind, const char* typeName, const void* bytes)
{
	return FieldValue{ kind, typeName, bytes, nullptr, nullptr };
}
}

bool SetScriptField(Vorlan::Component& script, const std::string& name, bool value)
{
	// Each overload passes the address of its own parameter, which lives until SetField returns.
	return SetField(script, name, Make(FieldValue::kBool, "System.Boolean", &value));
}

bool SetScriptField(Vorlan::Component& script, const std::string& name, int value)
{
	return SetField(script, name, Make(FieldValue::kInt, "System.Int32", &value));
}

bool SetScriptField(Vorlan::Component& script, const std::string& name, float value)
{
	return SetField(script, name, Make(FieldValue::kFloat, "System.Single", &value));
}

bool SetScriptField(Vorlan::Component& script, const std::string& name, double value)
{
	return SetField(script, name, Make(FieldValue::kDouble, "System.Double", &value));
}

bool SetScriptField(Vorlan::Component& script, const std::string& name, const char* value)
{
	// A null pointer sets an empty string rather than failing.
	return SetScriptField(script, name, std::string(value != nullptr ? value : ""));
}

bool SetScriptField(Vorlan::Component& script, const std::string& name, const std::string& value)
{
	FieldValue field = Make(FieldValue::kString, "System.String", nullptr);
	field.text = &value;
	return SetField(script, name, field);
}

bool SetScriptField(Vorlan::Component& script, const std::string& name, const Vector2f& value)
{
	return SetField(script, name, Make(FieldValue::kVector2, "VorlanEngine.Vector2", &value));
}

bool SetScriptField(Vorlan::Component& script, const std::string& name, const Vector3f& value)
{
	return SetField(script, name, Make(FieldValue::kVector3, "VorlanEngine.Vector3", &value));
}

bool SetScriptField(Vorlan::Component& script, const std::string& name, const Vector4f& value)
{
	return SetField(script, name, Make(FieldValue::kVector4, "VorlanEngine.Vector4", &value));
}

bool SetScriptField(Vorlan::Component& script, const std::string& name, const Quaternionf& value)
{
	return SetField(script, name, Make(FieldValue::kQuaternion, "VorlanEngine.Quaternion", &value));
}

bool SetScriptField(Vorlan::Component& script, const std::string& name, const ColorRGBAf& value)
{
	return SetField(script, name, Make(FieldValue::kColor, "VorlanEngine.Color", &value));
}

bool SetScriptField(Vorlan::Component& script, const std::string& name, const Rectf& value)
{
	return SetField(script, name, Make(FieldValue::kRect, "VorlanEngine.Rect", &value));
}

bool SetScriptField(Vorlan::Component& script, const std::string& name, Object* value)
{
	// The type name "reference" appears only in the message printed when Accepts refuses the
	// field.
	FieldValue field = Make(FieldValue::kReference, "reference", nullptr);
	field.object = value;
	return SetField(script, name, field);
}
}
