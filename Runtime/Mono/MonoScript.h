#pragma once
// A script asset: names one managed class of the script assemblies. Its text
// (only built-in scripts have one, set by Init) is not stored; what is stored
// is the name, the path name, the class name, the assembly identifier and the
// editor-script flag.
//
// Once the assemblies are loaded the script resolves its class, decides what
// kind of class it is, and builds what every script component of the script
// shares: a cache from method name to managed method (the instance methods of
// the class and of its bases below the managed MonoBehaviour), and the method
// table: the 21 fixed method slots of kMethodNames, then one slot per engine
// message (slot kMessageSlotBase + message ID). Building the table checks
// each found method's parameters against what the engine passes, reports a
// wrong one as a script error and leaves it out, so the per-frame dispatch
// never checks again.
//
// Main thread only. MonoClass and MonoMethod pointers are runtime metadata,
// not managed objects: the collector never moves them.
#include <map>
#include <string>
#include <vector>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Utilities/Service.h"

class MonoManager;
struct CommonMonoClasses;
typedef struct _MonoDomain MonoDomain;

// The kind of class a script names; set when the script is rebuilt.
enum MonoScriptType
{
	kScriptTypeNotInitialized = -1,
	kScriptTypeMonoBehaviourDerived = 0,
	kScriptTypeScriptableObjectDerived = 1,
	kScriptTypeNothingDerived = 2,
	kScriptTypeEditorScriptableObjectDerived = 3,
	kScriptTypeClassNotFound = 4,
};

// The fixed slots of a method table, in the order of kMethodNames.
enum ScriptMethodSlot
{
	kSlotUpdate = 0,
	kSlotLateUpdate = 1,
	kSlotFixedUpdate = 2,
	kSlotAwake = 3,
	kSlotStart = 4,          // "Start" when it is not a coroutine
	kSlotMain = 5,           // "Main" when it is not a coroutine
	kSlotRenderObject = 6,
	kSlotPreCullObject = 7,
	kSlotPreRender = 8,
	kSlotPostRender = 9,
	kSlotOnEnable = 10,
	kSlotOnDisable = 11,
	kSlotAnyStart = 12,      // "Start", a coroutine or not
	kSlotAnyMain = 13,       // "Main", a coroutine or not
	kSlotRenderImage = 14,
	kSlotDrawGizmos = 15,
	kSlotSceneGUI = 16,
	kSlotOnGUI = 17,
	kSlotOnValidate = 18,
	kSlotSerializeNetworkView = 19,
	kSlotNetworkInstantiate = 20,
	kMessageSlotBase = 21,   // slot of the handler of message ID id: kMessageSlotBase + id
};

// The 21 method names of the fixed slots, then null.
extern const char* const kMethodNames[kMessageSlotBase + 1];

// Orders C strings by strcmp.
struct compare_cstring
{
	bool operator()(const char* a, const char* b) const;
};
typedef std::map<const char*, MonoMethod*, compare_cstring> MethodCache;

// Told the name of every cached script method that carries the managed "RPC"
// attribute: a seam for networking, which the player never installs (its
// networking answers as never connected), so no method is looked at.
class RemoteCallRegistration
{
public:
	virtual ~RemoteCallRegistration() {}
	virtual void RegisterMonoRPC(const char* methodName) { (void)methodName; }
};

class MonoScript : public TextAsset
{
	REGISTER_DERIVED_CLASS(MonoScript, TextAsset)
	DECLARE_OBJECT_SERIALIZE(MonoScript)

	// Empty strings, not initialized, not an editor script.
	explicit MonoScript(ObjectCreationMode mode);
	// First releases the managed instance of every script component of this
	// script (they point into its method table), then frees the cache.
	~MonoScript() override;

	// Resolves the class against the assemblies loaded now, unless the script
	// was resolved already (a script loaded on demand by a script component
	// is resolved before the component reads it; reloading the assemblies
	// rebuilds every script itself). Nothing without a running script host.
	void AwakeFromLoad(AwakeFromLoadMode mode) override;

	// Takes the first length characters of scriptText as the text, the class
	// name, the assembly identifier and the flag; marks the object changed.
	void Init(const char* scriptText, unsigned long length, const std::string& className, const std::string& assemblyIdentifier, bool isEditorScript);

	// The managed class name.
	std::string GetScriptClassName() const override { return m_ClassName; }
	const std::string& GetAssemblyIdentifier() const { return m_AssemblyIdentifier; }
	// "VorlanEngine" for the engine assembly's scripts, "VorlanEditor" for
	// the editor's, else empty (game scripts have no namespace).
	std::string GetNameSpace() const;
	int GetScriptType() const { return m_ScriptType; }
	bool IsEditorScript() const { return m_IsEditorScript; }

	// Resolves the class and builds the method cache and table (see the .cpp
	// for the rules); false when the class is missing or of no script kind.
	// Every rejected method is reported against the script, tagged with the
	// manager's instance ID. domain is not used.
	bool Rebuild(MonoClass* klass, MonoDomain* domain, MonoManager& manager);
	// The same with the class looked up by name and assembly identifier.
	bool Rebuild(MonoManager& manager);

	// The resolved class; null when not resolved.
	MonoClass* GetClass() const { return m_Class; }
	// The cached instance method of that name; null when the script is not
	// resolved or has none.
	MonoMethod* FindMethod(const char* name) const;
	// The method table (kMessageSlotBase + message count entries; they stay
	// at the same address across rebuilds); null before the first rebuild.
	MonoMethod* const* GetMethods() const { return m_Methods.empty() ? nullptr : m_Methods.data(); }
	int GetMethodCount() const { return static_cast<int>(m_Methods.size()); }
	const MethodCache& GetMethodCache() const { return m_MethodCache; }


private:
	// Logs a rejected method (mode 0x804) against the script.
	void ReportScriptError(const std::string& message, const MonoManager& manager) const;
	MonoMethod* CheckFixedSlot(int slot, MonoMethod* method, const CommonMonoClasses& common, const MonoManager& manager) const;
	MonoMethod* CheckMessageSlot(int messageID, MonoMethod* method, const CommonMonoClasses& common, const MonoManager& manager) const;

	std::string m_ClassName;
	std::string m_AssemblyIdentifier;
	MonoClass* m_Class;
	std::vector<MonoMethod*> m_Methods;
	MethodCache m_MethodCache;
	int m_ScriptType;
	bool m_IsEditorScript;
};

// The name (skipping the text asset's "m_Script"), then "m_PathName",
// "m_ClassName", "m_AssemblyIdentifier" and the flag as one byte.
template<class TransferFunction>
void MonoScript::Transfer(TransferFunction& transfer)
{
	NamedObject::Transfer(transfer);
	transfer.Transfer(m_PathName, "m_PathName", 1);
	transfer.Transfer(m_ClassName, "m_ClassName", 0x10);
	transfer.Transfer(m_AssemblyIdentifier, "m_AssemblyIdentifier", 0x10);
	transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", 1);
}

// Lookups over managed classes: the class first, then its bases; the first
// match wins; null when none matches.
// A method of that name, static or instance as asked, any parameter count.
MonoMethod* FindMethod(MonoClass* klass, const char* name, bool isStatic);
// An instance method of that name without parameters.
MonoMethod* FindVoidMethod(MonoClass* klass, const char* name);
// An instance method whose name ends with suffix.
MonoMethod* FindGetMethodSubstringEndsWith(MonoClass* klass, const char* suffix);

// Inserts (a copy of the name, method) for every method of the class and its
// bases whose static-ness is isStatic, unless the name is present: derived
// classes first, a class's overloads in its own order. The walk stops below
// the managed MonoBehaviour class.
void BuildMethodCache(MethodCache& cache, MonoClass* klass, bool isStatic, const CommonMonoClasses& common);
// Frees the copied names and empties the cache.
void ClearMethodCache(MethodCache& cache);
// Exactly one parameter, accepting expected; else a script error and false.
bool Check1MethodParameters(MonoMethod* method, MonoClass* expected, MonoScript* script, MonoManager& manager);
// Exactly two parameters, accepting expected1 and expected2.
bool Check2MethodParameters(MonoMethod* method, MonoClass* expected1, MonoClass* expected2, MonoScript* script, MonoManager& manager);
// A parameter of declared class parameterClass accepts an argument of class
// klass: System.Object, or klass is (or derives from, interfaces included)
// the declared class.
bool ParameterAccepts(MonoClass* parameterClass, MonoClass* klass);
// The method's return type's class is System.Collections.IEnumerator.
bool IsCoroutineMethod(MonoMethod* method, const CommonMonoClasses& common);
