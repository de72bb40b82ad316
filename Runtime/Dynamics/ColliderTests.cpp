// Colliders: world sizes of the primitives, where a collider's shape lives
// (its own static actor or the nearest rigid body), recreation when bodies
// come and go, groups and layers, mass, the stored forms.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/DynamicsTestSupport.h"
#include "Runtime/Dynamics/RaycastCollider.h"
#include "Runtime/Dynamics/RaycastHit.h"
#include "Runtime/Graphics/GameObjectBounds.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"

namespace
{
// Adds to the physics world fixture helpers that make a scaled game object and add a component the
// way run-time code does.
class ColliderTest : public PhysicsWorldTest
{
protected:
	// Position is left at the fixture default. Only the local scale is set, so world sizes can be
	// checked against the scale.
	Vorlan::GameObject& Scaled(const Vector3f& scale)
	{
		Vorlan::GameObject& go = MakeGameObject("scaled");
		TransformOf(go).SetLocalScale(scale);
		return go;
	}

	// As AddComponent at run time does it: reset, added (and activated), reset again on its game object.
	template<class T>
	T& AddAtRunTime(Vorlan::GameObject& go)
	{
		T* component = static_cast<T*>(Object::Produce(T::kClassID));
		component->Reset();
		go.AddComponent(component);
		// The second Reset runs with the game object attached, so defaults that depend on the
		// object, such as mesh bounds, can be taken.
		component->Reset();
		return *component;
	}
};

TEST_F(ColliderTest, PrimitiveWorldSizesFollowTheScale)
{
	// A negative scale counts by magnitude: size (1, 2, 3) under (2, −1, 0.5) gives half extents
	// |2|/2 = 1, |−2|/2 = 1 and 1.5/2 = 0.75.
	BoxCollider& box = Add<BoxCollider>(Scaled(Vector3f(2, -1, 0.5f)));
	box.SetSize(Vector3f(1, 2, 3));
	const NxVec3 half = static_cast<NxBoxShape*>(box.GetShape())->getDimensions();
	EXPECT_FLOAT_EQ(half.x, 1.0f);
	EXPECT_FLOAT_EQ(half.y, 1.0f);
	EXPECT_FLOAT_EQ(half.z, 0.75f);
	// A zero axis makes a flat box, never a refused one.
	box.SetSize(Vector3f(1, 0, 1));
	EXPECT_FLOAT_EQ(static_cast<NxBoxShape*>(box.GetShape())->getDimensions().y, 0.00001f);

	struct SphereCase
	{
		Vector3f scale;
		float kitRadius;
	};
	// The default radius takes the largest scale, giving 0.5 × 3 = 1.5. An all-zero scale gives
	// the minimum size rather than no sphere.
	for (const SphereCase& c : { SphereCase{ Vector3f(1, 3, 2), 1.5f }, SphereCase{ Vector3f(0, 0, 0), 0.00001f } })
	{
		SphereCollider& sphere = Add<SphereCollider>(Scaled(c.scale));
		EXPECT_FLOAT_EQ(static_cast<NxSphereShape*>(sphere.GetShape())->getRadius(), c.kitRadius);
	}

	struct CapsuleCase
	{
		Vector3f scale;
		float radius, height;
		int direction;
		float kitRadius, kitHeight;
	};
	// Traced with CapsuleKitExtents: radius 0.5 and height 2 give 2 − 1 = 1. Height 0.5 gives
	// −0.5, which is raised to the minimum. Radius −0.5 counts as 0.5 and still gives 1.
	const CapsuleCase capsules[] = {
		{ Vector3f(1, 1, 1), 0.5f, 2.0f, 1, 0.5f, 1.0f },
		{ Vector3f(1, 1, 1), 0.5f, 0.5f, 1, 0.5f, 0.00001f },
		{ Vector3f(2, 1, 1), 0.5f, 4.0f, 0, 1.0f, 2.0f },
		{ Vector3f(1, 1, 1), -0.5f, 2.0f, 5, 0.5f, 1.0f },   // |R|: a negative radius does not lengthen the height
	};
	for (const CapsuleCase& c : capsules)
	{
		CapsuleCollider& capsule = Add<CapsuleCollider>(Scaled(c.scale));
		capsule.SetDirection(c.direction);
		capsule.SetRadius(c.radius);
		capsule.SetHeight(c.height);
		NxCapsuleShape* shape = static_cast<NxCapsuleShape*>(capsule.GetShape());
		EXPECT_FLOAT_EQ(shape->getRadius(), c.kitRadius) << c.radius << " " << c.height;
		EXPECT_FLOAT_EQ(shape->getHeight(), c.kitHeight) << c.radius << " " << c.height;
	}
	// Default scale, so the kit length is 2 − 2 × 0.25 = 1.5.
	CapsuleCollider& live = Add<CapsuleCollider>(MakeGameObject("live"));
	live.SetHeight(2.0f);
	live.SetRadius(0.25f);
	EXPECT_FLOAT_EQ(static_cast<NxCapsuleShape*>(live.GetShape())->getHeight(), 1.5f);
	// Direction 5 acts as Y: the capsule's axis stays vertical.
	live.SetDirection(5);
	EXPECT_NEAR(std::fabs(live.GetShape()->getGlobalPose().M.getColumn(1).y), 1.0f, 1e-5f);
	// Direction 0 turns the kit capsule's axis onto world X.
	live.SetDirection(0);
	EXPECT_NEAR(std::fabs(live.GetShape()->getGlobalPose().M.getColumn(1).x), 1.0f, 1e-5f);
}

TEST_F(ColliderTest, RaycastCollidersAreThinSweptCapsulesAlongY)
{
	struct LengthCase
	{
		Vector3f scale;
		float kitHeight;
	};
	// The length scales with Y: 2 × 3 = 6. A zero Y scale gives the minimum instead of a refused
	// shape.
	for (const LengthCase& c : { LengthCase{ Vector3f(5, 3, 5), 6.0f }, LengthCase{ Vector3f(1, 0, 1), 0.00001f } })
	{
		RaycastCollider& ray = Add<RaycastCollider>(Scaled(c.scale));
		ray.SetLength(2.0f);
		NxCapsuleShape* shape = static_cast<NxCapsuleShape*>(ray.GetShape());
		ASSERT_NE(shape, nullptr);
		EXPECT_FLOAT_EQ(shape->getHeight(), c.kitHeight);
		EXPECT_FLOAT_EQ(shape->getRadius(), 0.00001f);
		// Every raycast collider is a swept capsule with the minimum radius.
		EXPECT_EQ(shape->getCapsuleFlags(), NxU32(NX_SWEPT_SHAPE));
	}

	// The kit pose sits at the segment's lower end, its axis turned half about X.
	RaycastCollider& placed = Add<RaycastCollider>(MakeGameObject("placed"));
	// Length 2 centred at y 1 puts the lower end at the origin, so the kit position has magnitude
	// 0.
	placed.SetLength(2.0f);
	placed.SetCenter(Vector3f(0, 1, 0));
	const NxMat34 pose = placed.GetShape()->getGlobalPose();
	EXPECT_NEAR(Magnitude(pose.t), 0.0f, 1e-5f);
	EXPECT_NEAR(pose.M.getColumn(1).y, -1.0f, 1e-5f);

	// A trigger's radius is chosen when the shape is made.
	placed.SetIsTrigger(true);
	EXPECT_FLOAT_EQ(static_cast<NxCapsuleShape*>(placed.GetShape())->getRadius(), 0.00001f);
	// Only a rebuild applies the trigger radius of 0.05. The live shape keeps the minimum until
	// then.
	placed.Create();
	EXPECT_FLOAT_EQ(static_cast<NxCapsuleShape*>(placed.GetShape())->getRadius(), 0.05f);

	// On a body the same pose is relative to the body's unscaled frame.
	Vorlan::GameObject& carried = MakeGameObject("carried", Vector3f(0, 5, 0));
	// The body sits at y 5, so a segment of length 2 centred on it starts 1 below its origin.
	Add<Rigidbody>(carried);
	RaycastCollider& onBody = Add<RaycastCollider>(carried);
	onBody.SetLength(2.0f);
	EXPECT_NEAR(onBody.GetShape()->getLocalPosition().y, -1.0f, 1e-5f);
}

TEST_F(ColliderTest, ResetTakesTheMeshBounds)
{
	// Bounds centred at y 1 with extent 1 become a box of size 2 centred at y 1, with kit half
	// extents 1.
	FixedMeshBounds meshBounds(AABB(Vector3f(0, 1, 0), Vector3f(1, 1, 1)));
	ScopedService<GameObjectBoundsInterface> installed(&meshBounds);
	Vorlan::GameObject& go = MakeGameObject("meshed");
	go.AddComponent(static_cast<Vorlan::Component*>(Object::Produce(ClassID::kMeshFilter)));
	BoxCollider& box = AddAtRunTime<BoxCollider>(go);
	EXPECT_EQ(box.GetSize(), Vector3f(2, 2, 2));
	EXPECT_EQ(box.GetCenter(), Vector3f(0, 1, 0));
	ASSERT_NE(box.GetShape(), nullptr);
	EXPECT_NEAR(box.GetShape()->getGlobalPosition().y, 1.0f, 1e-5f);
	EXPECT_EQ(static_cast<NxBoxShape*>(box.GetShape())->getDimensions(), Vector3f(1, 1, 1));

	FixedMeshBounds tall(AABB(Vector3f(0, 0, 0), Vector3f(1, 2, 1)));
	ScopedService<GameObjectBoundsInterface> installedTall(&tall);
	// Half the bounds' height, not all of it.
	EXPECT_FLOAT_EQ(AddAtRunTime<RaycastCollider>(go).GetLength(), 2.0f);
}

// The child is 2 units along X from its parent and keeps its world pose, so the box's local offset
// on the body is 2.
TEST_F(ColliderTest, AChildsColliderLivesOnItsParentsBodyAndComesBackAfterDeactivation)
{
	Vorlan::GameObject& parent = MakeGameObject("parent", Vector3f(0, 5, 0));
	Vorlan::GameObject& child = MakeGameObject("child", Vector3f(2, 5, 0));
	TransformOf(child).SetParent(&TransformOf(parent), Transform::kSetParentKeepWorld);
	Rigidbody& body = Add<Rigidbody>(parent);
	BoxCollider& box = Add<BoxCollider>(child);
	ASSERT_NE(box.GetShape(), nullptr);
	EXPECT_EQ(box.GetRigidbody(), &body);
	EXPECT_NEAR(box.GetShape()->getLocalPosition().x, 2.0f, 1e-5f);

	// Without the parent's body, the child's shape moves to a static actor at the same world
	// position.
	parent.Deactivate(Vorlan::kNormalDeactivate);
	ASSERT_NE(box.GetShape(), nullptr);
	EXPECT_EQ(box.GetRigidbody(), nullptr);   // a static actor of its own
	EXPECT_NEAR(box.GetShape()->getGlobalPosition().x, 2.0f, 1e-5f);
	// Reactivation rebuilds the box on the body again.
	parent.Activate();
	EXPECT_EQ(box.GetRigidbody(), &body);   // back through "ForceRecreateCollider"

	// A solid shape recomputes the centre of mass; a trigger does not.
	EXPECT_NEAR(body.GetCenterOfMass().x, 2.0f, 1e-4f);
	// The trigger flag is set before AwakeFromLoad creates the shape, so the shape is made as a
	// trigger.
	SphereCollider* sensor = static_cast<SphereCollider*>(Object::Produce(ClassID::kSphereCollider));
	sensor->Reset();
	sensor->SetIsTrigger(true);
	parent.AddComponent(sensor);
	sensor->AwakeFromLoad(kDefaultAwakeFromLoad);
	ASSERT_NE(sensor->GetShape(), nullptr);
	EXPECT_NEAR(body.GetCenterOfMass().x, 2.0f, 1e-4f);
	// A solid one moves it toward the new shape, the total mass kept.
	SphereCollider& solid = Add<SphereCollider>(parent);
	EXPECT_LT(body.GetCenterOfMass().x, 1.5f);
	EXPECT_FLOAT_EQ(body.GetMass(), 1.0f);
	(void)solid;
}

TEST_F(ColliderTest, DestroyingTheBodysGameObjectLeavesChildCollidersShapeless)
{
	Vorlan::GameObject& parent = MakeGameObject("parent");
	Vorlan::GameObject& child = MakeGameObject("child", Vector3f(1, 0, 0));
	TransformOf(child).SetParent(&TransformOf(parent), Transform::kSetParentKeepWorld);
	Add<Rigidbody>(parent);
	BoxCollider& box = Add<BoxCollider>(child);
	ASSERT_NE(box.GetRigidbody(), nullptr);
	// The child is taken off m_Owned because it goes with its parent when the parent is destroyed.
	m_Owned.erase(std::find(m_Owned.begin(), m_Owned.end(), child.GetInstanceID()));
	const int boxID = box.GetInstanceID();
	// The box goes with its game object, a child of the destroyed one; on the
	// way it never became a static collider.
	const NxU32 staticBefore = GetDynamicsScene()->getNbStaticShapes();
	// Counted before destruction, so a box that had fallen back to a static actor would raise the
	// count.
	m_Owned.erase(std::find(m_Owned.begin(), m_Owned.end(), parent.GetInstanceID()));
	DestroyObject(&parent);
	EXPECT_EQ(Object::IDToPointer(boxID), nullptr);
	EXPECT_EQ(GetDynamicsScene()->getNbStaticShapes(), staticBefore);
}

// A static actor's group comes from the supported messages, and a layer change regroups the shape
// through the layer message.
TEST_F(ColliderTest, StaticActorGroupsFollowTheScriptsAndLayersRegroupAtOnce)
{
	Vorlan::GameObject& go = MakeGameObject("wall");
	BoxCollider& box = Add<BoxCollider>(go);
	NxActor& actor = box.GetShape()->getActor();
	box.SupportedMessagesDidChange(Vorlan::kSupportsCollisionEnterExit);
	EXPECT_EQ(actor.getGroup(), 1);
	box.SupportedMessagesDidChange(Vorlan::kSupportsCollisionStay | Vorlan::kSupportsCollisionEnterExit);
	EXPECT_EQ(actor.getGroup(), 2);
	box.SupportedMessagesDidChange(0);
	EXPECT_EQ(actor.getGroup(), 0);
	// The layer message reaches the collider's handler, which sets the shape group to 9 at once.
	go.SetLayer(9);
	EXPECT_EQ(box.GetShape()->getGroup(), 9);
}

TEST_F(ColliderTest, ABoxFallsOntoAStaticBoxAndRests)
{
	// The ground's top face is at y 0, so a unit box resting on it has its centre at 0.5.
	BoxCollider& ground = Add<BoxCollider>(MakeGameObject("ground", Vector3f(0, -0.5f, 0)));
	ground.SetSize(Vector3f(20, 1, 20));
	Vorlan::GameObject& falling = MakeGameObject("falling", Vector3f(0, 3, 0));
	Rigidbody& body = Add<Rigidbody>(falling);
	Add<BoxCollider>(falling);
	FixedSteps(150);
	EXPECT_NEAR(TransformOf(falling).GetPosition().y, 0.5f, 0.02f);
	EXPECT_NEAR(body.GetMass(), 1.0f, 1e-5f);

	// The collider's own queries.
	RaycastHit hit;
	// An infinite distance goes to the kit as its largest real. From y 10 the ground's top is 10
	// away.
	EXPECT_TRUE(ground.Raycast(Ray(Vector3f(5, 10, 0), Vector3f(0, -1, 0)), std::numeric_limits<float>::infinity(), hit));
	EXPECT_NEAR(hit.distance, 10.0f, 1e-4f);
	EXPECT_EQ(hit.collider, &ground);
	const AABB bounds = ground.GetBounds();
	EXPECT_NEAR(bounds.m_Extent.x, 10.0f, 1e-3f);
	Vector3f closest;
	float squared;
	// Size 20 gives extent 10. From (0, 5, 0) the nearest point of the ground's bounds is at y 0,
	// so the squared distance is 25.
	ground.ClosestPointOnBounds(Vector3f(0, 5, 0), closest, squared);
	EXPECT_NEAR(squared, 25.0f, 1e-3f);
}

TEST_F(ColliderTest, StoredFormsPadTheBoxNotTheSphereAndReadOldExtents)
{
	Vorlan::GameObject& go = MakeGameObject("stored");
	BoxCollider& box = Add<BoxCollider>(go);
	SphereCollider& sphere = Add<SphereCollider>(go);
	std::vector<UInt8> boxBytes, sphereBytes;
	WriteObjectToVector(box, &boxBytes, 0);
	WriteObjectToVector(sphere, &sphereBytes, 0);
	// After the component's game object (4 bytes), the material (12) and the trigger byte.
	EXPECT_EQ(sphereBytes.size(), 4u + 12u + 1u + 4u + 12u);
	// The box's three padding bytes bring its size to offset 4 + 12 + 1 + 3 = 20, followed by 12
	// bytes of size and 12 of centre.
	EXPECT_EQ(boxBytes.size(), 4u + 12u + 1u + 3u + 12u + 12u);
	std::vector<UInt8> rayBytes;
	WriteObjectToVector(Add<RaycastCollider>(go), &rayBytes, 0);
	EXPECT_EQ(rayBytes.size(), 4u + 12u + 1u + 3u + 12u + 4u);

	// Version 1: "m_Extents" holds half the size.
	TypeTree tree;
	GenerateTypeTree(box, &tree, 0);
	tree.m_Version = 1;
	for (TypeTree& child : tree.m_Children)
		if (child.m_Name == "m_Size")
			child.m_Name = "m_Extents";
	const float extents[3] = { 0.5f, 1.0f, 1.5f };
	// Writes the old half-size values where the size lies, at offset 20.
	std::memcpy(boxBytes.data() + 20, extents, sizeof(extents));
	BoxCollider& read = Add<BoxCollider>(MakeGameObject("read"));
	EXPECT_FALSE(SafeReadObject(read, tree, boxBytes));
	// The half extents (0.5, 1, 1.5) read back doubled, as size (1, 2, 3).
	EXPECT_EQ(read.GetSize().x, 1.0f);
	EXPECT_EQ(read.GetSize().y, 2.0f);
	EXPECT_EQ(read.GetSize().z, 3.0f);
}
}

namespace
{
class PhysicsQueryTest : public ColliderTest
{
protected:
	// Places a default box on a chosen layer, so layer masks can pick colliders in or out.
	BoxCollider& Box(const Vector3f& position, int layer = 0)
	{
		Vorlan::GameObject& go = MakeGameObject("box", position);
		go.SetLayer(layer);
		return Add<BoxCollider>(go);
	}
};

TEST_F(PhysicsQueryTest, RaysFindCollidersByLayerMask)
{
	// Boxes at z 5, at z 3 on layer 2, and far away at z 1000. Unit boxes put the first faces
	// along +Z at 4.5 and 2.5.
	BoxCollider& near = Box(Vector3f(0, 0, 5));
	BoxCollider& onLayer2 = Box(Vector3f(0, 0, 3), 2);
	Box(Vector3f(0, 0, 1000));
	const Ray forward(Vector3f(0, 0, 0), Vector3f(0, 0, 1));

	RaycastHit hit;
	// Mask −1 includes layer 2, so the nearer box on that layer is hit first, at 3 − 0.5 = 2.5.
	ASSERT_TRUE(m_Physics->Raycast(forward, std::numeric_limits<float>::infinity(), hit, -1));
	EXPECT_EQ(hit.collider, &onLayer2);
	EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
	// -5 has every bit but bit 2.
	ASSERT_TRUE(m_Physics->Raycast(forward, 100.0f, hit, -5));
	EXPECT_EQ(hit.collider, &near);
	// The front face of the box at z 5 is at 4.5, and its normal faces the ray.
	EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
	EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);

	// A miss leaves the record as it was; mask 0 hits nothing.
	RaycastHit untouched;
	untouched.distance = 77.0f;
	EXPECT_FALSE(m_Physics->Raycast(forward, 100.0f, untouched, 0));
	EXPECT_EQ(untouched.distance, 77.0f);
	EXPECT_EQ(untouched.collider, nullptr);
	EXPECT_FALSE(m_Physics->RaycastTest(forward, 100.0f, 0));
	EXPECT_TRUE(m_Physics->RaycastTest(forward, 100.0f, -1));

	// All hits within range: three, then a second call replaces them.
	EXPECT_EQ(m_Physics->RaycastAll(forward, std::numeric_limits<float>::infinity(), -1).size(), 3u);
	EXPECT_EQ(m_Physics->RaycastAll(forward, 10.0f, -5).size(), 1u);
}

TEST_F(PhysicsQueryTest, OverlapsListOnlyShapesTheSphereReallyMeets)
{
	BoxCollider& turned = Box(Vector3f(0, 0, 0));
	// A 45° turn about Z makes the box's world bounds reach about ±0.707 on X and Y.
	TransformOf(*turned.GetGameObject()).SetRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), 3.14159265f / 4.0f));
	BoxCollider& other = Box(Vector3f(5, 0, 0), 2);
	// Inside the turned box's bounds corner, outside its surface.
	EXPECT_TRUE(m_Physics->OverlapSphere(Vector3f(0.65f, 0.65f, 0), 0.05f, -1).empty());
	const std::vector<Collider*>& found = m_Physics->OverlapSphere(Vector3f(5, 0, 0), 1.0f, -1);
	ASSERT_EQ(found.size(), 1u);
	EXPECT_EQ(found[0], &other);
	// The only box at x 5 is on layer 2, which mask −5 excludes.
	EXPECT_TRUE(m_Physics->OverlapSphere(Vector3f(5, 0, 0), 1.0f, -5).empty());
	EXPECT_TRUE(m_Physics->SphereTest(Vector3f(0, 0, 0), 0.1f, -1));
	EXPECT_FALSE(m_Physics->SphereTest(Vector3f(0, 3, 0), 0.1f, -1));
	EXPECT_TRUE(m_Physics->CapsuleTest(Vector3f(5, -3, 0), Vector3f(5, 3, 0), 0.1f, -1));
	// Mask 1 admits only layer 0, and the capsule meets only the layer 2 box.
	EXPECT_FALSE(m_Physics->CapsuleTest(Vector3f(5, -3, 0), Vector3f(5, 3, 0), 0.1f, 1));
}

TEST_F(PhysicsQueryTest, IgnoreCollisionNeedsTwoShapesAndLetsABoxFallThrough)
{
	BoxCollider& ground = Box(Vector3f(0, -0.5f, 0));
	ground.SetSize(Vector3f(20, 1, 20));
	Vorlan::GameObject& falling = MakeGameObject("falling", Vector3f(0, 2, 0));
	Add<Rigidbody>(falling);
	BoxCollider& box = Add<BoxCollider>(falling);
	// With contacts between the two shapes ignored, 60 steps let the box fall below the ground's
	// bottom at y −1.
	m_Physics->IgnoreCollision(ground, box, true);
	FixedSteps(60);
	EXPECT_LT(TransformOf(falling).GetPosition().y, -1.0f);

	// A deactivated game object has no shape, so the call below fails and logs an error.
	box.GetGameObject()->Deactivate(Vorlan::kNormalDeactivate);
	m_Physics->IgnoreCollision(ground, box, false);
	EXPECT_TRUE(m_Log.Contains("Ignore collision failed. Both colliders need to be activated when calling this IgnoreCollision"));
}

TEST_F(PhysicsQueryTest, ContactsAndTriggersAreRecordedAndSentAfterTheStep)
{
	// A kit report as the scene gives it: recorded only, then dispatched.
	BoxCollider& ground = Box(Vector3f(0, -0.5f, 0));
	ground.SetSize(Vector3f(20, 1, 20));
	// The ground is switched to group 2, the collision-stay group, so touches with it are
	// reported.
	ground.SupportedMessagesDidChange(Vorlan::kSupportsCollisionStay);
	Vorlan::GameObject& falling = MakeGameObject("falling", Vector3f(0, 0.6f, 0));
	Rigidbody& body = Add<Rigidbody>(falling);
	BoxCollider& box = Add<BoxCollider>(falling);
	PhysicsReports& reports = m_Physics->GetReports();
	// Cleared here and set again before each step, so the reports object is the receiver the kit
	// calls while the loop runs.
	GetDynamicsScene()->setUserContactReport(nullptr);
	// Step the kit directly so the records can be read before the dispatch.
	int recorded = 0;
	// The box starts with its bottom 0.1 above the ground and stops stepping once the first touch
	// is recorded.
	for (int i = 0; i < 20 && recorded == 0; ++i)
	{
		GetDynamicsScene()->setUserContactReport(&reports);
		GetDynamicsScene()->simulate(0.02f);
		GetDynamicsScene()->fetchResults(NX_RIGID_BODY_FINISHED);
		recorded = static_cast<int>(reports.GetCollisionCount());
	}
	ASSERT_EQ(recorded, 1);
	const Collision& collision = reports.GetCollisions()[0];
	// The first report carries start-touch and touch together, with the static ground first and
	// the falling box second.
	EXPECT_EQ(collision.events, NxU32(NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_TOUCH));
	EXPECT_EQ(collision.colliders[0], &ground);
	EXPECT_EQ(collision.colliders[1], &box);
	EXPECT_EQ(collision.rigidbodies[0], nullptr);
	EXPECT_EQ(collision.rigidbodies[1], &body);
	ASSERT_FALSE(collision.contacts.empty());
	EXPECT_EQ(collision.contacts[0].colliders[1], &box);
	EXPECT_NEAR(collision.contacts[0].normal.y, -1.0f, 1e-3f);
	// Dispatching sends the recorded collisions and empties the record.
	reports.Dispatch();
	EXPECT_EQ(reports.GetCollisionCount(), 0u);
	EXPECT_FALSE(GetDisableImmediateDestruction());
}
}
