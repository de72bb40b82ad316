#include "External/PhysicsKit/PhysicsKitTestSupport.h"
#include "External/PhysicsKit/NxWheelShape.h"
#include <cmath>

namespace
{
	const float kTravel = 0.3f;
	const float kMass = 100.0f;

	class WheelTest : public PhysicsKitTest
	{
	protected:
		// A 100 kg box on four wheels of radius 0.4 and travel 0.3 (front wheels
		// toward +z first), dropped from a little above the ground; with a
		// hand-set inertia, or the box's own (roll 22.7, small for its dampers).
		NxActor* Car(float height = 1.0f, bool boxInertia = false)
		{
			NxBoxShapeDesc chassis;
			chassis.dimensions = NxVec3(0.8f, 0.2f, 1.6f);
			NxWheelShapeDesc wheels[4];
			const NxVec3 places[4] = { NxVec3(-0.8f, -0.1f, 1.2f), NxVec3(0.8f, -0.1f, 1.2f), NxVec3(-0.8f, -0.1f, -1.2f), NxVec3(0.8f, -0.1f, -1.2f) };
			NxBodyDesc body;
			body.mass = kMass;
			if (!boxInertia)
				body.massSpaceInertia = NxVec3(60, 80, 30);
			NxActorDesc actor;
			actor.shapes.push_back(&chassis);
			for (int i = 0; i < 4; ++i)
			{
				wheels[i].localPose.t = places[i];
				wheels[i].radius = 0.4f;
				wheels[i].suspensionTravel = kTravel;
				wheels[i].suspension.spring = 10000.0f;
				wheels[i].suspension.damper = 1000.0f;
				wheels[i].inverseWheelMass = 1.0f / 20.0f;
				wheels[i].wheelFlags = 6;
				wheels[i].materialIndex = 2;
				wheels[i].longitudalTireForceFunction = Tire();
				wheels[i].lateralTireForceFunction = Tire();
				actor.shapes.push_back(&wheels[i]);
			}
			actor.body = &body;
			actor.globalPose.t = NxVec3(0, height, 0);
			return scene->createActor(actor);
		}

		static NxTireFunctionDesc Tire()
		{
			NxTireFunctionDesc tire;
			tire.extremumSlip = 1.0f;
			tire.extremumValue = 20000.0f;
			tire.asymptoteSlip = 2.0f;
			tire.asymptoteValue = 10000.0f;
			tire.stiffnessFactor = 1.0f;
			return tire;
		}

		static NxWheelShape& Wheel(NxActor& car, int i) { return *static_cast<NxWheelShape*>(car.getShapes()[1 + i]); }

		void Drive(NxActor& car, float motor, float brake, float steer = 0.0f)
		{
			for (int i = 0; i < 4; ++i)
			{
				Wheel(car, i).setMotorTorque(motor);
				Wheel(car, i).setBrakeTorque(brake);
				if (i < 2)
					Wheel(car, i).setSteerAngle(steer);
			}
		}
	};
}

TEST_F(WheelTest, TheDescriptorDefaultsAndTheTireCurve)
{
	NxTireFunctionDesc defaults;
	EXPECT_EQ(defaults.extremumSlip, 1.0f);
	EXPECT_EQ(defaults.extremumValue, 0.02f);
	EXPECT_EQ(defaults.asymptoteSlip, 2.0f);
	EXPECT_EQ(defaults.asymptoteValue, 0.01f);
	EXPECT_EQ(defaults.stiffnessFactor, 1000000.0f);
	const NxTireFunctionDesc tire = Tire();
	EXPECT_FLOAT_EQ(tire.evaluate(0.0f), 0.0f);
	EXPECT_FLOAT_EQ(tire.evaluate(1.0f), 20000.0f);
	EXPECT_FLOAT_EQ(tire.evaluate(-1.0f), 20000.0f);
	EXPECT_FLOAT_EQ(tire.evaluate(3.0f), 10000.0f);
	EXPECT_GT(tire.evaluate(1.5f), 10000.0f);
	EXPECT_LT(tire.evaluate(1.5f), 20000.0f);
	// The same products of value and stiffness give the same curve.
	EXPECT_FLOAT_EQ(defaults.evaluate(0.5f), tire.evaluate(0.5f));

	NxWheelShapeDesc bad;
	bad.radius = 0.0f;
	EXPECT_FALSE(bad.isValid());
	NxWheelShapeDesc good;
	EXPECT_TRUE(good.isValid());
}

TEST_F(WheelTest, AFourWheeledBodySettlesOnItsSuspension)
{
	for (const bool boxInertia : { false, true })
	{
		SCOPED_TRACE(boxInertia ? "the box's inertia" : "a hand-set inertia");
		Reset();
		NxActor* ground = Ground();
		NxActor* car = Car(1.0f, boxInertia);
		ASSERT_NE(car, nullptr);
		Step(250);
		// Two steps in a row: a body rocking at the step's rate carries its
		// weight on one side's wheels, then on the other's.
		for (int step = 0; step < 2; ++step)
		{
			Step(1);
			EXPECT_LT(Magnitude(car->getLinearVelocity()), 0.02f);
			EXPECT_LT(Magnitude(car->getAngularVelocity()), 0.05f);
			float load = 0.0f;
			for (int i = 0; i < 4; ++i)
			{
				NxWheelContactData contact;
				ASSERT_EQ(Wheel(*car, i).getContact(contact), ground->getShapes()[0]) << i;
				EXPECT_GT(contact.contactPosition, 0.0f) << i;
				EXPECT_LT(contact.contactPosition, kTravel) << i;
				EXPECT_NEAR(contact.contactPoint.y, 0.0f, 1e-4f);
				EXPECT_NEAR(contact.contactNormal.y, 1.0f, 1e-4f);
				// Forward along the body's +z, sideways along its x: two different directions.
				EXPECT_NEAR(contact.longitudalDirection.z, 1.0f, 1e-3f);
				EXPECT_NEAR(std::fabs(contact.lateralDirection.x), 1.0f, 1e-3f);
				// Each wheel carries about a quarter of the weight.
				EXPECT_NEAR(contact.contactForce, 0.25f * kMass * 9.81f, 0.25f * 0.25f * kMass * 9.81f) << i;
				load += contact.contactForce;
			}
			EXPECT_NEAR(load, kMass * 9.81f, 0.05f * kMass * 9.81f);
		}
		// The chassis never touched the ground.
		EXPECT_GT(car->getGlobalPosition().y, 0.2f + 0.1f);
	}
}

TEST_F(WheelTest, MotorDrivesBrakeStopsSteeringTurns)
{
	Ground();
	NxActor* car = Car();
	Step(100);
	const NxVec3 start = car->getGlobalPosition();
	Drive(*car, 30.0f, 0.0f);
	Step(100);
	EXPECT_GT(Wheel(*car, 0).getAxleSpeed(), 0.0f);
	EXPECT_GT(car->getGlobalPosition().z, start.z + 1.0f);
	EXPECT_NEAR(car->getGlobalPosition().x, start.x, 0.05f);
	EXPECT_GT(car->getLinearVelocity().z, 0.5f);

	Drive(*car, 0.0f, 3000.0f);
	Step(150);
	EXPECT_LT(Magnitude(car->getLinearVelocity()), 0.05f);
	EXPECT_NEAR(Wheel(*car, 0).getAxleSpeed(), 0.0f, 1e-3f);

	// Front wheels turned toward +x: the car drives a curve to +x and turns.
	const NxVec3 before = car->getGlobalPosition();
	Drive(*car, 30.0f, 0.0f, 0.4f);
	Step(150);
	EXPECT_GT(car->getGlobalPosition().x, before.x + 0.3f);
	const NxVec3 heading = car->getGlobalOrientation() * NxVec3(0, 0, 1);
	EXPECT_GT(heading.x, 0.1f);
}

TEST_F(WheelTest, InTheAirThereIsNoContactAndTheDataStays)
{
	Ground();
	NxActor* car = Car(20.0f);
	Step(1);
	NxWheelContactData contact;
	contact.contactForce = 123.0f;
	EXPECT_EQ(Wheel(*car, 0).getContact(contact), nullptr);
	EXPECT_EQ(contact.contactForce, 123.0f);
	// The motor spins a wheel in the air; the brake stops it.
	Wheel(*car, 0).setMotorTorque(10.0f);
	Step(5);
	EXPECT_GT(Wheel(*car, 0).getAxleSpeed(), 0.0f);
	Wheel(*car, 0).setMotorTorque(0.0f);
	Wheel(*car, 0).setBrakeTorque(1000.0f);
	Step(1);
	EXPECT_EQ(Wheel(*car, 0).getAxleSpeed(), 0.0f);
}

TEST_F(WheelTest, ReleasingTheGroundClearsTheContact)
{
	NxActor* ground = Ground();
	NxActor* car = Car(0.8f);
	Step(20);
	NxWheelContactData contact;
	ASSERT_NE(Wheel(*car, 0).getContact(contact), nullptr);
	scene->releaseActor(*ground);
	EXPECT_EQ(Wheel(*car, 0).getContact(contact), nullptr);
	// A wheel shape can be added to and released from a live body.
	NxWheelShapeDesc extra;
	extra.radius = 0.3f;
	NxShape* shape = car->createShape(extra);
	ASSERT_NE(shape, nullptr);
	EXPECT_EQ(shape->getType(), NX_SHAPE_WHEEL);
	car->releaseShape(*shape);
	Step(1);
}

