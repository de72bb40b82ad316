#pragma once
// Object, the base of every engine object, with the three process-wide tables
// it rests on: the class registry (one record per class ID, the derived-from
// matrix, the per-class start-up hooks), the instance table (every live object
// under its instance ID) and the counters that hand out instance IDs. Also the
// two plain bases under Object: EditorExtension and NamedObject.
//
// Instance IDs are always even; 0 means "no ID". Objects made at run time take
// -2, -4, -6, ...; objects that belong to a file take positive IDs from the
// persistent manager. Class IDs are those of ClassIDs.h.
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/Serialize/SerializationFwd.h"
#include "Runtime/Utilities/Service.h"
#include "Runtime/Utilities/Types.h"

// The managed runtime's object type; opaque to the engine.
typedef struct _MonoObject MonoObject;

// The argument of every object constructor and factory. The default mode gives
// the object a new (or the pregenerated) instance ID and enters it into the
// instance table; any other mode leaves the ID 0 and the table untouched.
enum ObjectCreationMode
{
	kCreateObjectDefault = 0,
	kCreateObjectWithoutInstanceID = 1,
};

// The argument of AwakeFromLoad: bit 0 is set when the object was read from a
// file; 0 is the plain mode (creation, cloning, a changed field).
enum AwakeFromLoadMode
{
	kDefaultAwakeFromLoad = 0,
	kDidLoadFromDisk = 1,
	// With kDidLoadFromDisk: read from an asset file (a file not being loaded
	// as a scene), on demand.
	kDidLoadAsAsset = 2,
};

class Object
{
public:
	typedef Object* (*FactoryFunction)(ObjectCreationMode mode);

	// The record of one registered class.
	struct RTTI
	{
		RTTI* base;              // the base class's record; null only for Object
		FactoryFunction factory; // null only for Object; returns null for an abstract class
		int classID;
		std::string className;   // the registered name, without namespace
		const char* typeID;      // the type-info name of a pointer to the class
		int size;                // sizeof an instance (informational)
		bool isAbstract;
	};

	// The instance table hashes an ID by ID / 2 (IDs are even).
	struct InstanceIDHashFunctor
	{
		size_t operator()(int instanceID) const { return static_cast<size_t>(instanceID / 2); }
	};
	typedef std::unordered_map<int, Object*, InstanceIDHashFunctor> IDToPointerMap;

	static constexpr int kClassID = ClassID::kObject;
	static constexpr bool kIsAbstract = true;
	static const char* GetClassStringStatic() { return "Object"; }
	static const char* GetTypeString() { return "Object"; }

	explicit Object(ObjectCreationMode mode);
	Object(const Object&) = delete;
	Object& operator=(const Object&) = delete;

	// The virtual interface, in slot order.
	virtual ~Object();
	virtual void AwakeFromLoad(AwakeFromLoadMode) {}
	virtual void AwakeFromLoadThreaded() {}
	virtual void CheckConsistency() {}
	virtual void Reset() {}
	virtual const std::string& GetName() const;
	virtual void SetName(const std::string&) {}
	virtual void ClearPropertiesForCloning() { m_HideFlags = 0; }
	virtual int GetClassID() const { return kClassID; }
	virtual void SetHideFlags(int flags) { m_HideFlags = static_cast<UInt8>(flags & 0xF); }
	virtual bool GetNeedsPerObjectTypeTree() const { return false; }
	// One entry into the object's Transfer per transfer function. Object has
	// no stored fields; serializable classes override all but the swapped
	// write, which the engine never uses.
	virtual void VirtualRedirectTransfer(ProxyTransfer&) {}
	virtual void VirtualRedirectTransfer(SafeBinaryRead&) {}
	virtual void VirtualRedirectTransfer(StreamedBinaryWrite<true>&) {}
	virtual void VirtualRedirectTransfer(StreamedBinaryWrite<false>&) {}
	virtual void VirtualRedirectTransfer(StreamedBinaryRead<true>&) {}
	virtual void VirtualRedirectTransfer(StreamedBinaryRead<false>&) {}
	virtual void VirtualRedirectTransfer(RemapPPtrTransfer&) {}

	template<class TransferFunction> void Transfer(TransferFunction&) {}

	int GetInstanceID() const { return m_InstanceID; }

	// True when the object's class is classID or derives from it; false for a
	// class ID that is not registered.
	bool IsDerivedFrom(int classID) const { return IsDerivedFromClassID(GetClassID(), classID); }
	const std::string& GetClassName() const { return ClassIDToString(GetClassID()); }

	int GetHideFlags() const { return m_HideFlags; }
	bool IsPersistent() const { return m_IsPersistent != 0; }
	void SetIsPersistent(bool persistent) { m_IsPersistent = persistent ? 1 : 0; }

	// The three change-tracking bits: SetDirty sets bits 0 and 1; a run-time
	// object starts with bit 1; the loader clears bits 1 and 2 after waking a
	// loaded object.
	void SetDirty() { m_ChangeTrackingBits |= 3; }
	int GetChangeTrackingBits() const { return m_ChangeTrackingBits; }
	void SetChangeTrackingBits(int bits) { m_ChangeTrackingBits = static_cast<UInt8>(bits & 7); }

	// A scratch byte that single algorithms use to mark objects while they run.
	UInt8 GetTemporaryFlags() const { return m_TemporaryFlags; }
	void SetTemporaryFlags(UInt8 flags) { m_TemporaryFlags = flags; }

	// The cached managed wrapper, held by a GC handle and nothing else: the
	// collector moves managed objects, so the wrapper's address is fetched
	// from the handle on every call and must not be kept in native memory.
	// Setting one takes a handle; setting null clears the wrapper's native
	// pointer and frees the handle.
	MonoObject* GetCachedMonoObject() const;
	UInt32 GetCachedMonoReference() const { return m_MonoReference; }
	bool HasCachedMonoObject() const { return m_MonoReference != 0; }
	void SetCachedMonoObject(MonoObject* wrapper);

	// Class registry.
	static void RegisterClass();
	static void RegisterClass(int classID, int baseClassID, const std::string& name, const char* typeID, int size, FactoryFunction factory, bool isAbstract);
	static void InitializeAllClasses();
	static void CallInitializeClass();
	static void CleanupAllClasses();
	static RTTI* ClassIDToRTTI(int classID);
	static const std::string& ClassIDToString(int classID);
	static int StringToClassID(const std::string& name);
	static int StringToClassID(const char* name);
	static int TypeIDToClassID(const char* typeID);
	static int GetSuperClassID(int classID);
	static void FindAllDerivedClasses(int classID, std::vector<int>* out, bool onlyNonAbstract);
	// One bit of the derived-from matrix; false when either ID is not below
	// the class count.
	static bool IsDerivedFromClassID(int classID, int baseClassID);

	// Objects.
	// A new object of the class; null, without a log line, when the class ID
	// is not registered or its class is abstract (the caller reports it).
	static Object* Produce(int classID, int instanceID = 0, ObjectCreationMode mode = kCreateObjectDefault);
	static Object* IDToPointer(int instanceID);
	static int FindObjectsOfType(int classID, std::vector<Object*>* out);
	static int FindAllDerivedObjects(int classID, std::vector<int>* out);

	// The highest registered class ID + 1 (0 until InitializeAllClasses).
	static int ms_ClassIDCount;
	// ms_ClassIDCount x ms_ClassIDCount bits; bit (c * count + b) is set when
	// class c is b or derives from it.
	static const UInt32* ms_IsDerivedFromBitMap;
	static IDToPointerMap ms_IDToPointer;

private:
	SInt32 m_InstanceID;
	UInt8 m_ChangeTrackingBits : 3;
	UInt8 m_IsPersistent : 1;
	UInt8 m_HideFlags : 4;
	UInt8 m_TemporaryFlags;
	UInt32 m_MonoReference;
};

inline bool Object::IsDerivedFromClassID(int classID, int baseClassID)
{
	const unsigned count = static_cast<unsigned>(ms_ClassIDCount);
	if (static_cast<unsigned>(classID) >= count || static_cast<unsigned>(baseClassID) >= count)
		return false;
	const unsigned bit = static_cast<unsigned>(classID) * count + static_cast<unsigned>(baseClassID);
	return ((ms_IsDerivedFromBitMap[bit >> 5] >> (bit & 31)) & 1) != 0;
}

inline Object* Object::IDToPointer(int instanceID)
{
	IDToPointerMap::const_iterator it = ms_IDToPointer.find(instanceID);
	return it == ms_IDToPointer.end() ? nullptr : it->second;
}

// Per-class start-up hooks. Each class's register hook enters it (and its
// bases) into the registry; the initialize hooks run at the graphics start-up
// and the cleanup hooks at shutdown, both in ascending class ID.
typedef void RegisterClassCallback();
void RegisterInitializeClassCallback(int classID, RegisterClassCallback* registerClass, RegisterClassCallback* initClass, RegisterClassCallback* cleanupClass);
// The register hook recorded for the class ID; null when none was.
RegisterClassCallback* GetRegisterClassCallback(int classID);

// Destroys an object at once: the persistent manager forgets it, then it is
// deleted. Nothing for null.
void DestroyObject(Object* object);
// The object loaded from its file by the persistent manager, or null.
Object* ReadObjectFromPersistentManager(int instanceID);
// True when the object is live or can be loaded.
bool IsObjectAvailable(int instanceID);
// The class ID of the live object, else the class its file stores it with,
// else -1; loads nothing.
int GetClassIDWithoutLoading(int instanceID);
bool MemoryIDToFileIDWrapper(long instanceID, long* fileID, long* pathID);
void FileIDToMemoryIDWrapper(long fileID, long pathID, long* instanceID);

// Set while physics sends its trigger and contact messages; the script API
// refuses immediate destruction meanwhile.
void SetDisableImmediateDestruction(bool disable);
bool GetDisableImmediateDestruction();

// Brackets around object creation and wrapper release; the engine is single
// threaded, so both do nothing.
inline void LockObjectCreation() {}
inline void UnlockObjectCreation() {}

// The managed runtime's side of the cached wrapper, installed by the script
// host (Service<ManagedWrapperInterface>). While the managed runtime does not
// run no handle is made, so wrappers are neither cached nor released.
class ManagedWrapperInterface
{
public:
	virtual ~ManagedWrapperInterface() {}
	// A strong, unpinned GC handle for the wrapper (the collector may move
	// it); 0 when there is no runtime.
	virtual UInt32 CreateHandle(MonoObject* wrapper) { (void)wrapper; return 0; }
	// Where the handle's wrapper is now; null for handle 0.
	virtual MonoObject* GetHandleTarget(UInt32 handle) { (void)handle; return nullptr; }
	virtual void FreeHandle(UInt32 handle) { (void)handle; }
	// Writes null into the native-object field of the handle's wrapper.
	virtual void ClearNativePointer(UInt32 handle) { (void)handle; }
};

// Factory and register hook shared by every class (used by the macros below).
template<class T>
Object* ProduceObject(ObjectCreationMode mode)
{
	if constexpr (T::kIsAbstract)
	{
		(void)mode;
		return nullptr;
	}
	else
		return new T(mode);
}

template<class T>
void RegisterDerivedClass()
{
	typedef typename T::Super Base;
	if (Object::ClassIDToRTTI(Base::kClassID) == nullptr)
		Base::RegisterClass();
	Object::RegisterClass(T::kClassID, Base::kClassID, T::GetClassStringStatic(), typeid(T*).name(), static_cast<int>(sizeof(T)), &T::PRODUCE, T::kIsAbstract);
}

// The registry members of a class TYPE derived from BASE: its class ID
// (ClassID::k<TYPE>), registered name (TYPE without namespace), abstract flag
// (from the class table), register hook, factory and GetClassID. The base
// must be the one the class table gives TYPE. Leaves the access at public.
#define REGISTER_DERIVED_CLASS(TYPE, BASE) \
public: \
	typedef BASE Super; \
	static constexpr int kClassID = ClassID::k##TYPE; \
	static_assert(FindClassTableRow(kClassID)->baseClassID == BASE::kClassID, #TYPE " derives from another class than the class table says"); \
	static constexpr bool kIsAbstract = FindClassTableRow(kClassID)->isAbstract; \
	static const char* GetClassStringStatic() { return #TYPE; } \
	static void RegisterClass() { RegisterDerivedClass<TYPE>(); } \
	static Object* PRODUCE(ObjectCreationMode mode) { return ProduceObject<TYPE>(mode); } \
	int GetClassID() const override { return kClassID; }

// The entries of a class into its own Transfer: one VirtualRedirectTransfer
// override per transfer function (the byte-swapping writer has none). They
// are defined, and the class's Transfer instantiated for every transfer
// function, by IMPLEMENT_OBJECT_SERIALIZE(TYPE) in the class's .cpp
// (Runtime/Serialize/TransferFunctions/SerializeObject.h). Leaves the access
// at public.
#define DECLARE_VIRTUAL_REDIRECT_TRANSFER() \
public: \
	using Object::VirtualRedirectTransfer; \
	void VirtualRedirectTransfer(ProxyTransfer& transfer) override; \
	void VirtualRedirectTransfer(SafeBinaryRead& transfer) override; \
	void VirtualRedirectTransfer(StreamedBinaryWrite<false>& transfer) override; \
	void VirtualRedirectTransfer(StreamedBinaryRead<true>& transfer) override; \
	void VirtualRedirectTransfer(StreamedBinaryRead<false>& transfer) override; \
	void VirtualRedirectTransfer(RemapPPtrTransfer& transfer) override;

// The serialization members of a class: its stored type name, its Transfer
// template (defined by the class) and its VirtualRedirectTransfer overrides
// (defined by IMPLEMENT_OBJECT_SERIALIZE(TYPE) in its .cpp). Leaves the
// access at public.
#define DECLARE_OBJECT_SERIALIZE(TYPE) \
public: \
	static const char* GetTypeString() { return #TYPE; } \
	template<class TransferFunction> void Transfer(TransferFunction& transfer); \
	DECLARE_VIRTUAL_REDIRECT_TRANSFER()

// The base of every serializable class.
class EditorExtension : public Object
{
	REGISTER_DERIVED_CLASS(EditorExtension, Object)
	DECLARE_OBJECT_SERIALIZE(EditorExtension)

	explicit EditorExtension(ObjectCreationMode mode) : Object(mode) {}
	virtual bool IsDataTemplate() const { return false; }
};

template<class TransferFunction>
void EditorExtension::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}

// The base of named assets; the name is its one stored field.
class NamedObject : public EditorExtension
{
	REGISTER_DERIVED_CLASS(NamedObject, EditorExtension)
	DECLARE_OBJECT_SERIALIZE(NamedObject)

	explicit NamedObject(ObjectCreationMode mode) : EditorExtension(mode) {}
	const std::string& GetName() const override { return m_Name; }
	// Marks the object dirty only when the name changes.
	void SetName(const std::string& name) override;

protected:
	std::string m_Name;
};

template<class TransferFunction>
void NamedObject::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_Name, "m_Name", 1);
}
