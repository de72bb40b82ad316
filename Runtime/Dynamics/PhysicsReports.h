#pragma once
// What a physics step reports, recorded inside the kit's fetchResults and
// sent as script messages after the poses are written back: pairs of actors
// that start, keep or end touching ("OnCollisionEnter", "Stay", "Exit"),
// shapes in triggers ("OnTriggerEnter", "Stay", "Exit"), joints that broke
// ("OnJointBreak", then the joint is removed). No script runs
// while the kit reports; records live until the end of the step's dispatch.
#include <vector>

#include "External/PhysicsKit/NxUserReports.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/Types.h"

class Collider;
class Rigidbody;
class NxScene;
namespace Vorlan { class Joint; }

// One contact point: the colliders of its shape pair, the point and the
// normal of its patch (toward the first collider).
struct ContactPoint
{
	Collider* colliders[2] = { nullptr, nullptr };
	Vector3f point;
	Vector3f normal;
};

// One touching pair of actors in one step; reversed tells the side a
// message is being sent to (false the first actor's, true the second's).
class Collision
{
public:
	UInt32 events = 0;
	bool reversed = false;
	Rigidbody* rigidbodies[2] = { nullptr, nullptr };
	Collider* colliders[2] = { nullptr, nullptr };
	Vector3f totalNormalForce;
	Vector3f totalFrictionForce;
	Vector3f relativeVelocity;
	std::vector<ContactPoint> contacts;
};

struct RecordedTrigger
{
	int status = 0;   // 1 enter, 2 leave, 4 stay
	Collider* trigger = nullptr;
	Collider* other = nullptr;
};

// A joint the kit broke (and released): the force it carried, the joint's instance ID.
struct RecordedJointBreak
{
	float force = 0.0f;
	int joint = 0;
};

// The report objects installed in the active scene and the records they keep.
class PhysicsReports : public NxUserContactReport, public NxUserTriggerReport, public NxUserNotify
{
public:
	// Installs itself as the scene's contact report, trigger report and notify object.
	void Install(NxScene& scene);

	void onContactNotify(NxContactPair& pair, NxU32 events) override;
	void onTrigger(NxShape& triggerShape, NxShape& otherShape, NxShapeFlag status) override;
	bool onJointBreak(NxReal breakingForce, NxJoint& brokenJoint) override;
	void onWake(NxActor**, NxU32) override {}
	void onSleep(NxActor**, NxU32) override {}

	// Sends the step's records as messages (immediate destruction refused meanwhile), then forgets them.
	void Dispatch();

	const std::vector<RecordedTrigger>& GetTriggers() const { return m_Triggers; }
	const std::vector<RecordedJointBreak>& GetJointBreaks() const { return m_JointBreaks; }
	const std::vector<Collision>& GetCollisions() const { return m_Collisions; }
	size_t GetCollisionCount() const { return m_CollisionCount; }

private:
	std::vector<RecordedTrigger> m_Triggers;
	std::vector<RecordedJointBreak> m_JointBreaks;
	// Reused from step to step with their contact lists; the first m_CollisionCount are this step's.
	std::vector<Collision> m_Collisions;
	size_t m_CollisionCount = 0;
};
