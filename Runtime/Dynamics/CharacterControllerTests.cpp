// Character controllers: the kit capsule's size from the stored settings and
// the world scale, rebuilding, Reset, the stored form, and how Move and
// SimpleMove keep the vertical speed, the flags and the transform.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/DynamicsTestSupport.h"
#include "Runtime/Graphics/GameObjectBounds.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"

namespace
{
class CharacterControllerTest : public PhysicsWorldTest
{
protected:
	// A static floor whose top is y = 0.
	void Floor()
	{
		BoxCollider& floor = Add<BoxCollider>(MakeGameObject("floor", Vector3f(0, -0.5f, 0)));
		floor.SetSize(Vector3f(100, 1, 100));
	}

	CharacterController& Controller(const Vector3f& position, const Vector3f& scale = Vector3f(1, 1, 1))
	{
		Vorlan::GameObject& go = MakeGameObject("controller", position);
		TransformOf(go).SetLocalScale(scale);
		return Add<CharacterController>(go);
	}

	static NxCapsuleController& Kit(CharacterController& controller)
	{
		return *static_cast<NxCapsuleController*>(controller.GetController());
	}
};

TEST_F(CharacterControllerTest, ConstructionGivesTheResetValues)
{
	CharacterController* fresh = static_cast<CharacterController*>(Object::Produce(ClassID::kCharacterController));
	EXPECT_FLOAT_EQ(fresh->GetRadius(), 0.3f);
	EXPECT_FLOAT_EQ(fresh->GetHeight(), 2.0f);
	EXPECT_FLOAT_EQ(fresh->GetSkinWidth(), 0.08f);
	EXPECT_FLOAT_EQ(fresh->GetStepOffset(), 0.3f);
	EXPECT_FLOAT_EQ(fresh->GetSlopeLimit(), 90.0f);
	EXPECT_FLOAT_EQ(fresh->GetMinMoveDistance(), 0.0f);
	EXPECT_EQ(fresh->GetCenter(), Vector3f(0, 0, 0));
	EXPECT_EQ(fresh->GetVelocity(), Vector3f(0, 0, 0));
	EXPECT_TRUE(fresh->GetDetectCollisions());
	EXPECT_EQ(fresh->GetController(), nullptr);
	DestroyObject(fresh);
}

TEST_F(CharacterControllerTest, TheKitCapsuleFollowsTheScale)
{
	struct Case
	{
		Vector3f scale;
		float radius, height;
		float kitRadius, kitHeight;
	};
	const Case cases[] = {
		{ Vector3f(2, 3, 1), 0.5f, 2.0f, 1.0f, 4.0f },
		{ Vector3f(1, 1, 1), 0.5f, 0.8f, 0.5f, 0.00001f },   // shorter than twice the radius
		{ Vector3f(0, 0, 0), 0.5f, 2.0f, 0.00001f, 0.00001f },
		{ Vector3f(-1, 1, -3), 0.5f, 4.0f, 1.5f, 1.0f },
		{ Vector3f(1, 1, 1), -0.5f, 2.0f, 0.5f, 1.0f },   // a negative radius does not lengthen the capsule
	};
	for (const Case& c : cases)
	{
		CharacterController& controller = Controller(Vector3f(0, 5, 0), c.scale);
		controller.SetRadius(c.radius);
		controller.SetHeight(c.height);
		ASSERT_NE(controller.GetController(), nullptr);
		EXPECT_FLOAT_EQ(Kit(controller).getRadius(), c.kitRadius);
		EXPECT_FLOAT_EQ(Kit(controller).getHeight(), c.kitHeight);
		// The capsule shape is the collider's shape, its user data the controller.
		ASSERT_EQ(controller.GetShape(), controller.GetController()->getActor()->getShapes()[0]);
		EXPECT_EQ(controller.GetShape()->userData, &controller);
		EXPECT_FLOAT_EQ(controller.GetShape()->isCapsule()->getRadius(), c.kitRadius);
	}
	// A new scale reaches a live controller.
	CharacterController& controller = Controller(Vector3f(0, 5, 0));
	controller.SetRadius(0.5f);
	TransformOf(*controller.GetGameObjectPtr()).SetLocalScale(Vector3f(2, 2, 2));
	EXPECT_FLOAT_EQ(Kit(controller).getRadius(), 1.0f);
}

TEST_F(CharacterControllerTest, SlopeLimitAndCentreRebuildTheKitController)
{
	CharacterController& controller = Controller(Vector3f(1, 2, 3));
	NxController* first = controller.GetController();
	controller.SetSlopeLimit(45.0f);
	ASSERT_NE(controller.GetController(), nullptr);
	EXPECT_FLOAT_EQ(controller.GetController()->getSlopeLimit(), 0.70710677f);
	EXPECT_EQ(controller.GetShape(), controller.GetController()->getActor()->getShapes()[0]);
	(void)first;
	controller.SetCenter(Vector3f(0, 1, 0));
	EXPECT_DOUBLE_EQ(controller.GetController()->getDebugPosition().y, 3.0);
	controller.SetStepOffset(0.5f);
	EXPECT_FLOAT_EQ(controller.GetController()->getStepOffset(), 0.5f);
	controller.SetDetectCollisions(false);
	EXPECT_FALSE(controller.GetController()->getCollision());
	// A rebuilt controller keeps detecting nothing.
	controller.SetSlopeLimit(30.0f);
	EXPECT_FALSE(controller.GetController()->getCollision());

	// A value the kit cannot take never costs the component its kit
	// controller: a negative step offset climbs nothing, and a slope limit
	// that is not finite leaves the one the kit has until a finite one comes.
	controller.SetStepOffset(-1.0f);
	EXPECT_EQ(controller.GetStepOffset(), -1.0f);
	EXPECT_EQ(controller.GetController()->getStepOffset(), 0.0f);
	controller.SetCenter(Vector3f(0, 2, 0));
	ASSERT_NE(controller.GetController(), nullptr);
	EXPECT_DOUBLE_EQ(controller.GetController()->getDebugPosition().y, 4.0);
	const float bad[] = { std::nanf(""), INFINITY };
	for (float value : bad)
	{
		controller.SetSlopeLimit(value);
		ASSERT_NE(controller.GetController(), nullptr) << value;
		EXPECT_NE(controller.GetShape(), nullptr) << value;
		controller.SetSlopeLimit(60.0f);
		ASSERT_NE(controller.GetController(), nullptr) << value;
		EXPECT_FLOAT_EQ(controller.GetController()->getSlopeLimit(), 0.5f);
	}
}

TEST_F(CharacterControllerTest, ResetTakesTheSkinWidthFromTheBounds)
{
	FixedMeshBounds meshBounds(AABB(Vector3f(0, 1, 0), Vector3f(0.5f, 1, 0.5f)));
	ScopedService<GameObjectBoundsInterface> installed(&meshBounds);
	Vorlan::GameObject& go = MakeGameObject("meshed");
	go.AddComponent(static_cast<Vorlan::Component*>(Object::Produce(ClassID::kMeshFilter)));
	CharacterController& controller = Add<CharacterController>(go);
	// As adding at run time does it: reset again on its game object.
	controller.Reset();
	EXPECT_FLOAT_EQ(controller.GetRadius(), 0.3f);
	EXPECT_FLOAT_EQ(controller.GetHeight(), 2.0f);
	EXPECT_FLOAT_EQ(controller.GetSkinWidth(), 0.08f);

	FixedMeshBounds tiny(AABB(Vector3f(0, 0, 0), Vector3f(0.01f, 0.01f, 0.01f)));
	ScopedService<GameObjectBoundsInterface> installedTiny(&tiny);
	controller.Reset();
	EXPECT_FLOAT_EQ(controller.GetSkinWidth(), 0.01f);
}

TEST_F(CharacterControllerTest, TheStoredFormHasNoColliderFields)
{
	CharacterController& controller = Controller(Vector3f(0, 0, 0));
	std::vector<UInt8> bytes;
	WriteObjectToVector(controller, &bytes, 0);
	// The component's fields (8 bytes), six floats and the centre.
	EXPECT_EQ(bytes.size(), 8u + 6u * 4u + 12u);
	TypeTree tree;
	GenerateTypeTree(controller, &tree, 0);
	for (const TypeTree& child : tree.m_Children)
	{
		EXPECT_NE(child.m_Name, "m_Material");
		EXPECT_NE(child.m_Name, "m_IsTrigger");
	}
}

TEST_F(CharacterControllerTest, LandingClearsOnlyAFallingVerticalSpeed)
{
	Floor();
	struct Case
	{
		float gravityY;
		float speedAfterLanding;
	};
	// One SimpleMove adds gravity × dt: a vertical speed of -5 and of +2.
	m_Time->Update();
	const float dt = m_Time->GetDeltaTime();
	for (const Case& c : { Case{ -5.0f / dt, 0.0f }, Case{ 2.0f / dt, 2.0f } })
	{
		m_Physics->SetGravity(Vector3f(0, c.gravityY, 0));
		CharacterController& controller = Controller(Vector3f(0, 5, 0));
		controller.SimpleMove(Vector3f(0, 0, 0));
		EXPECT_FALSE(controller.IsGrounded());
		EXPECT_NEAR(controller.GetVerticalSpeed(), c.gravityY * dt, 1e-3f);
		EXPECT_EQ(controller.Move(Vector3f(0, -10, 0)), static_cast<unsigned>(NXCC_COLLISION_DOWN));
		EXPECT_TRUE(controller.IsGrounded());
		EXPECT_NEAR(controller.GetVerticalSpeed(), c.speedAfterLanding, 1e-3f);
		// Standing on the floor: the transform is the capsule's foot plus half its height.
		EXPECT_NEAR(TransformOf(*controller.GetGameObjectPtr()).GetPosition().y, 1.0f + 0.08f, 0.01f);
		controller.GetGameObjectPtr()->Deactivate(Vorlan::kNormalDeactivate);
	}
}

TEST_F(CharacterControllerTest, SimpleMoveInTheAirKeepsTheLastGroundedSpeed)
{
	m_Physics->SetGravity(Vector3f(0, -9.81f, 0));
	CharacterController& controller = Controller(Vector3f(0, 50, 0));
	m_Time->Update();
	const float dt = m_Time->GetDeltaTime();
	// Never grounded: only vertical motion; two calls in a frame add gravity twice.
	controller.SimpleMove(Vector3f(3, 7, 3));
	controller.SimpleMove(Vector3f(3, 7, 3));
	const Vector3f position = TransformOf(*controller.GetGameObjectPtr()).GetPosition();
	EXPECT_FLOAT_EQ(position.x, 0.0f);
	EXPECT_FLOAT_EQ(position.z, 0.0f);
	EXPECT_NEAR(controller.GetVerticalSpeed(), -2.0f * 9.81f * dt, 1e-5f);
	EXPECT_NEAR(position.y, 50.0f - 3.0f * 9.81f * dt * dt, 1e-4f);
	// Velocity measured from the kit positions over the frame time.
	EXPECT_NEAR(controller.GetVelocity().y, -2.0f * 9.81f * dt, 1e-3f);

	// Grounded, it walks at the given speed and keeps it once in the air.
	Floor();
	controller.Move(Vector3f(0, -100, 0));
	ASSERT_TRUE(controller.IsGrounded());
	EXPECT_TRUE(controller.SimpleMove(Vector3f(6, 0, 0)));
	TransformOf(*controller.GetGameObjectPtr()).SetPosition(Vector3f(0, 20, 0));
	controller.Move(Vector3f(0, 0.01f, 0));   // in the air now
	ASSERT_FALSE(controller.IsGrounded());
	const float x = TransformOf(*controller.GetGameObjectPtr()).GetPosition().x;
	controller.SimpleMove(Vector3f(0, 0, 0));
	EXPECT_NEAR(TransformOf(*controller.GetGameObjectPtr()).GetPosition().x, x + 6.0f * dt, 1e-4f);
}

TEST_F(CharacterControllerTest, TeleportingClearsTheVerticalSpeedAndRotatingChangesNothing)
{
	m_Physics->SetGravity(Vector3f(0, -9.81f, 0));
	CharacterController& controller = Controller(Vector3f(0, 10, 0));
	Transform& transform = TransformOf(*controller.GetGameObjectPtr());
	m_Time->Update();
	controller.SimpleMove(Vector3f(0, 0, 0));
	ASSERT_LT(controller.GetVerticalSpeed(), 0.0f);
	const NxExtendedVec3 before = controller.GetController()->getDebugPosition();
	transform.SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.0f));
	EXPECT_LT(controller.GetVerticalSpeed(), 0.0f);
	EXPECT_EQ(controller.GetController()->getDebugPosition().y, before.y);

	transform.SetPosition(Vector3f(4, 3, 2));
	EXPECT_EQ(controller.GetVerticalSpeed(), 0.0f);
	EXPECT_DOUBLE_EQ(controller.GetController()->getDebugPosition().x, 4.0);
	EXPECT_DOUBLE_EQ(controller.GetController()->getDebugPosition().y, 3.0);
}

TEST_F(CharacterControllerTest, UpdateControllersWritesTheFilteredPositionWithoutTeleporting)
{
	m_Physics->SetGravity(Vector3f(0, -9.81f, 0));
	CharacterController& controller = Controller(Vector3f(0, 10, 0));
	controller.SetCenter(Vector3f(0, 1, 0));
	m_Time->Update();
	controller.SimpleMove(Vector3f(0, 0, 0));
	const float speed = controller.GetVerticalSpeed();
	controller.Move(Vector3f(1, 0, 0));
	CharacterController::UpdateControllers();
	EXPECT_NEAR(TransformOf(*controller.GetGameObjectPtr()).GetPosition().x, 1.0f, 1e-5f);
	EXPECT_EQ(controller.GetVerticalSpeed(), speed);
}

TEST_F(CharacterControllerTest, AnInactiveControllerDoesNotMove)
{
	Floor();
	CharacterController& controller = Controller(Vector3f(0, 5, 0));
	controller.Move(Vector3f(0, -10, 0));
	ASSERT_TRUE(controller.IsGrounded());
	controller.GetGameObjectPtr()->Deactivate(Vorlan::kNormalDeactivate);
	EXPECT_EQ(controller.GetController(), nullptr);
	const Vector3f position = TransformOf(*controller.GetGameObjectPtr()).GetPosition();
	EXPECT_EQ(controller.Move(Vector3f(5, 0, 0)), 0u);
	EXPECT_EQ(TransformOf(*controller.GetGameObjectPtr()).GetPosition(), position);
	// The flags of the last move are kept; SimpleMove still adds gravity.
	EXPECT_TRUE(controller.IsGrounded());
	m_Time->Update();
	EXPECT_TRUE(controller.SimpleMove(Vector3f(1, 0, 0)));
	EXPECT_EQ(TransformOf(*controller.GetGameObjectPtr()).GetPosition(), position);
	controller.GetGameObjectPtr()->Activate();
	EXPECT_NE(controller.GetController(), nullptr);
}

TEST_F(CharacterControllerTest, MovingIntoAWallGivesTheSidesFlag)
{
	Floor();
	BoxCollider& wall = Add<BoxCollider>(MakeGameObject("wall", Vector3f(3, 1, 0)));
	wall.SetSize(Vector3f(1, 4, 4));
	CharacterController& controller = Controller(Vector3f(0, 1.2f, 0));
	EXPECT_EQ(controller.Move(Vector3f(5, 0, 0)), static_cast<unsigned>(NXCC_COLLISION_SIDES));
	EXPECT_NEAR(TransformOf(*controller.GetGameObjectPtr()).GetPosition().x, 2.5f - 0.3f - 0.08f, 0.01f);
	EXPECT_FALSE(controller.IsGrounded());
}
}
