/*
 * Helpers that every binding shares: resolving a wrapper without raising, raising the wrong-class
 * and not-built exceptions, fetching a component's game object, turning a tag name into its
 * number, and building managed arrays of object wrappers. Both array builders allocate through
 * NewObjectArray and fill through SetObjectArrayElement. The reference-vector overload first
 * resolves each PPtr by its instance ID, so an entry that is gone or has no wrapper becomes a null
 * element.
 */
#include "Runtime/Export/Generated/BindingConventions.h"

#include <mono/metadata/appdomain.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"

Object* ResolveWrapper(MonoObject* wrapper)
{
	// A null wrapper gives null quietly here, where Reference::GetReference would raise a
	// NullReferenceException.
	if (wrapper == nullptr)
		return nullptr;
	// The cached pointer is returned with no class test; ResolveWrapperAs adds that test.
	if (Object* cached = GetWrapperNativePointer(wrapper))
		return cached;
	// The instance ID lookup gives null for an object that no longer exists, and the result is not
	// stored back into the wrapper.
	return InstanceIDToObject(GetWrapperInstanceID(wrapper));
}

void RaiseWrongClass(const Object& object, const char* expectedClass)
{
	RaiseMonoException(std::string("Expected an object of class ") + expectedClass + ", but the object is of class " + object.GetClassName() + ".");
}

Vorlan::GameObject* GetGameObjectThrow(Reference<Vorlan::Component> component)
{
	// GetReference has already raised when it returns null, so returning at once keeps a second
	// exception from being set.
	Vorlan::Component* resolved = component.GetReference();
	if (resolved == nullptr)
		return nullptr;
	// Resolving the immediate pointer stores the resolved pointer back.
	Vorlan::GameObject* gameObject = resolved->GetGameObjectPtr();
	// The exception is only set pending, so null is still returned and the caller must test it.
	if (gameObject == nullptr)
		RaiseMonoException("The component is not attached to any game object!");
	return gameObject;
}

int ExtractTagThrowing(MonoString* name)
{
	const std::string text = MonoStringToCpp(name);
	const int tag = StringToTag(text);
	// StringToTag marks an unknown name with -1, and that -1 is passed on to the caller after
	// raising.
	if (tag == -1)
		RaiseMonoException("Tag: " + text + " is not defined!");
	return tag;
}

MonoArray* NewObjectArray(int classID, size_t count)
{
	// All count elements start as null; the class ID is mapped to its managed class through the
	// MonoManager.
	return mono_array_new(mono_domain_get(), GetMonoManager().ClassIDToMonoClass(classID), count);
}

void SetObjectArrayElement(MonoArray* array, size_t index, Object* object)
{
	mono_array_setref(array, index, ObjectToMonoObjectImpl(object));
}

MonoArray* ContainerToMonoObjectArray(const std::vector<PPtr<Object>>& container, int classID)
{
	MonoArray* array = NewObjectArray(classID, container.size());
	for (size_t i = 0; i < container.size(); ++i)
		SetObjectArrayElement(array, i, InstanceIDToObject(container[i].GetInstanceID()));
	return array;
}

void RaiseInternalCallNotBuilt(const char* name)
{
	RaiseMonoException(std::string("The internal call ") + name + " is not implemented yet.");
}
