#pragma once
// A kit with one scene as the engine sets it up (gravity -9.81, each step
// exactly dt), an output stream that keeps what the kit reported, and
// helpers that make the small actors the tests need.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "External/PhysicsKit/NxPhysicsSDK.h"

class RecordingOutputStream : public NxUserOutputStream
{
public:
	void reportError(NxErrorCode code, const char* message, const char*, int) override
	{
		errors.push_back(std::to_string(code) + ": " + message);
	}
	NxAssertResponse reportAssertViolation(const char* message, const char*, int) override
	{
		errors.push_back(std::string("assert: ") + message);
		return NX_AR_CONTINUE;
	}
	void print(const char* message) override { printed.push_back(message); }

	std::vector<std::string> errors;
	std::vector<std::string> printed;
};

class PhysicsKitTest : public ::testing::Test
{
protected:
	static constexpr float kStep = 0.02f;

	void SetUp() override
	{
		sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, nullptr, &output);
		ASSERT_NE(sdk, nullptr);
		NxSceneDesc desc;
		desc.gravity = NxVec3(0.0f, -9.81f, 0.0f);
		desc.flags &= ~NX_SF_SIMULATE_SEPARATE_THREAD;
		desc.maxTimestep = 1.0f;
		desc.maxIter = 8;
		desc.timeStepMethod = NX_TIMESTEP_VARIABLE;
		scene = sdk->createScene(desc);
		ASSERT_NE(scene, nullptr);
	}

	void TearDown() override
	{
		if (sdk)
			sdk->release();
	}

	// A fresh kit and scene for the next case of a table.
	void Reset()
	{
		TearDown();
		sdk = nullptr;
		output = RecordingOutputStream();
		SetUp();
	}

	void Step(int steps = 1, float dt = kStep)
	{
		for (int i = 0; i < steps; ++i)
		{
			scene->simulate(dt);
			scene->flushStream();
			scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
		}
	}

	// A static box of half extents `half` centred at `centre`.
	NxActor* StaticBox(const NxVec3& centre, const NxVec3& half, NxCollisionGroup group = 0, NxMaterialIndex material = 0)
	{
		NxBoxShapeDesc box;
		box.dimensions = half;
		box.group = group;
		box.materialIndex = material;
		NxActorDesc actor;
		actor.shapes.push_back(&box);
		actor.globalPose.t = centre;
		return scene->createActor(actor);
	}

	// The ground: a static box whose top face is y = 0.
	NxActor* Ground(NxMaterialIndex material = 0) { return StaticBox(NxVec3(0, -0.5f, 0), NxVec3(50, 0.5f, 50), 0, material); }

	// A dynamic box of half extents `half` and the given mass.
	NxActor* DynamicBox(const NxVec3& centre, const NxVec3& half = NxVec3(0.5f, 0.5f, 0.5f), float mass = 1.0f, NxCollisionGroup group = 0,
		NxMaterialIndex material = 0, NxU32 bodyFlags = 0)
	{
		NxBoxShapeDesc box;
		box.dimensions = half;
		box.group = group;
		box.materialIndex = material;
		NxBodyDesc body;
		body.mass = mass;
		body.flags = bodyFlags;
		NxActorDesc actor;
		actor.shapes.push_back(&box);
		actor.body = &body;
		actor.globalPose.t = centre;
		return scene->createActor(actor);
	}

	NxActor* DynamicSphere(const NxVec3& centre, float radius, float mass = 1.0f, NxMaterialIndex material = 0)
	{
		NxSphereShapeDesc sphere;
		sphere.radius = radius;
		sphere.materialIndex = material;
		NxBodyDesc body;
		body.mass = mass;
		NxActorDesc actor;
		actor.shapes.push_back(&sphere);
		actor.body = &body;
		actor.globalPose.t = centre;
		return scene->createActor(actor);
	}

	// A dynamic body of two unit boxes at the given offsets, mass 1, unit inertia.
	NxActor* TwoBoxBody(const NxVec3& centre, const NxVec3& offset0, const NxVec3& offset1, NxCollisionGroup group0 = 0, NxCollisionGroup group1 = 0)
	{
		NxBoxShapeDesc first, second;
		first.dimensions = second.dimensions = NxVec3(0.5f, 0.5f, 0.5f);
		first.localPose.t = offset0;
		second.localPose.t = offset1;
		first.group = group0;
		second.group = group1;
		NxBodyDesc body;
		body.mass = 1.0f;
		body.massSpaceInertia = NxVec3(1, 1, 1);
		NxActorDesc actor;
		actor.shapes = { &first, &second };
		actor.body = &body;
		actor.globalPose.t = centre;
		return scene->createActor(actor);
	}

	// A dynamic body without shapes, mass 2, unit inertia.
	NxActor* ShapelessBody(const NxVec3& centre, float mass = 2.0f)
	{
		NxBodyDesc body;
		body.mass = mass;
		body.massSpaceInertia = NxVec3(1, 1, 1);
		NxActorDesc actor;
		actor.body = &body;
		actor.globalPose.t = centre;
		return scene->createActor(actor);
	}

	RecordingOutputStream output;
	NxPhysicsSDK* sdk = nullptr;
	NxScene* scene = nullptr;
};
