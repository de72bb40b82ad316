/*
 * Checks the object model's class registry, object lifetime, flags, persistent-manager calls and
 * managed-wrapper caching against a fixed expected class table. The ObjectTest fixture sets up the
 * object model once per suite, then each test creates objects through Make, which records their
 * instance IDs so TearDown can destroy whatever the test left alive. The registry tests compare
 * every lookup (by ID, name, type ID and base class) with kClassTable and check each ID that the
 * table does not list. Fake persistent-manager and managed-runtime services are installed by the
 * tests that need them, so the object code can be checked against those services.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Dynamics/PhysicsClasses.h"
#include "Runtime/Filters/Particles/ParticleClasses.h"
#include "Runtime/GUI/GUIClasses.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/LogCapture.h"

namespace
{
// One expected registry entry; the table below must match the registry row for row.
struct ClassRow
{
	int classID;
	const char* name;
	// -1 only for Object, the root; the registry reports a null base there.
	int baseClassID;
	bool isAbstract;
};

// Every registered class: ID, registered name, base class ID, abstract flag.
const ClassRow kClassTable[] = {
	{0, "Object", -1, true},
	{1, "GameObject", 18, false},
	{2, "Component", 18, false},
	{3, "LevelGameManager", 9, true},
	{4, "Transform", 2, false},
	{5, "TimeManager", 6, false},
	{6, "GlobalGameManager", 9, true},
	{7, "BehaviourManager", 34, false},
	{8, "Behaviour", 2, true},
	{9, "GameManager", 18, true},
	{11, "AudioManager", 6, false},
	{12, "ParticleAnimator", 2, false},
	{13, "InputManager", 6, false},
	{15, "EllipsoidParticleEmitter", 88, false},
	{16, "Filter", 2, true},
	{17, "Pipeline", 2, false},
	{18, "EditorExtension", 0, false},
	{20, "Camera", 8, false},
	{21, "Material", 130, false},
	{23, "MeshRenderer", 25, false},
	{25, "Renderer", 2, true},
	{26, "ParticleRenderer", 25, false},
	{27, "Texture", 130, true},
	{28, "Texture2D", 27, false},
	{29, "Scene", 3, false},
	{30, "RenderManager", 6, false},
	{31, "PipelineManager", 3, false},
	{33, "MeshFilter", 2, false},
	{34, "BaseBehaviourManager", 3, true},
	{35, "LateBehaviourManager", 34, false},
	{43, "Mesh", 130, false},
	{45, "Skybox", 67, false},
	{46, "FixedBehaviourManager", 34, false},
	{47, "QualitySettings", 6, false},
	{48, "Shader", 49, false},
	{49, "TextAsset", 130, false},
	{52, "NotificationManager", 6, false},
	{54, "Rigidbody", 2, false},
	{55, "PhysicsManager", 6, false},
	{56, "Collider", 2, true},
	{57, "Joint", 2, true},
	{59, "HingeJoint", 57, false},
	{63, "UpdateManager", 34, false},
	{64, "MeshCollider", 56, false},
	{65, "BoxCollider", 56, false},
	{67, "RenderLayer", 8, true},
	{71, "AnimationManager", 6, false},
	{74, "AnimationClip", 130, false},
	{75, "ConstantForce", 8, false},
	{76, "WorldParticleCollider", 2, false},
	{78, "TagManager", 6, false},
	{81, "AudioListener", 8, false},
	{82, "AudioSource", 8, false},
	{83, "AudioClip", 130, false},
	{84, "RenderTexture", 27, false},
	{87, "MeshParticleEmitter", 88, false},
	{88, "ParticleEmitter", 2, true},
	{89, "Cubemap", 28, false},
	{92, "GUILayer", 67, false},
	{93, "TextureRect", 28, false},
	{94, "ScriptMapper", 6, false},
	{96, "TrailRenderer", 25, false},
	{98, "DelayedCallManager", 6, false},
	{102, "TextMesh", 2, false},
	{104, "RenderSettings", 3, false},
	{108, "Light", 8, false},
	{109, "CGProgram", 49, false},
	{111, "Animation", 8, false},
	{114, "MonoBehaviour", 8, false},
	{115, "MonoScript", 49, false},
	{116, "MonoManager", 6, false},
	{117, "Texture3D", 28, false},
	{119, "Projector", 8, false},
	{120, "LineRenderer", 25, false},
	{121, "Flare", 130, false},
	{122, "Halo", 8, false},
	{123, "LensFlare", 8, false},
	{124, "FlareLayer", 67, false},
	{125, "HaloLayer", 67, false},
	{127, "HaloManager", 3, false},
	{128, "Font", 130, false},
	{129, "PlayerSettings", 6, false},
	{130, "NamedObject", 18, true},
	{131, "GUITexture", 133, false},
	{132, "GUIText", 133, false},
	{133, "GUIElement", 8, true},
	{134, "PhysicMaterial", 130, false},
	{135, "SphereCollider", 56, false},
	{136, "CapsuleCollider", 56, false},
	{137, "SkinnedMeshRenderer", 25, false},
	{138, "FixedJoint", 57, false},
	{140, "RaycastCollider", 56, false},
	{141, "BuildSettings", 6, false},
	{142, "AssetBundle", 130, false},
	{143, "CharacterController", 56, false},
	{144, "CharacterJoint", 57, false},
	{145, "SpringJoint", 57, false},
	{146, "WheelCollider", 56, false},
	{147, "ResourceManager", 6, false},
	{153, "ConfigurableJoint", 57, false},
	{155, "MasterServerInterface", 6, false},
	{157, "LightmapSettings", 3, false},
};

// Log output is captured in m_Log, so tests can assert that nothing was logged or count exact
// messages.
class ObjectTest : public LogCaptureTest
{
protected:
	// Runs once for the whole suite, so every test sees the same registry and one shared
	// instance-ID counter.
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }

	// Produces an object that TearDown destroys if the test has not.
	Object* Make(int classID, int instanceID = 0)
	{
		// Produce returns null for abstract or unregistered classes, and such results are not
		// recorded.
		Object* object = Object::Produce(classID, instanceID);
		if (object != nullptr)
			m_Made.push_back(object->GetInstanceID());
		return object;
	}

	// IDToPointer gives null for an object the test already destroyed, and DestroyObject(nullptr)
	// does nothing, so early destruction is harmless here.
	void TearDown() override
	{
		for (int id : m_Made)
			DestroyObject(Object::IDToPointer(id));
	}

	// Instance IDs rather than pointers, so an object destroyed during the test is looked up again
	// instead of being freed twice.
	std::vector<int> m_Made;
};

// Returns a fresh vector; FindAllDerivedClasses itself appends to whatever it is given.
std::vector<int> DerivedClasses(int classID, bool onlyNonAbstract)
{
	std::vector<int> out;
	Object::FindAllDerivedClasses(classID, &out, onlyNonAbstract);
	return out;
}

// Class registry

TEST_F(ObjectTest, EveryClassIsRegisteredWithItsIDNameBaseAndAbstractFlag)
{
	int abstractCount = 0;
	for (const ClassRow& row : kClassTable)
	{
		SCOPED_TRACE(row.name);
		const Object::RTTI* rtti = Object::ClassIDToRTTI(row.classID);
		ASSERT_NE(rtti, nullptr);
		EXPECT_EQ(rtti->classID, row.classID);
		EXPECT_EQ(rtti->className, row.name);
		EXPECT_EQ(rtti->isAbstract, row.isAbstract);
		EXPECT_EQ(rtti->base != nullptr ? rtti->base->classID : -1, row.baseClassID);
		EXPECT_EQ(Object::ClassIDToString(row.classID), row.name);
		EXPECT_EQ(Object::StringToClassID(row.name), row.classID);
		EXPECT_EQ(Object::TypeIDToClassID(rtti->typeID), row.classID);
		// GetSuperClassID reports 0 where the table has -1, so Object's row expects max(-1, 0) =
		// 0.
		EXPECT_EQ(Object::GetSuperClassID(row.classID), std::max(row.baseClassID, 0));
		abstractCount += row.isAbstract ? 1 : 0;
	}
	// 102 rows, of which 15 are abstract; the ID space runs up to 157, so the count is one past
	// that.
	EXPECT_EQ(std::size(kClassTable), 102u);
	EXPECT_EQ(abstractCount, 15);
	EXPECT_EQ(Object::ms_ClassIDCount, 158);
	// Every registered class derives from Object, and the result includes Object itself, so it
	// equals the row count.
	EXPECT_EQ(DerivedClasses(ClassID::kObject, false).size(), 102u);
}

TEST_F(ObjectTest, IDsOutsideTheTableAreUnregistered)
{
	// Five values outside 0..157, to which every ID in that range missing from the table is added
	// below.
	std::vector<int> unregistered = {-1, INT_MIN, 158, 1000000, INT_MAX};
	for (int id = 0; id < 158; ++id)
	{
		const bool listed = std::any_of(std::begin(kClassTable), std::end(kClassTable), [id](const ClassRow& r) { return r.classID == id; });
		if (!listed)
			unregistered.push_back(id);
	}
	// 158 IDs in 0..157 minus 102 listed gives 56 gaps, plus the 5 out-of-range values: 61.
	EXPECT_EQ(unregistered.size(), 5u + 158u - 102u);
	for (int id : unregistered)
	{
		SCOPED_TRACE(id);
		EXPECT_EQ(Object::ClassIDToRTTI(id), nullptr);
		EXPECT_EQ(Object::ClassIDToString(id), "");
		EXPECT_EQ(Object::GetSuperClassID(id), 0);
		EXPECT_FALSE(Object::IsDerivedFromClassID(id, ClassID::kObject));
		// An unregistered ID fails as a base as well as a derived class.
		EXPECT_FALSE(Object::IsDerivedFromClassID(ClassID::kComponent, id));
		EXPECT_TRUE(DerivedClasses(id, false).empty());
	}
}

TEST_F(ObjectTest, NameLookupsAreExactAndCaseSensitive)
{
	struct Case { const char* name; int classID; };
	const Case cases[] = {
		{"GameObject", 1},
		{"Vorlan::GameObject", -1},
		{"NetworkManager", -1},
		{"gameobject", -1},
		{"Material", 21},
		{"", -1},
	};
	for (const Case& c : cases)
	{
		// The const char* and std::string overloads must agree; the lookup neither strips
		// namespaces nor ignores case.
		EXPECT_EQ(Object::StringToClassID(c.name), c.classID) << c.name;
		EXPECT_EQ(Object::StringToClassID(std::string(c.name)), c.classID) << c.name;
	}
	EXPECT_EQ(Object::StringToClassID(static_cast<const char*>(nullptr)), -1);
	// Type IDs are matched by the typeid name of the class pointer type.
	EXPECT_EQ(Object::TypeIDToClassID(typeid(Vorlan::Material*).name()), 21);
	EXPECT_EQ(Object::TypeIDToClassID(typeid(int).name()), -1);
	EXPECT_EQ(Object::TypeIDToClassID(nullptr), -1);
}

TEST_F(ObjectTest, DerivedFromMatrix)
{
	struct Case { int classID; int baseClassID; bool derived; };
	// Each class counts as derived from itself; deriving goes only upward, so {0, 18} and {56, 65}
	// are false.
	const Case cases[] = {
		{2, 2, true}, {2, 18, true}, {2, 0, true}, {2, 1, false},
		{18, 0, true}, {0, 18, false}, {0, 0, true},
		{65, 56, true}, {65, 2, true}, {65, 8, false}, {56, 65, false},
		{89, 28, true}, {89, 27, true}, {89, 130, true}, {89, 49, false},
		{48, 49, true}, {115, 49, true}, {114, 8, true}, {92, 67, true}, {45, 8, true},
		{29, 3, true}, {29, 9, true}, {29, 6, false}, {5, 6, true}, {5, 3, false},
		{153, 57, true}, {131, 133, true}, {132, 131, false},
		// Unregistered or out of range on either side.
		{10, 10, false}, {10, 0, false}, {2, 10, false},
		{-1, 0, false}, {2, -1, false}, {158, 0, false}, {2, 158, false},
		{INT_MIN, 0, false}, {0, INT_MAX, false}, {INT_MAX, INT_MAX, false},
	};
	for (const Case& c : cases)
		EXPECT_EQ(Object::IsDerivedFromClassID(c.classID, c.baseClassID), c.derived) << c.classID << " from " << c.baseClassID;
}

TEST_F(ObjectTest, FindAllDerivedClasses)
{
	struct Case { int classID; bool onlyNonAbstract; std::vector<int> expected; };
	// Results are in ascending ID order and include the class itself, unless onlyNonAbstract drops
	// it for an abstract class (56 false versus 56 true).
	const Case cases[] = {
		{49, false, {48, 49, 109, 115}},
		{2, true, {2, 4, 12, 15, 17, 20, 23, 26, 33, 45, 54, 59, 64, 65, 75, 76, 81, 82, 87, 92, 96, 102, 108, 111, 114, 119, 120, 122, 123, 124, 125, 131, 132, 135, 136, 137, 138, 140, 143, 144, 145, 146, 153}},
		{130, true, {21, 28, 43, 48, 49, 74, 83, 84, 89, 93, 109, 115, 117, 121, 128, 134, 142}},
		{3, false, {3, 7, 29, 31, 34, 35, 46, 63, 104, 127, 157}},
		{6, false, {5, 6, 11, 13, 30, 47, 52, 55, 71, 78, 94, 98, 116, 129, 141, 147, 155}},
		{27, false, {27, 28, 84, 89, 93, 117}},
		{56, false, {56, 64, 65, 135, 136, 140, 143, 146}},
		{56, true, {64, 65, 135, 136, 140, 143, 146}},
		{1, false, {1}},
		{-1, false, {}},
		{158, false, {}},
	};
	for (const Case& c : cases)
		EXPECT_EQ(DerivedClasses(c.classID, c.onlyNonAbstract), c.expected) << c.classID;

	// Components: 51 classes in all, the highest 153.
	const std::vector<int> components = DerivedClasses(ClassID::kComponent, false);
	EXPECT_EQ(components.size(), 51u);
	// The last element is the highest ID because results are sorted.
	EXPECT_EQ(components.back(), 153);
	// Appends: what is already in the vector stays.
	std::vector<int> out = {999};
	Object::FindAllDerivedClasses(49, &out, true);
	// The 999 already in the vector stays first, and the matches follow it.
	EXPECT_EQ(out, (std::vector<int>{999, 48, 49, 109, 115}));
}

TEST_F(ObjectTest, RegisteringHooksTwiceLogsOncePerRepetition)
{
	// SetUpTestSuite already registered EditorExtension, so both calls are repetitions and each
	// logs one fatal message.
	RegisterInitializeClassCallback(ClassID::kEditorExtension, &EditorExtension::RegisterClass, nullptr, nullptr);
	RegisterInitializeClassCallback(ClassID::kEditorExtension, &EditorExtension::RegisterClass, nullptr, nullptr);
	ASSERT_EQ(m_Log.Count(), 2u);
	for (const CapturedLog& log : m_Log.Logs())
	{
		EXPECT_EQ(log.message, "ClassID: 18 is already registered. ClassID's have to be unique");
		EXPECT_EQ(log.mode, kFatal);
	}
}

TEST_F(ObjectTest, RegisteringAClassTwiceKeepsTheFirstRecord)
{
	// Re-registering an existing ID leaves the first record in place without any log, unlike the
	// hook registration above.
	Object::RegisterClass(ClassID::kTransform, ClassID::kEditorExtension, "NotATransform", "x", 1, nullptr, true);
	const Object::RTTI* rtti = Object::ClassIDToRTTI(ClassID::kTransform);
	EXPECT_EQ(rtti->className, "Transform");
	EXPECT_EQ(rtti->base->classID, ClassID::kComponent);
	EXPECT_EQ(Object::StringToClassID("NotATransform"), -1);
	EXPECT_EQ(m_Log.Count(), 0u);
}

// Producing, finding and destroying objects

TEST_F(ObjectTest, RunTimeObjectsCountDownInStepsOfTwo)
{
	Object* first = Make(ClassID::kComponent);
	Object* second = Make(ClassID::kEditorExtension);
	ASSERT_NE(first, nullptr);
	ASSERT_NE(second, nullptr);
	// Runtime IDs are negative and even. The next one is 2 lower, for example -2 then -4.
	EXPECT_LT(first->GetInstanceID(), 0);
	EXPECT_EQ(first->GetInstanceID() % 2, 0);
	EXPECT_EQ(second->GetInstanceID(), first->GetInstanceID() - 2);
	// Neither is abstract: each is a plain object of its own class.
	EXPECT_EQ(first->GetClassID(), ClassID::kComponent);
	EXPECT_EQ(second->GetClassID(), ClassID::kEditorExtension);
	EXPECT_EQ(Object::IDToPointer(first->GetInstanceID()), first);
	EXPECT_EQ(Object::IDToPointer(second->GetInstanceID()), second);
}

TEST_F(ObjectTest, AGivenInstanceIDIsTakenAndTheCounterGoesOn)
{
	Object* before = Make(ClassID::kTransform);
	// An explicit ID is used as given and does not use up a counter step, so "after" is exactly 2
	// below "before".
	Object* loaded = Make(ClassID::kTransform, 1234);
	Object* after = Make(ClassID::kTransform);
	ASSERT_NE(loaded, nullptr);
	EXPECT_EQ(loaded->GetInstanceID(), 1234);
	EXPECT_EQ(Object::IDToPointer(1234), loaded);
	EXPECT_EQ(after->GetInstanceID(), before->GetInstanceID() - 2);
}

TEST_F(ObjectTest, AbstractClassesAreNotProducedAndLeaveNoPendingID)
{
	// The 15 abstract rows of kClassTable; each refused Produce must also discard the requested ID
	// 1236.
	const int abstractClasses[] = {0, 3, 6, 8, 9, 16, 25, 27, 34, 56, 57, 67, 88, 130, 133};
	for (int classID : abstractClasses)
		EXPECT_EQ(Object::Produce(classID, 1236), nullptr) << classID;
	// The requested ID must not pass on to the next object constructed
	// (directly, not through Produce, which sets the ID anew).
	Object* next = new Vorlan::Component(kCreateObjectDefault);
	// Built directly, not through Make, so its ID is recorded by hand for TearDown.
	m_Made.push_back(next->GetInstanceID());
	EXPECT_LT(next->GetInstanceID(), 0);
	// If 1236 had been left pending, the Component would have taken it and been registered under
	// it.
	EXPECT_EQ(Object::IDToPointer(1236), nullptr);
	EXPECT_EQ(m_Log.Count(), 0u);
}

// The caller reports an unknown class ID (it knows where the ID came from);
// Produce itself only refuses it.
TEST_F(ObjectTest, UnregisteredClassIDsAreRefusedSilently)
{
	const int ids[] = {10, 158, -1, 100000, INT_MIN, INT_MAX};
	for (int classID : ids)
		EXPECT_EQ(Object::Produce(classID), nullptr) << classID;
	// No log message is expected, because reporting the bad ID is left to the caller.
	EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(ObjectTest, OtherCreationModeSetsTheIDWithoutEnteringTheTable)
{
	// With this mode the ID is stored on the object but not entered in the lookup table, and the
	// change-tracking bits start at 0 rather than 2.
	Object* object = Object::Produce(ClassID::kTransform, 2000, kCreateObjectWithoutInstanceID);
	ASSERT_NE(object, nullptr);
	EXPECT_EQ(object->GetInstanceID(), 2000);
	EXPECT_EQ(Object::IDToPointer(2000), nullptr);
	EXPECT_EQ(object->GetChangeTrackingBits(), 0);
	// Destroyed here because it was never recorded in m_Made and IDToPointer cannot find it.
	DestroyObject(object);
}

TEST_F(ObjectTest, DestroyObjectRemovesItFromTheTable)
{
	Object* object = Make(ClassID::kCamera);
	const int id = object->GetInstanceID();
	DestroyObject(object);
	EXPECT_EQ(Object::IDToPointer(id), nullptr);
	// A null object is accepted and ignored.
	DestroyObject(nullptr);
}

TEST_F(ObjectTest, FindObjectsOfTypeCountsDerivedLiveObjects)
{
	// Baselines, so the expected counts do not depend on objects already alive outside this test.
	const int componentsBefore = Object::FindObjectsOfType(ClassID::kComponent, nullptr);
	const int collidersBefore = Object::FindObjectsOfType(ClassID::kCollider, nullptr);

	Object* transform = Make(ClassID::kTransform);
	Object* box = Make(ClassID::kBoxCollider);
	Object* sphere = Make(ClassID::kSphereCollider);
	Make(ClassID::kTexture2D);

	std::vector<Object*> colliders;
	// Only the box and sphere derive from Collider; the Transform and the Texture2D do not.
	EXPECT_EQ(Object::FindObjectsOfType(ClassID::kCollider, &colliders), collidersBefore + 2);
	EXPECT_NE(std::find(colliders.begin(), colliders.end(), box), colliders.end());
	EXPECT_NE(std::find(colliders.begin(), colliders.end(), sphere), colliders.end());
	EXPECT_EQ(std::find(colliders.begin(), colliders.end(), transform), colliders.end());

	std::vector<int> ids;
	// Transform, box and sphere are components, so 3 more; the Texture2D derives from NamedObject
	// instead.
	EXPECT_EQ(Object::FindAllDerivedObjects(ClassID::kComponent, &ids), componentsBefore + 3);
	EXPECT_NE(std::find(ids.begin(), ids.end(), transform->GetInstanceID()), ids.end());

	// Unregistered and negative class IDs match no live object.
	EXPECT_EQ(Object::FindObjectsOfType(10, nullptr), 0);
	EXPECT_EQ(Object::FindObjectsOfType(-4, nullptr), 0);
}

// Object state

TEST_F(ObjectTest, FlagsAndNames)
{
	Object* transform = Make(ClassID::kEditorExtension);
	// A new object starts with tracking bits 2; SetDirty adds the low bit, giving 3.
	EXPECT_EQ(transform->GetChangeTrackingBits(), 2);
	EXPECT_FALSE(transform->IsPersistent());
	EXPECT_EQ(transform->GetHideFlags(), 0);
	EXPECT_EQ(transform->GetTemporaryFlags(), 0);
	transform->SetDirty();
	EXPECT_EQ(transform->GetChangeTrackingBits(), 3);

	transform->SetHideFlags(0x1D);
	// The stored value drops the 0x10 bit, so 0x1D reads back as 0xD.
	EXPECT_EQ(transform->GetHideFlags(), 0xD);
	transform->ClearPropertiesForCloning();
	EXPECT_EQ(transform->GetHideFlags(), 0);

	// A plain object has no name and ignores one.
	transform->SetName("x");
	EXPECT_EQ(transform->GetName(), "");
	EXPECT_EQ(transform->GetClassName(), "EditorExtension");

	// A named asset is marked dirty only when its name changes.
	Object* texture = Make(ClassID::kTexture2D);
	// Setting the same empty name changes nothing, so the bits stay at 2. A new name sets the
	// dirty bit.
	texture->SetName("");
	EXPECT_EQ(texture->GetChangeTrackingBits(), 2);
	texture->SetName("bricks");
	EXPECT_EQ(texture->GetName(), "bricks");
	EXPECT_EQ(texture->GetChangeTrackingBits(), 3);
}

// The persistent manager

TEST_F(ObjectTest, WithoutPersistentManagerNoFileHoldsAnything)
{
	EXPECT_EQ(ReadObjectFromPersistentManager(2), nullptr);
	EXPECT_FALSE(IsObjectAvailable(2));
	Object* live = Make(ClassID::kTransform);
	EXPECT_TRUE(IsObjectAvailable(live->GetInstanceID()));
	// Filled with 7 so the test can show that a failed lookup resets both outputs to 0.
	long fileID = 7, pathID = 7, instanceID = 7;
	EXPECT_FALSE(MemoryIDToFileIDWrapper(live->GetInstanceID(), &fileID, &pathID));
	EXPECT_EQ(fileID, 0);
	EXPECT_EQ(pathID, 0);
	// Instance ID 0 succeeds even with no manager installed.
	EXPECT_TRUE(MemoryIDToFileIDWrapper(0, &fileID, &pathID));
	FileIDToMemoryIDWrapper(0, 5, &instanceID);
	EXPECT_EQ(instanceID, 0);
}

TEST_F(ObjectTest, PersistentManagerCallsGoThroughTheInterface)
{
	FakePersistentManager manager;
	// The fake manager reports instance 40 as stored, holding a Transform.
	manager.m_Stored[40] = ClassID::kTransform;

	EXPECT_TRUE(IsObjectAvailable(40));
	EXPECT_FALSE(IsObjectAvailable(42));
	// ID 0 is rejected before the manager is asked, so its read count stays 0.
	EXPECT_EQ(ReadObjectFromPersistentManager(0), nullptr);
	EXPECT_EQ(manager.m_ReadCount, 0);

	Object* loaded = ReadObjectFromPersistentManager(40);
	ASSERT_NE(loaded, nullptr);
	// Recorded for TearDown; after the explicit DestroyObject below, the lookup gives null and
	// TearDown skips it.
	m_Made.push_back(40);
	EXPECT_EQ(loaded->GetInstanceID(), 40);
	EXPECT_EQ(loaded->GetClassID(), ClassID::kTransform);

	long fileIndex = -1, fileID = -1, instanceID = -1;
	EXPECT_TRUE(MemoryIDToFileIDWrapper(40, &fileIndex, &fileID));
	// The file IDs come from the fake manager's mapping and are passed through unchanged in both
	// directions.
	EXPECT_EQ(fileID, 20);
	FileIDToMemoryIDWrapper(0, 21, &instanceID);
	EXPECT_EQ(instanceID, 42);

	DestroyObject(loaded);
	ASSERT_EQ(manager.m_Unpersisted.size(), 1u);
	EXPECT_EQ(manager.m_Unpersisted[0].first, 40);
	// Destroying a loaded object tells the manager to unpersist it with kDestroyFromFile.
	EXPECT_EQ(manager.m_Unpersisted[0].second, kDestroyFromFile);
}

// The managed wrapper

// A runtime whose collector can "move" the one wrapper it holds: the handle's
// target changes, and the object must follow it.
class FakeManagedRuntime : public ManagedWrapperInterface
{
public:
	// Installed as the managed-wrapper service for this object's lifetime and removed in the
	// destructor, so each test using it gets a scoped runtime.
	FakeManagedRuntime() { Service<ManagedWrapperInterface>::Install(this); }
	~FakeManagedRuntime() override { Service<ManagedWrapperInterface>::Install(nullptr); }
	UInt32 CreateHandle(MonoObject* wrapper) override
	{
		m_Calls.push_back("new");
		m_Target = wrapper;
		// Each wrapper gets handle 77, and the handle target is remembered so the test can move
		// it.
		return 77;
	}
	// Only handle 77 resolves. Setting m_Target simulates the collector moving the wrapper.
	MonoObject* GetHandleTarget(UInt32 handle) override { return handle == 77 ? m_Target : nullptr; }
	void FreeHandle(UInt32 handle) override { m_Calls.push_back("free " + std::to_string(handle)); }
	void ClearNativePointer(UInt32 handle) override { m_Calls.push_back("clear " + std::to_string(handle)); }

	std::vector<std::string> m_Calls;
	MonoObject* m_Target = nullptr;
};

TEST_F(ObjectTest, CachedWrapperIsHeldByHandleAndReleased)
{
	// These pointers are only stored, compared and returned, never dereferenced by the fake.
	MonoObject* wrapper = reinterpret_cast<MonoObject*>(static_cast<uintptr_t>(0x7f0012345670ull));
	MonoObject* moved = reinterpret_cast<MonoObject*>(static_cast<uintptr_t>(0x7f00abcdef00ull));
	FakeManagedRuntime runtime;
	Object* object = Make(ClassID::kTransform);

	object->SetCachedMonoObject(nullptr); // none cached: nothing happens
	EXPECT_TRUE(runtime.m_Calls.empty());
	EXPECT_FALSE(object->HasCachedMonoObject());

	object->SetCachedMonoObject(wrapper);
	EXPECT_EQ(object->GetCachedMonoObject(), wrapper);
	// The object keeps the handle the runtime returned, not the raw pointer.
	EXPECT_EQ(object->GetCachedMonoReference(), 77u);
	EXPECT_TRUE(object->HasCachedMonoObject());

	// The collector moved the wrapper: the object answers with its new place.
	runtime.m_Target = moved;
	// The object reads through the handle, so it reports the new address without being told.
	EXPECT_EQ(object->GetCachedMonoObject(), moved);

	object->SetCachedMonoObject(nullptr);
	EXPECT_EQ(object->GetCachedMonoObject(), nullptr);
	EXPECT_EQ(object->GetCachedMonoReference(), 0u);
	// Releasing clears the native pointer before freeing the handle. Passing null with nothing
	// cached makes no call at all.
	EXPECT_EQ(runtime.m_Calls, (std::vector<std::string>{"new", "clear 77", "free 77"}));

	// The destructor releases a wrapper still cached.
	runtime.m_Calls.clear();
	object->SetCachedMonoObject(wrapper);
	DestroyObject(object);
	// Destroying an object with a cached wrapper makes the same clear-then-free calls.
	EXPECT_EQ(runtime.m_Calls, (std::vector<std::string>{"new", "clear 77", "free 77"}));
}

TEST_F(ObjectTest, WithoutManagedRuntimeWrappersAreNotCached)
{
	Object* object = Make(ClassID::kTransform);
	// With no runtime service installed, the wrapper is dropped instead of cached, and both
	// getters report nothing.
	object->SetCachedMonoObject(reinterpret_cast<MonoObject*>(static_cast<uintptr_t>(0x1000)));
	EXPECT_EQ(object->GetCachedMonoObject(), nullptr);
	EXPECT_EQ(object->GetCachedMonoReference(), 0u);
}

TEST_F(ObjectTest, ImmediateDestructionSwitch)
{
	// Starts disabled-off; the test leaves it false again so later tests see the default.
	EXPECT_FALSE(GetDisableImmediateDestruction());
	SetDisableImmediateDestruction(true);
	EXPECT_TRUE(GetDisableImmediateDestruction());
	SetDisableImmediateDestruction(false);
	EXPECT_FALSE(GetDisableImmediateDestruction());
}
}
