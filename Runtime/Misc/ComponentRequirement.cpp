/*
 * Holds two tables keyed by class ID: the classes each component requires, and whether a game
 * object may hold a component more than once. The first query builds both from the rule lists.
 * Each rule is spread over the named class and every class derived from it, as the registry knows
 * them at that moment.
 */
#include "Runtime/Misc/ComponentRequirement.h"

#include <map>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Entries are never erased after the build, so references into this map stay valid.
std::map<int, vector_set<int>> gRequiredClasses;
std::map<int, bool> gAllowsMultipleInclusion;

// (class, the class it requires), in the order the rules are added.
const char* const kRequirementRules[][2] = {
	{ "Renderer", "Transform" },
	{ "MeshFilter", "Transform" },
	{ "ParticleAnimator", "Transform" },
	{ "EllipsoidParticleEmitter", "Transform" },
	{ "WorldParticleCollider", "Transform" },
	{ "Camera", "Transform" },
	{ "Light", "Transform" },
	{ "Rigidbody", "Transform" },
	{ "GUIElement", "Transform" },
	{ "AudioSource", "Transform" },
	{ "AudioListener", "Transform" },
	{ "TextMesh", "Transform" },
	{ "Collider", "Transform" },
	{ "Joint", "Rigidbody" },
	{ "RenderLayer", "Camera" },
	{ "ConstantForce", "Rigidbody" },
	{ "Halo", "Transform" },
};

const char* const kMultipleInclusionClasses[] = {
	"HingeJoint", "FixedJoint", "CharacterJoint", "ConfigurableJoint", "AudioSource", "Skybox", "MonoBehaviour",
};
}

void AddRequiredClassIMPL(const std::string& className, const std::string& requiredClassName)
{
	const int classID = Object::StringToClassID(className);
	const int requiredClassID = Object::StringToClassID(requiredClassName);
	if (classID == -1 || requiredClassID == -1)
	{
		AssertString("AddRequiredClassIMPL: class '" + className + "' or '" + requiredClassName + "' is not registered");
		return;
	}
	std::vector<int> derived;
	Object::FindAllDerivedClasses(classID, &derived, false);
	// The named class itself is added after its derived classes, so it gets the rule too.
	derived.push_back(classID);
	// insert_one keeps each required ID once, even when two rules reach the same class.
	for (int id : derived)
		gRequiredClasses[id].insert_one(requiredClassID);
}

void InitComponentRequirements()
{
	// The flag is set before the tables are filled, so any later call returns at once.
	static bool gIsInitialized = false;
	if (gIsInitialized)
		return;
	gIsInitialized = true;

	gRequiredClasses.clear();
	gAllowsMultipleInclusion.clear();
	for (const auto& rule : kRequirementRules)
		AddRequiredClassIMPL(rule[0], rule[1]);
	for (const char* name : kMultipleInclusionClasses)
		gAllowsMultipleInclusion[Object::StringToClassID(name)] = true;
}

const vector_set<int>& FindRequiredComponentsForComponent(int classID)
{
	InitComponentRequirements();
	// operator[] adds an empty set for a class with no rules.
	return gRequiredClasses[classID];
}

bool DoesComponentAllowMultipleInclusion(int classID)
{
	InitComponentRequirements();
	std::map<int, bool>::const_iterator it = gAllowsMultipleInclusion.find(classID);
	// A class with no entry does not allow multiple inclusion.
	return it != gAllowsMultipleInclusion.end() && it->second;
}
