#pragma once
// The script component: the native half of every C# behaviour. It owns one
// managed instance of its script's class (the object's cached wrapper, held
// by a GC handle), creates and binds it, and calls its methods at the right
// moments: "Awake", "Start" (or "Main"), "OnEnable" and "OnDisable" in a
// fixed order, "Update", "FixedUpdate" and "LateUpdate" through the behaviour
// managers (it joins only those whose method the script has), engine
// messages by name, "OnGUI" for GUI events, the render hooks, and
// "OnDestroy" when it is destroyed. The method lookups and signature checks
// are the script's (MonoScript): this class only indexes its method table.
//
// While the world does not play (the data builder edits scenes, it does not
// play them), a script component gets its instance, made by the script's
// constructor, and its fields are stored, but no script message runs: no
// "Awake", "OnEnable" or "Start", and it joins no manager.
//
// Every call into script code passes an exception out-parameter; a thrown
// exception is logged with its trace against the component and the caller
// goes on. Script code may enable, disable, create and destroy anything from
// inside any of these calls.
//
// Main thread only.
#include <string>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/Utilities/Service.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/RenderLoopInterface.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptFieldTransfer.h"
#include "Runtime/Utilities/LinkedList.h"

struct InputEvent;
class Coroutine;

// Turns the native data of a collision message into the managed "Collision"
// handed to scripts: a seam the physics subsystem's registration installs
// (Service<ContactMessageConverter>). Until then collision handlers receive
// null.
class ContactMessageConverter
{
public:
	virtual ~ContactMessageConverter() {}
	virtual MonoObject* ConvertContactToMono(MessageData& data)
	{
		(void)data;
		return nullptr;
	}
};

class MonoBehaviour : public Behaviour, public Renderable, public CameraRenderable, public ImageFilter
{
	REGISTER_DERIVED_CLASS(MonoBehaviour, Behaviour)
	DECLARE_OBJECT_SERIALIZE(MonoBehaviour)

	// Registers the message handler pair for every message of class 114.
	static void InitializeClass();
	static void CleanupClass() {}

	// Enabled, no script, no instance, empty name.
	explicit MonoBehaviour(ObjectCreationMode mode);
	// Calls "OnDestroy" when the component has woken, then releases the
	// instance.
	~MonoBehaviour() override;

	// Object
	// Enters the managers when active and enabled; queues "Awake" (or, for
	// an inactive scriptable object, calls it); calls "OnValidate" unless the
	// object was read from a file.
	void AwakeFromLoad(AwakeFromLoadMode mode) override;
	// The script's "Reset", only while the world does not play.
	void Reset() override;
	// The game object's name when there is one, else the component's own.
	const std::string& GetName() const override;
	void SetName(const std::string& name) override;
	// Each script component has its own stored layout (its script's fields).
	bool GetNeedsPerObjectTypeTree() const override { return true; }

	// Component
	// The collision and will-render bits of the messages the script handles.
	int CalculateSupportedMessages() override;
	void Activate() override;
	// Stops the coroutines unless the deactivation is a level load's.
	void Deactivate(Vorlan::DeactivateOperation operation) override;

	// Behaviour: the per-pass entry points (nothing without an instance; the
	// script's "Start" first; the method only while the component is active).
	void Update() override;
	void FixedUpdate() override;
	void LateUpdate() override;
	// True when enabling the component has an effect.
	bool ShouldDisplayEnabled() override;
	void AddToManager() override;
	void RemoveFromManager() override;

	// Renderable, CameraRenderable, ImageFilter
	void RenderRenderable(int queue, Shader* replacement, const std::string& tag) override;
	void PreCull() override;
	void PreRender(Shader* replacement, const std::string& tag) override;
	void PostRender(Shader* replacement, const std::string& tag) override;
	void RenderImageFilter(RenderTexture* source, RenderTexture* destination) override;
	// The index of the component in its game object's list; -1 when none.
	int GetImageFilterSortIndex() override;

	// "OnGUI" for one GUI event; true when the event was used.
	bool DoGUI(InputEvent& event, bool flag1, bool flag2, bool flag3, int guiValue);

	// The script and its managed instance.
	// Nothing when it is the component's script already; else takes it and
	// makes (or, with instance, adopts) the managed instance, leaving and
	// re-entering the managers while it is running.
	void SetScript(const PPtr<MonoScript>& script, MonoObject* instance = nullptr);
	const PPtr<MonoScript>& GetScriptPPtr() const { return m_Script; }
	MonoScript* GetScript() const;
	// Releases the instance, then makes a new one (or adopts instance) for
	// the script's class: only for scripts of the behaviour and scriptable
	// object kinds, never for an abstract class. The constructor runs after
	// the instance is bound.
	void RebuildMonoInstance(MonoObject* instance);
	// Unbinds the instance: managed code holding it sees a destroyed object.
	void ReleaseMonoInstance();
	void SetInstanceNULLAndCreateBackup();
	// The managed instance; null when there is none. Fetched from its GC
	// handle: never keep it in native memory.
	MonoObject* GetInstance() const;
	bool HasInstance() const { return m_Methods != nullptr; }
	// The script's class while there is an instance.
	MonoClass* GetClass() const { return m_Class; }
	// Slot of the script's method table; null without an instance.
	MonoMethod* GetMethod(int slot) const { return m_Methods != nullptr ? m_Methods[slot] : nullptr; }
	// From the script's method cache; null without an instance.
	MonoMethod* FindMethod(const char* name) const;

	// Calls.
	// A parameterless method on the instance, only while the component is
	// active.
	void CallMethod(MonoMethod* method);
	// The parameterless instance method of that name (of the class or a
	// base) without an activity test; true when it exists.
	bool CallMethodIfAvailable(const char* name);
	// A method of zero or one parameter, with the argument converted for a
	// primitive parameter; an enumerator result starts a coroutine, which is
	// returned while it runs.
	Coroutine* InvokeMethodOrCoroutineChecked(MonoMethod* method, MonoObject* argument);
	// A method's result becomes a running coroutine when the method is
	// declared to return IEnumerator: its first step runs at once. The
	// record while it still runs, else null.
	Coroutine* HandleCoroutineReturnValue(MonoMethodSignature* signature, MonoMethod* method, MonoObject* result);

	// Coroutines (Coroutine.h). Starting is refused (logged) on an inactive
	// component.
	// The script method of that name (zero or one parameter) runs at once,
	// up to its first yield: the record while the coroutine still runs.
	Coroutine* StartCoroutine(const char* methodName, MonoObject* argument);
	// The same, as a new managed "Coroutine" handle; null when none runs.
	MonoObject* StartCoroutineManaged(const char* methodName, MonoObject* argument);
	// The same for an enumerator the script made itself.
	MonoObject* StartCoroutineManaged2(MonoObject* enumerator);
	// Stops the coroutines started by a method of that name that wait for a
	// delayed call (not those waiting for a download or another coroutine,
	// nor those started from an enumerator).
	void StopCoroutine(const char* methodName);
	// Stops every coroutine of the component; those that wait for one of
	// them end as well.
	void StopAllCoroutines();
	// The records of the running coroutines (Coroutine nodes).
	List& GetActiveCoroutines() { return m_ActiveCoroutines; }

	// Life cycle.
	// "Awake" once, when the component is active.
	void SetupAwake();
	// "Main" then "Start", once in the component's life.
	void Start();
	static void DelayedAwakeCall(Object* object, void* userData);
	static void DelayedStartCall(Object* object, void* userData);
	bool GetDidAwake() const { return m_DidAwake; }
	bool GetDidStart() const { return m_DidStart; }

	bool GetUseGUILayout() const { return m_UseGUILayout; }
	void SetUseGUILayout(bool use) { m_UseGUILayout = use; }

	// The message handler pair of class 114: a message reaches the component
	// when it has an instance and a handler in slot kMessageSlotBase + ID.
	static void HandleNotifications(void* receiver, int messageID, MessageData& data);
	static bool CanHandleNotifications(void* receiver, int messageID, MessageData& data);
	// The "OnGUI" call frame (see the .cpp).
	static bool DoCallInputEventMethod(MonoBehaviour* behaviour, MonoMethod* method, InputEvent& event, int guiValue, void* result, void** arguments, bool flag1, bool flag2, bool flag3);

	// The managed delegate that calls the method of an update slot (0, 1 or
	// 2) on the instance, for the managed pass of the behaviour managers;
	// made on first use, null without an instance or method.
	MonoObject* GetUpdateCall(int slot);

	// True while the destructor runs: the component must not be destroyed
	// again (from its own "OnDestroy").
	bool IsDestroying() const { return m_IsDestroying; }

private:
	template<class TransferFunction>
	void TransferEngineAndInstance(TransferFunction& transfer);
	template<class TransferFunction>
	PPtr<MonoScript> TransferEngineData(TransferFunction& transfer);
	// The managed instance's fields, when there is an instance.
	template<class TransferFunction>
	void TransferWithInstance(TransferFunction& transfer);

	friend MonoObject* CallMethodNoAwakeNecessary(MonoBehaviour& behaviour, const char* name);
	// Makes the record, runs its first step and drops the starter's
	// reference: the record while the coroutine still runs, else null.
	Coroutine* CreateCoroutine(MonoObject* enumerator, MonoMethod* method, MonoMethod* moveNext, MonoMethod* current);
	// Invokes on the instance; logs an exception against the component.
	// Returns the result (null after an exception).
	MonoObject* Invoke(MonoMethod* method, void** arguments);
	// "Start" first, then the slot while active.
	void CallUpdateMethod(int slot);
	void FreeUpdateCalls();
	// The game object's camera component, or null.
	Vorlan::Component* GetCamera() const;

	PPtr<MonoScript> m_Script;
	std::string m_Name;
	MonoClass* m_Class;
	MonoMethod* const* m_Methods;
	const MethodCache* m_MethodCache;
	// GC handles of the update-slot delegates (0: not made yet).
	UInt32 m_UpdateCalls[3];
	bool m_DidAwake;
	bool m_DidStart;
	bool m_UseGUILayout;
	bool m_IsDestroying;
	List m_ActiveCoroutines;
};

// CallMethodIfAvailable that returns the method's result (null when there is
// no such method or it threw).
MonoObject* CallMethodNoAwakeNecessary(MonoBehaviour& behaviour, const char* name);

// The component's data: its engine fields, then its instance's.
template<class TransferFunction>
void MonoBehaviour::Transfer(TransferFunction& transfer)
{
	TransferEngineAndInstance(transfer);
}

// The engine fields; the readers and the remap pass hand the script
// reference to SetScript, which may replace the managed instance; then,
// while the component has an instance, the script's own fields
// (ScriptFieldTransfer.h), as further fields of the component.
template<class TransferFunction>
void MonoBehaviour::TransferEngineAndInstance(TransferFunction& transfer)
{
	const PPtr<MonoScript> script = TransferEngineData(transfer);
	if (transfer.IsReading() || std::is_same_v<TransferFunction, RemapPPtrTransfer>)
	{
		const int instanceID = GetInstanceID();
		SetScript(script, nullptr);
		// The script's constructor may have destroyed the component.
		if (Object::IDToPointer(instanceID) != this)
			return;
	}
	TransferWithInstance(transfer);
}

// Behaviour's fields, the script reference and the name; the script
// reference as transferred (the value read, for the readers).
template<class TransferFunction>
PPtr<MonoScript> MonoBehaviour::TransferEngineData(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	PPtr<MonoScript> script = m_Script;
	transfer.Transfer(script, "m_Script", 0x22);
	transfer.Transfer(m_Name, "m_Name", 1);
	transfer.Align();
	return script;
}

template<class TransferFunction>
void MonoBehaviour::TransferWithInstance(TransferFunction& transfer)
{
	MonoObject* instance = GetInstance();
	const CommonMonoClasses* common = GetCommonMonoClassesPtr();
	if (instance == nullptr || common == nullptr)
		return;
	TransferScriptInstance unit = { instance, m_Class, CalculateTransferPrivateVariables(m_Class), common, 0 };
	TransferScriptData(unit, transfer);
}

// The managed GUI's "BeginWindows" for a copy of the event: runs the window
// the event is for; true when the window used the event.
bool CallGUIBeginWindows(InputEvent& event, int skinMode);
