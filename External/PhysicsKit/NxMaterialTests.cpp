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
