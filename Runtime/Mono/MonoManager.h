#pragma once
// The script host's manager, MonoManager (context slot 5), and what every
// other part of the script host and every binding looks up through it:
// - the script assemblies, loaded from the data folder when the manager is
//   loaded from "mainData": index 0 the engine's managed API
//   ("VorlanEngine.dll"), index 1 reserved for an editor assembly (never
//   loaded by the player), 2 and up the game's script assemblies;
// - the class maps: engine class ID -> managed class and its vtable;
// - CommonMonoClasses: the managed classes and methods the engine uses by
//   name, looked up once when the assemblies are loaded;
// - managed wrappers of engine objects, checked calls into managed code, and
//   the raising of managed exceptions from internal calls.
//
// The runtime itself (start, shutdown, internal-call registration) is
// MonoRuntime.h.
//
// Main thread only. Native code never keeps a raw MonoObject* in heap
// memory: the collector moves objects, and only pointers on the native stack
// (which it scans conservatively and so pins) or behind a GC handle stay
// valid across a call that can collect.
#include <set>
#include <string>
#include <vector>

#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/DateTime.h"

class MonoScript;

// The managed namespaces engine classes are looked up in.
extern const char* const kEngineNameSpace; // "VorlanEngine"
extern const char* const kEditorNameSpace; // "VorlanEditor"

// The managed classes and methods the engine uses by name, filled by
// RebuildCommonMonoClasses in the order of the members; all null until the
// assemblies are loaded, and all null when the engine assembly is missing.
// Users check the optional members (the GUI and terrain methods) for null.
struct CommonMonoClasses
{
	MonoClass* monoBehaviour; // the class-ID map's class of MonoBehaviour
	// Engine classes.
	MonoClass* component;
	MonoClass* scriptableObject;
	MonoClass* vector2;
	MonoClass* vector3;
	MonoClass* vector4;
	MonoClass* rect;
	MonoClass* quaternion;
	MonoClass* matrix4x4;
	MonoClass* resolution;
	MonoClass* particle;
	MonoClass* color;
	MonoClass* raycastHit;
	MonoClass* animationState;
	MonoClass* refCounted;
	MonoClass* collider;
	MonoClass* camera;
	MonoClass* renderTexture;
	MonoClass* layerMask;
	// Class-library classes.
	MonoClass* enumClass;
	MonoClass* iEnumerator;
	MonoClass* systemUInt16;
	MonoClass* systemUInt32;
	MonoClass* systemInt16;
	MonoClass* systemInt32;
	MonoClass* systemByte;
	MonoClass* systemString;
	MonoClass* systemSingle;
	MonoClass* systemDouble;
	// Engine classes.
	MonoClass* waitForSeconds;
	MonoClass* waitForFixedUpdate;
	MonoClass* waitForEndOfFrame;
	MonoClass* www;
	MonoClass* mesh;
	MonoClass* coroutine;
	MonoClass* collision;
	MonoClass* contactPoint;
	MonoClass* controllerColliderHit;
	MonoClass* controllerControllerHit;
	MonoClass* event;
	MonoClass* object;
	MonoClass* hideInInspector;
	MonoClass* serializePrivateVariables;
	MonoClass* rpc;
	MonoClass* hostData;
	MonoClass* bitStream;
	MonoClass* guiStyle;
	MonoClass* networkPlayer;
	MonoClass* networkViewID;
	MonoClass* networkMessageInfo;
	MonoClass* animationCurve;
	MonoClass* boneWeight;
	// Required methods (an error is logged when one is missing).
	MonoMethod* invokeMember;
	MonoMethod* invokeStatic;
	MonoMethod* getRequiredComponents;
	MonoMethod* checkIsEditorScript;
	MonoMethod* extractStackTrace;
	MonoMethod* extractStringFromException;
	// Optional methods (null without a message when missing).
	MonoMethod* beginGUI;
	MonoMethod* endGUI;
	MonoMethod* beginWindows;
	MonoMethod* endWindows;
	MonoMethod* cullAllTerrains;
	MonoMethod* cullAllTerrainsShadowCaster;
	// Engine classes.
	MonoClass* detailPrototype;
	MonoClass* treePrototype;
	MonoClass* treeInstance;
	MonoClass* splatPrototype;
	MonoClass* renderBeforeQueues;
	MonoClass* animationEvent;
	MonoClass* keyframe;
};

// Where the class maps can be read without the manager: the first elements
// of its two maps (indexed by class ID, ms_ClassIDCount entries), refreshed
// whenever the maps are rebuilt and null when no manager exists.
extern MonoClass** gClassIDToClass;
extern MonoVTable** gClassIDToVTable;

class MonoManager : public GlobalGameManager
{
	REGISTER_DERIVED_CLASS(MonoManager, GlobalGameManager)
	DECLARE_OBJECT_SERIALIZE(MonoManager)

	// One bit per assembly index.
	typedef std::vector<bool> AssemblyMask;

	// Results of ReloadAssembly.
	enum
	{
		kAssembliesLoaded = 0,
		kScriptAssemblyFailed = 1,
		kEngineAssemblyMissing = 2,
	};

	// Empty maps sized for every registered class, no common classes; they
	// become gClassIDToClass and gClassIDToVTable only when no other
	// manager's maps are published.
	explicit MonoManager(ObjectCreationMode mode);
	// Clears gClassIDToClass and gClassIDToVTable.
	~MonoManager() override;

	// Names the engine assembly (index 0, "Vorlan Engine Special") and loads
	// every assembly that exists; whatever the mode.
	void AwakeFromLoad(AwakeFromLoadMode mode) override;

	// Selects the engine assembly and every script assembly (index 2 and up)
	// whose file exists, then ReloadAssembly.
	int LoadAllNecessaryAssemblies();
	// Loads the selected assemblies and rebuilds the class maps and common
	// classes, then every loaded script asset and the managed instance of
	// every script component (their old instances are released first):
	// kAssembliesLoaded, kScriptAssemblyFailed when a selected script
	// assembly did not load, kEngineAssemblyMissing when the runtime is not
	// running or the engine assembly did not load (no script runs then).
	int ReloadAssembly(const AssemblyMask& mask);
	// Loads the script language's runtime assemblies, then each selected
	// assembly into its image slot, and the custom assemblies after index 1.
	void LoadAssemblies(const AssemblyMask& mask);
	// Maps every registered class ID to the managed class of its own name in
	// the engine image, else of its nearest base's; all null without an
	// engine image. The editor image is not used.
	void RebuildClassIDToMonoClass(MonoImage* engineImage, MonoImage* editorImage);
	// Looks every member of CommonMonoClasses up, logging the missing engine
	// classes and required methods, then hands the current directory to the
	// managed stack-trace utility.
	void RebuildCommonMonoClasses();

	// Lookups.
	// Null for an ID outside the map.
	MonoClass* ClassIDToMonoClass(int classID) const;
	// The first loaded image, in index order, with that class; null if none.
	MonoClass* GetMonoClass(const char* name, const char* nameSpace) const;
	// The class of namespace "VorlanEngine" in the engine image; logs and
	// returns null when the image or the class is missing.
	MonoClass* GetBuiltinMonoClass(const char* name) const;
	// A static method of a "VorlanEngine" class of any loaded image, any
	// parameter count; logs and returns null when either is missing.
	MonoMethod* GetStaticMonoMethodRequire(const char* className, const char* methodName) const;
	// A new object of the class, its constructor not run; null when the
	// class is missing.
	MonoObject* CreateInstance(const char* name, const char* nameSpace) const;
	int GetAssemblyIndexFromImage(MonoImage* image) const;
	int GetAssemblyIndexFromIdentifier(const std::string& identifier) const;
	MonoClass* GetMonoClassWithAssemblyIdentifier(const std::string& className, const std::string& nameSpace, const std::string& assemblyIdentifier) const;
	// The file name of the assembly index; empty for an index with no name.
	std::string GetAssemblyPath(int index) const;
	// Grows both name lists to index + 1 when needed and sets the entries.
	void SetAssemblyName(int index, const std::string& name, const std::string& identifier);
	// The image of an assembly index; null when not loaded.
	MonoImage* GetScriptImage(int index) const;
	int GetAssemblyCount() const { return static_cast<int>(m_AssemblyNames.size()); }
	// The first script asset, in set order, of that class name. Entries whose
	// script no longer exists are erased on the way (the manager is marked
	// dirty).
	MonoScript* FindRuntimeScript(const std::string& className);
	// The same for the script whose resolved class is klass.
	MonoScript* FindRuntimeScript(MonoClass* klass);

	const CommonMonoClasses& GetCommonClasses() const { return m_CommonClasses; }

	// Stored.
	std::set<PPtr<MonoScript>> m_Scripts;
	bool m_HasCompileErrors = false;
	DateTime m_EngineDllModDate;
	std::set<std::string> m_CustomDlls;
	std::vector<std::string> m_AssemblyNames;
	std::vector<std::string> m_AssemblyIdentifiers;

private:
	// Not stored: indexed by assembly index and by class ID.
	std::vector<MonoImage*> m_ScriptImages;
	std::vector<MonoClass*> m_ClassIDToMonoClass;
	std::vector<MonoVTable*> m_ClassIDToVTable;
	CommonMonoClasses m_CommonClasses;
};

template<class TransferFunction>
void MonoManager::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_Scripts, "m_Scripts", 0x20000);
	transfer.Transfer(m_HasCompileErrors, "m_HasCompileErrors");
	transfer.Align();
	transfer.Transfer(m_EngineDllModDate, "m_EngineDllModDate");
	transfer.Transfer(m_CustomDlls, "m_CustomDlls");
	transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
	transfer.Transfer(m_AssemblyIdentifiers, "m_AssemblyIdentifiers");
}

// The manager of the context; null before it was loaded.
MonoManager* GetMonoManagerPtr();
// The same, for callers that rely on it being there.
MonoManager& GetMonoManager();
// The manager's common classes; null without a manager.
const CommonMonoClasses* GetCommonMonoClassesPtr();

// Loads an assembly from bytes (data null: the whole file at path, made
// absolute) under the name path; its debug symbols are read from path +
// ".mdb" when that file exists. Null when the file cannot be read (silently)
// or the runtime refuses the bytes ("Failed loading assembly %s\n" on the
// console).
MonoAssembly* LoadAssemblyWrapper(const void* data, unsigned long size, const char* path);

// Wrappers of engine objects.

// The object's managed wrapper: the cached one, else a new object of the
// class mapped to the object's class ID (constructor not run) bound to it
// (SetWrappedPtr). Null for null, for a script component (its instance is
// made by the script component itself) and for a class with no managed
// class.
MonoObject* ObjectToMonoObjectImpl(Object* object);
MonoObject* ObjectToMonoObjectImpl2(Object* object, int classID);
// The wrapper of the object an instance ID resolves to (loaded when needed),
// for a field of class klass: null for ID 0, for an ID that names nothing,
// and for an object whose wrapper is not a klass (a null klass takes any).
// The field and its owner are not used.
MonoObject* TransferPPtrToMonoObject(int instanceID, MonoClass* klass, int, MonoClassField* field, MonoObject* instance);

// Calls into managed code. An exception thrown by the method is logged
// (LogException) against the context and null is returned; no exception
// ever unwinds into native code.

// Calls method on instance (or, for a static method, on klass) with no
// argument or the one argument given: an argument of the parameter's exact
// kind (a boxed primitive of the same type, a boxed struct of the same
// class, an object of the class or a derived one, a string, any object for
// an object parameter) is passed directly; another is passed through the
// managed SetupCoroutine.InvokeMember / InvokeStatic, which convert it the
// runtime's way. Refusals are logged as errors against the context and give
// null. Returns the method's result.
MonoObject* CallMethodChecked(MonoClass* klass, MonoObject* instance, MonoMethod* method, MonoObject* argument, Object* context);
// The same for the first instance method of that name (base classes
// included) of the instance's class.
MonoObject* CallMethodChecked(MonoObject* instance, const char* methodName, MonoObject* argument, Object* context);
// Invokes a static method with the given argument pointers.
MonoObject* CallStaticMonoMethod(MonoMethod* method, void** arguments);
// The same for a method of a class of namespace "VorlanEngine" (else
// "VorlanEditor"), found by name with any parameter count.
MonoObject* CallStaticMonoMethod(const char* className, const char* methodName, void** arguments);

// Raising managed exceptions from internal calls. Each sets the exception as
// the call's pending exception and returns: the caller (an internal call)
// must return straight away; once its C++ locals are destroyed and it has
// returned, the runtime raises the exception in the managed caller. Never
// called outside an internal call.

// VorlanEngine.VorlanException with the message.
void RaiseMonoException(const std::string& message);
// System.NullReferenceException with an empty message.
void RaiseNullException(MonoObject* object);
void RaiseNullException(const std::string& message);
// System.IndexOutOfRangeException with the message.
void RaiseOutOfRangeException(const std::string& message);
