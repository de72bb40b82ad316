#pragma once
// A physics scene over one Bullet world: actors, materials, the group
// tables, one synchronous step per simulate/fetchResults, the contact and
// trigger reports of that step, and the scene queries.
#include <algorithm>
#include <memory>
#include <vector>
#include "External/PhysicsKit/NxFoundation.h"
#include "External/PhysicsKit/NxUserReports.h"
#include "External/PhysicsKit/NxMaterial.h"
#include "External/PhysicsKit/NxActor.h"
#include "External/PhysicsKit/NxJoint.h"

class NxPhysicsSDK;
class NxWheelShape;
struct NxSceneWorld;
struct NxSceneReports;
class btVector3;

// The kit's scene defaults: gravity zero, fixed steps of 1/60 s (at most 8
// per simulate), no reports.
class NxSceneDesc
{
public:
	NxVec3 gravity;
	NxU32 flags = NX_SF_SIMULATE_SEPARATE_THREAD;
	NxReal maxTimestep = 1.0f / 60.0f;
	NxU32 maxIter = 8;
	NxTimeStepMethod timeStepMethod = NX_TIMESTEP_FIXED;
	NxUserContactReport* userContactReport = nullptr;
	NxUserTriggerReport* userTriggerReport = nullptr;
	NxUserNotify* userNotify = nullptr;
	void* userData = nullptr;

	bool isValid() const;
};

class NxScene
{
public:
	NxPhysicsSDK& getPhysicsSDK() const { return *m_SDK; }

	void setGravity(const NxVec3& gravity);
	void getGravity(NxVec3& gravity) const { gravity = m_Gravity; }
	// Variable: each simulate advances by exactly the time given. Fixed:
	// steps of maxTimestep, at most maxIter per simulate, the rest carried.
	void setTiming(NxReal maxTimestep, NxU32 maxIter, NxTimeStepMethod method);
	void getTiming(NxReal& maxTimestep, NxU32& maxIter, NxTimeStepMethod& method) const;

	// Notify flags for pairs of actors in groups g0 and g1 (both orders).
	void setActorGroupPairFlags(NxActorGroup g0, NxActorGroup g1, NxU32 flags);
	NxU32 getActorGroupPairFlags(NxActorGroup g0, NxActorGroup g1) const;
	// Whether shapes of groups g0 and g1 (0..31) collide; all do at first.
	void setGroupCollisionFlag(NxCollisionGroup g0, NxCollisionGroup g1, bool enable);
	bool getGroupCollisionFlag(NxCollisionGroup g0, NxCollisionGroup g1) const
	{
		return g0 < kGroupCount && g1 < kGroupCount && (m_GroupCollision[g0] & (1u << g1)) != 0;
	}
	// NX_IGNORE_PAIR: the two shapes never collide.
	void setShapePairFlags(NxShape& s0, NxShape& s1, NxU32 flags);
	NxU32 getShapePairFlags(NxShape& s0, NxShape& s1) const;

	NxMaterial* createMaterial(const NxMaterialDesc& desc);
	void releaseMaterial(NxMaterial& material);
	// The material of that index, or the default material 0.
	NxMaterial* getMaterialFromIndex(NxMaterialIndex index) const;
	NxU32 getNbMaterials() const;
	NxMaterialIndex getHighestMaterialIndex() const;

	// Null, with an error on the output stream, for an invalid descriptor.
	NxActor* createActor(const NxActorDesc& desc);
	void releaseActor(NxActor& actor);
	NxU32 getNbActors() const { return static_cast<NxU32>(m_Actors.size()); }
	NxActor** getActors() { return m_Actors.data(); }
	NxU32 getNbStaticShapes() const;
	NxU32 getNbDynamicShapes() const;
	// Null, with an error on the output stream, for an invalid descriptor or
	// actors of another scene.
	NxJoint* createJoint(const NxJointDesc& desc);
	void releaseJoint(NxJoint& joint);
	NxU32 getNbJoints() const { return static_cast<NxU32>(m_Joints.size()); }

	void setUserContactReport(NxUserContactReport* report) { m_ContactReport = report; }
	NxUserContactReport* getUserContactReport() const { return m_ContactReport; }
	void setUserTriggerReport(NxUserTriggerReport* report) { m_TriggerReport = report; }
	NxUserTriggerReport* getUserTriggerReport() const { return m_TriggerReport; }
	void setUserNotify(NxUserNotify* notify) { m_Notify = notify; }
	NxUserNotify* getUserNotify() const { return m_Notify; }

	// One step: simulate runs it, fetchResults calls the reports of that step.
	void simulate(NxReal elapsedTime);
	bool flushStream() { return true; }
	bool fetchResults(NxSimulationStatus status, bool block = true, NxU32* errorState = nullptr);

	// Queries over the shapes whose group bit is set in `groups`. Rays need a
	// unit direction; non-finite input or a negative distance finds nothing.
	NxShape* raycastClosestShape(const NxRay& worldRay, NxShapesType shapeType, NxRaycastHit& hit, NxU32 groups = 0xffffffff, NxReal maxDist = NX_MAX_REAL, NxU32 hintFlags = 0xffffffff) const;
	NxU32 raycastAllShapes(const NxRay& worldRay, NxUserRaycastReport& report, NxShapesType shapeType, NxU32 groups = 0xffffffff, NxReal maxDist = NX_MAX_REAL, NxU32 hintFlags = 0xffffffff) const;
	bool raycastAnyShape(const NxRay& worldRay, NxShapesType shapeType, NxU32 groups = 0xffffffff, NxReal maxDist = NX_MAX_REAL) const;
	bool checkOverlapSphere(const NxSphere& sphere, NxShapesType shapeType = NX_ALL_SHAPES, NxU32 groups = 0xffffffff) const;
	bool checkOverlapCapsule(const NxCapsule& capsule, NxShapesType shapeType = NX_ALL_SHAPES, NxU32 groups = 0xffffffff) const;
	// The shapes whose world bounds meet the sphere (or, accurate, whose
	// surface or inside does): copied into `shapes` up to nbShapes, and
	// handed to the callback in one batch. Returns their count.
	NxU32 overlapSphereShapes(const NxSphere& sphere, NxShapesType shapeType, NxU32 nbShapes, NxShape** shapes,
		NxUserEntityReport<NxShape*>* callback, NxU32 groups = 0xffffffff, bool accurateCollision = false) const;

	void* userData = nullptr;

	// Kit-internal. The scene's Bullet world, made by the first call that
	// needs it.
	NxSceneWorld& world() const { return m_World.get(); }
	bool hasWorld() const { return m_World.made(); }
	NxU32 nextShapeId() { return ++m_LastShapeId; }
	void reportError(NxErrorCode code, const char* message) const;
	// Whether two shapes may collide: groups and ignored pairs.
	bool shapesMayCollide(const NxShape& a, const NxShape& b) const;
	bool hasIgnoredPairs() const { return !m_IgnoredPairs.empty(); }
	void forgetShape(NxShape& shape);
	// The length of the step being taken (during a step), else of the last one.
	NxReal currentStep() const { return m_LastStep; }
	// Lists of shapes held across calls into user code (a controller's hits):
	// a shape released meanwhile is set to null in every watched list.
	void watchShapes(std::vector<NxShape*>* shapes) { m_ShapeWatches.push_back(shapes); }
	// The wheel shapes of the scene, stepped before each Bullet step.
	void addWheel(NxWheelShape* wheel) { m_Wheels.push_back(wheel); }
	void removeWheel(NxWheelShape* wheel) { m_Wheels.erase(std::remove(m_Wheels.begin(), m_Wheels.end(), wheel), m_Wheels.end()); }
	void unwatchShapes(std::vector<NxShape*>* shapes) { m_ShapeWatches.erase(std::remove(m_ShapeWatches.begin(), m_ShapeWatches.end(), shapes), m_ShapeWatches.end()); }
	// Counts kept for the report scan of each step.
	void actorGroupChanged(NxActorGroup from, NxActorGroup to);
	void triggerShapesChanged(NxU32 from, NxU32 to) { m_TriggerShapes += to - from; }
	// Wakes the dynamic, non-kinematic bodies whose contacts touch the actor
	// (or only its shape `shape`, when given). Called before the kit takes
	// the actor's objects out of the world, moves a static actor or changes
	// what a shape collides with: the contacts that hold those bodies go away
	// with it, and Bullet wakes no sleeping body for a contact that vanished.
	// With a `partner` shape: only contacts between the two shapes count,
	// and both sides wake.
	void wakeTouching(const NxActor& actor, const NxShape* shape = nullptr, const NxShape* partner = nullptr);

private:
	friend class NxPhysicsSDK;
	NxScene(NxPhysicsSDK* sdk, const NxSceneDesc& desc);
	~NxScene();

	void step(NxReal dt);
	void collectReports();
	// Whether two actors of the scene are in groups whose pair has notify flags.
	bool notifyingGroupsOccupied() const;
	void dispatchReports();
	void dispatchBreaks();
	void forgetActorPairs(const NxActor& actor);
	// The ray within the scene's bounds: distances and end points.
	bool clipRay(const NxRay& ray, NxReal maxDist, double& t0, double& t1, btVector3& from, btVector3& to) const;

	// The Bullet world, made on first use: a scene costs nothing in Bullet
	// while it holds no actor (until a game's first scene with physics, and
	// always for a scene that stays empty). A scene without a world steps
	// nothing, exactly as an empty world would.
	class LazyWorld
	{
	public:
		explicit LazyWorld(NxScene& scene);
		~LazyWorld();
		LazyWorld(const LazyWorld&) = delete;
		LazyWorld& operator=(const LazyWorld&) = delete;
		NxSceneWorld& get() const;
		NxSceneWorld* operator->() const { return &get(); }
		bool made() const { return m_World != nullptr; }

	private:
		NxScene& m_Scene;
		mutable std::unique_ptr<NxSceneWorld> m_World;
	};

	NxPhysicsSDK* m_SDK;
	LazyWorld m_World;
	std::unique_ptr<NxSceneReports> m_Reports;
	NxVec3 m_Gravity;
	NxReal m_MaxTimestep;
	NxU32 m_MaxIter;
	NxTimeStepMethod m_TimeStepMethod;
	NxReal m_Accumulator = 0.0f;
	NxReal m_LastStep = 0.0f;
	bool m_Simulated = false;
	bool m_TearingDown = false;   // in the destructor: nothing is left to wake
	NxUserContactReport* m_ContactReport;
	NxUserTriggerReport* m_TriggerReport;
	NxUserNotify* m_Notify;

	std::vector<NxActor*> m_Actors;
	std::vector<NxMaterial*> m_Materials;   // by index; released slots are null
	std::vector<NxJoint*> m_Joints;
	// Joints that broke in this simulate, with the force they carried;
	// reported to the notify object in fetchResults.
	std::vector<std::pair<NxJoint*, NxReal>> m_Breaks;
	NxU32 m_NextActorId = 0;
	NxU32 m_LastShapeId = 0;

	static const int kGroupCount = 32;
	NxU32 m_GroupPairFlags[kGroupCount][kGroupCount] = {};
	NxU32 m_GroupCollision[kGroupCount] = {};   // bit j of entry i: groups i and j collide
	NxU32 m_ActorsInGroup[kGroupCount] = {};    // the actors of each group that may notify
	NxU32 m_TriggerShapes = 0;                  // trigger shapes of all actors
	std::vector<uint64_t> m_IgnoredPairs;       // sorted keys of two shape ids
	std::vector<std::vector<NxShape*>*> m_ShapeWatches;
	std::vector<NxWheelShape*> m_Wheels;
};
