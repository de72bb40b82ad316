/*
 * Checks both requirement tables against the class registry that the suite sets up once. It checks
 * that a rule reaches derived classes, that unlisted classes get empty sets, and that multiple
 * inclusion holds only for the exact listed classes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Misc/ComponentRequirement.h"

namespace
{
class ComponentRequirementTest : public ::testing::Test
{
protected:
	// Set up once for the suite, because the tables are built from the registry at the first query
	// and never rebuilt.
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }

	static std::vector<std::string> Required(const std::string& className)
	{
		std::vector<std::string> names;
		for (int classID : FindRequiredComponentsForComponent(Object::StringToClassID(className)))
			names.push_back(Object::ClassIDToString(classID));
		return names;
	}
};

// A rule reaches the named class and every class derived from it; a set
// holds only the directly required class.
TEST_F(ComponentRequirementTest, RequiredClasses)
{
	struct Case
	{
		const char* className;
		std::vector<std::string> required;
	};
	// HaloLayer and Skybox require Camera only through the RenderLayer rule. MeshParticleEmitter
	// and ParticleEmitter get nothing from the EllipsoidParticleEmitter rule, because a rule
	// spreads downward only.
	const Case cases[] = {
		{ "Renderer", { "Transform" } },
		{ "SkinnedMeshRenderer", { "Transform" } },
		{ "LineRenderer", { "Transform" } },
		{ "MeshFilter", { "Transform" } },
		{ "GUIText", { "Transform" } },
		{ "WheelCollider", { "Transform" } },
		{ "CharacterController", { "Transform" } },
		{ "Halo", { "Transform" } },
		{ "Joint", { "Rigidbody" } },
		{ "SpringJoint", { "Rigidbody" } },
		{ "ConstantForce", { "Rigidbody" } },
		{ "HaloLayer", { "Camera" } },
		{ "Skybox", { "Camera" } },
		{ "Transform", {} },
		{ "MeshParticleEmitter", {} },
		{ "ParticleEmitter", {} },
		{ "MonoBehaviour", {} },
		{ "GameObject", {} },
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.required, Required(c.className)) << c.className;
	// Asking twice gives the same set.
	EXPECT_EQ(&FindRequiredComponentsForComponent(ClassID::kSkybox), &FindRequiredComponentsForComponent(ClassID::kSkybox));
}

// Exact classes only: the joint base and the spring joint may be held once.
TEST_F(ComponentRequirementTest, MultipleInclusion)
{
	struct Case
	{
		const char* className;
		bool allowed;
	};
	// SpringJoint and Joint are false although other joint classes are listed, because the flag is
	// not inherited.
	const Case cases[] = {
		{ "AudioSource", true }, { "MonoBehaviour", true }, { "HingeJoint", true }, { "FixedJoint", true },
		{ "CharacterJoint", true }, { "ConfigurableJoint", true }, { "Skybox", true },
		{ "SpringJoint", false }, { "Joint", false }, { "BoxCollider", false }, { "Transform", false },
		{ "Behaviour", false }, { "Camera", false },
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.allowed, DoesComponentAllowMultipleInclusion(Object::StringToClassID(c.className))) << c.className;
}
}
