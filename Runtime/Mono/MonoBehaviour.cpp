/*
 * Binds a native script component to an instance of its managed class and drives that instance's
 * entry points. It creates or adopts the managed object, then resolves the script's method table
 * and name cache, and calls the script's life-cycle, per-frame, render, GUI, coroutine and message
 * methods through the runtime. Registration queues delayed Awake and Start calls and joins the
 * update managers, render loop and GUI only for the slots the script fills; removal leaves them
 * and says OnDisable. Managed code can destroy the component from inside any call, so many methods
 * save the instance ID before a call and check IsAlive afterwards before touching members. Message
 * handlers registered for the class look up a script method by message ID and convert the message
 * data into its parameter.
 */
#include "Runtime/Mono/MonoBehaviour.h"

#include <math.h>
#include <stddef.h>
#include <string.h>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/reflection.h>

#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/GUI/GUIInterface.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Misc/WorldPlaying.h"
#include "Runtime/Export/WWW.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Mono/ScriptPassRunner.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

// Declared only so that typeid(Collision*) can name the pointer type that collision messages
// carry.
class Collision;


namespace
{
// Queued "Awake" and "Start" may run in the first delayed-call pass of any
// kind: after input, after a fixed step or after the scripts' updates.
const int kAnyFramePass = DelayedCallManager::kPassFixedStep | DelayedCallManager::kPassFrame | DelayedCallManager::kPassAfterInput;
// The queue of a script's "OnRenderObject" without the RenderBeforeQueues
// attribute, and of "OnPreCullObject" alone.
const int kDefaultRenderObjectQueue = 2501;
// The class flag of an abstract class.
const uint32_t kAbstractClassFlag = 0x80;
// The type code of a GUI event that a GUI element consumed.
const SInt32 kUsedEventType = InputEvent::used;

// True while the object of this instance ID is still self: script code may
// destroy the component from inside any call.
bool IsAlive(int instanceID, const Object* self)
{
	// Looks the ID up again rather than trusting this, because once the object is destroyed the
	// lookup no longer returns the same address.
	return Object::IDToPointer(instanceID) == self;
}

int ParameterCount(MonoMethod* method)
{
	// Counts the parameters of the method's signature; the implicit this of an instance method is
	// not counted.
	return static_cast<int>(mono_signature_get_param_count(mono_method_signature(method)));
}

MonoType* FirstParameterType(MonoMethod* method)
{
	void* iterator = nullptr;
	// A fresh null iterator makes this return the first parameter type, so callers first check
	// that the count is at least one.
	return mono_signature_get_params(mono_method_signature(method), &iterator);
}

bool IsPrimitiveKind(int kind)
{
	// Relies on the contiguous MonoTypeEnum range from Boolean through R8, which also takes in
	// Char and the integer kinds of every width.
	return kind >= MONO_TYPE_BOOLEAN && kind <= MONO_TYPE_R8;
}

// The primitive kind that a message's data type stores in the value word;
// 0 when it is not a primitive.
int DataKind(const char* dataType)
{
	// Compares the message's type name with the C++ typeid names, so only bool, int and float data
	// are recognised; an int message, for example, yields I4.
	if (SameMessageTypeName(dataType, typeid(bool).name()))
		return MONO_TYPE_BOOLEAN;
	if (SameMessageTypeName(dataType, typeid(int).name()))
		return MONO_TYPE_I4;
	if (SameMessageTypeName(dataType, typeid(float).name()))
		return MONO_TYPE_R4;
	return 0;
}

std::string DataTypeName(const char* dataType)
{
	// Gives the managed name for the three recognised primitive kinds. Otherwise it gives the raw
	// type name, or "nothing" for a message without data, for use in the mismatch error.
	switch (DataKind(dataType))
	{
		case MONO_TYPE_BOOLEAN: return "Boolean";
		case MONO_TYPE_I4: return "Int32";
		case MONO_TYPE_R4: return "Single";
		default: return dataType != nullptr ? dataType : "nothing";
	}
}

// A new boxed value of the primitive parameter's kind converted from an
// argument of another numeric kind (an Int32 parameter truncates toward
// zero); the argument itself when no conversion applies.
MonoObject* ConvertPrimitiveArgument(MonoType* parameter, MonoObject* argument, const CommonMonoClasses& common)
{
	const int kind = mono_type_get_type(parameter);
	// Compares the parameter's type code with that of the argument's boxed class; an exact match
	// passes the argument through unconverted.
	const int argumentKind = mono_type_get_type(mono_class_get_type(mono_object_get_class(argument)));
	if (kind == argumentKind)
		return argument;
	// Unboxing gives a pointer to the value inside the box. Only Int32, Single and Double
	// arguments are read; any other kind is passed on as it is.
	void* value = mono_object_unbox(argument);
	double number = 0.0;
	switch (argumentKind)
	{
		case MONO_TYPE_I4: number = *static_cast<SInt32*>(value); break;
		case MONO_TYPE_R4: number = *static_cast<float*>(value); break;
		case MONO_TYPE_R8: number = *static_cast<double*>(value); break;
		default: return argument;
	}
	MonoDomain* domain = mono_domain_get();
	switch (kind)
	{
		case MONO_TYPE_I4:
		{
			if (argumentKind == MONO_TYPE_I4)
				return argument;
			// Truncation is toward zero: an argument of 2.9 becomes 2 and -2.9 becomes -2.
			SInt32 converted = static_cast<SInt32>(trunc(number));
			// When the common Int32 class was not resolved, the original argument is handed on
			// unconverted; the Single and Double cases below do the same.
			return common.systemInt32 != nullptr ? mono_value_box(domain, common.systemInt32, &converted) : argument;
		}
		case MONO_TYPE_R4:
		{
			// Narrowing rounds to the nearest float, so a Double 0.1 arrives as 0.100000001.
			float converted = static_cast<float>(number);
			return common.systemSingle != nullptr ? mono_value_box(domain, common.systemSingle, &converted) : argument;
		}
		case MONO_TYPE_R8:
		{
			double converted = number;
			return common.systemDouble != nullptr ? mono_value_box(domain, common.systemDouble, &converted) : argument;
		}
		default:
			return argument;
	}
}

// The managed Event holds the native record's fields inline behind its
// header; they are copied only into an object large enough for them (the
// command name, owned by the native record, is not handed over).
const size_t kEventFieldsSize = offsetof(InputEvent, commandName);

bool HasEventFields(MonoObject* eventObject)
{
	// The managed instance size includes the object header, so it must hold the header, the copied
	// fields and one pointer-sized slot for the command name.
	return eventObject != nullptr && static_cast<size_t>(mono_class_instance_size(mono_object_get_class(eventObject))) >= sizeof(MonoObject) + kEventFieldsSize + sizeof(char*);
}

void CopyEventIntoManaged(MonoObject* eventObject, const InputEvent& event)
{
	if (!HasEventFields(eventObject))
		return;
	// The fields start directly after the MonoObject header.
	char* fields = reinterpret_cast<char*>(eventObject) + sizeof(MonoObject);
	memcpy(fields, &event, kEventFieldsSize);
	// The name slot is written as null instead of the native pointer, so managed code is never
	// handed the pointer that the native record owns.
	char* noName = nullptr;
	memcpy(fields + kEventFieldsSize, &noName, sizeof(noName));
}

SInt32 ManagedEventType(MonoObject* eventObject)
{
	// An object too small to hold the fields reads as ignore, never as used.
	if (!HasEventFields(eventObject))
		return InputEvent::ignore;
	SInt32 type;
	// The type is the first field after the header, the same spot that CopyEventIntoManaged fills.
	memcpy(&type, reinterpret_cast<char*>(eventObject) + sizeof(MonoObject), sizeof(type));
	return type;
}

// The method of a static class of the engine's namespace, found quietly:
// the GUI classes come with the GUI.
MonoMethod* FindOptionalStaticMethod(const char* className, const char* methodName)
{
	// Returns null without logging when the manager, the class or the method is missing. The -1
	// accepts any parameter count.
	MonoManager* manager = GetMonoManagerPtr();
	MonoClass* klass = manager != nullptr ? manager->GetMonoClass(className, kEngineNameSpace) : nullptr;
	return klass != nullptr ? mono_class_get_method_from_name(klass, methodName, -1) : nullptr;
}

// The integer queues of the method's RenderBeforeQueues attribute; false
// when it has none.
bool GetRenderBeforeQueues(MonoMethod* method, std::vector<int>& queues)
{
	MonoManager* manager = GetMonoManagerPtr();
	// Returns false without touching queues when the manager does not know the attribute class.
	MonoClass* attributeClass = manager != nullptr ? manager->GetCommonClasses().renderBeforeQueues : nullptr;
	if (attributeClass == nullptr)
		return false;
	MonoCustomAttrInfo* attributes = mono_custom_attrs_from_method(method);
	if (attributes == nullptr)
		return false;
	MonoObject* attribute = mono_custom_attrs_has_attr(attributes, attributeClass) ? mono_custom_attrs_get_attr(attributes, attributeClass) : nullptr;
	// The attribute info is freed right after the attribute object is built, so only the managed
	// attribute is used below.
	mono_custom_attrs_free(attributes);
	if (attribute == nullptr)
		return false;
	void* iterator = nullptr;
	// Reads the first field that the attribute class declares and takes it to be the queue array.
	MonoClassField* field = mono_class_get_fields(attributeClass, &iterator);
	MonoArray* values = nullptr;
	if (field != nullptr)
		mono_field_get_value(attribute, field, &values);
	// Each element is read as an int, in array order, and appended after whatever the caller's
	// vector already holds. True is returned even when no queues are read, and AddToManager then
	// registers for none.
	for (int i = 0; i < mono_array_length_safe(values); ++i)
		queues.push_back(mono_array_get(values, int, i));
	return true;
}
}

// Starts with no class, method table or cache; only RebuildMonoInstance sets them. The update-call
// handles are value-initialized to zero, which means none.
MonoBehaviour::MonoBehaviour(ObjectCreationMode mode)
	: Behaviour(mode)
	, m_Class(nullptr)
	, m_Methods(nullptr)
	, m_MethodCache(nullptr)
	, m_UpdateCalls()
	, m_DidAwake(false)
	, m_DidStart(false)
	, m_UseGUILayout(true)
	, m_IsDestroying(false)
{
}

MonoBehaviour::~MonoBehaviour()
{
	// Set before anything else, so code reached from the calls below can tell that the component
	// is being destroyed.
	m_IsDestroying = true;
	// A component unloaded without being deactivated still runs: it leaves
	// its managers (and says "OnDisable") first.
	if (IsAddedToManager())
		UpdateEnabledState(false);
	// OnDestroy runs only for a component that was awoken, and only when it takes no parameters.
	if (HasInstance() && m_DidAwake)
	{
		MonoMethod* onDestroy = FindMethod("OnDestroy");
		if (onDestroy != nullptr && ParameterCount(onDestroy) == 0)
			Invoke(onDestroy, nullptr);
	}
	// The GUI is told by instance ID while the method table is still bound, before
	// ReleaseMonoInstance clears it.
	if (GetMethod(kSlotOnGUI) != nullptr)
		Service<GUIInterface>::Get().GUIScriptDestroyed(GetInstanceID());
	// Object creation stays locked while the managed instance is released and the coroutines are
	// stopped.
	LockObjectCreation();
	ReleaseMonoInstance();
	StopAllCoroutines();
	UnlockObjectCreation();
}

void MonoBehaviour::InitializeClass()
{
	// Registers the same two handlers for every message sent to this class. CanHandleNotifications
	// answers whether the script has a method for the message ID, and HandleNotifications calls
	// it.
	Vorlan::RegisterAllMessagesHandler(ClassID::kMonoBehaviour, &HandleNotifications, &CanHandleNotifications);
}

// The script and its instance

MonoScript* MonoBehaviour::GetScript() const
{
	return m_Script;
}

MonoObject* MonoBehaviour::GetInstance() const
{
	// Returns null unless HasInstance holds.
	return HasInstance() ? GetCachedMonoObject() : nullptr;
}

MonoMethod* MonoBehaviour::FindMethod(const char* name) const
{
	// Looks the name up in the script's method cache, which is bound only while an instance
	// exists; without it every lookup fails.
	if (m_MethodCache == nullptr || name == nullptr)
		return nullptr;
	MethodCache::const_iterator found = m_MethodCache->find(name);
	return found != m_MethodCache->end() ? found->second : nullptr;
}

void MonoBehaviour::SetScript(const PPtr<MonoScript>& script, MonoObject* instance)
{
	// Setting the same script again changes nothing and keeps the current instance.
	if (script == m_Script)
		return;
	const int instanceID = GetInstanceID();
	m_Script = script;
	// A registered component leaves its managers first, so the old instance says OnDisable before
	// it is released.
	const bool added = IsAddedToManager();
	if (added)
		RemoveFromManager();
	// OnDisable may have destroyed the component.
	if (!IsAlive(instanceID, this))
		return;
	RebuildMonoInstance(instance);
	// Re-registers only when it was registered before and still should be, so the new instance
	// gets its own registrations, Start and OnEnable.
	if (IsAlive(instanceID, this) && added && IsAddedToManager())
		AddToManager();
}

void MonoBehaviour::RebuildMonoInstance(MonoObject* instance)
{
	// The previous instance and its coroutines go first, so any early return below leaves the
	// component with no instance at all.
	ReleaseMonoInstance();
	StopAllCoroutines();

	MonoScript* script = GetScript();
	if (script == nullptr || !IsMonoRunning())
		return;
	MonoManager* manager = GetMonoManagerPtr();
	// A script loaded on demand by this component is resolved now.
	if (script->GetScriptType() == kScriptTypeNotInitialized && manager != nullptr)
		script->Rebuild(*manager);
	const int type = script->GetScriptType();
	// Only the three derived script types are instantiated; any other script type leaves the
	// component without an instance.
	if (type != kScriptTypeMonoBehaviourDerived && type != kScriptTypeScriptableObjectDerived && type != kScriptTypeEditorScriptableObjectDerived)
		return;
	MonoClass* klass = script->GetClass();
	// An abstract class is never instantiated, whatever the build's version.
	if (klass == nullptr || (mono_class_get_flags(klass) & kAbstractClassFlag) != 0)
		return;

	const int instanceID = GetInstanceID();
	if (instance != nullptr)
	{
		// A given instance is adopted as it is, and its constructor is not run again.
		SetWrappedPtr(instance, this);
	}
	else
	{
		// mono_object_new allocates without running the constructor; the constructor runs after
		// binding.
		MonoObject* created = mono_object_new(mono_domain_get(), klass);
		if (created == nullptr)
			return;
		// Bound before the constructor runs, so that it already reaches its
		// engine object.
		SetWrappedPtr(created, this);
		MonoException* exception = nullptr;
		mono_runtime_object_init_exception(created, &exception);
		// The constructor may destroy the component, in which case nothing more is stored.
		if (!IsAlive(instanceID, this))
			return;
		// A constructor exception is only logged, and the instance is still kept and bound below.
		if (exception != nullptr)
			LogException(exception, this, std::string());
	}
	// The class, method table and cache are stored last, once the instance exists; GetMethod,
	// FindMethod and CallMethodIfAvailable depend on them.
	m_Class = klass;
	m_Methods = script->GetMethods();
	m_MethodCache = &script->GetMethodCache();
}

void MonoBehaviour::ReleaseMonoInstance()
{
	// Nothing to release when neither an instance nor a cached object exists.
	if (!HasInstance() && !HasCachedMonoObject())
		return;
	// The update-call handles are freed and the script pass runner is told before the instance
	// goes, because both refer to it.
	FreeUpdateCalls();
	GetScriptPassRunner().BehaviourInstanceChanged(GetInstanceID());
	LockObjectCreation();
	// Managed code that still holds the instance sees a destroyed object:
	// no instance ID, no native pointer.
	if (MonoObject* instance = GetCachedMonoObject())
		SetWrapperInstanceID(instance, 0);
	SetCachedMonoObject(nullptr);
	UnlockObjectCreation();
	m_Class = nullptr;
	m_Methods = nullptr;
	m_MethodCache = nullptr;
}

void MonoBehaviour::SetInstanceNULLAndCreateBackup()
{
	if (HasInstance())
		ReleaseMonoInstance();
}

MonoObject* MonoBehaviour::GetUpdateCall(int slot)
{
	// Only slots from Update through FixedUpdate are cached as call objects. Any other slot, or an
	// empty one, gives null.
	if (!HasInstance() || slot < kSlotUpdate || slot > kSlotFixedUpdate || m_Methods[slot] == nullptr)
		return nullptr;
	ManagedWrapperInterface& handles = Service<ManagedWrapperInterface>::Get();
	// Each call object is created once per instance and kept alive by a handle, and later requests
	// return the handle's target.
	if (m_UpdateCalls[slot] != 0)
		return handles.GetHandleTarget(m_UpdateCalls[slot]);
	MonoObject* call = GetScriptPassRunner().CreateCall(GetInstance(), m_Methods[slot]);
	if (call != nullptr)
		m_UpdateCalls[slot] = handles.CreateHandle(call);
	return call;
}

void MonoBehaviour::FreeUpdateCalls()
{
	ManagedWrapperInterface& handles = Service<ManagedWrapperInterface>::Get();
	// Every handle is freed and set to zero, so a second call frees nothing twice.
	for (UInt32& handle : m_UpdateCalls)
	{
		if (handle != 0)
			handles.FreeHandle(handle);
		handle = 0;
	}
}

// Calls

MonoObject* MonoBehaviour::Invoke(MonoMethod* method, void** arguments)
{
	MonoObject* instance = GetInstance();
	if (instance == nullptr || method == nullptr)
		return nullptr;
	const int instanceID = GetInstanceID();
	MonoObject* exception = nullptr;
	// Returns null with no instance or method, and also when the method threw.
	MonoObject* result = mono_runtime_invoke(method, instance, arguments, &exception);
	if (exception != nullptr)
	{
		// The exception is logged against whatever the saved ID now resolves to, which no longer
		// finds this component if the method destroyed it.
		LogException(reinterpret_cast<MonoException*>(exception), Object::IDToPointer(instanceID), std::string());
		return nullptr;
	}
	return result;
}

void MonoBehaviour::CallMethod(MonoMethod* method)
{
	// Runs only while the component is active, and discards the result.
	if (method != nullptr && IsActive())
		Invoke(method, nullptr);
}

bool MonoBehaviour::CallMethodIfAvailable(const char* name)
{
	if (!HasInstance())
		return false;
	// Looks in the bound class for a void method of that name rather than in the method cache. It
	// returns true once the method is called, even if the call threw.
	MonoMethod* method = FindVoidMethod(m_Class, name);
	if (method == nullptr)
		return false;
	Invoke(method, nullptr);
	return true;
}

// Same lookup as CallMethodIfAvailable but returns the call's result. Neither function checks the
// active state or m_DidAwake.
MonoObject* CallMethodNoAwakeNecessary(MonoBehaviour& behaviour, const char* name)
{
	if (!behaviour.HasInstance())
		return nullptr;
	MonoMethod* method = FindVoidMethod(behaviour.m_Class, name);
	return method != nullptr ? behaviour.Invoke(method, nullptr) : nullptr;
}

Coroutine* MonoBehaviour::InvokeMethodOrCoroutineChecked(MonoMethod* method, MonoObject* argument)
{
	MonoObject* instance = GetInstance();
	if (instance == nullptr || method == nullptr)
		return nullptr;
	const int instanceID = GetInstanceID();
	// The signature is read before the call, so the return type can be checked after the method
	// has run.
	MonoMethodSignature* signature = mono_method_signature(method);
	MonoObject* result = nullptr;
	// A parameterless method is invoked directly, and any argument is dropped.
	if (ParameterCount(method) == 0)
	{
		result = Invoke(method, nullptr);
	}
	else
	{
		MonoManager* manager = GetMonoManagerPtr();
		// A single primitive parameter gets the argument converted to its kind; a boxed Double 3.7
		// for an Int32 parameter arrives as 3.
		if (ParameterCount(method) == 1 && argument != nullptr && manager != nullptr)
		{
			MonoType* parameter = FirstParameterType(method);
			if (IsPrimitiveKind(mono_type_get_type(parameter)))
				argument = ConvertPrimitiveArgument(parameter, argument, manager->GetCommonClasses());
		}
		result = CallMethodChecked(nullptr, instance, method, argument, this);
	}
	// Only a non-null result from a living component can start a coroutine.
	if (result == nullptr || !IsAlive(instanceID, this))
		return nullptr;
	return HandleCoroutineReturnValue(signature, method, result);
}

// Coroutines

namespace
{
// The enumerator's "MoveNext" (of any parameter count, base classes
// included) and its current-value getter: the first instance method whose
// name ends with "get_Current", which also finds an explicitly implemented
// IEnumerator.Current. False when either is missing.
bool FindEnumeratorMethods(MonoObject* enumerator, MonoMethod*& moveNext, MonoMethod*& current)
{
	MonoClass* klass = mono_object_get_class(enumerator);
	moveNext = FindMethod(klass, "MoveNext", false);
	current = FindGetMethodSubstringEndsWith(klass, "get_Current");
	return moveNext != nullptr && current != nullptr;
}

// A new managed "Coroutine" (its constructor not run) holding the record's
// address; the record is then kept until the handle is finalized.
MonoObject* NewCoroutineHandle(Coroutine& coroutine)
{
	MonoManager* manager = GetMonoManagerPtr();
	MonoClass* klass = manager != nullptr ? manager->GetCommonClasses().coroutine : nullptr;
	MonoObject* handle = klass != nullptr ? mono_object_new(mono_domain_get(), klass) : nullptr;
	if (handle == nullptr)
		return nullptr;
	// The handle stores the record's address, and the flag marks the record as referenced from
	// managed code.
	SetHandleNativePointer(handle, &coroutine);
	coroutine.m_IsReferencedByMono = true;
	return handle;
}
}

Coroutine* MonoBehaviour::CreateCoroutine(MonoObject* enumerator, MonoMethod* method, MonoMethod* moveNext, MonoMethod* current)
{
	Coroutine* coroutine = new Coroutine(*this, enumerator, method, moveNext, current);
	// The first step may destroy this component: nothing of it is used after.
	coroutine->Run();
	// Above the starter's own reference, something waits to resume it.
	const bool running = coroutine->m_RefCount > 1;
	// Drops the starter's reference. When no other reference remains the record ends here, which
	// is why only a coroutine that is still running is returned.
	Coroutine::CleanupCoroutine(coroutine);
	return running ? coroutine : nullptr;
}

Coroutine* MonoBehaviour::HandleCoroutineReturnValue(MonoMethodSignature* signature, MonoMethod* method, MonoObject* result)
{
	MonoManager* manager = GetMonoManagerPtr();
	if (signature == nullptr || result == nullptr || manager == nullptr)
		return nullptr;
	// Only a declared return class of exactly IEnumerator starts a coroutine; any other return
	// type is treated as a plain call's result.
	MonoClass* returnClass = mono_class_from_mono_type(mono_signature_get_return_type(signature));
	if (returnClass == nullptr || returnClass != manager->GetCommonClasses().iEnumerator)
		return nullptr;
	MonoMethod* moveNext = nullptr;
	MonoMethod* current = nullptr;
	// A result whose class lacks MoveNext or a Current getter is logged, not started.
	if (!FindEnumeratorMethods(result, moveNext, current))
	{
		DebugStringToFile(Format("Coroutine '%s' couldn't be started!", mono_method_get_name(method)), 0, __FILE__, __LINE__, kLog, this);
		return nullptr;
	}
	return CreateCoroutine(result, method, moveNext, current);
}

Coroutine* MonoBehaviour::StartCoroutine(const char* methodName, MonoObject* argument)
{
	// An inactive object cannot start a coroutine, and the error names the game object.
	if (!IsActive())
	{
		ErrorStringObject(Format("Coroutine '%s' couldn't be started because the the game object '%s' is inactive!", methodName, GetName().c_str()), this);
		return nullptr;
	}
	// The method is found through the script's method cache by its exact name.
	MonoMethod* method = FindMethod(methodName);
	if (method == nullptr)
	{
		ErrorStringObject(Format("Coroutine '%s' couldn't be started!", methodName), this);
		return nullptr;
	}
	return InvokeMethodOrCoroutineChecked(method, argument);
}

MonoObject* MonoBehaviour::StartCoroutineManaged(const char* methodName, MonoObject* argument)
{
	Coroutine* coroutine = StartCoroutine(methodName, argument);
	// A managed handle is made only for a coroutine still running after its first step; one that
	// finished at once gives null.
	return coroutine != nullptr ? NewCoroutineHandle(*coroutine) : nullptr;
}

MonoObject* MonoBehaviour::StartCoroutineManaged2(MonoObject* enumerator)
{
	if (!IsActive())
	{
		ErrorStringObject(Format("Coroutine couldn't be started because the the game object '%s' is inactive!", GetName().c_str()), this);
		return nullptr;
	}
	MonoMethod* moveNext = nullptr;
	MonoMethod* current = nullptr;
	// A null routine is no enumerator either.
	if (enumerator == nullptr || !FindEnumeratorMethods(enumerator, moveNext, current))
	{
		DebugStringToFile("Coroutine couldn't be started!", 0, __FILE__, __LINE__, kLog, this);
		return nullptr;
	}
	// Started with no method, since the routine arrived as an enumerator.
	Coroutine* coroutine = CreateCoroutine(enumerator, nullptr, moveNext, current);
	return coroutine != nullptr ? NewCoroutineHandle(*coroutine) : nullptr;
}

void MonoBehaviour::StopCoroutine(const char* methodName)
{
	// Each cancelled call's clean-up drops its reference, which ends the
	// coroutine.
	if (DelayedCallManager* delayed = GetDelayedCallManager())
		delayed->CancelCallDelayed(PPtr<Object>(this), &Coroutine::ContinueCoroutine, &Coroutine::CompareCoroutineMethodName, const_cast<char*>(methodName));
}

void MonoBehaviour::StopAllCoroutines()
{
	// With no active coroutines nothing is cancelled.
	if (m_ActiveCoroutines.empty())
		return;
	if (DelayedCallManager* delayed = GetDelayedCallManager())
		delayed->CancelCallDelayed2(PPtr<Object>(this), &Coroutine::ContinueCoroutine, WWW::GetCallWhenDoneCall());
	// One record at a time leaves the list before anything is released:
	// releasing a record may end (and free) the records waiting for it, and
	// those leave the list themselves, so the list never holds a freed one.
	while (!m_ActiveCoroutines.empty())
	{
		Coroutine* coroutine = static_cast<Coroutine*>(&*m_ActiveCoroutines.begin());
		coroutine->RemoveFromList();
		// Detached from the component, so a record that others keep alive no longer reaches it.
		coroutine->m_Behaviour = nullptr;
		// Only a record waiting on another is cleaned up here, after both sides are unlinked; the
		// others just leave the list.
		if (Coroutine* other = coroutine->m_WaitingFor)
		{
			other->m_ContinueWhenFinished = nullptr;
			coroutine->m_WaitingFor = nullptr;
			Coroutine::CleanupCoroutine(coroutine);
		}
	}
}

// Life cycle

void MonoBehaviour::SetupAwake()
{
	// Awake runs at most once, and only with an instance, an active object and a playing world.
	// m_DidAwake is set before the call, so a re-entrant SetupAwake does nothing.
	if (m_DidAwake || !HasInstance() || !IsActive() || !IsWorldPlaying())
		return;
	m_DidAwake = true;
	// CallMethod does nothing for an empty Awake slot or for an object deactivated in the
	// meantime.
	CallMethod(GetMethod(kSlotAwake));
}

void MonoBehaviour::Start()
{
	if (m_DidStart)
		return;
	// Set first: an entry point reached from "Main" or "Start" does not
	// start them again.
	m_DidStart = true;
	// The pass runner learns of the start before either method runs.
	GetScriptPassRunner().BehaviourStarted(*this);
	const int instanceID = GetInstanceID();
	if (MonoMethod* main = GetMethod(kSlotAnyMain))
	{
		// Main and Start may each return IEnumerator, in which case they continue as coroutines.
		InvokeMethodOrCoroutineChecked(main, nullptr);
		// Main may destroy the component, and Start is then skipped.
		if (!IsAlive(instanceID, this))
			return;
	}
	if (MonoMethod* start = GetMethod(kSlotAnyStart))
		InvokeMethodOrCoroutineChecked(start, nullptr);
}

void MonoBehaviour::DelayedAwakeCall(Object* object, void*)
{
	// The delayed-call manager hands the component over as an Object; these callbacks are queued
	// only for this class.
	static_cast<MonoBehaviour*>(object)->SetupAwake();
}

void MonoBehaviour::DelayedStartCall(Object* object, void*)
{
	static_cast<MonoBehaviour*>(object)->Start();
}

void MonoBehaviour::AwakeFromLoad(AwakeFromLoadMode mode)
{
	const int instanceID = GetInstanceID();
	Behaviour::AwakeFromLoad(mode);
	// The base class may destroy the object while handling its own load.
	if (!IsAlive(instanceID, this))
		return;
	if (Vorlan::GameObject* go = GetGameObjectPtr())
		go->SetSupportedMessagesDirty();

	if (!m_DidAwake && HasInstance() && IsWorldPlaying())
	{
		// An active component gets a queued Awake. An inactive one gets none now, except a
		// ScriptableObject-derived script, which is awoken at once.
		if (IsActive())
		{
			// Due at once: the first delayed-call pass runs it, before any
			// "Start" queued with a later time.
			CallDelayed(&DelayedAwakeCall, PPtr<Object>(this), -1000.0F, nullptr, 0.0F, nullptr, kAnyFramePass);
		}
		else
		{
			MonoScript* script = GetScript();
			const int type = script != nullptr ? script->GetScriptType() : kScriptTypeNotInitialized;
			if (type == kScriptTypeScriptableObjectDerived || type == kScriptTypeEditorScriptableObjectDerived)
			{
				m_DidAwake = true;
				// Invoke is called directly because CallMethod would skip the call for an inactive
				// object.
				Invoke(GetMethod(kSlotAwake), nullptr);
				if (!IsAlive(instanceID, this))
					return;
			}
		}
	}

	// OnValidate runs only when the load mode lacks kDidLoadFromDisk. It is skipped for a
	// behaviour-derived script that has no game object.
	if ((mode & kDidLoadFromDisk) == 0 && HasInstance() && GetMethod(kSlotOnValidate) != nullptr)
	{
		MonoScript* script = GetScript();
		const bool behaviourWithoutObject = script != nullptr && script->GetScriptType() == kScriptTypeMonoBehaviourDerived && GetGameObjectPtr() == nullptr;
		if (!behaviourWithoutObject)
			Invoke(GetMethod(kSlotOnValidate), nullptr);
	}
}

void MonoBehaviour::Activate()
{
	const int instanceID = GetInstanceID();
	Behaviour::Activate();
	// Activation may destroy the component, and Awake is then not attempted.
	if (IsAlive(instanceID, this))
		SetupAwake();
}

void MonoBehaviour::Deactivate(Vorlan::DeactivateOperation operation)
{
	// Coroutines survive a deactivation for a level load and are stopped by every other kind.
	if (operation != Vorlan::kDeactivateForLevelLoad)
		StopAllCoroutines();
	Behaviour::Deactivate(operation);
}

void MonoBehaviour::Reset()
{
	Behaviour::Reset();
	// Reset reaches the script only outside play mode and for an active object, even before Awake.
	if (HasInstance() && !IsWorldPlaying() && IsActive())
		CallMethodNoAwakeNecessary(*this, "Reset");
}

const std::string& MonoBehaviour::GetName() const
{
	// The name is the game object's when there is one. m_Name serves only an object without one,
	// and only then is SetDirty needed.
	if (Vorlan::GameObject* go = GetGameObjectPtr())
		return go->GetName();
	return m_Name;
}

void MonoBehaviour::SetName(const std::string& name)
{
	if (Vorlan::GameObject* go = GetGameObjectPtr())
	{
		go->SetName(name);
		return;
	}
	m_Name = name;
	SetDirty();
}

bool MonoBehaviour::ShouldDisplayEnabled()
{
	// Without an instance the enabled state is shown. With one, it is shown only when the script
	// has one of the listed per-frame, render or GUI methods.
	if (!HasInstance())
		return true;
	static const int kSlots[] = {kSlotUpdate, kSlotLateUpdate, kSlotFixedUpdate, kSlotRenderObject, kSlotPreCullObject, kSlotPreRender, kSlotPostRender, kSlotAnyStart, kSlotAnyMain, kSlotRenderImage, kSlotOnGUI};
	for (int slot : kSlots)
	{
		if (GetMethod(slot) != nullptr)
			return true;
	}
	return false;
}

Vorlan::Component* MonoBehaviour::GetCamera() const
{
	Vorlan::GameObject* go = GetGameObjectPtr();
	return go != nullptr ? go->QueryComponentImplementation(ClassID::kCamera) : nullptr;
}

void MonoBehaviour::AddToManager()
{
	// Registration needs an instance and a playing world; without them the component stays out of
	// every manager.
	if (!HasInstance() || !IsWorldPlaying())
		return;
	const int instanceID = GetInstanceID();
	const PPtr<Behaviour> self(this);

	if (GetMethod(kSlotAnyStart) != nullptr || GetMethod(kSlotAnyMain) != nullptr)
		CallDelayed(&DelayedStartCall, PPtr<Object>(this), -10.0F, nullptr, 0.0F, nullptr, kAnyFramePass);

	// Each update manager receives the component only when the matching slot is filled.
	if (GetMethod(kSlotUpdate) != nullptr)
	{
		if (BehaviourManager* manager = GetBehaviourManager())
			manager->AddBehaviour(self);
	}
	if (GetMethod(kSlotFixedUpdate) != nullptr)
	{
		if (FixedBehaviourManager* manager = GetFixedBehaviourManager())
			manager->AddBehaviour(self);
	}
	if (GetMethod(kSlotLateUpdate) != nullptr)
	{
		if (LateBehaviourManager* manager = GetLateBehaviourManager())
			manager->AddBehaviour(self);
	}

	RenderLoopInterface& renderLoop = TestHook<RenderLoopInterface>::Get();
	// OnRenderObject registers once per queue of its RenderBeforeQueues attribute, so queues
	// {1000, 3000} make two registrations. Without the attribute, or for OnPreCullObject alone,
	// the default queue is used.
	if (MonoMethod* renderObject = GetMethod(kSlotRenderObject))
	{
		std::vector<int> queues;
		if (GetRenderBeforeQueues(renderObject, queues))
		{
			for (int queue : queues)
				renderLoop.AddCameraRenderable(this, queue);
		}
		else
			renderLoop.AddCameraRenderable(this, kDefaultRenderObjectQueue);
	}
	else if (GetMethod(kSlotPreCullObject) != nullptr)
		renderLoop.AddCameraRenderable(this, kDefaultRenderObjectQueue);

	if (MonoMethod* onEnable = GetMethod(kSlotOnEnable))
	{
		// Awake is forced here so that it precedes OnEnable. Scripts without OnEnable get it from
		// the queued call or from Activate.
		SetupAwake();
		// "Awake" may have disabled, deactivated or destroyed the component.
		if (!IsAlive(instanceID, this) || !GetEnabled() || !IsAddedToManager() || !HasInstance())
			return;
		CallMethod(onEnable);
		// OnEnable may remove or destroy the component, and the image filter and GUI are then not
		// registered.
		if (!IsAlive(instanceID, this) || !IsAddedToManager() || !HasInstance())
			return;
	}

	if (GetMethod(kSlotRenderImage) != nullptr)
	{
		// An image filter needs a camera on the same game object; without one it is not added.
		if (Vorlan::Component* camera = GetCamera())
			renderLoop.AddImageFilter(*camera, this);
	}
	if (GetMethod(kSlotOnGUI) != nullptr)
		Service<GUIInterface>::Get().AddGUIScript(this);
}

void MonoBehaviour::RemoveFromManager()
{
	const PPtr<Behaviour> self(this);
	// The managers, render loop and GUI are left unconditionally, even if the script never joined
	// them.
	if (BehaviourManager* manager = GetBehaviourManager())
		manager->RemoveBehaviour(self);
	if (FixedBehaviourManager* manager = GetFixedBehaviourManager())
		manager->RemoveBehaviour(self);
	if (LateBehaviourManager* manager = GetLateBehaviourManager())
		manager->RemoveBehaviour(self);
	RenderLoopInterface& renderLoop = TestHook<RenderLoopInterface>::Get();
	renderLoop.RemoveCameraRenderable(this);
	Service<GUIInterface>::Get().RemoveGUIScript(this);

	// Without an instance there is nothing to tell OnDisable to.
	if (!HasInstance())
		return;
	const int instanceID = GetInstanceID();
	if (GetMethod(kSlotRenderImage) != nullptr)
	{
		if (Vorlan::Component* camera = GetCamera())
			renderLoop.RemoveImageFilter(*camera, this);
	}
	// OnDisable only follows an Awake.
	if (GetMethod(kSlotOnDisable) != nullptr && m_DidAwake)
	{
		Invoke(GetMethod(kSlotOnDisable), nullptr);
		if (!IsAlive(instanceID, this) || !HasInstance())
			return;
	}
	if (GetMethod(kSlotAnyStart) != nullptr || GetMethod(kSlotAnyMain) != nullptr)
	{
		// A queued Start that has not yet run is cancelled, and the next AddToManager queues a new
		// one.
		if (DelayedCallManager* delayed = GetDelayedCallManager())
			delayed->CancelCallDelayed(PPtr<Object>(this), &DelayedStartCall, nullptr, nullptr);
	}
}

// Per-frame entry points

void MonoBehaviour::CallUpdateMethod(int slot)
{
	if (!HasInstance())
		return;
	const int instanceID = GetInstanceID();
	// Every per-frame entry first makes sure Start has run, then calls the slot's method only if
	// the component survived Start.
	Start();
	if (IsAlive(instanceID, this) && HasInstance())
		CallMethod(GetMethod(slot));
}

void MonoBehaviour::Update()
{
	CallUpdateMethod(kSlotUpdate);
}

void MonoBehaviour::FixedUpdate()
{
	CallUpdateMethod(kSlotFixedUpdate);
}

void MonoBehaviour::LateUpdate()
{
	CallUpdateMethod(kSlotLateUpdate);
}

void MonoBehaviour::PreCull()
{
	CallUpdateMethod(kSlotPreCullObject);
}

void MonoBehaviour::PreRender(Shader*, const std::string&)
{
	CallUpdateMethod(kSlotPreRender);
}

void MonoBehaviour::PostRender(Shader*, const std::string&)
{
	CallUpdateMethod(kSlotPostRender);
}

void MonoBehaviour::RenderRenderable(int queue, Shader* replacement, const std::string&)
{
	// A pass with a replacement shader never calls OnRenderObject.
	if (replacement != nullptr || !HasInstance())
		return;
	const int instanceID = GetInstanceID();
	Start();
	if (!IsAlive(instanceID, this))
		return;
	MonoMethod* method = GetMethod(kSlotRenderObject);
	if (method == nullptr || !IsActive())
		return;
	// A parameterless "OnRenderObject" ignores the queue.
	void* arguments[] = {&queue};
	// The queue is passed by address, as the runtime expects for a value-type parameter.
	Invoke(method, ParameterCount(method) == 1 ? arguments : nullptr);
}

void MonoBehaviour::RenderImageFilter(RenderTexture* source, RenderTexture* destination)
{
	if (!HasInstance())
		return;
	const int instanceID = GetInstanceID();
	Start();
	if (!IsAlive(instanceID, this) || GetMethod(kSlotRenderImage) == nullptr)
		return;
	// The textures are passed as their managed wrappers, source first and destination second.
	void* arguments[] = {ObjectToMonoObjectImpl(source), ObjectToMonoObjectImpl(destination)};
	Invoke(GetMethod(kSlotRenderImage), arguments);
}

int MonoBehaviour::GetImageFilterSortIndex()
{
	Vorlan::GameObject* go = GetGameObjectPtr();
	if (go == nullptr)
		return -1;
	// The sort index is the component's position on its game object, or -1 when there is no game
	// object or the component is not found.
	for (int i = 0; i < go->GetComponentCount(); ++i)
	{
		if (go->GetComponentAtIndex(i) == this)
			return i;
	}
	return -1;
}

// GUI

bool MonoBehaviour::DoGUI(InputEvent& event, bool flag1, bool flag2, bool flag3, int guiValue)
{
	if (!HasInstance() || GetMethod(kSlotOnGUI) == nullptr)
		return false;
	const int instanceID = GetInstanceID();
	Start();
	// Start may run and change things, so the instance and the OnGUI slot are checked again after
	// it.
	if (!IsAlive(instanceID, this) || !HasInstance() || GetMethod(kSlotOnGUI) == nullptr)
		return false;
	return DoCallInputEventMethod(this, GetMethod(kSlotOnGUI), event, guiValue, nullptr, nullptr, flag1, flag2, flag3);
}

bool CallGUIBeginWindows(InputEvent& event, int skinMode)
{
	MonoManager* manager = GetMonoManagerPtr();
	MonoMethod* beginWindows = manager != nullptr ? manager->GetCommonClasses().beginWindows : nullptr;
	// Returns false when BeginWindows was not resolved.
	if (beginWindows == nullptr)
		return false;
	// The native event is copied into a new managed Event. After the call, the type read back from
	// that object tells whether a window used the event.
	MonoObject* eventObject = manager->CreateInstance("Event", kEngineNameSpace);
	CopyEventIntoManaged(eventObject, event);
	void* arguments[] = {eventObject, &skinMode};
	CallStaticMonoMethod(beginWindows, arguments);
	return ManagedEventType(eventObject) == kUsedEventType;
}

bool MonoBehaviour::DoCallInputEventMethod(MonoBehaviour* behaviour, MonoMethod* method, InputEvent& event, int guiValue, void* result, void** arguments, bool flag1, bool flag2, bool flag3)
{
	if (method == nullptr)
		return false;
	// With no arguments, only a parameterless method can be called.
	if (arguments == nullptr && ParameterCount(method) != 0)
	{
		ErrorString("Trying to call input method with no parameters but method requires parameters");
		return false;
	}
	MonoObject* instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
	MonoManager* manager = GetMonoManagerPtr();
	if (instance == nullptr || manager == nullptr)
		return false;
	const int instanceID = behaviour->GetInstanceID();
	const CommonMonoClasses& common = manager->GetCommonClasses();

	MonoObject* eventObject = manager->CreateInstance("Event", kEngineNameSpace);
	CopyEventIntoManaged(eventObject, event);
	// BeginGUI receives the event, the GUI value, the component's instance ID and flag1.
	if (common.beginGUI != nullptr)
	{
		int id = instanceID;
		MonoBoolean first = flag1 ? 1 : 0;
		void* beginArguments[] = {eventObject, &guiValue, &id, &first};
		CallStaticMonoMethod(common.beginGUI, beginArguments);
	}

	MonoObject* exception = nullptr;
	// Invoked directly rather than through Invoke, so that an exception can first be offered to
	// EndGUIFromException.
	MonoObject* returned = mono_runtime_invoke(method, instance, arguments, &exception);
	if (exception != nullptr)
	{
		MonoObject* handled = nullptr;
		if (MonoMethod* endFromException = FindOptionalStaticMethod("GUIUtility", "EndGUIFromException"))
		{
			void* endArguments[] = {exception};
			handled = CallStaticMonoMethod(endFromException, endArguments);
		}
		// The exception counts as handled only when EndGUIFromException exists and returns true.
		// The call then still reports whether the event was used.
		if (!MonoObjectToBool(handled))
		{
			LogException(reinterpret_cast<MonoException*>(exception), Object::IDToPointer(instanceID), std::string());
			return false;
		}
	}
	else
	{
		// EndGUI runs only after a call that threw nothing, and it receives flag2 and flag3.
		if (common.endGUI != nullptr)
		{
			MonoBoolean second = flag2 ? 1 : 0;
			MonoBoolean third = flag3 ? 1 : 0;
			void* endArguments[] = {&second, &third};
			CallStaticMonoMethod(common.endGUI, endArguments);
		}
		// When the caller asks for the return value, the unboxed value's bytes are copied into
		// result, which must be large enough for them. The event's use is then not checked.
		if (result != nullptr && returned != nullptr)
		{
			MonoClass* returnedClass = mono_object_get_class(returned);
			memcpy(result, mono_object_unbox(returned), static_cast<size_t>(mono_class_value_size(returnedClass, nullptr)));
			return true;
		}
	}
	// Otherwise the answer is whether the GUI code marked the managed event as used.
	return ManagedEventType(eventObject) == kUsedEventType;
}

// Messages

int MonoBehaviour::CalculateSupportedMessages()
{
	if (!HasInstance())
		return 0;
	const MonoScript* script = GetScript();
	const int count = script != nullptr ? script->GetMethodCount() : 0;
	auto handles = [&](const MessageIdentifier& message) {
		// Message slots start at kMessageSlotBase. A message counts only when its slot lies within
		// the script's method count and is filled, so a script with only OnCollisionExit still
		// gets the enter/exit flag.
		const int slot = kMessageSlotBase + message.messageID;
		return message.messageID >= 0 && slot < count && m_Methods[slot] != nullptr;
	};
	int mask = 0;
	if (handles(kOnCollisionEnter) || handles(kOnCollisionExit))
		mask |= Vorlan::kSupportsCollisionEnterExit;
	if (handles(kOnCollisionStay))
		mask |= Vorlan::kSupportsCollisionStay;
	if (handles(kOnWillRenderObject))
		mask |= Vorlan::kSupportsOnWillRenderObject;
	return mask;
}

namespace
{
MonoMethod* MessageHandlerMethod(const MonoBehaviour& behaviour, int messageID)
{
	if (!behaviour.HasInstance() || messageID < 0)
		return nullptr;
	const MonoScript* script = behaviour.GetScript();
	// Maps a message ID to slot kMessageSlotBase plus the ID, and rejects negative IDs and slots
	// beyond the script's method count.
	const int slot = kMessageSlotBase + messageID;
	if (script == nullptr || slot >= script->GetMethodCount())
		return nullptr;
	return behaviour.GetMethod(slot);
}
}

bool MonoBehaviour::CanHandleNotifications(void* receiver, int messageID, MessageData&)
{
	// The receiver arrives as an Object pointer and is cast down; these handlers are registered
	// only for this class.
	const MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(static_cast<Object*>(receiver));
	return MessageHandlerMethod(behaviour, messageID) != nullptr;
}

void MonoBehaviour::HandleNotifications(void* receiver, int messageID, MessageData& data)
{
	MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(static_cast<Object*>(receiver));
	MonoMethod* method = MessageHandlerMethod(behaviour, messageID);
	if (method == nullptr)
		return;
	const int instanceID = behaviour.GetInstanceID();
	MonoObject* result = nullptr;
	// A parameterless handler ignores the message data.
	if (ParameterCount(method) == 0)
	{
		result = behaviour.Invoke(method, nullptr);
	}
	else
	{
		MonoType* parameterType = FirstParameterType(method);
		MonoClass* parameterClass = mono_class_from_mono_type(parameterType);
		const int kind = mono_type_get_type(parameterType);
		const int dataKind = DataKind(data.type);
		void* argument = nullptr;
		// This path is taken when either the parameter or the data is primitive. A primitive on
		// only one side, such as float data for an int parameter, ends in the mismatch error.
		if (IsPrimitiveKind(kind) || dataKind != 0)
		{
			// The value word is handed to a primitive parameter only when it
			// holds a value of that very kind: never a pointer or another
			// kind's bits.
			if (kind != dataKind)
			{
				ErrorStringObject(Format("%s couldn't be called because the expected parameter %s doesn't match %s.", mono_method_get_name(method), DataTypeName(data.type).c_str(), mono_class_get_name(parameterClass)), &behaviour);
				return;
			}
			// The argument is the address of the value word, as the runtime expects for a
			// value-type parameter.
			argument = &data.data;
		}
		else if (SameMessageTypeName(data.type, typeid(Collision*).name()))
		{
			// Collision data is turned into a managed collision object by the contact message
			// converter.
			argument = Service<ContactMessageConverter>::Get().ConvertContactToMono(data);
		}
		else if (SameMessageTypeName(data.type, kMonoObjectPtrType))
		{
			MonoObject* object = data.GetData<MonoObject*>();
			if (object != nullptr)
			{
				MonoClass* objectClass = mono_object_get_class(object);
				// A managed object must be of the parameter's class or derive from it; a null
				// object is passed through.
				if (objectClass != parameterClass && !mono_class_is_subclass_of(objectClass, parameterClass, true))
				{
					ErrorStringObject(Format("%s couldn't be called because the expected parameter %s doesn't match %s.", mono_method_get_name(method), mono_class_get_name(objectClass), mono_class_get_name(parameterClass)), &behaviour);
					return;
				}
			}
			argument = object;
		}
		else
		{
			// Any other data is taken as a native object pointer and passed as its managed
			// wrapper.
			argument = ObjectToMonoObjectImpl(data.GetData<Object*>());
		}
		void* arguments[] = {argument};
		result = behaviour.Invoke(method, arguments);
	}
	// A handler that returns IEnumerator starts a coroutine, as long as the handler did not
	// destroy the component.
	if (result != nullptr && IsAlive(instanceID, &behaviour))
		behaviour.HandleCoroutineReturnValue(mono_method_signature(method), method, result);
}

IMPLEMENT_OBJECT_SERIALIZE(MonoBehaviour)
