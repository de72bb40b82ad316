/*
 * Adds, removes, finds, clones and builds game objects and components, with every error text
 * produced here. The two AddComponent overloads form one path: a name resolves to an engine class
 * or a script, then the class ID version adds the requirements, checks the script, produces the
 * component and attaches it. Component activation, script setup, waking and service calls can run
 * callbacks that destroy objects. Every step after such a call therefore finds the game object or
 * clone again by instance ID and stops when it is gone. Cloning runs in two phases:
 * CloneObjectImpl builds and wires the clones while they are inactive, and
 * AwakeAndActivateClonedObjects brings them to life. CloneObject and InstantiateObject run these
 * phases in that order.
 */
#include "Runtime/Misc/GameObjectUtility.h"

#include <cstdarg>
#include <strings.h>

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/PrimitiveResourceInterface.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptHostInterface.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

const char* const kVorlanEngine = "VorlanEngine";

namespace
{

// Script components are added and checked under this class ID; IsScriptComponentClass also accepts
// classes derived from it.
const int kScriptClassID = ClassID::kMonoBehaviour;

void SetError(std::string* error, const std::string& message)
{
	if (error != nullptr)
		*error = message;
}

// Logs a nested addition's failure (mode 1, no context).
void LogAddFailure(const std::string& message)
{
	DebugStringToFile(message, 0, __FILE__, __LINE__, kError);
}

bool IsScriptComponentClass(int classID)
{
	return Object::IsDerivedFromClassID(classID, kScriptClassID);
}

// The registered component class of that name, or -1.
int ComponentClassIDFromName(const std::string& name)
{
	// An unknown name and a known class that is not a Component both come back as -1, so callers
	// that need to tell them apart must look the name up again.
	const int classID = Object::StringToClassID(name);
	if (classID == -1 || !Object::IsDerivedFromClassID(classID, ClassID::kComponent))
		return -1;
	return classID;
}

// The numeric version of "2.1a1", computed once.
int Version21a1()
{
	// A function-local static, so the version text is parsed on the first call only.
	static const int version = GetNumericVersion("2.1a1");
	return version;
}

// The checks on the script of a new script component; an empty message when
// the script may be added.
std::string CheckScript(MonoScript* script)
{
	ScriptHostInterface* host = &Service<ScriptHostInterface>::Get();
	// The first failing check gives the message, in this order: a missing script, script type 4,
	// any other nonzero type (editor scripts before type -1), a missing class, then an abstract
	// class.
	if (script == nullptr)
		return "Can't add script behaviour because the script couldn't be found.";
	const char* name = script->GetName().c_str();
	const int type = host->GetScriptType(*script);
	if (type == 4)
	{
		// Compile errors change the message only for type 4 and for a missing class; a script
		// whose class is found passes even while errors exist.
		if (host->HasCompileErrors())
			return Format("Can't add script behaviour %s. You need to fix all compile errors in all scripts first!", name);
		return Format("Can't add script behaviour %s. The scripts file name does not match the name of the class defined in the script!", name);
	}
	if (type != 0)
	{
		if (host->IsEditorScript(*script))
			return Format("Can't add script behaviour %s because it is an editor script. To attach a script it needs to be outside the 'Editor' folder.", name);
		if (type == -1)
			return Format("Script %s has not finished compilation yet. Please wait until compilation of the script has finished and try again.", name);
		return Format("Can't add script behaviour %s. The script needs to derive from MonoBehaviour!", name);
	}
	MonoClass* klass = host->GetScriptClass(*script);
	if (klass == nullptr)
	{
		if (host->HasCompileErrors())
			return Format("Can't add script behaviour '%s'. All scripts need to successfully compile first!", name);
		return Format("Can't add script behaviour '%s'. The script needs to derive from MonoBehaviour!", name);
	}
	BuildSettings* settings = GetBuildSettings();
	// Abstract classes are refused only when build settings exist and their numeric version is at
	// least that of 2.1a1; with 2.0.0 an abstract class passes.
	if (settings != nullptr && settings->GetNumericVersion() >= Version21a1() && host->IsAbstractClass(klass))
		return Format("Can't add script behaviour '%s'. The script class can't be abstract!", name);
	return std::string();
}

// Adds the components that the script's class requires through its
// attributes. goID names the game object (callbacks may destroy it).
void AddScriptRequirements(int goID, MonoClass* klass)
{
	ScriptHostInterface* host = &Service<ScriptHostInterface>::Get();
	const std::vector<MonoClass*> required = host->GetRequiredComponents(klass);
	for (MonoClass* type : required)
	{
		// The game object is looked up again on each pass because the previous addition may have
		// destroyed it; once it is gone, the remaining requirements are abandoned.
		Vorlan::GameObject* go = static_cast<Vorlan::GameObject*>(Object::IDToPointer(goID));
		if (go == nullptr)
			return;
		// Null entries in the required list are skipped.
		if (type == nullptr)
			continue;
		bool satisfied = false;
		// A requirement is met when any existing component's managed class is that type or derives
		// from it, so a Rigidbody already present satisfies a requirement on its managed class.
		for (int i = 0; i < go->GetComponentCount() && !satisfied; ++i)
		{
			Vorlan::Component* component = go->GetComponentAtIndex(i);
			satisfied = component != nullptr && IsComponentSubclassOfMonoClass(*component, type);
		}
		if (satisfied)
			continue;

		std::string message;
		Vorlan::Component* added = nullptr;
		const int engineClassID = ComponentClassIDFromName(host->GetClassName(type));
		// The namespace is compared with the engine namespace ignoring case. A type in that
		// namespace that names no engine component class falls through to the script lookup. A
		// type with no runtime script is skipped without a log.
		if (strcasecmp(host->GetClassNamespace(type).c_str(), kVorlanEngine) == 0 && engineClassID != -1)
			added = AddComponent(*go, engineClassID, nullptr, &message);
		else
		{
			MonoScript* script = host->FindRuntimeScript(type);
			if (script == nullptr)
				continue;
			added = AddComponent(*go, kScriptClassID, script, &message);
		}
		// A nested failure is logged rather than returned, so the script that required it is still
		// added.
		if (added == nullptr)
			LogAddFailure(message);
	}
}
}

// Adding and removing components

Vorlan::Component* AddComponent(Vorlan::GameObject& go, const char* className, std::string* error)
{
	// With the engine namespace prefix stripped, engine component classes are tried before
	// scripts, so an engine class wins over a script whose class has the same name.
	std::string name = className != nullptr ? className : "";
	const std::string prefix = std::string(kVorlanEngine) + ".";
	if (name.compare(0, prefix.size(), prefix) == 0)
		name.erase(0, prefix.size());

	const int classID = ComponentClassIDFromName(name);
	if (classID != -1)
		return AddComponent(go, classID, nullptr, error);
	if (MonoScript* script = Service<ScriptHostInterface>::Get().FindRuntimeScript(name))
		return AddComponent(go, kScriptClassID, script, error);
	// Nothing matched. This second lookup only picks the message: 'Material' is a known class that
	// is not a Component, and 'NoSuchThing' is unknown.
	if (Object::StringToClassID(name) == -1)
		SetError(error, Format("Can't add component because class '%s' doesn't exist!", name.c_str()));
	else
		SetError(error, Format("Can't add component because '%s' is not derived from Component.", name.c_str()));
	return nullptr;
}

// Success never writes *error, so a caller's earlier text survives; each failure writes its
// message and returns null.
Vorlan::Component* AddComponent(Vorlan::GameObject& go, int classID, MonoScript* script, std::string* error)
{
	const std::string& className = Object::ClassIDToString(classID);
	if (!Object::IsDerivedFromClassID(classID, ClassID::kComponent))
	{
		SetError(error, Format("Can't add component because '%s' is not derived from Component.", className.c_str()));
		return nullptr;
	}
	// CountDerivedComponents counts subclasses too. Adding Collider to a game object that holds a
	// MeshCollider is therefore refused as a duplicate, unless the class allows multiple
	// inclusion.
	if (go.CountDerivedComponents(classID) != 0 && !DoesComponentAllowMultipleInclusion(classID))
	{
		SetError(error, Format("Can't add component '%s' to %s because such a component is already added to the game object!", className.c_str(), go.GetName().c_str()));
		return nullptr;
	}

	// Additions run activation callbacks, which may destroy the game object:
	// it is looked up again by instance ID after each of them.
	const int goID = go.GetInstanceID();
	// Each required class is added by recursion before this one, so HingeJoint ends up as
	// Transform, Rigidbody, HingeJoint. Requirements already present are skipped, and failed ones
	// are only logged.
	const vector_set<int> required = FindRequiredComponentsForComponent(classID);
	for (int requiredClassID : required)
	{
		Vorlan::GameObject* owner = static_cast<Vorlan::GameObject*>(Object::IDToPointer(goID));
		if (owner == nullptr)
			return nullptr;
		if (owner->CountDerivedComponents(requiredClassID) != 0)
			continue;
		std::string message;
		if (AddComponent(*owner, requiredClassID, nullptr, &message) == nullptr)
			LogAddFailure(message);
	}

	// Script checks run only after the engine requirements were added, so those stay on the game
	// object when the script is refused.
	if (classID == kScriptClassID)
	{
		const std::string message = CheckScript(script);
		if (!message.empty())
		{
			SetError(error, message);
			return nullptr;
		}
		AddScriptRequirements(goID, Service<ScriptHostInterface>::Get().GetScriptClass(*script));
	}

	Vorlan::GameObject* owner = static_cast<Vorlan::GameObject*>(Object::IDToPointer(goID));
	if (owner == nullptr)
		return nullptr;
	// Production happens only once every requirement and check has passed, so a refused addition
	// leaves no half-built component.
	Object* produced = Object::Produce(classID, 0, kCreateObjectDefault);
	if (produced == nullptr)
	{
		SetError(error, Format("Can't add component because the component '%s' can't be produced.", className.c_str()));
		return nullptr;
	}
	Vorlan::Component* component = static_cast<Vorlan::Component*>(produced);
	const int componentID = component->GetInstanceID();
	component->Reset();
	owner->AddComponent(component);
	// Its activation may have destroyed it.
	if (Object::IDToPointer(componentID) == nullptr)
		return nullptr;

	// A script component gets its script and Awake setup from the host before ResetObject. The
	// host setup may destroy the component, hence the second lookup by ID.
	if (IsScriptComponentClass(classID) && script != nullptr)
	{
		ScriptHostInterface& host = Service<ScriptHostInterface>::Get();
		host.SetScript(*component, script);
		host.SetupAwake(*component);
		if (Object::IDToPointer(componentID) == nullptr)
			return nullptr;
		ResetObject(*component);
	}
	else
		component->Reset();
	component->SetDirty();
	return component;
}

bool RemoveComponent(Vorlan::Component& component, std::string* error)
{
	// A component without a game object counts as removed, and *error is left unchanged.
	Vorlan::GameObject* go = component.GetGameObjectPtr();
	if (go == nullptr)
		return true;

	ScriptHostInterface* host = &Service<ScriptHostInterface>::Get();
	const int removedClassID = component.GetClassID();
	// Set only for a script component, so another script is counted as the same kind only when its
	// script class is identical.
	MonoClass* removedScriptClass = IsScriptComponentClass(removedClassID) ? host->GetClass(component) : nullptr;

	std::vector<std::string> dependents;
	// Counts components of the removed one's kind, itself included: by class ID for engine classes
	// and by script class for scripts.
	int same = 0;
	// Every component is visited, the removed one included. A component depends on the removed one
	// when the requirement table of its class lists the removed class. A script also depends on it
	// for each required type that the removed component matches, so a script that lists the same
	// type twice is named twice.
	for (int i = 0; i < go->GetComponentCount(); ++i)
	{
		const int classID = go->GetComponentClassIDAtIndex(i);
		Vorlan::Component* other = go->GetComponentAtIndex(i);
		if (other == nullptr)
			continue;
		if (FindRequiredComponentsForComponent(classID).count(removedClassID) != 0)
			dependents.push_back(Object::ClassIDToString(classID));
		if (classID == kScriptClassID)
		{
			MonoClass* klass = host->GetClass(*other);
			if (klass == nullptr)
				continue;
			for (MonoClass* type : host->GetRequiredComponents(klass))
			{
				if (type != nullptr && IsComponentSubclassOfMonoClass(component, type))
					dependents.push_back(host->GetClassName(klass) + " (Script)");
			}
			if (klass == removedScriptClass)
				++same;
		}
		else if (classID == removedClassID)
			++same;
	}

	// Removal goes ahead when nothing depends on the component or another of its kind stays.
	// Example: with Lock, Door, Lock, removing the first Lock gives same = 2, so it is removed
	// although Door requires Lock.
	if (dependents.empty() || same >= 2)
	{
		SetError(error, std::string());
		go->RemoveComponent(&component);
		return true;
	}
	// Dependents are joined with ", " in component order, e.g. "HingeJoint, FixedJoint,
	// ConstantForce".
	std::string names;
	for (size_t i = 0; i < dependents.size(); ++i)
	{
		if (i != 0)
			names += ", ";
		names += dependents[i];
	}
	SetError(error, Format("Can't remove %s because %s depend on it!", GetComponentOrScriptName(component).c_str(), names.c_str()));
	return false;
}

std::string GetComponentOrScriptName(Vorlan::Component& component)
{
	if (IsScriptComponentClass(component.GetClassID()))
	{
		if (MonoScript* script = Service<ScriptHostInterface>::Get().GetScript(component))
			return script->GetName() + " (Script)";
	}
	return component.GetClassName();
}

bool IsComponentSubclassOfMonoClass(Vorlan::Component& component, MonoClass* klass)
{
	ScriptHostInterface* host = &Service<ScriptHostInterface>::Get();
	if (klass == nullptr)
		return false;
	// A script component is judged by its script class and any other component by the managed
	// class the host maps to its class ID; a component with no managed class never matches.
	MonoClass* own = IsScriptComponentClass(component.GetClassID()) ? host->GetClass(component) : host->ClassIDToMonoClass(component.GetClassID());
	if (own == nullptr)
		return false;
	return own == klass || host->IsSubclassOf(own, klass);
}

Vorlan::Component* GetComponentWithScript(Vorlan::GameObject& go, int classID, MonoScript* script)
{
	// Non-script classes use the game object's own query and ignore script.
	if (classID != kScriptClassID)
		return go.QueryComponentImplementation(classID);
	ScriptHostInterface* host = &Service<ScriptHostInterface>::Get();
	if (script == nullptr)
		return nullptr;
	MonoClass* klass = host->GetScriptClass(*script);
	if (klass == nullptr)
		return nullptr;
	for (int i = 0; i < go.GetComponentCount(); ++i)
	{
		if (!IsScriptComponentClass(go.GetComponentClassIDAtIndex(i)))
			continue;
		Vorlan::Component* component = go.GetComponentAtIndex(i);
		if (component == nullptr)
			continue;
		// Judged by the managed instance's class; the first match in component order wins.
		MonoClass* instanceClass = host->GetInstanceClass(*component);
		if (instanceClass != nullptr && (instanceClass == klass || host->IsSubclassOf(instanceClass, klass)))
			return component;
	}
	return nullptr;
}

void ResetObject(Object& object)
{
	object.Reset();
	object.AwakeFromLoad(kDefaultAwakeFromLoad);
	object.SetDirty();
}

// Creating and finding game objects

Vorlan::GameObject* CreateGameObject(const std::string& name, const char* className, ...)
{
	Vorlan::GameObject* go = static_cast<Vorlan::GameObject*>(Object::Produce(ClassID::kGameObject, 0, kCreateObjectDefault));
	go->Reset();
	go->SetName(name);
	// Kept so the game object can be found again after each addition.
	const int goID = go->GetInstanceID();

	va_list names;
	va_start(names, className);
	// The list starts with className itself and ends at the first null; a null className adds
	// nothing.
	for (const char* current = className; current != nullptr; current = va_arg(names, const char*))
	{
		std::string message;
		if (AddComponent(*go, current, &message) == nullptr)
			LogAddFailure(message);
		// A component's activation may have destroyed the game object.
		go = static_cast<Vorlan::GameObject*>(Object::IDToPointer(goID));
		if (go == nullptr)
			break;
	}
	va_end(names);
	return go;
}

Vorlan::GameObject* FindGameObjectWithTag(unsigned long tag)
{
	// Walks the manager's tagged list in its order and compares tags exactly.
	List& tagged = Vorlan::GetGameObjectManager().m_TaggedNodes;
	for (List::iterator it = tagged.begin(); it != tagged.end(); ++it)
	{
		Vorlan::GameObject& go = Vorlan::GameObjectManager::GetGameObject(*it);
		if (static_cast<unsigned long>(go.GetTag()) == tag)
			return &go;
	}
	return nullptr;
}

void FindGameObjectsWithTag(unsigned long tag, std::vector<Vorlan::GameObject*>& out)
{
	out.clear();
	List& tagged = Vorlan::GetGameObjectManager().m_TaggedNodes;
	for (List::iterator it = tagged.begin(); it != tagged.end(); ++it)
	{
		Vorlan::GameObject& go = Vorlan::GameObjectManager::GetGameObject(*it);
		if (static_cast<unsigned long>(go.GetTag()) == tag)
			out.push_back(&go);
	}
}

void SendMessageToEveryone(MessageIdentifier message, MessageData data)
{
	std::vector<Object*> found;
	// Every game object is collected before any message is sent, so objects created by handlers
	// during the loop are not reached.
	Object::FindObjectsOfType(ClassID::kGameObject, &found);
	// Held by instance ID: a handler may destroy any of them.
	std::vector<int> ids;
	ids.reserve(found.size());
	for (Object* object : found)
		ids.push_back(object->GetInstanceID());
	for (int id : ids)
	{
		Object* object = Object::IDToPointer(id);
		if (object == nullptr)
			continue;
		Vorlan::GameObject& go = static_cast<Vorlan::GameObject&>(*object);
		// Activity is tested when each object is reached, so one deactivated by an earlier handler
		// is skipped.
		if (go.IsActive())
			go.SendMessageAny(message, data);
	}
}

// Cloning

void CloneObjectImpl(std::vector<Object*>& objects, std::map<long, long>& cloneMap)
{
	// CollectAndProduceIsland records source-to-clone IDs in cloneMap; the islands of several
	// entries share one map.
	for (Object* object : objects)
	{
		if (object != nullptr)
			CollectAndProduceIsland(*object, &cloneMap);
	}

	// Every clone gets its source's serialised data before any reference is remapped. The read
	// copies the source's references, so remapping earlier would be overwritten.
	std::vector<unsigned char> buffer;
	for (const std::pair<const long, long>& entry : cloneMap)
	{
		Object* source = PPtr<Object>::FromInstanceID(static_cast<int>(entry.first));
		Object* clone = Object::IDToPointer(static_cast<int>(entry.second));
		if (source == nullptr || clone == nullptr)
			continue;
		WriteObjectToVector(*source, &buffer, 0);
		ReadObjectFromVector(clone, buffer, 0);
	}

	for (const std::pair<const long, long>& entry : cloneMap)
	{
		if (Object* clone = Object::IDToPointer(static_cast<int>(entry.second)))
			RemapPPtrs(*clone, cloneMap, 6);
	}

	for (const std::pair<const long, long>& entry : cloneMap)
	{
		Object* clone = Object::IDToPointer(static_cast<int>(entry.second));
		if (clone != nullptr && clone->IsDerivedFrom(ClassID::kGameObject))
			Vorlan::ClearActiveBitHack(static_cast<Vorlan::GameObject&>(*clone));
	}

	for (Object*& object : objects)
	{
		if (object == nullptr)
			continue;
		// An entry whose ID is not a key of cloneMap becomes null.
		std::map<long, long>::const_iterator found = cloneMap.find(object->GetInstanceID());
		object = found != cloneMap.end() ? Object::IDToPointer(static_cast<int>(found->second)) : nullptr;
	}
}

void AwakeAndActivateClonedObjects(const std::map<long, long>& cloneMap)
{
	// Activation and waking run component callbacks, which may destroy
	// clones: each clone is looked up again before it is used.
	for (const std::pair<const long, long>& entry : cloneMap)
	{
		// Every cloned game object is activated before any clone is woken.
		Object* clone = Object::IDToPointer(static_cast<int>(entry.second));
		if (clone != nullptr && clone->IsDerivedFrom(ClassID::kGameObject))
			static_cast<Vorlan::GameObject*>(clone)->Activate();
	}
	for (const std::pair<const long, long>& entry : cloneMap)
	{
		Object* clone = Object::IDToPointer(static_cast<int>(entry.second));
		if (clone == nullptr)
			continue;
		// Hide flags are cleared before AwakeFromLoad. The clone is looked up again afterwards
		// because waking may destroy it.
		clone->SetHideFlags(0);
		clone->AwakeFromLoad(kDefaultAwakeFromLoad);
		clone = Object::IDToPointer(static_cast<int>(entry.second));
		if (clone != nullptr)
			clone->SetDirty();
	}
}

namespace
{
void AppendCloneToName(Object& clone)
{
	clone.SetName(clone.GetName() + "(Clone)");
}
}

Object* CloneObject(Object& source)
{
	std::map<long, long> cloneMap;
	std::vector<Object*> objects(1, &source);
	CloneObjectImpl(objects, cloneMap);
	// The clone of source, or null when source was not cloned.
	Object* clone = objects[0];
	if (clone == nullptr)
		return nullptr;
	// Kept so the result is looked up again after waking and comes back null if waking destroyed
	// the clone.
	const int cloneID = clone->GetInstanceID();
	AppendCloneToName(*clone);
	AwakeAndActivateClonedObjects(cloneMap);
	return Object::IDToPointer(cloneID);
}

Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation, std::map<long, long>& cloneMap)
{
	std::vector<Object*> objects(1, &source);
	CloneObjectImpl(objects, cloneMap);
	Object* clone = objects[0];
	if (clone == nullptr)
		return nullptr;

	// A game object is placed through its own transform and a component through its owner's;
	// anything else, such as an asset, is only renamed.
	Vorlan::GameObject* go = nullptr;
	if (clone->IsDerivedFrom(ClassID::kGameObject))
		go = static_cast<Vorlan::GameObject*>(clone);
	else if (clone->IsDerivedFrom(ClassID::kComponent))
		go = static_cast<Vorlan::Component*>(clone)->GetGameObjectPtr();
	Transform* transform = go != nullptr ? static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform)) : nullptr;

	// Nothing is woken here; the four-argument overload leaves waking to the caller through
	// cloneMap.
	AppendCloneToName(*clone);
	if (transform != nullptr)
	{
		transform->SetPosition(position);
		transform->SetRotation(rotation);
	}
	return clone;
}

Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation)
{
	std::map<long, long> cloneMap;
	Object* clone = InstantiateObject(source, position, rotation, cloneMap);
	if (clone == nullptr)
		return nullptr;
	const int cloneID = clone->GetInstanceID();
	AwakeAndActivateClonedObjects(cloneMap);
	return Object::IDToPointer(cloneID);
}

// Primitives

Vorlan::GameObject* CreatePrimitive(int type)
{
	struct Primitive
	{
		const char* name;
		const char* collider;
		const char* mesh;
	};
	// Indexed by PrimitiveType; a Cylinder also gets a CapsuleCollider.
	static const Primitive kPrimitives[] = {
		{ "Sphere", "SphereCollider", "New-Sphere.mb" },
		{ "Capsule", "CapsuleCollider", "New-Capsule.mb" },
		{ "Cylinder", "CapsuleCollider", "New-Cylinder.mb" },
		{ "Cube", "BoxCollider", "Cube.mb" },
		{ "Plane", "MeshCollider", "New-Plane.mb" },
	};
	// Rejects negatives and anything past the last entry: with five entries, types 5 and -1 both
	// give null.
	if (type < 0 || type >= static_cast<int>(sizeof(kPrimitives) / sizeof(kPrimitives[0])))
		return nullptr;
	const Primitive& primitive = kPrimitives[type];

	// The Transform comes from the components' requirements, giving Transform, MeshFilter,
	// collider, MeshRenderer in that order.
	Vorlan::GameObject* go = CreateGameObject(primitive.name, "MeshFilter", primitive.collider, "MeshRenderer", nullptr);
	if (go == nullptr)
		return nullptr;
	const int goID = go->GetInstanceID();
	if (Vorlan::Component* meshFilter = go->QueryComponentImplementation(ClassID::kMeshFilter))
	{
		Service<PrimitiveResourceInterface>::Get().SetBuiltinMesh(*meshFilter, primitive.mesh);
	}
	// The service call and the Reset below may run callbacks, so the game object is looked up
	// again by ID before every further step.
	go = static_cast<Vorlan::GameObject*>(Object::IDToPointer(goID));
	if (go == nullptr)
		return nullptr;
	// The collider fits itself to the mesh just set.
	if (Vorlan::Component* collider = go->QueryComponentImplementation(ClassID::kCollider))
		collider->Reset();
	go = static_cast<Vorlan::GameObject*>(Object::IDToPointer(goID));
	if (go == nullptr)
		return nullptr;
	if (Vorlan::Component* renderer = go->QueryComponentImplementation(ClassID::kRenderer))
	{
		Service<PrimitiveResourceInterface>::Get().SetBuiltinMaterial(*renderer, "Default-Diffuse.mat");
	}
	return static_cast<Vorlan::GameObject*>(Object::IDToPointer(goID));
}
