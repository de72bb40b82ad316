#pragma once
// Persistent pointers: references between objects held as instance IDs.
//
// PPtr<T> holds the ID and resolves it on every use: the live object, or the
// object loaded from its file by the persistent manager, or null. The result
// is checked against T: an object of another class resolves to null (and the
// mismatch is logged), never to a wrongly typed pointer.
//
// ImmediatePtr<T> is one pointer-sized word for links inside one game object:
// either the direct pointer (low bit 0, null allowed) or, after loading, the
// instance ID with the low bit set, resolved and replaced by the pointer on
// first use (unless the load that use makes sets the word itself). Instance
// IDs are even, so the low bit is free.
#include <cstdint>
#include <string>
#include <type_traits>

#include "Runtime/BaseClasses/BaseObject.h"

// Logs that a reference to `object` was used as a reference to expectedClassID.
void ReportPPtrTypeMismatch(const Object& object, int expectedClassID);
// "PPtr<" + className + ">": the stored type of a reference to that class.
std::string MakePPtrTypeString(const char* className);

// The object of an instance ID: live, or loaded from its file; null for 0 or
// an ID that nothing holds.
inline Object* InstanceIDToObject(int instanceID)
{
	if (instanceID == 0)
		return nullptr;
	Object* object = Object::IDToPointer(instanceID);
	if (object != nullptr)
		return object;
	return ReadObjectFromPersistentManager(instanceID);
}

// `object` as a T, or null when it is null or of another class.
template<class T>
T* CheckedObjectCast(Object* object)
{
	if constexpr (std::is_same_v<T, Object>)
		return object;
	else
	{
		if (object == nullptr)
			return nullptr;
		if (!object->IsDerivedFrom(T::kClassID))
		{
			ReportPPtrTypeMismatch(*object, T::kClassID);
			return nullptr;
		}
		return static_cast<T*>(object);
	}
}

template<class T>
class PPtr
{
public:
	PPtr() : m_InstanceID(0) {}
	PPtr(const T* object) : m_InstanceID(object != nullptr ? object->GetInstanceID() : 0) {}
	// A reference to a derived class converts to one to its base.
	template<class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	PPtr(const PPtr<U>& other) : m_InstanceID(other.GetInstanceID()) {}

	static PPtr FromInstanceID(int instanceID)
	{
		PPtr p;
		p.m_InstanceID = instanceID;
		return p;
	}

	PPtr& operator=(const T* object)
	{
		m_InstanceID = object != nullptr ? object->GetInstanceID() : 0;
		return *this;
	}

	int GetInstanceID() const { return m_InstanceID; }
	void SetInstanceID(int instanceID) { m_InstanceID = instanceID; }

	operator T*() const { return CheckedObjectCast<T>(InstanceIDToObject(m_InstanceID)); }
	T* operator->() const { return *this; }
	T& operator*() const { return *static_cast<T*>(*this); }

	bool operator==(const PPtr& other) const { return m_InstanceID == other.m_InstanceID; }
	bool operator!=(const PPtr& other) const { return m_InstanceID != other.m_InstanceID; }
	bool operator<(const PPtr& other) const { return m_InstanceID < other.m_InstanceID; }

	// "PPtr<" + the registered class name of T + ">", built on first use.
	static const char* GetTypeString()
	{
		static const std::string kTypeString = MakePPtrTypeString(T::GetClassStringStatic());
		return kTypeString.c_str();
	}

private:
	SInt32 m_InstanceID;
};

// A reference to an object of the class kTargetClassID, held by code that
// cannot include that class (it lives in a room above the holder's). It is
// stored and described exactly like PPtr<that class>: the type is "PPtr<" +
// the class's registered name from the class table + ">". It resolves to
// Base, the nearest base class the holder knows, after checking that the
// object is of the target class (another class resolves to null, logged).
template<class Base, int kTargetClassID>
class PPtrByClassID
{
public:
	static_assert(ClassTableListsClassID(kTargetClassID), "PPtrByClassID of a class ID the class table does not list");

	PPtrByClassID() : m_InstanceID(0) {}

	static PPtrByClassID FromInstanceID(int instanceID)
	{
		PPtrByClassID p;
		p.m_InstanceID = instanceID;
		return p;
	}

	int GetInstanceID() const { return m_InstanceID; }
	void SetInstanceID(int instanceID) { m_InstanceID = instanceID; }

	operator Base*() const
	{
		Object* object = InstanceIDToObject(m_InstanceID);
		if (object == nullptr)
			return nullptr;
		if (!object->IsDerivedFrom(kTargetClassID))
		{
			ReportPPtrTypeMismatch(*object, kTargetClassID);
			return nullptr;
		}
		return static_cast<Base*>(object);
	}

	bool operator==(const PPtrByClassID& other) const { return m_InstanceID == other.m_InstanceID; }
	bool operator!=(const PPtrByClassID& other) const { return m_InstanceID != other.m_InstanceID; }

	static const char* GetTypeString()
	{
		static const std::string kTypeString = MakePPtrTypeString(FindClassTableRow(kTargetClassID)->name);
		return kTypeString.c_str();
	}

private:
	SInt32 m_InstanceID;
};

template<class T>
class ImmediatePtr
{
public:
	ImmediatePtr() : m_Target(0) {}
	ImmediatePtr(T* object) : m_Target(reinterpret_cast<uintptr_t>(object)) {}

	ImmediatePtr& operator=(T* object)
	{
		m_Target = reinterpret_cast<uintptr_t>(object);
		return *this;
	}

	// Stores the ID tagged with the low bit; it is resolved on first use.
	void SetInstanceID(int instanceID)
	{
		m_Target = static_cast<uintptr_t>(static_cast<intptr_t>(instanceID)) | 1;
	}

	int GetInstanceID() const
	{
		if ((m_Target & 1) != 0)
			return static_cast<int>(static_cast<intptr_t>(m_Target & ~static_cast<uintptr_t>(1)));
		const T* object = reinterpret_cast<const T*>(m_Target);
		return object != nullptr ? object->GetInstanceID() : 0;
	}

	// True while the word holds a tagged instance ID.
	bool IsUnresolved() const { return (m_Target & 1) != 0; }

	operator T*() const { return Resolve(); }
	T* operator->() const { return Resolve(); }
	T& operator*() const { return *Resolve(); }

	bool operator==(const ImmediatePtr& other) const { return GetInstanceID() == other.GetInstanceID(); }
	bool operator!=(const ImmediatePtr& other) const { return !(*this == other); }

	static const char* GetTypeString() { return PPtr<T>::GetTypeString(); }

private:
	T* Resolve() const
	{
		const uintptr_t tagged = m_Target;
		if ((tagged & 1) != 0)
		{
			// The result replaces the ID also when it is null. Loading wakes
			// objects, and a wake may set this very link (a component that
			// lets go of a game object that does not list it, a link resolved
			// by a nested use): what the load stored wins over what it
			// returned.
			T* object = PPtr<T>::FromInstanceID(GetInstanceID());
			if (m_Target == tagged)
				m_Target = reinterpret_cast<uintptr_t>(object);
		}
		return reinterpret_cast<T*>(m_Target);
	}

	mutable uintptr_t m_Target;
};
