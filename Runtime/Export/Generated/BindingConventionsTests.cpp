/*
 * Google Test checks of the binding helpers' paths that do not raise, run on a script host
 * fixture. Every engine object a test makes goes through the fixture's Produce, which records it
 * so that TearDown destroys it. A test that destroys an object itself first drops it from that
 * record. The cases cover resolving through the cached pointer and through the instance ID, null
 * for objects that are gone or of another class, arrays built from pointer and reference
 * containers (including an empty one), and looking up defined tags.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Export/Generated/BindingConventions.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/MonoTestSupport.h"

// The conventions' paths that do not raise; what they raise is tested from
// scripts (Managed/Tests/BindingConventionTests.cs), where a raised exception
// is observable.
namespace
{
class BindingConventionsTest : public ScriptHostTest
{
protected:
	void TearDown() override
	{
		// Recorded objects are destroyed before the base TearDown runs, so the script host still
		// exists while they go.
		for (Object* object : m_Objects)
			DestroyObject(object);
		ScriptHostTest::TearDown();
	}

	Object* Produce(int classID)
	{
		// Recording the object here is what lets TearDown destroy it, even when an assertion ends
		// the test early.
		m_Objects.push_back(Object::Produce(classID));
		return m_Objects.back();
	}

	std::vector<Object*> m_Objects;
};

TEST_F(BindingConventionsTest, AWrapperResolvesThroughItsCachedPointerOrElseItsInstanceID)
{
	Object* transform = Produce(ClassID::kTransform);
	MonoObject* wrapper = ObjectToMonoObjectImpl(transform);
	EXPECT_EQ(transform, ResolveWrapper(wrapper));
	// Reference<Transform> returns the cached pointer straight away, with no lookup by ID.
	EXPECT_EQ(transform, Reference<Transform>(wrapper).GetReference());

	// A wrapper that caches no pointer is resolved by its instance ID.
	SetWrapperNativePointer(wrapper, nullptr);
	EXPECT_EQ(transform, ResolveWrapper(wrapper));
	EXPECT_EQ(transform, Reference<Transform>(wrapper).GetReference());
	// Reference<Object> skips the class test entirely, because its template argument is Object
	// itself.
	EXPECT_EQ(transform, Reference<Object>(wrapper).GetReference());
	// The lookup does not fill the cache in again.
	EXPECT_EQ(nullptr, GetWrapperNativePointer(wrapper));
	// Putting the cached pointer back leaves the wrapper as the engine made it before teardown.
	SetWrapperNativePointer(wrapper, transform);
}

TEST_F(BindingConventionsTest, ResolvingWithoutRaisingGivesNullForWhatIsGoneOrOfAnotherClass)
{
	EXPECT_EQ(nullptr, ResolveWrapper(nullptr));
	Object* transform = Produce(ClassID::kTransform);
	MonoObject* wrapper = ObjectToMonoObjectImpl(transform);
	EXPECT_EQ(nullptr, ResolveWrapperAs<Vorlan::GameObject>(wrapper));
	EXPECT_EQ(transform, ResolveWrapperAs<Vorlan::Component>(wrapper));

	// The object is taken out of the record first, so TearDown does not destroy it a second time.
	m_Objects.pop_back();
	DestroyObject(transform);
	EXPECT_EQ(nullptr, ResolveWrapper(wrapper));
	EXPECT_EQ(nullptr, ResolveWrapperAs<Transform>(wrapper));
}

TEST_F(BindingConventionsTest, ContainersBecomeArraysOfWrappersOfTheGivenClass)
{
	Object* first = Produce(ClassID::kTransform);
	Object* script = Produce(ClassID::kMonoBehaviour); // a script component without instance: no wrapper
	Object* last = Produce(ClassID::kGameObject);
	struct Case
	{
		const char* what;
		MonoArray* array;
	} const cases[] = {
		{"pointers", ContainerToMonoObjectArray(std::vector<Object*>{first, script, nullptr, last}, ClassID::kObject)},
		{"references", ContainerToMonoObjectArray(std::vector<PPtr<Object>>{PPtr<Object>(first), PPtr<Object>(script), PPtr<Object>(), PPtr<Object>(last)}, ClassID::kObject)},
	};
	// The pointer container and the reference container must both produce the same four-element
	// array.
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		ASSERT_NE(nullptr, c.array);
		// The element class is the managed class that ClassID::kObject maps to, whatever classes
		// the elements themselves have.
		EXPECT_EQ(EngineClass("Object"), mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(c.array))));
		ASSERT_EQ(4u, mono_array_length(c.array));
		EXPECT_EQ(ObjectToMonoObjectImpl(first), mono_array_get(c.array, MonoObject*, 0));
		// The script component has no wrapper, and the null entry at index 2 has no object; both
		// come out as null elements.
		EXPECT_EQ(nullptr, mono_array_get(c.array, MonoObject*, 1));
		EXPECT_EQ(nullptr, mono_array_get(c.array, MonoObject*, 2));
		EXPECT_EQ(ObjectToMonoObjectImpl(last), mono_array_get(c.array, MonoObject*, 3));
	}

	// Even an empty container gives a real array of the requested element class, not null.
	MonoArray* empty = ContainerToMonoObjectArray(std::vector<Transform*>(), ClassID::kTransform);
	ASSERT_NE(nullptr, empty);
	EXPECT_EQ(0u, mono_array_length(empty));
	EXPECT_EQ(EngineClass("Transform"), mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(empty))));
}

TEST_F(BindingConventionsTest, ADefinedTagNameGivesItsNumber)
{
	// "Untagged" is expected to map to 0, and a defined name never yields the -1 that signals a
	// raised exception.
	EXPECT_EQ(0, ExtractTagThrowing(mono_string_new(mono_domain_get(), "Untagged")));
	EXPECT_EQ(StringToTag("MainCamera"), ExtractTagThrowing(mono_string_new(mono_domain_get(), "MainCamera")));
}
}
