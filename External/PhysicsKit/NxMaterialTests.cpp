#include "External/PhysicsKit/PhysicsKitTestSupport.h"
#include <algorithm>
#include <cmath>

TEST(PhysicsKitMaterial, CombineModesTheLargerModeApplies)
{
	struct Case
	{
		NxCombineMode a, b;
		float expected;
	};
	const Case cases[] = {
		{ NX_CM_AVERAGE, NX_CM_AVERAGE, 0.5f },
		{ NX_CM_MIN, NX_CM_MIN, 0.2f },
		{ NX_CM_MULTIPLY, NX_CM_MULTIPLY, 0.16f },
		{ NX_CM_MAX, NX_CM_MAX, 0.8f },
		{ NX_CM_AVERAGE, NX_CM_MAX, 0.8f },
		{ NX_CM_MULTIPLY, NX_CM_MIN, 0.16f },
		{ NxCombineMode(7), NX_CM_AVERAGE, 0.5f },   // outside 0..3: average
	};
	for (const Case& c : cases)
		EXPECT_NEAR(NxMaterial::combine(0.2f, c.a, 0.8f, c.b), c.expected, 1e-6f) << c.a << " " << c.b;
}

TEST_F(PhysicsKitTest, MaterialsHaveIndicesAndKeepTheirDescriptors)
{
	NxMaterial* fallback = scene->getMaterialFromIndex(0);
	ASSERT_NE(fallback, nullptr);
	EXPECT_EQ(fallback->getMaterialIndex(), 0);

	NxMaterialDesc desc;
	desc.dynamicFriction = 0.3f;
	desc.staticFriction = 0.6f;
	desc.restitution = 0.25f;
	desc.dirOfAnisotropy = NxVec3(0, 0, 1);
	desc.flags = NX_MF_ANISOTROPIC;
	desc.frictionCombineMode = NX_CM_MAX;
	desc.restitutionCombineMode = NxCombineMode(9);
	NxMaterial* first = scene->createMaterial(desc);
	NxMaterial* second = scene->createMaterial(NxMaterialDesc());
	ASSERT_TRUE(first && second);
	EXPECT_EQ(first->getMaterialIndex(), 1);
	EXPECT_EQ(second->getMaterialIndex(), 2);

	NxMaterialDesc saved;
	first->saveToDesc(saved);
	EXPECT_EQ(saved.staticFriction, 0.6f);
	EXPECT_EQ(saved.dirOfAnisotropy.z, 1.0f);
	EXPECT_EQ(saved.flags, NxU32(NX_MF_ANISOTROPIC));
	EXPECT_EQ(saved.frictionCombineMode, NX_CM_MAX);
	EXPECT_EQ(saved.restitutionCombineMode, NX_CM_AVERAGE);

	// Index 1 is free again after release; unknown indices fall back to 0.
	scene->releaseMaterial(*first);
	EXPECT_EQ(scene->getMaterialFromIndex(1), fallback);
	EXPECT_EQ(scene->getMaterialFromIndex(500), fallback);
	NxMaterial* again = scene->createMaterial(desc);
	EXPECT_EQ(again->getMaterialIndex(), 1);
	second->loadFromDesc(saved);
	EXPECT_EQ(second->getDynamicFriction(), 0.3f);

	NxMaterialDesc invalid;
	invalid.restitution = -1;
	EXPECT_EQ(scene->createMaterial(invalid), nullptr);
}

namespace
{
	NxMaterialIndex FrictionMaterial(NxScene* scene, float staticFriction, float dynamicFriction, NxU32 flags = 0)
	{
		NxMaterialDesc desc;
		desc.staticFriction = staticFriction;
		desc.dynamicFriction = dynamicFriction;
		desc.flags = flags;
		return scene->createMaterial(desc)->getMaterialIndex();
	}

	NxMaterialIndex BounceMaterial(NxScene* scene, float restitution)
	{
		NxMaterialDesc desc;
		desc.restitution = restitution;
		desc.restitutionCombineMode = NX_CM_MAX;
		return scene->createMaterial(desc)->getMaterialIndex();
	}
}

TEST_F(PhysicsKitTest, ABoxOnA30DegreeSlopeHoldsOrSlidesByStaticFriction)
{
	struct Case
	{
		float friction;
		bool holds;
	};
	const Case cases[] = { { 0.7f, true }, { 0.5f, false } };
	for (const Case& c : cases)
	{
		Reset();
		const NxMaterialIndex material = FrictionMaterial(scene, c.friction, c.friction);
		const float angle = 30.0f * 3.14159265f / 180.0f;
		const NxQuat tilt(0, 0, std::sin(angle * 0.5f), std::cos(angle * 0.5f));
		NxActor* slope = StaticBox(NxVec3(0, 0, 0), NxVec3(10, 0.5f, 3), 0, material);
		slope->setGlobalOrientationQuat(tilt);
		// The box rests on the slope's top face, turned with it.
		const NxVec3 up = tilt * NxVec3(0, 1, 0);
		NxActor* box = DynamicBox(up * 1.0f, NxVec3(0.5f, 0.5f, 0.5f), 1.0f, 0, material);
		box->setGlobalOrientationQuat(tilt);
		const NxVec3 start = box->getGlobalPosition();
		Step(100);
		const float moved = Magnitude(box->getGlobalPosition() - start);
		if (c.holds)
			EXPECT_LT(moved, 0.05f) << "friction " << c.friction;
		else
			EXPECT_GT(moved, 0.5f) << "friction " << c.friction;
	}
}

TEST_F(PhysicsKitTest, RestitutionBouncesABallBackAndNoBounceBelowTheThreshold)
{
	struct Case
	{
		float restitution;
		float drop;          // height of the ball's bottom above the ground
		float threshold;     // the kit's bounce threshold (negative)
		float minPeak, maxPeak;   // highest bottom height after the first impact
	};
	const Case cases[] = {
		{ 1.0f, 3.0f, -2.0f, 2.7f, 3.3f },     // above 90 % of the drop
		{ 0.0f, 3.0f, -2.0f, 0.0f, 0.05f },    // stays
		{ 1.0f, 0.1f, -2.0f, 0.0f, 0.02f },    // hits at 1.4 m/s: below the threshold
		{ 1.0f, 0.1f, -0.5f, 0.07f, 0.14f },   // a lower threshold lets it bounce
	};
	for (const Case& c : cases)
	{
		Reset();
		sdk->setParameter(NX_BOUNCE_THRESHOLD, c.threshold);
		const NxMaterialIndex material = BounceMaterial(scene, c.restitution);
		Ground(material);
		NxActor* ball = DynamicSphere(NxVec3(0, 0.5f + c.drop, 0), 0.5f, 1.0f, material);
		// The highest point between the first impact (the fall stops) and the next fall.
		bool falling = false, impacted = false;
		float peak = 0.0f;
		for (int i = 0; i < 200; ++i)
		{
			Step();
			const float bottom = ball->getGlobalPosition().y - 0.5f;
			const float vy = ball->getLinearVelocity().y;
			falling = falling || vy < -0.5f;
			if (falling && !impacted && vy > -0.01f)
				impacted = true;
			if (impacted)
			{
				peak = std::max(peak, bottom);
				if (vy < -0.1f)
					break;
			}
		}
		EXPECT_GE(peak, c.minPeak) << "restitution " << c.restitution << " drop " << c.drop;
		EXPECT_LE(peak, c.maxPeak) << "restitution " << c.restitution << " drop " << c.drop;
	}
}

TEST_F(PhysicsKitTest, TheNoFrictionFlagLetsABoxSlide)
{
	const NxMaterialIndex rough = FrictionMaterial(scene, 1.0f, 1.0f);
	const NxMaterialIndex slick = FrictionMaterial(scene, 1.0f, 1.0f, NX_MF_DISABLE_FRICTION);
	Ground(rough);
	NxActor* braked = DynamicBox(NxVec3(0, 0.5f, 0), NxVec3(0.5f, 0.5f, 0.5f), 1.0f, 0, rough);
	NxActor* sliding = DynamicBox(NxVec3(0, 0.5f, 5), NxVec3(0.5f, 0.5f, 0.5f), 1.0f, 0, slick);
	Step(5);
	braked->setLinearVelocity(NxVec3(3, 0, 0));
	sliding->setLinearVelocity(NxVec3(3, 0, 0));
	Step(50);
	EXPECT_LT(braked->getLinearVelocity().x, 0.1f);
	EXPECT_NEAR(sliding->getLinearVelocity().x, 3.0f, 0.05f);
}

namespace
{
	// Friction 0.05 along its direction (shape space) and 0.8 across it,
	// static and dynamic alike; the larger combine mode, so that it wins
	// against the default material's 0.
	NxMaterialIndex GrainMaterial(NxScene* scene, const NxVec3& direction)
	{
		NxMaterialDesc desc;
		desc.staticFriction = desc.dynamicFriction = 0.8f;
		desc.staticFrictionV = desc.dynamicFrictionV = 0.05f;
		desc.dirOfAnisotropy = direction;
		desc.flags = NX_MF_ANISOTROPIC;
		desc.frictionCombineMode = NX_CM_MAX;
		return scene->createMaterial(desc)->getMaterialIndex();
	}

	NxQuat Yaw(float degrees)
	{
		const float half = degrees * 3.14159265f / 360.0f;
		return NxQuat(0, std::sin(half), 0, std::cos(half));
	}
}

TEST_F(PhysicsKitTest, ABoxSlidesFurtherAlongTheGrainOfAnAnisotropicMaterialThanAcrossIt)
{
	// Two boxes pushed at 3 m/s, one along the world direction the grain
	// takes, one across it; 2 s later: 0.05 leaves 3 * 2 - 0.5 * 0.49 * 4
	// = 5.0 m, 0.8 stops a box after 9 / (2 * 7.85) = 0.57 m.
	struct Case
	{
		const char* what;
		bool onGround;      // the grain material is the ground's, else the boxes'
		float yaw;          // of the ground, or of the boxes (degrees)
		NxVec3 grain;       // the world direction of the grain
	};
	const Case cases[] = {
		{ "ground", true, 0.0f, NxVec3(1, 0, 0) },
		{ "ground turned", true, 90.0f, NxVec3(0, 0, 1) },
		{ "boxes", false, 0.0f, NxVec3(1, 0, 0) },
		{ "boxes turned", false, 90.0f, NxVec3(0, 0, 1) },
	};
	for (const Case& c : cases)
	{
		Reset();
		const NxMaterialIndex grain = GrainMaterial(scene, NxVec3(1, 0, 0));
		NxActor* ground = Ground(c.onGround ? grain : 0);
		const NxVec3 across = Cross(NxVec3(0, 1, 0), c.grain);
		NxActor* along = DynamicBox(NxVec3(0, 0.5f, 0), NxVec3(0.5f, 0.5f, 0.5f), 1.0f, 0, c.onGround ? 0 : grain);
		NxActor* crossing = DynamicBox(across * 5.0f + NxVec3(0, 0.5f, 0), NxVec3(0.5f, 0.5f, 0.5f), 1.0f, 0, c.onGround ? 0 : grain);
		(c.onGround ? ground : along)->setGlobalOrientationQuat(Yaw(c.yaw));
		if (!c.onGround)
			crossing->setGlobalOrientationQuat(Yaw(c.yaw));
		Step(5);
		const NxVec3 alongStart = along->getGlobalPosition(), acrossStart = crossing->getGlobalPosition();
		along->setLinearVelocity(c.grain * 3.0f);
		crossing->setLinearVelocity(across * 3.0f);
		Step(100);
		EXPECT_NEAR(Dot(along->getGlobalPosition() - alongStart, c.grain), 5.0f, 0.3f) << c.what;
		EXPECT_NEAR(Dot(crossing->getGlobalPosition() - acrossStart, across), 0.57f, 0.15f) << c.what;
		EXPECT_NEAR(Dot(along->getGlobalPosition() - alongStart, across), 0.0f, 0.05f) << c.what;
	}
}

TEST_F(PhysicsKitTest, ABoxSlidingAcrossTheGrainAtAnAngleTurnsAlongIt)
{
	// Pushed at 45 degrees to the grain: the friction force opposes the
	// part across the grain far more, so that part stops within a few steps
	// while the part along it hardly slows.
	Ground(GrainMaterial(scene, NxVec3(1, 0, 0)));
	NxActor* box = DynamicBox(NxVec3(0, 0.5f, 0));
	Step(5);
	box->setLinearVelocity(NxVec3(2.12f, 0, 2.12f));
	Step(30);
	EXPECT_GT(box->getLinearVelocity().x, 1.8f);
	EXPECT_LT(std::fabs(box->getLinearVelocity().z), 0.1f);
}

TEST_F(PhysicsKitTest, ABoxOnASlopeHoldsAcrossTheGrainAndSlidesAlongIt)
{
	// A 30 degree slope needs static friction above tan 30 = 0.58: 0.8
	// across the grain holds the box, 0.05 along it does not.
	struct Case
	{
		NxVec3 grain;   // in the slope's space; the slope falls along its x
		bool holds;
	};
	const Case cases[] = { { NxVec3(0, 0, 1), true }, { NxVec3(1, 0, 0), false } };
	for (const Case& c : cases)
	{
		Reset();
		const NxMaterialIndex grain = GrainMaterial(scene, c.grain);
		const float angle = 30.0f * 3.14159265f / 180.0f;
		const NxQuat tilt(0, 0, std::sin(angle * 0.5f), std::cos(angle * 0.5f));
		NxActor* slope = StaticBox(NxVec3(0, 0, 0), NxVec3(10, 0.5f, 3), 0, grain);
		slope->setGlobalOrientationQuat(tilt);
		NxActor* box = DynamicBox(tilt * NxVec3(0, 1, 0), NxVec3(0.5f, 0.5f, 0.5f), 1.0f);
		box->setGlobalOrientationQuat(tilt);
		const NxVec3 start = box->getGlobalPosition();
		Step(100);
		const float moved = Magnitude(box->getGlobalPosition() - start);
		if (c.holds)
			EXPECT_LT(moved, 0.05f) << "grain " << c.grain.x << " " << c.grain.z;
		else
			EXPECT_GT(moved, 0.5f) << "grain " << c.grain.x << " " << c.grain.z;
	}
}
