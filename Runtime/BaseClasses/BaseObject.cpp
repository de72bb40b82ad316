/*
 * Implements Object's process-wide class registry, the instance table of live objects and forwards
 * to the installed persistent-manager and managed-wrapper services. Start-up runs in stages.
 * Classes record hooks with RegisterInitializeClassCallback. InitializeAllClasses runs the
 * register hooks and builds the derived-from bitmap from the resulting records.
 * CallInitializeClass runs the init hooks, and CleanupAllClasses runs the cleanup hooks and frees
 * the hook table. Produce passes a chosen instance ID to the next default-mode constructor through
 * gPregeneratedInstanceID, which that constructor consumes and clears.
 */
#include "Runtime/BaseClasses/BaseObject.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The three hooks of one class ID; slots of unregistered IDs hold three nulls.
struct RegisterClassCallbackStruct
{
	RegisterClassCallback* registerClass;
	RegisterClassCallback* initClass;
	RegisterClassCallback* cleanupClass;
};

// Compares by content, so a name passed through a different pointer than the stored key is still
// found.
struct smaller_cstring
{
	bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

typedef std::vector<RegisterClassCallbackStruct> RegisterClassCallbacks;
typedef std::map<int, Object::RTTI> RTTIMap;
typedef std::map<const char*, int, smaller_cstring> CStringToClassIDMap;

// Indexed by class ID; made by the first registration and released by
// CleanupAllClasses.
RegisterClassCallbacks* gRegisterClassCallbacks = nullptr;

// Function-local statics, so that registration works whenever it first runs.
// Record addresses stay valid: map nodes never move.
RTTIMap& GetRTTIMap()
{
	static RTTIMap gRTTI;
	return gRTTI;
}

// Keys point into the records' className and typeID.
CStringToClassIDMap& GetStringToClassID()
{
	static CStringToClassIDMap gStringToClassID;
	return gStringToClassID;
}

CStringToClassIDMap& GetTypeIDToClassID()
{
	static CStringToClassIDMap gTypeIDToClassID;
	return gTypeIDToClassID;
}

// Backing storage of ms_IsDerivedFromBitMap; reassigning it may move the data, so
// InitializeAllClasses refreshes the pointer after each rebuild.
std::vector<UInt32> gIsDerivedFromBitMap;

// Lowered by 2 for each run-time object; gPregeneratedInstanceID, when nonzero, is used once in
// its place.
int gLowestInstanceID = 0;
int gPregeneratedInstanceID = 0;
bool gDisableImmediateDestruction = false;


const std::string& EmptyString()
{
	static const std::string kEmpty;
	return kEmpty;
}

// snprintf truncates a message longer than 255 characters rather than overflowing the buffer.
std::string FormatWithInt(const char* format, int classID)
{
	char buffer[256];
	std::snprintf(buffer, sizeof(buffer), format, classID);
	return buffer;
}
}

int Object::ms_ClassIDCount = 0;
const UInt32* Object::ms_IsDerivedFromBitMap = nullptr;
// 100 is the table's initial bucket count.
Object::IDToPointerMap Object::ms_IDToPointer(100);

Object::Object(ObjectCreationMode mode)
	: m_InstanceID(0)
	, m_ChangeTrackingBits(0)
	, m_IsPersistent(0)
	, m_HideFlags(0)
	, m_TemporaryFlags(0)
	, m_MonoReference(0)
{
	// Non-default modes keep ID 0 and stay out of the table; Produce then writes the ID directly
	// into the object.
	if (mode != kCreateObjectDefault)
		return;

	if (gPregeneratedInstanceID != 0)
	{
		m_InstanceID = gPregeneratedInstanceID;
		gPregeneratedInstanceID = 0;
	}
	else
	{
		// Starting from 0, the first three run-time objects get -2, -4 and -6.
		gLowestInstanceID -= 2;
		m_InstanceID = gLowestInstanceID;
	}
	// The value 2 sets only bit 1, the mark of an object made at run time.
	m_ChangeTrackingBits = 2;

	std::pair<IDToPointerMap::iterator, bool> entry = ms_IDToPointer.insert(std::make_pair(m_InstanceID, this));
	if (!entry.second)
	{
		// Two live objects under one ID is a caller's error; the newer one
		// takes the entry, and the older one's destructor leaves it alone.
		AssertString(FormatWithInt("Instance ID %d is already in use by a live object", m_InstanceID));
		entry.first->second = this;
	}
}

Object::~Object()
{
	// Only its own entry is erased, so an object displaced under a duplicate ID cannot remove the
	// newer object's entry.
	IDToPointerMap::iterator it = ms_IDToPointer.find(m_InstanceID);
	if (it != ms_IDToPointer.end() && it->second == this)
		ms_IDToPointer.erase(it);
	// Frees any GC handle so that it does not outlive the native object.
	if (m_MonoReference != 0)
		SetCachedMonoObject(nullptr);
	m_InstanceID = 0;
}

const std::string& Object::GetName() const
{
	return EmptyString();
}

MonoObject* Object::GetCachedMonoObject() const
{
	if (m_MonoReference == 0)
		return nullptr;
	return Service<ManagedWrapperInterface>::Get().GetHandleTarget(m_MonoReference);
}

void Object::SetCachedMonoObject(MonoObject* wrapper)
{
	ManagedWrapperInterface& runtime = Service<ManagedWrapperInterface>::Get();
	if (wrapper != nullptr)
	{
		// Callers cache a wrapper only when none is cached; a second one
		// would leak the first handle, so the first is kept.
		AssertOrReturn(m_MonoReference == 0);
		m_MonoReference = runtime.CreateHandle(wrapper);
		return;
	}

	// The wrapper's native pointer is cleared before its handle is freed, so the managed object no
	// longer points at this native object.
	if (m_MonoReference == 0)
		return;
	runtime.ClearNativePointer(m_MonoReference);
	runtime.FreeHandle(m_MonoReference);
	m_MonoReference = 0;
}

// Class registry

void RegisterInitializeClassCallback(int classID, RegisterClassCallback* registerClass, RegisterClassCallback* initClass, RegisterClassCallback* cleanupClass)
{
	if (classID < 0)
	{
		AssertString(FormatWithInt("Class ID %d is negative and cannot be registered", classID));
		return;
	}
	if (gRegisterClassCallbacks == nullptr)
		gRegisterClassCallbacks = new RegisterClassCallbacks();
	// Grows the table until the class ID indexes it: registering ID 114 first gives 115 slots, all
	// empty except the last.
	if (static_cast<size_t>(classID) >= gRegisterClassCallbacks->size())
		gRegisterClassCallbacks->resize(static_cast<size_t>(classID) + 1, RegisterClassCallbackStruct{nullptr, nullptr, nullptr});

	RegisterClassCallbackStruct& entry = (*gRegisterClassCallbacks)[static_cast<size_t>(classID)];
	// A class ID registered twice is reported at fatal level.
	if (entry.registerClass != nullptr || entry.initClass != nullptr || entry.cleanupClass != nullptr)
		DebugStringToFile(FormatWithInt("ClassID: %d is already registered. ClassID's have to be unique", classID), 0, __FILE__, __LINE__, kFatal);
	entry.registerClass = registerClass;
	entry.initClass = initClass;
	entry.cleanupClass = cleanupClass;
}

RegisterClassCallback* GetRegisterClassCallback(int classID)
{
	if (gRegisterClassCallbacks == nullptr || classID < 0 || static_cast<size_t>(classID) >= gRegisterClassCallbacks->size())
		return nullptr;
	return (*gRegisterClassCallbacks)[static_cast<size_t>(classID)].registerClass;
}

void Object::RegisterClass()
{
	RegisterClass(kClassID, -1, GetClassStringStatic(), typeid(Object*).name(), static_cast<int>(sizeof(Object)), nullptr, true);
}

void Object::RegisterClass(int classID, int baseClassID, const std::string& name, const char* typeID, int size, FactoryFunction factory, bool isAbstract)
{
	if (classID < 0)
	{
		AssertString(FormatWithInt("Class ID %d is negative and cannot be registered", classID));
		return;
	}
	// An already registered class is left as it is, so a base registered earlier by a derived
	// class's hook is not registered again.
	if (ClassIDToRTTI(classID) != nullptr)
		return;

	RTTI& record = GetRTTIMap()[classID];
	// Object passes base ID -1, which finds no record, so its base is null and every base chain
	// ends there.
	record.base = ClassIDToRTTI(baseClassID);
	record.factory = factory;
	record.classID = classID;
	record.className = name;
	record.typeID = typeID;
	record.size = size;
	record.isAbstract = isAbstract;

	// The key points into record.className, which stays put because map nodes never move; typeID
	// is the caller's string and must outlive the map.
	GetStringToClassID()[record.className.c_str()] = classID;
	if (typeID != nullptr)
		GetTypeIDToClassID()[typeID] = classID;
}

void Object::InitializeAllClasses()
{
	if (gRegisterClassCallbacks == nullptr)
		return;

	// A hook may register its base first; the base's own hook then adds nothing.
	for (size_t i = 0; i < gRegisterClassCallbacks->size(); ++i)
	{
		if ((*gRegisterClassCallbacks)[i].registerClass != nullptr)
			(*gRegisterClassCallbacks)[i].registerClass();
	}

	const RTTIMap& rtti = GetRTTIMap();
	// Count is the highest ID + 1, gaps included: IDs {0, 1, 114} give 115.
	ms_ClassIDCount = rtti.empty() ? 0 : rtti.rbegin()->first + 1;

	const size_t count = static_cast<size_t>(ms_ClassIDCount);
	// count * count bits rounded up to whole words: 115 classes need 13225 bits, which is 414
	// words.
	gIsDerivedFromBitMap.assign((count * count + 31) / 32, 0);
	ms_IsDerivedFromBitMap = gIsDerivedFromBitMap.data();

	// Every registered class derives from itself and from each record on its
	// base chain; all other bits, unregistered classes included, stay clear.
	for (RTTIMap::const_iterator it = rtti.begin(); it != rtti.end(); ++it)
	{
		// For class 5 with base 3, whose base is 0, bits 5*count+5, 5*count+3 and 5*count+0 are
		// set.
		const size_t row = static_cast<size_t>(it->first) * count;
		for (const RTTI* base = &it->second; base != nullptr; base = base->base)
		{
			const size_t bit = row + static_cast<size_t>(base->classID);
			gIsDerivedFromBitMap[bit >> 5] |= 1u << (bit & 31);
		}
	}
}

void Object::CallInitializeClass()
{
	if (gRegisterClassCallbacks == nullptr)
		return;
	for (size_t i = 0; i < gRegisterClassCallbacks->size(); ++i)
	{
		if ((*gRegisterClassCallbacks)[i].initClass != nullptr)
			(*gRegisterClassCallbacks)[i].initClass();
	}
}

void Object::CleanupAllClasses()
{
	if (gRegisterClassCallbacks == nullptr)
		return;
	for (size_t i = 0; i < gRegisterClassCallbacks->size(); ++i)
	{
		if ((*gRegisterClassCallbacks)[i].cleanupClass != nullptr)
			(*gRegisterClassCallbacks)[i].cleanupClass();
	}
	delete gRegisterClassCallbacks;
	gRegisterClassCallbacks = nullptr;
}

Object::RTTI* Object::ClassIDToRTTI(int classID)
{
	RTTIMap& rtti = GetRTTIMap();
	RTTIMap::iterator it = rtti.find(classID);
	// The returned pointer stays valid across later registrations, since map nodes never move.
	return it == rtti.end() ? nullptr : &it->second;
}

const std::string& Object::ClassIDToString(int classID)
{
	const RTTI* rtti = ClassIDToRTTI(classID);
	return rtti == nullptr ? EmptyString() : rtti->className;
}

int Object::StringToClassID(const std::string& name)
{
	return StringToClassID(name.c_str());
}

int Object::StringToClassID(const char* name)
{
	if (name == nullptr)
		return -1;
	const CStringToClassIDMap& map = GetStringToClassID();
	CStringToClassIDMap::const_iterator it = map.find(name);
	return it == map.end() ? -1 : it->second;
}

int Object::TypeIDToClassID(const char* typeID)
{
	if (typeID == nullptr)
		return -1;
	const CStringToClassIDMap& map = GetTypeIDToClassID();
	CStringToClassIDMap::const_iterator it = map.find(typeID);
	return it == map.end() ? -1 : it->second;
}

// Returns 0 both for a class without a base and for an unregistered ID.
int Object::GetSuperClassID(int classID)
{
	const RTTI* rtti = ClassIDToRTTI(classID);
	if (rtti == nullptr || rtti->base == nullptr)
		return 0;
	return rtti->base->classID;
}

// The result includes classID itself when it is registered; entries are appended to out without
// clearing it, in ascending class ID.
void Object::FindAllDerivedClasses(int classID, std::vector<int>* out, bool onlyNonAbstract)
{
	const RTTIMap& rtti = GetRTTIMap();
	for (RTTIMap::const_iterator it = rtti.begin(); it != rtti.end(); ++it)
	{
		if (!IsDerivedFromClassID(it->first, classID))
			continue;
		if (onlyNonAbstract && it->second.isAbstract)
			continue;
		out->push_back(it->first);
	}
}

// Objects

Object* Object::Produce(int classID, int instanceID, ObjectCreationMode mode)
{
	const RTTI* rtti = ClassIDToRTTI(classID);
	// Class IDs come from files: an unknown one is refused, never looked up
	// in a class-indexed table. The caller reports it, knowing where the ID
	// came from.
	if (rtti == nullptr || rtti->factory == nullptr)
		return nullptr;

	if (mode == kCreateObjectDefault)
	{
		// The default-mode constructor takes this ID; with instanceID 0 it hands out the next
		// negative ID instead.
		gPregeneratedInstanceID = instanceID;
		Object* object = rtti->factory(mode);
		// An abstract factory constructs nothing: the ID must not pass on to
		// whatever object is constructed next.
		gPregeneratedInstanceID = 0;
		return object;
	}

	// Objects made without an instance ID get the requested ID written in directly, and no table
	// entry.
	Object* object = rtti->factory(mode);
	if (object != nullptr)
		object->m_InstanceID = instanceID;
	return object;
}

int Object::FindObjectsOfType(int classID, std::vector<Object*>* out)
{
	int count = 0;
	// Walks every live object, so results come in hash-table order rather than ID order.
	for (IDToPointerMap::const_iterator it = ms_IDToPointer.begin(); it != ms_IDToPointer.end(); ++it)
	{
		if (!it->second->IsDerivedFrom(classID))
			continue;
		++count;
		if (out != nullptr)
			out->push_back(it->second);
	}
	return count;
}

int Object::FindAllDerivedObjects(int classID, std::vector<int>* out)
{
	int count = 0;
	for (IDToPointerMap::const_iterator it = ms_IDToPointer.begin(); it != ms_IDToPointer.end(); ++it)
	{
		if (!it->second->IsDerivedFrom(classID))
			continue;
		++count;
		if (out != nullptr)
			out->push_back(it->first);
	}
	return count;
}

void NamedObject::SetName(const std::string& name)
{
	if (name == m_Name)
		return;
	m_Name = name;
	SetDirty();
}

// The persistent manager

void DestroyObject(Object* object)
{
	if (object == nullptr)
		return;
	const int instanceID = object->GetInstanceID();
	// A component still attached leaves its game object first, with the
	// removal's message and deactivation, while it is whole. The handlers may
	// destroy it (or its game object) themselves.
	if (object->IsDerivedFrom(ClassID::kComponent))
	{
		Vorlan::Component* component = static_cast<Vorlan::Component*>(object);
		// A component whose game object is not loaded, or is already being destroyed, skips the
		// removal.
		Vorlan::GameObject* go = Vorlan::GameObjectInMemory(component->GetGameObjectInstanceID());
		if (go != nullptr && !go->IsDestroying())
		{
			go->RemoveComponent(component);
			// A handler that destroyed the component has already removed its table entry, so
			// returning here avoids a second delete.
			if (Object::IDToPointer(instanceID) != object)
				return;
		}
	}
	Service<PersistentManagerInterface>::Get().MakeObjectUnpersistent(instanceID, kDestroyFromFile);
	delete object;
}

Object* ReadObjectFromPersistentManager(int instanceID)
{
	// ID 0 means no object, so the manager is never asked for it.
	if (instanceID == 0)
		return nullptr;
	return Service<PersistentManagerInterface>::Get().ReadObject(instanceID);
}

bool IsObjectAvailable(int instanceID)
{
	// A live object counts as available even when no file holds it.
	if (Object::IDToPointer(instanceID) != nullptr)
		return true;
	return Service<PersistentManagerInterface>::Get().IsObjectAvailable(instanceID);
}

int GetClassIDWithoutLoading(int instanceID)
{
	// ID 0 never names an object, so it reports the same -1 as an unknown one.
	if (instanceID == 0)
		return -1;
	if (const Object* live = Object::IDToPointer(instanceID))
		return live->GetClassID();
	return Service<PersistentManagerInterface>::Get().GetSerializedClassID(instanceID);
}

bool MemoryIDToFileIDWrapper(long instanceID, long* fileID, long* pathID)
{
	// The argument names differ from the manager's: fileID receives its local file index and
	// pathID its file ID.
	return Service<PersistentManagerInterface>::Get().MemoryIDToFileID(instanceID, fileID, pathID);
}

void FileIDToMemoryIDWrapper(long fileID, long pathID, long* instanceID)
{
	Service<PersistentManagerInterface>::Get().FileIDToMemoryID(fileID, pathID, instanceID);
}

void SetDisableImmediateDestruction(bool disable)
{
	// A single flag with no nesting count: a second disable followed by one enable clears it.
	gDisableImmediateDestruction = disable;
}

bool GetDisableImmediateDestruction()
{
	return gDisableImmediateDestruction;
}

IMPLEMENT_OBJECT_SERIALIZE(EditorExtension)
IMPLEMENT_OBJECT_SERIALIZE(NamedObject)
