// Wheel colliders: the kit wheel's values from the stored settings and the
// world scale, what lives only in the kit shape, the stored form, and a
// four-wheeled body driven, braked and steered at fixed steps of 0.02 s.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/DynamicsTestSupport.h"
#include "Runtime/Dynamics/WheelCollider.h"
#include "Runtime/Graphics/GameObjectBounds.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"

namespace
{
class WheelColliderTest : public PhysicsWorldTest
{
protected:
	WheelCollider& Wheel(const Vector3f& position = Vector3f(0, 5, 0), const Vector3f& scale = Vector3f(1, 1, 1))
	{
		Vorlan::GameObject& go = MakeGameObject("wheel", position);
		TransformOf(go).SetLocalScale(scale);
		return Add<WheelCollider>(go);
	}

	static NxWheelShape& Kit(WheelCollider& wheel) { return *static_cast<NxWheelShape*>(wheel.GetShape()); }

	// A 100 kg body with a box chassis on four wheels (front wheels first,
	// toward +z), over a static floor whose top is y = 0.
	struct Car
	{
		Rigidbody* body;
		WheelCollider* wheels[4];
		BoxCollider* floor;
	};

	Car MakeCar(float height = 1.0f)
	{
		Car car;
		car.floor = &Add<BoxCollider>(MakeGameObject("floor", Vector3f(0, -0.5f, 0)));
		car.floor->SetSize(Vector3f(200, 1, 200));
		Vorlan::GameObject& chassis = MakeGameObject("car", Vector3f(0, height, 0));
		Add<BoxCollider>(chassis).SetSize(Vector3f(1.6f, 0.4f, 3.2f));
		car.body = &Add<Rigidbody>(chassis);
		car.body->SetMass(100.0f);
		const Vector3f places[4] = { Vector3f(-0.8f, -0.1f, 1.2f), Vector3f(0.8f, -0.1f, 1.2f), Vector3f(-0.8f, -0.1f, -1.2f), Vector3f(0.8f, -0.1f, -1.2f) };
		for (int i = 0; i < 4; ++i)
		{
			Vorlan::GameObject& go = MakeGameObject("wheel", places[i] + Vector3f(0, height, 0));
			TransformOf(go).SetParent(&TransformOf(chassis), Transform::kSetParentKeepWorld);
			WheelCollider& wheel = Add<WheelCollider>(go);
			wheel.SetRadius(0.4f);
			wheel.SetSuspensionDistance(0.3f);
			Vorlan::JointSpring spring;
			spring.spring = 10000.0f;
			spring.damper = 1000.0f;
			wheel.SetSuspensionSpring(spring);
			wheel.SetMass(20.0f);
			car.wheels[i] = &wheel;
		}
		return car;
	}

	static void Drive(Car& car, float motor, float brake, float steer = 0.0f)
	{
		for (int i = 0; i < 4; ++i)
		{
			car.wheels[i]->SetMotorTorque(motor);
			car.wheels[i]->SetBrakeTorque(brake);
			if (i < 2)
				car.wheels[i]->SetSteerAngle(steer);
		}
	}

	static Vector3f Position(Rigidbody& body) { return TransformOf(*body.GetGameObjectPtr()).GetPosition(); }
};

TEST_F(WheelColliderTest, KitValuesFollowTheStoredSettingsAndTheScale)
{
	struct Case
	{
		Vector3f scale;
		float kitRadius;
	};
	for (const Case& c : { Case{ Vector3f(3, 2, 3), 1.0f }, Case{ Vector3f(1, 0, 1), 0.00001f } })
	{
		WheelCollider& wheel = Wheel(Vector3f(0, 5, 0), c.scale);
		wheel.SetRadius(0.5f);
		wheel.SetSuspensionDistance(0.5f);
		EXPECT_FLOAT_EQ(Kit(wheel).getRadius(), c.kitRadius);
		EXPECT_FLOAT_EQ(Kit(wheel).getSuspensionTravel(), c.kitRadius);
	}

	WheelCollider& wheel = Wheel();
	wheel.SetMass(0.0f);
	EXPECT_FLOAT_EQ(wheel.GetMass(), 0.00001f);
	EXPECT_FLOAT_EQ(Kit(wheel).getInverseWheelMass(), 100000.0f);
	// A NaN mass becomes the smallest mass: the kit never sees a NaN.
	wheel.SetMass(std::numeric_limits<float>::quiet_NaN());
	EXPECT_FLOAT_EQ(wheel.GetMass(), 0.00001f);
	EXPECT_FLOAT_EQ(Kit(wheel).getInverseWheelMass(), 100000.0f);

	wheel.SetSteerAngle(90.0f);
	EXPECT_EQ(Kit(wheel).getSteerAngle(), 1.5707964f);
	EXPECT_FLOAT_EQ(wheel.GetSteerAngle(), 90.0f);
	Kit(wheel).setAxleSpeed(6.2831855f);
	EXPECT_FLOAT_EQ(wheel.GetRpm(), 60.0f);

	Vorlan::JointSpring spring;
	spring.spring = 5.0f;
	spring.damper = 2.0f;
	spring.targetPosition = 0.5f;
	wheel.SetSuspensionSpring(spring);
	EXPECT_EQ(Kit(wheel).getSuspension().spring, 5.0f);
	EXPECT_EQ(Kit(wheel).getSuspension().damper, 2.0f);
	EXPECT_EQ(Kit(wheel).getSuspension().targetValue, 0.5f);
	Vorlan::WheelFrictionCurve curve;
	curve.stiffnessFactor = 3.0f;
	wheel.SetSidewaysFriction(curve);
	EXPECT_EQ(Kit(wheel).getLateralTireForceFunction().stiffnessFactor, 3.0f);
	EXPECT_EQ(Kit(wheel).getWheelFlags(), 6u);
	EXPECT_EQ(Kit(wheel).getMaterial(), 2);
}

TEST_F(WheelColliderTest, DriveInputsLiveOnlyInTheKitShape)
{
	WheelCollider& wheel = Wheel();
	wheel.SetMotorTorque(12.0f);
	wheel.SetBrakeTorque(3.0f);
	EXPECT_EQ(wheel.GetMotorTorque(), 12.0f);
	EXPECT_EQ(wheel.GetBrakeTorque(), 3.0f);
	wheel.GetGameObjectPtr()->Deactivate(Vorlan::kNormalDeactivate);
	EXPECT_EQ(wheel.GetMotorTorque(), 0.0f);
	wheel.SetMotorTorque(5.0f);   // nothing without a shape
	EXPECT_FALSE(wheel.IsGrounded());
	EXPECT_EQ(wheel.GetRpm(), 0.0f);
	WheelHit hit;
	hit.force = 7.0f;
	EXPECT_FALSE(wheel.GetGroundHit(hit));
	EXPECT_EQ(hit.force, 7.0f);
	wheel.GetGameObjectPtr()->Activate();
	ASSERT_NE(wheel.GetShape(), nullptr);
	EXPECT_EQ(wheel.GetMotorTorque(), 0.0f);
	EXPECT_EQ(wheel.GetBrakeTorque(), 0.0f);
}

TEST_F(WheelColliderTest, TheStoredFormHasNoMaterialNorTriggerAndTheShapeUsesMaterialTwo)
{
	WheelCollider& wheel = Wheel();
	TypeTree tree;
	GenerateTypeTree(wheel, &tree, 0);
	for (const TypeTree& child : tree.m_Children)
	{
		EXPECT_NE(child.m_Name, "m_Material");
		EXPECT_NE(child.m_Name, "m_IsTrigger");
	}
	std::vector<UInt8> bytes;
	WriteObjectToVector(wheel, &bytes, 0);
	// The component's fields, the centre, radius, travel, spring (3), mass, two curves (5 each).
	EXPECT_EQ(bytes.size(), 8u + 12u + 4u + 4u + 12u + 4u + 20u + 20u);
	PhysicMaterial& ice = Material();
	wheel.SetMaterial(PPtr<PhysicMaterial>(&ice));
	wheel.SetIsTrigger(true);
	wheel.Create();
	EXPECT_EQ(wheel.GetShape()->getMaterial(), 2);
	EXPECT_FALSE(wheel.GetIsTrigger());
}

TEST_F(WheelColliderTest, ResetTakesTheBounds)
{
	FixedMeshBounds meshBounds(AABB(Vector3f(0, 0.1f, 0), Vector3f(0.4f, 0.4f, 0.2f)));
	ScopedService<GameObjectBoundsInterface> installed(&meshBounds);
	Vorlan::GameObject& go = MakeGameObject("meshed");
	go.AddComponent(static_cast<Vorlan::Component*>(Object::Produce(ClassID::kMeshFilter)));
	WheelCollider& wheel = Add<WheelCollider>(go);
	// As adding at run time does it: reset again on its game object.
	wheel.Reset();
	EXPECT_FLOAT_EQ(wheel.GetRadius(), 0.4f);
	EXPECT_FLOAT_EQ(Kit(wheel).getRadius(), 0.4f);
	EXPECT_FLOAT_EQ(wheel.GetSuspensionDistance(), 0.04f);
	EXPECT_EQ(wheel.GetCenter(), Vector3f(0, 0.1f, 0));
	EXPECT_EQ(wheel.GetMass(), 1.0f);
	EXPECT_EQ(wheel.GetSuspensionSpring().spring, 1.0f);
	EXPECT_EQ(wheel.GetForwardFriction().extremumValue, 20000.0f);
	EXPECT_EQ(wheel.GetSidewaysFriction().asymptoteValue, 10000.0f);
	EXPECT_EQ(wheel.GetForwardFriction().stiffnessFactor, 1.0f);
}

TEST_F(WheelColliderTest, AFourWheeledBodySettlesDrivesBrakesAndTurns)
{
	Car car = MakeCar();
	FixedSteps(300);
	// Two steps in a row: a body rocking at the step's rate carries its
	// weight on one side's wheels, then on the other's.
	const float weight = 100.0f * 9.81f;
	for (int step = 0; step < 2; ++step)
	{
		FixedSteps(1);
		float load = 0.0f;
		for (WheelCollider* wheel : car.wheels)
		{
			ASSERT_TRUE(wheel->IsGrounded());
			WheelHit hit;
			ASSERT_TRUE(wheel->GetGroundHit(hit));
			EXPECT_EQ(hit.collider, car.floor);
			EXPECT_GT(Magnitude(hit.forwardDir - hit.sidewaysDir), 1.0f);
			EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
			// Each wheel's suspension carries about a quarter of the weight.
			EXPECT_NEAR(hit.force, 0.25f * weight, 0.25f * 0.25f * weight);
			load += hit.force;
			// Within the travel: the wheel's centre between 0.4 and 0.7 below its pose.
			const float centreBelow = TransformOf(*wheel->GetGameObjectPtr()).GetPosition().y - (hit.point.y + 0.4f);
			EXPECT_GT(centreBelow, 0.0f);
			EXPECT_LT(centreBelow, 0.3f);
		}
		EXPECT_NEAR(load, weight, 0.05f * weight);
		EXPECT_LT(Magnitude(car.body->GetVelocity()), 0.05f);
		EXPECT_LT(Magnitude(car.body->GetAngularVelocity()), 0.05f);
	}

	const Vector3f start = Position(*car.body);
	Drive(car, 30.0f, 0.0f);
	FixedSteps(100);
	EXPECT_GT(car.wheels[0]->GetRpm(), 0.0f);
	EXPECT_GT(Position(*car.body).z, start.z + 1.0f);

	Drive(car, 0.0f, 3000.0f);
	FixedSteps(150);
	EXPECT_LT(Magnitude(car.body->GetVelocity()), 0.05f);

	const Vector3f before = Position(*car.body);
	Drive(car, 30.0f, 0.0f, 25.0f);
	FixedSteps(150);
	EXPECT_GT(Position(*car.body).x, before.x + 0.3f);

	// Lifted: in the air the hit is left as it was.
	TransformOf(*car.body->GetGameObjectPtr()).SetPosition(Vector3f(0, 50, 0));
	FixedSteps(1);
	WheelHit hit;
	hit.force = -1.0f;
	EXPECT_FALSE(car.wheels[0]->GetGroundHit(hit));
	EXPECT_EQ(hit.force, -1.0f);
	EXPECT_FALSE(car.wheels[0]->IsGrounded());
}
}
