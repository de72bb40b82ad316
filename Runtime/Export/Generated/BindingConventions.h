#pragma once
// What every binding (the native function of an internal call) follows:
//
// - The instance of an instance member comes first: Reference<T> for the
//   wrapper of an engine object, MonoRefCounted<T> for the handle of a
//   reference-counted native object, the plain MonoObject* for other
//   handles and for a constructor's object under construction.
// - 32-bit integers, enumerations and floats pass by value. A managed bool
//   arrives as one byte (MonoBoolean), any non-zero value meaning true, and
//   a bool result is returned as a MonoBoolean of 0 or 1.
// - A value type passes by value to a property setter and by reference
//   (const T&, or T* for an out parameter) to a method; value-type results
//   are returned by value.
// - Strings arrive as MonoString* (null allowed) and are converted with
//   MonoStringToCpp; string results are made with MonoStringNew. Engine
//   objects are returned as their wrappers (ObjectToMonoObjectImpl).
// - A binding raises a managed exception by setting it pending
//   (RaiseMonoException, RaiseNullException, RaiseOutOfRangeException of
//   MonoManager.h) and returning at once: the script sees the exception when
//   the call returns, after the binding's C++ locals are destroyed. Every
//   helper below that can raise returns null (or -1) when it has raised; the
//   binding then returns its neutral result straight away.
//
// Main thread only, inside internal calls (the raising helpers must not be
// used elsewhere).
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include <mono/metadata/object.h>
#include <mono/utils/mono-publib.h>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Color.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Geometry/Rect.h"
#include "Runtime/Input/Accelerometer.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Network/NetworkViewID.h"

namespace Vorlan
{
class GameObject;
class Component;
}
// A curve key (the managed Keyframe) travels by value; the animation
// subsystem that defines it lies above this header.
template<class T>
struct KeyframeTpl;

// The engine object a wrapper stands for, without raising: the wrapper's
// cached native pointer, else the object its instance ID names (loaded from
// its file when it is not in memory); null for a null wrapper, instance ID 0
// or an object that is gone.
Object* ResolveWrapper(MonoObject* wrapper);

// The same, as a T: null also when the object is not a T.
template<class T>
T* ResolveWrapperAs(MonoObject* wrapper)
{
	Object* object = ResolveWrapper(wrapper);
	if constexpr (std::is_same_v<T, Object>)
		return object;
	else
		return object != nullptr && object->IsDerivedFrom(T::kClassID) ? static_cast<T*>(object) : nullptr;
}

// Raises VorlanEngine.VorlanException for a wrapper whose instance ID names
// an object of another class than the binding expects.
void RaiseWrongClass(const Object& object, const char* expectedClass);

// The wrapper passed for an engine-object parameter of class T: one word,
// passed like the managed reference itself.
template<class T>
class Reference
{
public:
	explicit Reference(MonoObject* wrapper = nullptr) : m_Wrapper(wrapper) {}

	// The engine object, never null when the call may go on. Raises
	// System.NullReferenceException (empty message) and returns null for a
	// null wrapper or an object that no longer exists, and
	// VorlanEngine.VorlanException (returning null) for an object of another
	// class than T. A live cached pointer costs one load and one test: the
	// engine caches a pointer only in a wrapper of the object's own managed
	// class. The cached pointer is not refilled after a lookup by ID.
	T* GetReference() const
	{
		if (m_Wrapper == nullptr)
		{
			RaiseNullException(std::string());
			return nullptr;
		}
		if (Object* cached = GetWrapperNativePointer(m_Wrapper))
			return static_cast<T*>(cached);
		Object* object = InstanceIDToObject(GetWrapperInstanceID(m_Wrapper));
		if (object == nullptr)
		{
			RaiseNullException(std::string());
			return nullptr;
		}
		if constexpr (!std::is_same_v<T, Object>)
		{
			if (!object->IsDerivedFrom(T::kClassID))
			{
				RaiseWrongClass(*object, T::GetClassStringStatic());
				return nullptr;
			}
		}
		return static_cast<T*>(object);
	}

	// The wrapper itself; null when the script passed null.
	MonoObject* GetWrapper() const { return m_Wrapper; }

private:
	MonoObject* m_Wrapper;
};

// The handle of a reference-counted native object: the native pointer is the
// handle's first field, read without any check.
template<class T>
class MonoRefCounted
{
public:
	explicit MonoRefCounted(MonoObject* handle = nullptr) : m_Handle(handle) {}

	T* GetReference() const { return GetHandleNativePointer<T>(m_Handle); }

	MonoObject* GetHandle() const { return m_Handle; }

private:
	MonoObject* m_Handle;
};

// The game object of the component; raises VorlanEngine.VorlanException "The
// component is not attached to any game object!" (and returns null) when it
// has none, and whatever GetReference raises for the component.
Vorlan::GameObject* GetGameObjectThrow(Reference<Vorlan::Component> component);

// The tag number of a tag name, never -1 when the call may go on: an
// undefined name raises VorlanEngine.VorlanException "Tag: " + name + " is
// not defined!" and returns -1.
int ExtractTagThrowing(MonoString* name);

// A new managed array of count elements (all null) of the managed class of
// classID.
MonoArray* NewObjectArray(int classID, size_t count);
// Stores the object's wrapper (null for none) as element index.
void SetObjectArrayElement(MonoArray* array, size_t index, Object* object);

// A new managed array of the managed class of classID with one element per
// entry, in order: element i is the wrapper of entry i (null when the entry
// has none). An empty container gives an empty array.
template<class T>
MonoArray* ContainerToMonoObjectArray(const std::vector<T*>& container, int classID)
{
	MonoArray* array = NewObjectArray(classID, container.size());
	for (size_t i = 0; i < container.size(); ++i)
		SetObjectArrayElement(array, i, container[i]);
	return array;
}
// The same for references, each resolved first (loaded when needed).
MonoArray* ContainerToMonoObjectArray(const std::vector<PPtr<Object>>& container, int classID);

// What a call whose bindings are not built yet does: raises
// VorlanEngine.VorlanException naming the call (its full name).
void RaiseInternalCallNotBuilt(const char* name);

// Both passed exactly like the managed reference they hold.
static_assert(sizeof(Reference<Object>) == sizeof(MonoObject*) && std::is_trivially_copyable_v<Reference<Object>>);
static_assert(sizeof(MonoRefCounted<Object>) == sizeof(MonoObject*) && std::is_trivially_copyable_v<MonoRefCounted<Object>>);
