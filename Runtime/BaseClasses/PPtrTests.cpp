/*
 * Tests for PPtr and ImmediatePtr, the references that hold an object's instance ID and turn it
 * into a pointer on use. Tests that touch loading create a FakePersistentManager: its m_Stored
 * entries say which IDs can be loaded and with which class, and its m_ReadCount tells a live
 * lookup apart from a load. Make produces objects and records their IDs in m_Made, and tests add
 * the IDs of objects they load. TearDown destroys everything recorded, so no object is carried
 * into the next test. m_Log, from LogCaptureTest, shows which resolutions log an error.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/LogCapture.h"

namespace
{
class PPtrTest : public LogCaptureTest
{
protected:
	// Called once before the suite's first test. Object::Produce in Make relies on it for
	// Transform and Camera.
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }

	template<class T>
	T* Make(int instanceID = 0)
	{
		Object* object = Object::Produce(T::kClassID, instanceID);
		m_Made.push_back(object->GetInstanceID());
		return static_cast<T*>(object);
	}

	// Each recorded ID is looked up again instead of keeping a pointer, because loaded objects are
	// recorded only by ID.
	void TearDown() override
	{
		for (int id : m_Made)
			DestroyObject(Object::IDToPointer(id));
	}

	// IDs to destroy after the test: those from Make and those a test caused to be loaded.
	std::vector<int> m_Made;
};

TEST_F(PPtrTest, NullIDResolvesToNullWithoutLookup)
{
	FakePersistentManager manager;
	PPtr<Transform> p;
	EXPECT_EQ(p.GetInstanceID(), 0);
	EXPECT_EQ(static_cast<Transform*>(p), nullptr);
	// A read count of 0 shows that the null ID never reached the persistent manager.
	EXPECT_EQ(manager.m_ReadCount, 0);
	EXPECT_EQ(PPtr<Transform>(nullptr).GetInstanceID(), 0);
}

// The order of resolution is: a live object under the ID, then a load through the persistent
// manager, otherwise null.
TEST_F(PPtrTest, ResolvesLiveThenLoadableThenNothing)
{
	FakePersistentManager manager;
	Transform* live = Make<Transform>();
	PPtr<Transform> toLive(live);
	EXPECT_EQ(toLive.GetInstanceID(), live->GetInstanceID());
	EXPECT_EQ(static_cast<Transform*>(toLive), live);
	EXPECT_EQ(&*toLive, live);
	EXPECT_EQ(manager.m_ReadCount, 0);

	// ID 60 is stored as a Transform but not live, so resolving it has to load it.
	manager.m_Stored[60] = ClassID::kTransform;
	PPtr<Transform> toStored = PPtr<Transform>::FromInstanceID(60);
	Transform* loaded = toStored;
	m_Made.push_back(60);
	ASSERT_NE(loaded, nullptr);
	EXPECT_EQ(loaded->GetInstanceID(), 60);
	EXPECT_EQ(static_cast<Transform*>(toStored), loaded); // now live: no second read
	// Only one read happens in total, because the second resolution found the loaded object
	// already live.
	EXPECT_EQ(manager.m_ReadCount, 1);

	// ID 62 is neither live nor stored. The null result is not an error, so nothing is logged.
	PPtr<Transform> toNothing = PPtr<Transform>::FromInstanceID(62);
	EXPECT_EQ(static_cast<Transform*>(toNothing), nullptr);
	EXPECT_EQ(m_Log.Count(), 0u);
}

// Equality compares instance IDs. Assigning a pointer or nullptr replaces the ID.
TEST_F(PPtrTest, EqualityFollowsTheInstanceID)
{
	Transform* a = Make<Transform>();
	PPtr<Transform> p1(a), p2;
	p2 = a;
	EXPECT_TRUE(p1 == p2);
	p2 = nullptr;
	EXPECT_TRUE(p1 != p2);
	EXPECT_EQ(p2.GetInstanceID(), 0);
}

// A reference resolves only when the object's class is the referenced class or derives from it.
// Otherwise it gives null and logs one error.
TEST_F(PPtrTest, AReferenceToAnotherClassResolvesToNullAndLogs)
{
	Transform* transform = Make<Transform>();
	Camera* camera = Make<Camera>();

	// Each lambda resolves the camera's ID through a different PPtr type and returns it as
	// Object*, so one loop can check every type.
	struct Case { const char* what; bool resolves; Object* (*resolve)(int id); };
	const Case cases[] = {
		{"Camera as Camera", true, [](int id) -> Object* { return PPtr<Camera>::FromInstanceID(id); }},
		{"Camera as Behaviour", true, [](int id) -> Object* { return PPtr<Behaviour>::FromInstanceID(id); }},
		{"Camera as Component", true, [](int id) -> Object* { return PPtr<Vorlan::Component>::FromInstanceID(id); }},
		{"Camera as Object", true, [](int id) -> Object* { return PPtr<Object>::FromInstanceID(id); }},
		{"Camera as Transform", false, [](int id) -> Object* { return PPtr<Transform>::FromInstanceID(id); }},
		{"Camera as Renderer", false, [](int id) -> Object* { return PPtr<Renderer>::FromInstanceID(id); }},
		{"Camera as GameObject", false, [](int id) -> Object* { return PPtr<Vorlan::GameObject>::FromInstanceID(id); }},
	};
	for (const Case& c : cases)
	{
		// Cleared per case so that the count covers one resolution only.
		m_Log.Clear();
		Object* result = c.resolve(camera->GetInstanceID());
		EXPECT_EQ(result, c.resolves ? camera : nullptr) << c.what;
		EXPECT_EQ(m_Log.Count(), c.resolves ? 0u : 1u) << c.what;
	}

	m_Log.Clear();
	// The reverse direction also checks the text and mode. The message names the ID, the class the
	// object has and the class the reference asked for.
	EXPECT_EQ(static_cast<Camera*>(PPtr<Camera>::FromInstanceID(transform->GetInstanceID())), nullptr);
	ASSERT_EQ(m_Log.Count(), 1u);
	EXPECT_EQ(m_Log.Logs()[0].message, "The reference to the object with instance ID " + std::to_string(transform->GetInstanceID()) + " of class Transform was used as a reference to class Camera and resolves to null.");
	EXPECT_EQ(m_Log.Logs()[0].mode, kError);
}

TEST_F(PPtrTest, ADerivedReferenceConvertsToItsBase)
{
	Camera* camera = Make<Camera>();
	PPtr<Camera> p(camera);
	PPtr<Behaviour> base = p;
	PPtr<Object> object = base;
	EXPECT_EQ(static_cast<Behaviour*>(base), camera);
	EXPECT_EQ(object.GetInstanceID(), camera->GetInstanceID());
	// Checked at compile time: a base reference does not convert implicitly to a derived one.
	static_assert(!std::is_convertible_v<PPtr<Behaviour>, PPtr<Camera>>, "no implicit downcast");
}

TEST_F(PPtrTest, TypeStringsUseTheRegisteredName)
{
	// The string uses the registered name without the Vorlan namespace. ImmediatePtr reports the
	// same PPtr<...> form.
	EXPECT_STREQ(PPtr<Vorlan::Material>::GetTypeString(), "PPtr<Material>");
	EXPECT_STREQ(PPtr<Vorlan::GameObject>::GetTypeString(), "PPtr<GameObject>");
	EXPECT_STREQ(PPtr<Object>::GetTypeString(), "PPtr<Object>");
	EXPECT_STREQ(ImmediatePtr<Vorlan::Component>::GetTypeString(), "PPtr<Component>");
	// This compares pointers: repeated calls return the same string, not a new one each time.
	EXPECT_EQ(PPtr<Transform>::GetTypeString(), PPtr<Transform>::GetTypeString());
}

TEST_F(PPtrTest, ImmediatePtrHoldsTheTaggedIDUntilFirstUse)
{
	FakePersistentManager manager;
	manager.m_Stored[10] = ClassID::kTransform;

	ImmediatePtr<Transform> p;
	p.SetInstanceID(10);
	EXPECT_TRUE(p.IsUnresolved());
	EXPECT_EQ(p.GetInstanceID(), 10);
	// Setting an ID loads nothing; the read happens at first use.
	EXPECT_EQ(manager.m_ReadCount, 0);

	Transform* resolved = p;
	m_Made.push_back(10);
	ASSERT_NE(resolved, nullptr);
	EXPECT_FALSE(p.IsUnresolved());
	EXPECT_EQ(p.GetInstanceID(), 10);
	EXPECT_EQ(static_cast<Transform*>(p), resolved);
	// Later uses read nothing more.
	EXPECT_EQ(manager.m_ReadCount, 1);
}

// Loading wakes objects, and a wake may set the very link being resolved (a
// component letting go of a game object that does not list it, a nested use
// resolving it first): what the load stored stays.
TEST_F(PPtrTest, ImmediatePtrKeepsWhatItsLoadStoredInIt)
{
	// Its ReadObject writes m_SetTo into the link being resolved after the base read. This stands
	// in for a wake that assigns the link during the load.
	struct SettingManager : FakePersistentManager
	{
		Object* ReadObject(int instanceID) override
		{
			Object* object = FakePersistentManager::ReadObject(instanceID);
			*m_Link = m_SetTo;
			return object;
		}
		ImmediatePtr<Transform>* m_Link = nullptr;
		Transform* m_SetTo = nullptr;
	};
	SettingManager manager;
	manager.m_Stored[10] = ClassID::kTransform;
	Transform* other = Make<Transform>();
	// Both null and a live Transform other than the loaded one are tried, so the kept value cannot
	// match the loaded object by chance.
	for (Transform* setTo : {static_cast<Transform*>(nullptr), other})
	{
		ImmediatePtr<Transform> link;
		link.SetInstanceID(10);
		manager.m_Link = &link;
		manager.m_SetTo = setTo;
		// Resolving returns what the load stored, not the loaded Transform, and the link still
		// ends up resolved.
		EXPECT_EQ(static_cast<Transform*>(link), setTo);
		EXPECT_FALSE(link.IsUnresolved());
		EXPECT_EQ(static_cast<Transform*>(link), setTo);
		// The loaded object exists either way. It is destroyed here because it is not in m_Made
		// and the next iteration loads ID 10 again.
		ASSERT_NE(nullptr, Object::IDToPointer(10));
		DestroyObject(Object::IDToPointer(10));
	}
}

TEST_F(PPtrTest, ImmediatePtrEdgeCases)
{
	// A negative (run-time) ID survives the tag.
	Transform* live = Make<Transform>();
	ImmediatePtr<Transform> toLive;
	toLive.SetInstanceID(live->GetInstanceID());
	EXPECT_EQ(toLive.GetInstanceID(), live->GetInstanceID());
	EXPECT_EQ(static_cast<Transform*>(toLive), live);

	// Nothing under the ID: the null result replaces the ID.
	ImmediatePtr<Transform> toNothing;
	// ID 64 is neither live nor stored, so resolving it gives null and GetInstanceID then reports
	// 0 instead of 64.
	toNothing.SetInstanceID(64);
	EXPECT_EQ(static_cast<Transform*>(toNothing), nullptr);
	EXPECT_FALSE(toNothing.IsUnresolved());
	EXPECT_EQ(toNothing.GetInstanceID(), 0);

	// A direct pointer reports its object's ID; null reports 0.
	ImmediatePtr<Transform> direct(live);
	EXPECT_FALSE(direct.IsUnresolved());
	EXPECT_EQ(direct.GetInstanceID(), live->GetInstanceID());
	EXPECT_EQ(ImmediatePtr<Transform>().GetInstanceID(), 0);
	// A link set by pointer equals one resolved from the same ID.
	EXPECT_TRUE(direct == toLive);

	// An object of another class resolves to null.
	Camera* camera = Make<Camera>();
	ImmediatePtr<Transform> wrong;
	wrong.SetInstanceID(camera->GetInstanceID());
	// As with PPtr, a Camera ID read through a Transform link gives null and one logged error.
	EXPECT_EQ(static_cast<Transform*>(wrong), nullptr);
	EXPECT_EQ(m_Log.Count(), 1u);
}
}
