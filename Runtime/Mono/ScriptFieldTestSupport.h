#pragma once
// Test helper for the stored fields of scripts: script components of the
// test assembly's field scripts (Managed/Tests/Fixtures/ScriptFieldScripts.cs),
// their managed fields, their type trees and stored bytes, and reading bytes
// back into a component with each reader.
#include <algorithm>
#include <string>
#include <vector>

#include <mono/metadata/object.h>

#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadConversions.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"

class ScriptFieldTest : public ScriptComponentTest
{
protected:
	void SetUp() override
	{
		ScriptComponentTest::SetUp();
		InitializeStdConverters();
	}

	// A script asset of a class of the test assembly's global namespace.
	MonoScript& GlobalScript(const char* className)
	{
		MonoScript* script = static_cast<MonoScript*>(Object::Produce(ClassID::kMonoScript));
		script->Init("", 0, className, "VorlanTests.dll", false);
		script->SetName(className);
		m_Owned.insert(m_Owned.begin(), script->GetInstanceID());
		m_Manager->m_Scripts.insert(PPtr<MonoScript>(script));
		script->Rebuild(*m_Manager);
		return *script;
	}

	// A script component on no game object, with a new instance of the
	// script; or, without a script, an empty component to read into.
	MonoBehaviour& Detached(MonoScript* script)
	{
		MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::Produce(ClassID::kMonoBehaviour));
		behaviour->Reset();
		m_Owned.push_back(behaviour->GetInstanceID());
		if (script != nullptr)
			behaviour->SetScript(PPtr<MonoScript>(script));
		return *behaviour;
	}
	MonoBehaviour& Detached(const char* className) { return Detached(&GlobalScript(className)); }

	// Calls an instance method of the script without arguments or with the
	// given ones; a string result as text.
	MonoObject* Call(MonoObject* instance, const char* method, void** arguments = nullptr)
	{
		MonoMethod* found = mono_class_get_method_from_name(mono_object_get_class(instance), method, -1);
		EXPECT_NE(nullptr, found) << method;
		MonoObject* exception = nullptr;
		MonoObject* result = found != nullptr ? mono_runtime_invoke(found, instance, arguments, &exception) : nullptr;
		EXPECT_EQ(nullptr, exception) << method;
		return result;
	}
	std::string Describe(MonoBehaviour& behaviour)
	{
		return MonoStringToCpp(reinterpret_cast<MonoString*>(Call(behaviour.GetInstance(), "Describe")));
	}

	static MonoClassField* Field(MonoObject* object, const char* name)
	{
		MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(object), name);
		EXPECT_NE(nullptr, field) << name;
		return field;
	}
	template<class T>
	static T Get(MonoObject* object, const char* name)
	{
		T value{};
		if (MonoClassField* field = Field(object, name))
			mono_field_get_value(object, field, &value);
		return value;
	}
	// Value types only; object references go through SetObject.
	template<class T>
	static void Set(MonoObject* object, const char* name, T value)
	{
		if (MonoClassField* field = Field(object, name))
			mono_field_set_value(object, field, &value);
	}
	static void SetObject(MonoObject* object, const char* name, void* value)
	{
		if (MonoClassField* field = Field(object, name))
			mono_field_set_value(object, field, value);
	}

	static TypeTree TreeOf(Object& object)
	{
		TypeTree tree;
		GenerateTypeTree(object, &tree, 0);
		return tree;
	}
	static std::vector<UInt8> BytesOf(Object& object)
	{
		std::vector<UInt8> bytes;
		WriteObjectToVector(object, &bytes, 0);
		return bytes;
	}
};
