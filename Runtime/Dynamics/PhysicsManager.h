#pragma once
// The physics world: the kit's SDK and its two scenes (the active one,
// simulated and queried, and the inactive one, never stepped, that holds the
// actors of deactivated rigid bodies), the world settings, one simulation
// step per fixed time step with the simulated poses written into the
// transforms parents first, and interpolation of rigid bodies between steps.
// Context slot 10, loaded from mainData, one for the whole run.
//
// Five settings live only in the kit's parameters: the bounce threshold
// (held negated), the two sleep velocities (held squared), the maximum
// angular velocity and the minimum penetration (the skin width).
#include <vector>
#include "External/PhysicsKit/NxPhysicsSDK.h"
#include "Runtime/Dynamics/PhysicsReports.h"
#include "Runtime/Dynamics/RaycastHit.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Utilities/LinkedList.h"

class Collider;
class PhysicMaterial;
class Rigidbody;

// A rigid body that interpolates or extrapolates, while its actor is in the
// active scene: its pose after the fixed step before the last.
struct InterpolationNode
{
	explicit InterpolationNode(Rigidbody* b) : node(this), body(b) {}

	ListNode<InterpolationNode*> node;
	Vector3f position;
	Quaternionf rotation;
	Rigidbody* body = nullptr;
	int disabled = 1;   // nonzero: not interpolated until the next fixed step
};

class PhysicsManager : public GlobalGameManager
{
	REGISTER_DERIVED_CLASS(PhysicsManager, GlobalGameManager)
	DECLARE_OBJECT_SERIALIZE(PhysicsManager)

	static const int kMaxSortedDepth = 64;

	explicit PhysicsManager(ObjectCreationMode mode);
	~PhysicsManager() override;

	// The SDK, cooking and the scenes; "Couldn't load physics" when the kit
	// cannot be made (the player stops on it).
	static void InitializeClass();
	static void CleanupClass();
	// False when InitializeClass could not make the SDK or its scenes.
	static bool IsAvailable();

	void Reset() override;
	void AwakeFromLoad(AwakeFromLoadMode mode) override;

	// One fixed step: simulate, write the awake bodies' poses back, dispatch the records.
	virtual void FixedUpdate();
	// Interpolation and extrapolation between fixed steps, once per frame.
	virtual void DynamicUpdate();
	// Interpolated bodies back at their simulated pose, before the first fixed step of a frame.
	void ResetInterpolatedTransformPosition();
	// Rebuilds an empty active scene, keeping every physic material's values.
	void RecreateScene();

	const Vector3f& GetGravity() const { return m_Gravity; }
	void SetGravity(const Vector3f& gravity);
	float GetMinPenetrationForPenalty() const;
	void SetMinPenetrationForPenalty(float value);
	float GetBounceThreshold() const;
	void SetBounceThreshold(float value);
	float GetSleepVelocity() const;
	void SetSleepVelocity(float value);
	float GetSleepAngularVelocity() const;
	void SetSleepAngularVelocity(float value);
	float GetMaxAngularVelocity() const;
	void SetMaxAngularVelocity(float value);
	int GetSolverIterationCount() const { return m_SolverIterationCount; }
	// Clamped to 1..100.
	void SetSolverIterationCount(int count);

	// The default physic material (null: scene material 0 has friction 0.6).
	PhysicMaterial* GetDefaultMaterial() const { return m_CachedDefaultMaterial; }
	void SetDefaultMaterial(PhysicMaterial* material);

	// Appends a rigid body's node to the sorted list of its transform depth
	// (63 and deeper share list 63, with an error).
	void AddBody(int depth, ListNode<Rigidbody*>& node);
	List& GetInterpolationList() { return m_InterpolationList; }

	// Queries over the active scene's shapes whose layer is in the mask. Ray
	// directions are unit length; a distance of +infinity reaches any range.
	// Raycast leaves the hit untouched on a miss. The arrays returned stay
	// valid until the next call of the same query.
	bool Raycast(const Ray& ray, float distance, RaycastHit& hit, int layerMask);
	const std::vector<RaycastHit>& RaycastAll(const Ray& ray, float distance, int layerMask);
	bool RaycastTest(const Ray& ray, float distance, int layerMask);
	bool SphereTest(const Vector3f& center, float radius, int layerMask);
	bool CapsuleTest(const Vector3f& start, const Vector3f& end, float radius, int layerMask);
	const std::vector<Collider*>& OverlapSphere(const Vector3f& center, float radius, int layerMask);
	// Sets or clears the kit's ignore flag for the two colliders' shapes.
	void IgnoreCollision(Collider& a, Collider& b, bool ignore);

	PhysicsReports& GetReports() { return m_Reports; }

	// Class IDs whose transform-changed handler is off while poses are written.
	const std::vector<int>& GetTransformMessageClasses() const { return m_TransformMessageClasses; }

private:
	void SetupDefaultMaterial();
	void CreateReports();
	void EnableTransformMessages(bool enable);

	Vector3f m_Gravity;
	PPtr<PhysicMaterial> m_DefaultMaterial;
	PhysicMaterial* m_CachedDefaultMaterial = nullptr;
	int m_SolverIterationCount = 6;
	std::vector<int> m_TransformMessageClasses;
	PhysicsReports m_Reports;
	std::vector<RaycastHit> m_RaycastAllHits;
	std::vector<Collider*> m_OverlapResults;
	List m_InterpolationList;
	List m_SortedBodies[kMaxSortedDepth];
};

PhysicsManager& GetPhysicsManager();
PhysicsManager* GetPhysicsManagerPtr();

// What the rest of the engine reaches of physics (Service<PhysicsInterface>),
// installed by the subsystem's registration. Lives for the whole process;
// outside the class's initialisation it answers as PhysicsInterface's own
// bodies do.
class PhysicsInterface;
PhysicsInterface& GetPhysicsService();
NxPhysicsSDK* GetDynamicsSDK();
NxScene* GetDynamicsScene();
NxScene* GetInactiveDynamicsScene();

// Sin/cos rotation of an angular velocity over dt; the identity for |w| <= 1e-5.
Quaternionf AngularVelocityToQuaternion(const Vector3f& w, float dt);

template<class TransferFunction>
void PhysicsManager::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	NxPhysicsSDK* sdk = GetDynamicsSDK();
	// The kit-held settings: each starts as the kit's value, so a field
	// missing from a file keeps it; written back after reading.
	float bounceThreshold = GetBounceThreshold();
	float sleepVelocity = GetSleepVelocity();
	float sleepAngularVelocity = GetSleepAngularVelocity();
	float maxAngularVelocity = GetMaxAngularVelocity();
	float minPenetration = GetMinPenetrationForPenalty();
	transfer.Transfer(m_Gravity, "m_Gravity", 2048);
	transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial", 2048);
	transfer.Transfer(bounceThreshold, "m_BounceThreshold");
	transfer.Transfer(sleepVelocity, "m_SleepVelocity");
	transfer.Transfer(sleepAngularVelocity, "m_SleepAngularVelocity");
	transfer.Transfer(maxAngularVelocity, "m_MaxAngularVelocity");
	transfer.Transfer(minPenetration, "m_MinPenetrationForPenalty");
	transfer.Transfer(m_SolverIterationCount, "m_SolverIterationCount");
	if (transfer.IsReading())
	{
		if (sdk)
		{
			SetBounceThreshold(bounceThreshold);
			SetSleepVelocity(sleepVelocity);
			SetSleepAngularVelocity(sleepAngularVelocity);
			SetMaxAngularVelocity(maxAngularVelocity);
			SetMinPenetrationForPenalty(minPenetration);
		}
		SetSolverIterationCount(m_SolverIterationCount);
		SetDirty();
	}
}
