/*
 * Binds a script asset to its managed class and builds the table through which script components
 * call it. Rebuild resolves the class through the MonoManager and sorts it into MonoBehaviour,
 * ScriptableObject or editor ScriptableObject. It then fills a name-to-method cache over the class
 * and its bases and registers methods that carry the RPC attribute. Last, it fills the slot table:
 * fixed slots named by kMethodNames come first, then one slot per message from kMessageSlotBase
 * on. Each found method has its parameters checked, and a mismatch logs a script error and leaves
 * the slot null. The free helpers below search a class and its parents for methods.
 */
#include "Runtime/Mono/MonoScript.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <typeinfo>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/reflection.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/LogAssert.h"

// Indexed by fixed slot and read by CheckFixedSlot for both lookup and error text. "Start" and
// "Main" each sit at two indices, and CheckFixedSlot tells the two apart by slot constant, not by
// name.
const char* const kMethodNames[kMessageSlotBase + 1] = {
	"Update",
	"LateUpdate",
	"FixedUpdate",
	"Awake",
	"Start",
	"Main",
	"OnRenderObject",
	"OnPreCullObject",
	"PreRender",
	"PostRender",
	"OnEnable",
	"OnDisable",
	"Start",
	"Main",
	"OnRenderImage",
	"OnDrawGizmos",
	"OnSceneGUI",
	"OnGUI",
	"OnValidate",
	"OnSerializeNetworkView",
	"OnNetworkInstantiate",
	nullptr,
};


namespace
{
// Script errors are logs (bit 4) of a script signature (0x800); a script
// whose class is not found adds 0x1000.
const int kScriptErrorMode = kScriptCompileError | kLog;
const int kClassNotFoundMode = 0x1000 | kLog;

int ParameterCount(MonoMethod* method)
{
	return static_cast<int>(mono_signature_get_param_count(mono_method_signature(method)));
}

// The declared type of the method's parameter at index.
MonoType* ParameterType(MonoMethod* method, int index)
{
	// Each call to mono_signature_get_params advances the iterator by one parameter, so index + 1
	// calls are needed. For index 1 there are two calls, and the second yields the second
	// parameter.
	void* iterator = nullptr;
	MonoType* type = nullptr;
	for (int i = 0; i <= index; ++i)
		type = mono_signature_get_params(mono_method_signature(method), &iterator);
	return type;
}

MonoClass* ParameterClass(MonoMethod* method, int index)
{
	MonoType* type = ParameterType(method, index);
	return type != nullptr ? mono_class_from_mono_type(type) : nullptr;
}

const char* ClassName(MonoClass* klass)
{
	// The empty name lets error messages still build when an expected common class was never
	// found.
	return klass != nullptr ? mono_class_get_name(klass) : "";
}

// The readable name of a message's data type for a script error: the type
// names of the primitive data are compiler spellings.
std::string DataTypeName(const char* typeName)
{
	if (SameMessageTypeName(typeName, typeid(bool).name()))
		return "bool";
	if (SameMessageTypeName(typeName, typeid(int).name()))
		return "int";
	if (SameMessageTypeName(typeName, typeid(float).name()))
		return "float";
	return typeName != nullptr ? typeName : "";
}
}

class Collision;

// Compares by content, so a lookup with kMethodNames' own pointers finds keys that are separate
// strdup copies.
bool compare_cstring::operator()(const char* a, const char* b) const
{
	return strcmp(a, b) < 0;
}

// kScriptTypeNotInitialized is what makes AwakeFromLoad build the script, once.
MonoScript::MonoScript(ObjectCreationMode mode)
	: TextAsset(mode)
	, m_Class(nullptr)
	, m_ScriptType(kScriptTypeNotInitialized)
	, m_IsEditorScript(false)
{
}

MonoScript::~MonoScript()
{
	// Script components point into this script's method table.
	const int instanceID = GetInstanceID();
	// An instance ID of 0 means the object was never registered, so no component can refer to it.
	// Otherwise every MonoBehaviour that names this script is detached and backed up before the
	// table goes.
	if (instanceID != 0)
	{
		std::vector<Object*> behaviours;
		Object::FindObjectsOfType(ClassID::kMonoBehaviour, &behaviours);
		for (Object* object : behaviours)
		{
			MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(*object);
			if (behaviour.GetScriptPPtr().GetInstanceID() == instanceID)
				behaviour.SetInstanceNULLAndCreateBackup();
		}
	}
	// The cache owns its keys as strdup copies, and this frees them.
	ClearMethodCache(m_MethodCache);
}

void MonoScript::AwakeFromLoad(AwakeFromLoadMode mode)
{
	TextAsset::AwakeFromLoad(mode);
	MonoManager* manager = GetMonoManagerPtr();
	// Stays kScriptTypeNotInitialized when there is no manager or the runtime is not running, so a
	// later load tries again.
	if (m_ScriptType != kScriptTypeNotInitialized || manager == nullptr || !IsMonoRunning())
		return;
	Rebuild(*manager);
}

// Copies exactly length bytes, so the text need not be null-terminated. A null text leaves an
// empty script. Nothing is rebuilt here.
void MonoScript::Init(const char* scriptText, unsigned long length, const std::string& className, const std::string& assemblyIdentifier, bool isEditorScript)
{
	if (scriptText != nullptr)
		m_Script.assign(scriptText, length);
	else
		m_Script.clear();
	m_ClassName = className;
	m_AssemblyIdentifier = assemblyIdentifier;
	m_IsEditorScript = isEditorScript;
	SetDirty();
}

// Only the two special assembly identifiers map to a namespace. Every other assembly looks its
// class up with an empty namespace.
std::string MonoScript::GetNameSpace() const
{
	if (m_AssemblyIdentifier == "Vorlan Engine Special")
		return kEngineNameSpace;
	if (m_AssemblyIdentifier == "Vorlan Editor Special")
		return kEditorNameSpace;
	return std::string();
}

MonoMethod* MonoScript::FindMethod(const char* name) const
{
	// Returns null until a Rebuild has set m_Class, whatever the cache still holds.
	if (m_Class == nullptr || name == nullptr)
		return nullptr;
	MethodCache::const_iterator found = m_MethodCache.find(name);
	return found != m_MethodCache.end() ? found->second : nullptr;
}

void MonoScript::ReportScriptError(const std::string& message, const MonoManager& manager) const
{
	DebugStringToFile(message, 0, __FILE__, __LINE__, kScriptErrorMode, this, manager.GetInstanceID());
}

// A class that is not found comes back null and takes Rebuild's class-not-found branch.
bool MonoScript::Rebuild(MonoManager& manager)
{
	return Rebuild(manager.GetMonoClassWithAssemblyIdentifier(GetScriptClassName(), GetNameSpace(), m_AssemblyIdentifier), nullptr, manager);
}

bool MonoScript::Rebuild(MonoClass* klass, MonoDomain* domain, MonoManager& manager)
{
	(void)domain;
	// The table keeps its storage (its size only depends on the message
	// count), so script components never hold a stale pointer into it.
	m_Class = nullptr;
	std::fill(m_Methods.begin(), m_Methods.end(), nullptr);

	// Unlike later failures, this path logs with kClassNotFoundMode and leaves the method cache
	// untouched.
	if (klass == nullptr)
	{
		const std::string message = "Couldn't load the script \"" + GetScriptClassName()
			+ "\" because its file name doesn't match the class name.\nPlease make sure the file name of the script is the same as the class defined inside it.";
		DebugStringToFile(message, 0, __FILE__, __LINE__, kClassNotFoundMode, this, manager.GetInstanceID());
		m_ScriptType = kScriptTypeClassNotFound;
		return false;
	}

	const CommonMonoClasses& common = manager.GetCommonClasses();
	m_Class = klass;
	// The MonoBehaviour test comes first. A common class the manager lacks (null) skips its test.
	// A class derived from neither keeps m_Class but gets kScriptTypeNothingDerived and an
	// all-null table.
	if (common.monoBehaviour != nullptr && mono_class_is_subclass_of(klass, common.monoBehaviour, true))
		m_ScriptType = kScriptTypeMonoBehaviourDerived;
	else if (common.scriptableObject != nullptr && mono_class_is_subclass_of(klass, common.scriptableObject, true))
		m_ScriptType = kScriptTypeScriptableObjectDerived;
	else
	{
		m_ScriptType = kScriptTypeNothingDerived;
		return false;
	}
	// An editor script must derive from ScriptableObject. An editor MonoBehaviour is therefore
	// rejected.
	if (m_IsEditorScript)
	{
		if (m_ScriptType != kScriptTypeScriptableObjectDerived)
		{
			m_ScriptType = kScriptTypeNothingDerived;
			return false;
		}
		m_ScriptType = kScriptTypeEditorScriptableObjectDerived;
	}

	// Only instance methods are cached, and the walk stops before MonoBehaviour, so its own
	// methods never count as script methods.
	ClearMethodCache(m_MethodCache);
	BuildMethodCache(m_MethodCache, m_Class, false, common);

	// Runs only when a registration service is installed and the RPC attribute class is known.
	// Each method is registered by its cached name, and the attribute info is freed after every
	// check.
	if (Service<RemoteCallRegistration>::IsInstalled() && common.rpc != nullptr)
	{
		for (const MethodCache::value_type& entry : m_MethodCache)
		{
			MonoCustomAttrInfo* attributes = mono_custom_attrs_from_method(entry.second);
			if (attributes == nullptr)
				continue;
			if (mono_custom_attrs_has_attr(attributes, common.rpc))
				Service<RemoteCallRegistration>::Get().RegisterMonoRPC(entry.first);
			mono_custom_attrs_free(attributes);
		}
	}

	const MessageHandler& messages = Vorlan::GameObject::GetMessageHandler();
	// Example: with 3 messages the table holds kMessageSlotBase + 3 slots. It is reassigned only
	// when the message count changed.
	const size_t size = static_cast<size_t>(kMessageSlotBase + messages.GetMessageCount());
	if (m_Methods.size() != size)
		m_Methods.assign(size, nullptr);

	for (int slot = 0; slot < kMessageSlotBase; ++slot)
		m_Methods[static_cast<size_t>(slot)] = CheckFixedSlot(slot, FindMethod(kMethodNames[slot]), common, manager);
	for (int id = 0; id < messages.GetMessageCount(); ++id)
	{
		const MessageIdentifier message = messages.MessageIDToMessageIdentifier(id);
		// Messages not sent to scripts, or without a name, keep the null set at the top of
		// Rebuild.
		if ((message.options & MessageIdentifier::kSendToScripts) == 0 || message.messageName == nullptr)
			continue;
		m_Methods[static_cast<size_t>(kMessageSlotBase + id)] = CheckMessageSlot(id, FindMethod(message.messageName), common, manager);
	}
	return true;
}

MonoMethod* MonoScript::CheckFixedSlot(int slot, MonoMethod* method, const CommonMonoClasses& common, const MonoManager& manager) const
{
	if (method == nullptr)
		return nullptr;
	// The casts exist only because the parameter checks take non-const arguments for their error
	// context.
	MonoManager& writable = const_cast<MonoManager&>(manager);
	MonoScript* self = const_cast<MonoScript*>(this);
	const int parameters = ParameterCount(method);
	switch (slot)
	{
		// One parameter must accept a BitStream. Any other count, zero included, goes to the
		// two-parameter check and fails there with its "exactly 2" error.
		case kSlotSerializeNetworkView:
			if (parameters == 1)
				return Check1MethodParameters(method, common.bitStream, self, writable) ? method : nullptr;
			return Check2MethodParameters(method, common.bitStream, common.networkMessageInfo, self, writable) ? method : nullptr;
		case kSlotNetworkInstantiate:
			return Check1MethodParameters(method, common.networkMessageInfo, self, writable) ? method : nullptr;
		case kSlotRenderImage:
			return Check2MethodParameters(method, common.renderTexture, common.renderTexture, self, writable) ? method : nullptr;
		// No parameter or one Int32 is accepted. These special slots return before the coroutine
		// test, so they may be coroutines.
		case kSlotRenderObject:
			if (parameters == 1)
				return Check1MethodParameters(method, common.systemInt32, self, writable) ? method : nullptr;
			if (parameters > 1)
			{
				ReportScriptError(std::string("Script error: ") + kMethodNames[slot] + "() can not take parameters.", manager);
				return nullptr;
			}
			return method;
		default:
			break;
	}
	if (parameters != 0)
	{
		ReportScriptError(std::string("Script error: ") + kMethodNames[slot] + "() can not take parameters.", manager);
		return nullptr;
	}
	if (!IsCoroutineMethod(method, common))
		return method;
	// A coroutine found for kSlotStart or kSlotMain leaves that slot null without an error.
	// kSlotAnyStart and kSlotAnyMain keep it, and every other slot reports it.
	if (slot == kSlotStart || slot == kSlotMain)
		return nullptr;
	if (slot == kSlotAnyStart || slot == kSlotAnyMain)
		return method;
	ReportScriptError(std::string("Script error: ") + kMethodNames[slot] + "() can not be a coroutine.", manager);
	return nullptr;
}

MonoMethod* MonoScript::CheckMessageSlot(int messageID, MonoMethod* method, const CommonMonoClasses& common, const MonoManager& manager) const
{
	if (method == nullptr)
		return nullptr;
	const MessageIdentifier message = Vorlan::GameObject::GetMessageHandler().MessageIDToMessageIdentifier(messageID);
	const std::string prefix = std::string("Script error: ") + message.messageName + "\n";
	const int parameters = ParameterCount(method);
	if (parameters > 1)
	{
		ReportScriptError(prefix + "The message must have 0 or 1 parameters.\n" + "The message will be ignored.", manager);
		return nullptr;
	}
	// A parameterless handler always matches, whatever data the message carries.
	if (parameters == 0)
		return method;
	const char* dataType = message.parameterClassName;
	if (dataType == nullptr)
	{
		ReportScriptError(prefix + "The message may not have any parameters.\n" + "The message will be ignored.", manager);
		return nullptr;
	}

	// Safe to read index 0: exactly one parameter remains at this point.
	MonoType* parameterType = ParameterType(method, 0);
	MonoClass* parameterClass = mono_class_from_mono_type(parameterType);
	const int kind = mono_type_get_type(parameterType);
	const bool isObject = parameterClass == mono_get_object_class();
	const int dataClassID = Object::TypeIDToClassID(dataType);
	const bool isCollision = SameMessageTypeName(dataType, typeid(Collision*).name());

	bool accepted = false;
	// The tests run in order and the first match wins. A parameter typed System.Object passes the
	// engine-object and Collision tests, and a MonoObject* message accepts any parameter.
	if (message.scriptParamName != nullptr)
	{
		MonoImage* engineImage = manager.GetScriptImage(0);
		MonoClass* named = engineImage != nullptr ? mono_class_from_name(engineImage, kEngineNameSpace, message.scriptParamName) : nullptr;
		accepted = named != nullptr && parameterClass == named;
	}
	if (!accepted && dataClassID != -1)
	{
		const int parameterClassID = isObject ? -1 : GetClassIDFromMonoClass(parameterClass);
		// The data's class must derive from the parameter's class, so a handler may declare a base
		// type of what the message sends.
		accepted = isObject || (parameterClassID != -1 && Object::IsDerivedFromClassID(dataClassID, parameterClassID));
	}
	if (!accepted && isCollision)
		accepted = isObject || (common.collision != nullptr && parameterClass == common.collision);
	if (!accepted && SameMessageTypeName(dataType, kMonoObjectPtrType))
		accepted = true;
	if (!accepted && SameMessageTypeName(dataType, typeid(bool).name()))
		accepted = kind == MONO_TYPE_BOOLEAN;
	if (!accepted && SameMessageTypeName(dataType, typeid(int).name()))
		accepted = kind == MONO_TYPE_I4;
	if (!accepted && SameMessageTypeName(dataType, typeid(float).name()))
		accepted = kind == MONO_TYPE_R4;
	if (accepted)
		return method;

	// The expected type named in the error comes from the first source the message defines, in the
	// same order as the tests.
	std::string expected;
	if (message.scriptParamName != nullptr)
		expected = message.scriptParamName;
	else if (dataClassID != -1)
		expected = Object::ClassIDToString(dataClassID);
	else if (isCollision)
		expected = "Collision";
	else
		expected = DataTypeName(dataType);
	ReportScriptError(prefix + "This message parameter has to be of type: " + expected + "\n" + "The message will be ignored.", manager);
	return nullptr;
}

IMPLEMENT_OBJECT_SERIALIZE(MonoScript)

// Lookups over managed classes

namespace
{
bool IsStaticMethod(MonoMethod* method)
{
	return mono_signature_is_instance(mono_method_signature(method)) == 0;
}

// Searches the class first and then each parent, so the most derived declaration wins.
template<class Match>
MonoMethod* FindInClassAndBases(MonoClass* klass, Match match)
{
	for (MonoClass* current = klass; current != nullptr; current = mono_class_get_parent(current))
	{
		void* iterator = nullptr;
		while (MonoMethod* method = mono_class_get_methods(current, &iterator))
		{
			if (match(method))
				return method;
		}
	}
	return nullptr;
}
}

MonoMethod* FindMethod(MonoClass* klass, const char* name, bool isStatic)
{
	return FindInClassAndBases(klass, [&](MonoMethod* method) { return strcmp(mono_method_get_name(method), name) == 0 && IsStaticMethod(method) == isStatic; });
}

MonoMethod* FindVoidMethod(MonoClass* klass, const char* name)
{
	return FindInClassAndBases(klass, [&](MonoMethod* method) { return !IsStaticMethod(method) && ParameterCount(method) == 0 && strcmp(mono_method_get_name(method), name) == 0; });
}

// Example: suffix "Name" matches "get_Name" and "Name". Static methods are skipped.
MonoMethod* FindGetMethodSubstringEndsWith(MonoClass* klass, const char* suffix)
{
	const size_t suffixLength = strlen(suffix);
	return FindInClassAndBases(klass, [&](MonoMethod* method) {
		if (IsStaticMethod(method))
			return false;
		const char* name = mono_method_get_name(method);
		const size_t length = strlen(name);
		// The length check keeps name + length - suffixLength inside the name.
		return length >= suffixLength && strcmp(name + length - suffixLength, suffix) == 0;
	});
}

void BuildMethodCache(MethodCache& cache, MonoClass* klass, bool isStatic, const CommonMonoClasses& common)
{
	// Stops at the root class for classes that are not MonoBehaviours. Entries are only added, so
	// callers clear the cache first.
	for (MonoClass* current = klass; current != nullptr && current != common.monoBehaviour; current = mono_class_get_parent(current))
	{
		void* iterator = nullptr;
		while (MonoMethod* method = mono_class_get_methods(current, &iterator))
		{
			if (IsStaticMethod(method) != isStatic)
				continue;
			const char* name = mono_method_get_name(method);
			// The first method met under a name wins: a derived override, or the first of its
			// overloads.
			if (cache.find(name) != cache.end())
				continue;
			cache.insert(MethodCache::value_type(strdup(name), method));
		}
	}
}

void ClearMethodCache(MethodCache& cache)
{
	for (MethodCache::value_type& entry : cache)
		free(const_cast<char*>(entry.first));
	cache.clear();
}

bool ParameterAccepts(MonoClass* parameterClass, MonoClass* klass)
{
	// Accepts a parameter declared as System.Object, as klass itself, or as one of its bases or
	// interfaces.
	if (parameterClass == nullptr || klass == nullptr)
		return false;
	return parameterClass == mono_get_object_class() || mono_class_is_subclass_of(klass, parameterClass, true);
}

bool IsCoroutineMethod(MonoMethod* method, const CommonMonoClasses& common)
{
	MonoType* returnType = mono_signature_get_return_type(mono_method_signature(method));
	// Only an exact IEnumerator return type counts. Without that common class, nothing is a
	// coroutine.
	return common.iEnumerator != nullptr && returnType != nullptr && mono_class_from_mono_type(returnType) == common.iEnumerator;
}

bool Check1MethodParameters(MonoMethod* method, MonoClass* expected, MonoScript* script, MonoManager& manager)
{
	const std::string prefix = std::string("Script error: ") + mono_method_get_name(method) + ".\n";
	// The count is checked before the types, so a wrong count reports only the count.
	if (ParameterCount(method) != 1)
	{
		DebugStringToFile(prefix + "The function must have exactly 1 parameter.\n" + "The function will be ignored.", 0, __FILE__, __LINE__, kScriptErrorMode, script, manager.GetInstanceID());
		return false;
	}
	if (!ParameterAccepts(ParameterClass(method, 0), expected))
	{
		DebugStringToFile(prefix + "The function parameter has to be of type: " + ClassName(expected) + "\n" + "The function will be ignored.", 0, __FILE__, __LINE__, kScriptErrorMode, script, manager.GetInstanceID());
		return false;
	}
	return true;
}

bool Check2MethodParameters(MonoMethod* method, MonoClass* expected1, MonoClass* expected2, MonoScript* script, MonoManager& manager)
{
	const std::string prefix = std::string("Script error: ") + mono_method_get_name(method) + ".\n";
	if (ParameterCount(method) != 2)
	{
		DebugStringToFile(prefix + "The function must have exactly 2 parameters.\n" + "The function will be ignored.", 0, __FILE__, __LINE__, kScriptErrorMode, script, manager.GetInstanceID());
		return false;
	}
	if (!ParameterAccepts(ParameterClass(method, 0), expected1) || !ParameterAccepts(ParameterClass(method, 1), expected2))
	{
		DebugStringToFile(prefix + "The function parameters have to of type: " + ClassName(expected1) + " and " + ClassName(expected2) + "\n" + "The function will be ignored.", 0, __FILE__, __LINE__, kScriptErrorMode, script, manager.GetInstanceID());
		return false;
	}
	return true;
}
