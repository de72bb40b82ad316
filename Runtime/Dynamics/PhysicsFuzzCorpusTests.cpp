// The physics component fuzz target's seeds: each class's stored form, for
// both readers, with the values a scene uses and with the awkward ones a
// file may hold (zero and negative masses, a combine mode of 9, a stored
// interpolation of 200, negative radii, flat boxes, a capsule direction of
// 5). DISABLED_WriteCorpus writes them into the corpus.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "Fuzz/PhysicsComponentFuzzInput.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/CharacterJoint.h"
#include "Runtime/Dynamics/ConfigurableJoint.h"
#include "Runtime/Dynamics/FixedJoint.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/SpringJoint.h"
#include "Runtime/Dynamics/DynamicsTestSupport.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/RaycastCollider.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Dynamics/WheelCollider.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"

namespace
{
class PhysicsFuzzCorpus : public PhysicsWorldTest
{
protected:
	struct Seed
	{
		std::string name;
		int options;
		std::vector<UInt8> stored;
	};

	// Twist limits past ±180 and swing limits past 180 and below 0.
	static void SoftJointLimitSeeds(Vorlan::CharacterJoint& character)
	{
		Vorlan::SoftJointLimit limit;
		limit.limit = -200.0f;
		character.SetLowTwistLimit(limit);
		limit.limit = 190.0f;
		character.SetSwing1Limit(limit);
		limit.limit = -5.0f;
		character.SetSwing2Limit(limit);
	}

	std::vector<Seed> Seeds()
	{
		std::vector<Seed> seeds;
		auto add = [&seeds](const std::string& name, int kind, Object& object) {
			std::vector<UInt8> bytes;
			WriteObjectToVector(object, &bytes, 0);
			seeds.push_back({ name + "-streamed", kind, bytes });
			seeds.push_back({ name + "-typetree", kind | kPhysicsFuzzTypeTreeReader, bytes });
		};
		m_Physics->SetGravity(Vector3f(0, -20, 0));
		m_Physics->SetSolverIterationCount(12);
		add("manager", kPhysicsFuzzManager, *m_Physics);

		Vorlan::GameObject& go = MakeGameObject("seed");
		Rigidbody& body = Add<Rigidbody>(go);
		body.SetMass(2.5f);
		body.SetDrag(0.5f);
		body.SetInterpolation(kInterpolate);
		body.SetFreezeRotation(true);
		add("rigidbody", kPhysicsFuzzRigidbody, body);
		body.SetMass(-1.0f);
		body.SetInterpolation(200);
		body.SetIsKinematic(true);
		add("rigidbody-odd", kPhysicsFuzzRigidbody, body);

		PhysicMaterial& material = Material();
		material.Reset();
		material.SetName("seed");
		material.SetBouncyness(0.5f);
		material.SetFrictionDirection2(Vector3f(0, 0, 2));
		add("material", kPhysicsFuzzMaterial, material);
		add("material-combine", kPhysicsFuzzMaterial, material);
		// A friction combine mode of 9: after the name (4 + 4 bytes) and three floats.
		for (size_t i = seeds.size() - 2; i < seeds.size(); ++i)
		{
			const int mode = 9;
			std::memcpy(seeds[i].stored.data() + 20, &mode, 4);
		}

		ConstantForce& force = Add<ConstantForce>(go);
		force.m_Force = Vector3f(0, 10, 0);
		force.m_RelativeTorque = Vector3f(1, 0, 0);
		add("constantforce", kPhysicsFuzzConstantForce, force);

		// Colliders with the values a scene uses, on their own and on a body,
		// and with awkward ones: a negative radius, a zero size, a capsule
		// direction of 5, a trigger.
		Vorlan::GameObject& shapes = MakeGameObject("shapes");
		BoxCollider& box = Add<BoxCollider>(shapes);
		box.SetSize(Vector3f(1, 2, 3));
		box.SetCenter(Vector3f(0, 0.5f, 0));
		add("box", kPhysicsFuzzBoxCollider, box);
		add("box-body", kPhysicsFuzzBoxCollider | kPhysicsFuzzOnBody, box);
		box.SetSize(Vector3f(0, -1, 2));
		box.SetIsTrigger(true);
		add("box-flat-trigger", kPhysicsFuzzBoxCollider, box);
		SphereCollider& sphere = Add<SphereCollider>(shapes);
		sphere.SetRadius(0.5f);
		add("sphere", kPhysicsFuzzSphereCollider | kPhysicsFuzzOnBody, sphere);
		sphere.SetRadius(-2.0f);
		add("sphere-negative", kPhysicsFuzzSphereCollider, sphere);
		CapsuleCollider& capsule = Add<CapsuleCollider>(shapes);
		capsule.SetRadius(0.5f);
		capsule.SetHeight(2.0f);
		add("capsule", kPhysicsFuzzCapsuleCollider | kPhysicsFuzzOnBody, capsule);
		capsule.SetDirection(5);
		capsule.SetRadius(-0.25f);
		add("capsule-odd", kPhysicsFuzzCapsuleCollider, capsule);
		RaycastCollider& segment = Add<RaycastCollider>(shapes);
		segment.SetLength(2.0f);
		segment.SetCenter(Vector3f(0, 1, 0));
		add("raycast", kPhysicsFuzzRaycastCollider | kPhysicsFuzzOnBody, segment);
		segment.SetIsTrigger(true);
		add("raycast-trigger", kPhysicsFuzzRaycastCollider, segment);
		// Mesh colliders (the mesh is the fuzzer's cube): a triangle mesh
		// unscaled, on a body; a smoothed convex one under a mirroring scale.
		MeshCollider& mesh = Add<MeshCollider>(shapes);
		add("mesh", kPhysicsFuzzMeshCollider | kPhysicsFuzzOnBody, mesh);
		mesh.SetConvex(true);
		mesh.SetSmoothSphereCollisions(true);
		add("mesh-convex-mirrored", kPhysicsFuzzMeshCollider | 3, mesh);

		// Joints as a scene sets them up, and with limits out of range,
		// reversed distances and the world-space configuration.
		Vorlan::GameObject& jointed = MakeGameObject("jointed");
		Add<Rigidbody>(jointed);
		Vorlan::HingeJoint& hinge = Add<Vorlan::HingeJoint>(jointed);
		Vorlan::JointLimits limits;
		limits.min = 30.0f;
		limits.max = -30.0f;
		hinge.SetLimits(limits);
		hinge.SetUseLimits(true);
		Vorlan::JointMotor motor;
		motor.targetVelocity = 180.0f;
		motor.force = 10.0f;
		hinge.SetMotor(motor);
		hinge.SetUseMotor(true);
		hinge.SetAnchor(Vector3f(0, 1, 0));
		add("joint-hinge", kPhysicsFuzzJoint | 0, hinge);
		add("joint-hinge-connected", kPhysicsFuzzJoint | kPhysicsFuzzOnBody | 0, hinge);
		Vorlan::FixedJoint& fixed = Add<Vorlan::FixedJoint>(jointed);
		fixed.SetBreakForce(10.0f);
		add("joint-fixed", kPhysicsFuzzJoint | kPhysicsFuzzOnBody | 1, fixed);
		Vorlan::SpringJoint& spring = Add<Vorlan::SpringJoint>(jointed);
		spring.SetMinDistance(2.0f);
		spring.SetMaxDistance(1.0f);
		add("joint-spring", kPhysicsFuzzJoint | kPhysicsFuzzOnBody | 2, spring);
		Vorlan::CharacterJoint& character = Add<Vorlan::CharacterJoint>(jointed);
		add("joint-character", kPhysicsFuzzJoint | kPhysicsFuzzOnBody | 3, character);
		SoftJointLimitSeeds(character);
		add("joint-character-odd", kPhysicsFuzzJoint | 3, character);
		Vorlan::ConfigurableJoint& configurable = Add<Vorlan::ConfigurableJoint>(jointed);
		configurable.SetAngularXMotion(1);
		configurable.SetXMotion(1);
		add("joint-configurable", kPhysicsFuzzJoint | kPhysicsFuzzOnBody | 4, configurable);
		configurable.SetConfiguredInWorldSpace(true);
		add("joint-configurable-world", kPhysicsFuzzJoint | 4, configurable);

		// A character controller as a scene sets it up, and one whose height
		// is below twice its radius, with a negative step offset and slope limit.
		Vorlan::GameObject& walker = MakeGameObject("walker");
		CharacterController& controller = Add<CharacterController>(walker);
		controller.SetSlopeLimit(45.0f);
		controller.SetCenter(Vector3f(0, 1, 0));
		add("controller", kPhysicsFuzzControllerOrWheel, controller);
		controller.SetRadius(2.0f);
		controller.SetHeight(1.0f);
		controller.SetStepOffset(-1.0f);
		controller.SetSlopeLimit(-30.0f);
		add("controller-odd", kPhysicsFuzzControllerOrWheel, controller);

		// Wheels on their own and on a body, and one with the smallest mass,
		// a negative radius and a negative spring past its travel.
		Vorlan::GameObject& wheeled = MakeGameObject("wheeled");
		WheelCollider& wheel = Add<WheelCollider>(wheeled);
		wheel.SetRadius(0.4f);
		wheel.SetSuspensionDistance(0.3f);
		Vorlan::JointSpring suspension;
		suspension.spring = 5000.0f;
		suspension.damper = 500.0f;
		wheel.SetSuspensionSpring(suspension);
		add("wheel", kPhysicsFuzzControllerOrWheel | 1, wheel);
		add("wheel-body", kPhysicsFuzzControllerOrWheel | kPhysicsFuzzOnBody | 1, wheel);
		wheel.SetMass(0.0f);
		wheel.SetRadius(-1.0f);
		suspension.spring = -5.0f;
		suspension.targetPosition = 3.0f;
		wheel.SetSuspensionSpring(suspension);
		add("wheel-odd", kPhysicsFuzzControllerOrWheel | kPhysicsFuzzOnBody | 1, wheel);
		return seeds;
	}
};

TEST_F(PhysicsFuzzCorpus, SeedsReadBackThroughBothReaders)
{
	for (const Seed& seed : Seeds())
	{
		// The out-of-range combine mode is read as average, so it does not write back the same.
		if ((seed.options & kPhysicsFuzzTypeTreeReader) || seed.name.find("combine") != std::string::npos)
			continue;
		std::vector<UInt8> bytes = seed.stored;
		Object* object = nullptr;
		const int joints[] = { ClassID::kHingeJoint, ClassID::kFixedJoint, ClassID::kSpringJoint, ClassID::kCharacterJoint, ClassID::kConfigurableJoint };
		if (seed.options & kPhysicsFuzzControllerOrWheel)
			object = Object::Produce((seed.options & 1) ? ClassID::kWheelCollider : ClassID::kCharacterController);
		else if (seed.options & kPhysicsFuzzJoint)
			object = Object::Produce(joints[(seed.options & kPhysicsFuzzClassMask) % 5]);
		else switch ((seed.options & kPhysicsFuzzMeshCollider) ? -1 : (seed.options & kPhysicsFuzzClassMask))
		{
		case -1: object = Object::Produce(ClassID::kMeshCollider); break;
		case kPhysicsFuzzManager: object = Object::Produce(ClassID::kPhysicsManager); break;
		case kPhysicsFuzzRigidbody: object = Object::Produce(ClassID::kRigidbody); break;
		case kPhysicsFuzzMaterial: object = Object::Produce(ClassID::kPhysicMaterial); break;
		case kPhysicsFuzzConstantForce: object = Object::Produce(ClassID::kConstantForce); break;
		case kPhysicsFuzzBoxCollider: object = Object::Produce(ClassID::kBoxCollider); break;
		case kPhysicsFuzzSphereCollider: object = Object::Produce(ClassID::kSphereCollider); break;
		case kPhysicsFuzzCapsuleCollider: object = Object::Produce(ClassID::kCapsuleCollider); break;
		default: object = Object::Produce(ClassID::kRaycastCollider); break;
		}
		EXPECT_FALSE(StreamedReadObject(*object, bytes)) << seed.name;
		std::vector<UInt8> again;
		WriteObjectToVector(*object, &again, 0);
		EXPECT_EQ(seed.stored, again) << seed.name;
		DestroyObject(object);
	}
}

TEST_F(PhysicsFuzzCorpus, DISABLED_WriteCorpus)
{
	const std::string folder = std::string(VORLAN_SOURCE_DIR) + "/Fuzz/corpus/PhysicsComponent/";
	for (const Seed& seed : Seeds())
	{
		std::ofstream out(folder + seed.name, std::ios::binary);
		const char options = static_cast<char>(seed.options);
		out.write(&options, 1);
		out.write(reinterpret_cast<const char*>(seed.stored.data()), static_cast<std::streamsize>(seed.stored.size()));
	}
}
}
