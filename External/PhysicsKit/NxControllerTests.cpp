/*
 * Exercises the capsule character controller against small test scenes: creating and releasing its
 * kinematic actor, the flags from landing and hitting a wall, the minimum distance and group mask,
 * the step and slope limits, walking without allocating once warm, reports that release shapes or
 * the controller during a move, and pushing a body versus meeting another controller. The fixture
 * builds each controller with its foot just above a given point and records every hit through
 * RecordingHitReport, whose onShape hook lets a test act from inside a report. Results are read
 * from the unfiltered debug position, the returned flags and the recorded hits.
 */
#include "External/PhysicsKit/PhysicsKitTestSupport.h"
#include "External/PhysicsKit/NxController.h"
#include "Tests/AllocationCounting.h"
#include "Runtime/Math/Quaternion.h"
#include <cmath>
#include <functional>

namespace
{
	// Keeps a copy of every hit in arrival order; shape hits return `action`, so a test can switch
	// to pushing, while controller hits always answer NX_ACTION_NONE.
	class RecordingHitReport : public NxUserControllerHitReport
	{
	public:
		NxControllerAction onShapeHit(const NxControllerShapeHit& hit) override
		{
			// Stored before the hook runs, so a hook that releases the controller still leaves
			// this hit counted; the self-release test relies on exactly one being recorded.
			shapeHits.push_back(hit);
			if (onShape)
				onShape(hit);
			return action;
		}
		NxControllerAction onControllerHit(const NxControllersHit& hit) override
		{
			controllerHits.push_back(hit);
			return NX_ACTION_NONE;
		}
		std::vector<NxControllerShapeHit> shapeHits;
		std::vector<NxControllersHit> controllerHits;
		std::function<void(const NxControllerShapeHit&)> onShape;
		NxControllerAction action = NX_ACTION_NONE;
	};

	const float kRadius = 0.5f;
	const float kHeight = 1.0f;   // the cylinder: the capsule is 2 tall
	const float kSkin = 0.08f;
	// 0.5 + 0.5 + 0.08 = 1.08: the centre sits a radius plus half the cylinder above the capsule's
	// lowest point, plus the skin gap the controller keeps from surfaces.
	const float kFoot = kRadius + 0.5f * kHeight + kSkin;   // centre height when standing on y = 0

	class ControllerTest : public PhysicsKitTest
	{
	protected:
		NxController* Create(const NxVec3& foot, float stepOffset = 0.3f, float slopeLimitDegrees = 45.0f,
			NxUserControllerHitReport* callback = nullptr)
		{
			NxCapsuleControllerDesc desc;
			desc.radius = kRadius;
			desc.height = kHeight;
			desc.skinWidth = kSkin;
			desc.stepOffset = stepOffset;
			// The limit is a cosine: 45 degrees gives about 0.707, and 60 degrees about 0.5.
			desc.slopeLimit = std::cos(slopeLimitDegrees * 3.14159265f / 180.0f);
			desc.callback = callback != nullptr ? callback : &report;
			desc.interactionFlag = NXIF_INTERACTION_USE_FILTER;
			// The extra 0.001 lifts the capsule just clear of a surface at the foot height, so it
			// does not start out touching it.
			desc.position = NxExtendedVec3(foot.x, foot.y + kFoot + 0.001, foot.z);
			return manager.createController(scene, desc);
		}

		// Walks along +x in moves of 0.05 with a little gravity, `count` times.
		void Walk(NxController& controller, int count, NxU32* lastFlags = nullptr)
		{
			NxU32 flags = 0;
			for (int i = 0; i < count; ++i)
				controller.move(NxVec3(0.05f, -0.02f, 0.0f), 0xffffffff, 0.0f, flags);
			// Only the flags of the last move are handed back.
			if (lastFlags)
				*lastFlags = flags;
		}

		NxActor* TiltedBox(const NxVec3& centre, const NxVec3& half, float degreesAboutZ)
		{
			NxBoxShapeDesc box;
			box.dimensions = half;
			NxActorDesc actor;
			actor.shapes.push_back(&box);
			actor.globalPose.t = centre;
			// The box is turned about the z axis around its own centre.
			actor.globalPose.M = NxMat33(AxisAngleToQuaternion(Vector3f(0, 0, 1), degreesAboutZ * 3.14159265f / 180.0f));
			return scene->createActor(actor);
		}

		// Inverts kFoot, so 0 means standing on y = 0; it uses the unfiltered position, so no
		// updateControllers call is needed first.
		double FootHeight(const NxController& c) const { return c.getDebugPosition().y - kFoot; }

		RecordingHitReport report;
		ControllerManager manager;
	};
}

TEST_F(ControllerTest, CreationMakesAKinematicCapsuleActorAndReleaseRemovesIt)
{
	const NxU32 actorsBefore = scene->getNbActors();
	NxController* controller = Create(NxVec3(0, 0, 0));
	ASSERT_NE(controller, nullptr);
	NxActor* actor = controller->getActor();
	ASSERT_NE(actor, nullptr);
	EXPECT_TRUE(actor->isKinematic());
	ASSERT_EQ(actor->getNbShapes(), 1u);
	NxCapsuleShape* capsule = actor->getShapes()[0]->isCapsule();
	ASSERT_NE(capsule, nullptr);
	EXPECT_FLOAT_EQ(capsule->getRadius(), kRadius);
	// The cast holds because Create always passes a capsule descriptor; the new height reaches the
	// existing actor shape directly.
	static_cast<NxCapsuleController*>(controller)->setHeight(3.0f);
	EXPECT_FLOAT_EQ(capsule->getHeight(), 3.0f);
	EXPECT_EQ(manager.getNbControllers(), 1u);
	manager.releaseController(*controller);
	EXPECT_EQ(manager.getNbControllers(), 0u);
	EXPECT_EQ(scene->getNbActors(), actorsBefore);

	NxCapsuleControllerDesc bad;
	bad.radius = 0.0f;
	bad.height = 1.0f;
	// A zero radius fails the descriptor check, so nothing is created.
	EXPECT_EQ(manager.createController(scene, bad), nullptr);
}

TEST_F(ControllerTest, FallingLandsWithTheDownFlagAndAWallGivesTheSidesFlag)
{
	Ground();
	// The wall spans x from 2.5 to 3.5.
	StaticBox(NxVec3(3, 1, 0), NxVec3(0.5f, 2, 2));
	NxController* controller = Create(NxVec3(0, 1, 0));
	// Preset to 99 to show that the move overwrites the flags rather than adding to them.
	NxU32 flags = 99;
	controller->move(NxVec3(0, -2, 0), 0xffffffff, 0.0f, flags);
	EXPECT_EQ(flags, static_cast<NxU32>(NXCC_COLLISION_DOWN));
	EXPECT_NEAR(FootHeight(*controller), 0.0, 0.01);
	ASSERT_EQ(report.shapeHits.size(), 1u);
	EXPECT_NEAR(report.shapeHits[0].worldNormal.y, 1.0f, 1e-3f);
	// The reported length is that of the requested displacement, 2, although the capsule only
	// falls about 1 before landing.
	EXPECT_NEAR(report.shapeHits[0].length, 2.0f, 1e-6f);

	// The wall's face is at x = 2.5: the capsule stops skin-width short of it.
	controller->move(NxVec3(3, 0, 0), 0xffffffff, 0.0f, flags);
	EXPECT_EQ(flags, static_cast<NxU32>(NXCC_COLLISION_SIDES));
	EXPECT_NEAR(controller->getDebugPosition().x, 2.5 - kRadius - kSkin, 0.01);
	EXPECT_NEAR(report.shapeHits.back().worldNormal.x, -1.0f, 1e-3f);
	// The filtered position follows at the manager's update.
	EXPECT_NE(controller->getFilteredPosition().x, controller->getDebugPosition().x);
	manager.updateControllers();
	// With the default sharpness of 1, one update brings the filtered position all the way to the
	// real one.
	EXPECT_EQ(controller->getFilteredPosition().x, controller->getDebugPosition().x);

	// A move shorter than the minimum distance does nothing.
	const double x = controller->getDebugPosition().x;
	controller->move(NxVec3(-0.01f, 0, 0), 0xffffffff, 0.1f, flags);
	// 0.01 is shorter than the minimum distance 0.1, and the flags are still cleared to 0.
	EXPECT_EQ(flags, 0u);
	EXPECT_EQ(controller->getDebugPosition().x, x);
	// Groups left out of the mask are passed through.
	controller->move(NxVec3(3, 0, 0), 0xfffffffe, 0.0f, flags);
	// Bit 0 is off in the mask, so the ground and wall, both met above, are ignored: no flags and
	// the full 3 units of travel.
	EXPECT_EQ(flags, 0u);
	EXPECT_NEAR(controller->getDebugPosition().x, x + 3, 1e-4);
}

TEST_F(ControllerTest, WalkingAlongTheGroundAndIntoAWallAllocatesNothingOnceWarm)
{
	// A report that keeps nothing, as a game's would.
	struct CountingReport : NxUserControllerHitReport
	{
		NxControllerAction onShapeHit(const NxControllerShapeHit&) override { ++hits; return NX_ACTION_NONE; }
		NxControllerAction onControllerHit(const NxControllersHit&) override { return NX_ACTION_NONE; }
		int hits = 0;
	} counting;
	Ground();
	StaticBox(NxVec3(3, 1, 0), NxVec3(0.5f, 2, 2));
	NxController* controller = Create(NxVec3(0, 0, 0), 0.3f, 45.0f, &counting);
	// The wall is met after about 38 moves: the warm-up meets it, so the
	// lifted attempt has run too.
	NxU32 flags = 0;
	Walk(*controller, 60, &flags);
	// After 60 moves the capsule has stood at the wall for about 22 of them, so both flags come
	// from the last move.
	ASSERT_EQ(flags, static_cast<NxU32>(NXCC_COLLISION_SIDES | NXCC_COLLISION_DOWN));
	const int warmHits = counting.hits;

	BeginCountingAllocations();
	Walk(*controller, 100, &flags);
	EXPECT_EQ(EndCountingAllocations(), 0);
	EXPECT_EQ(flags, static_cast<NxU32>(NXCC_COLLISION_SIDES | NXCC_COLLISION_DOWN));
	// 100 moves each reporting the ground and the wall give at least 200 hits.
	EXPECT_GE(counting.hits - warmHits, 200);   // the ground and the wall, every move
}

TEST_F(ControllerTest, StepsUpToTheStepOffsetAreClimbed)
{
	// A 0.25 step is below the 0.3 step offset Create uses; 0.4 is above it.
	const struct { float step; bool climbed; } cases[] = { { 0.25f, true }, { 0.4f, false } };
	for (const auto& c : cases)
	{
		Reset();
		Ground();
		// The step's top is at y = step and its near face at x = 2, so a climbed controller ends
		// past x = 2 with its foot at the step's height.
		StaticBox(NxVec3(3, 0.5f * c.step, 0), NxVec3(1, 0.5f * c.step, 2));
		NxController* controller = Create(NxVec3(0, 0, 0));
		Walk(*controller, 60);
		EXPECT_EQ(controller->getDebugPosition().x > 2.0, c.climbed) << c.step;
		EXPECT_NEAR(FootHeight(*controller), c.climbed ? c.step : 0.0f, 0.02) << c.step;
		manager.releaseController(*controller);
	}
}

TEST_F(ControllerTest, SlopesUpToTheSlopeLimitAreWalked)
{
	// 30 degrees is within the 45 degree limit Create uses; 60 degrees is steeper.
	const struct { float degrees; bool walked; } cases[] = { { 30.0f, true }, { 60.0f, false } };
	for (const auto& c : cases)
	{
		Reset();
		Ground();
		// A long plank turned about z, its surface rising from about x = 1.
		const float a = c.degrees * 3.14159265f / 180.0f;
		// The middle of the plank's top face, 4 along the slope from x = 1; stepping back half the
		// thickness along the normal gives the box centre, so the top face passes through (1, 0).
		const NxVec3 surfaceMid(1.0f + 4.0f * std::cos(a), 4.0f * std::sin(a), 0.0f);
		const NxVec3 normal(-std::sin(a), std::cos(a), 0.0f);
		TiltedBox(surfaceMid - normal * 0.5f, NxVec3(4, 0.5f, 2), c.degrees);
		NxController* controller = Create(NxVec3(-1, 0, 0));
		Walk(*controller, 80);
		// A foot above 0.5 can only be reached by going up the plank.
		EXPECT_EQ(FootHeight(*controller) > 0.5, c.walked) << c.degrees << " foot " << FootHeight(*controller);
		manager.releaseController(*controller);
	}
}

TEST_F(ControllerTest, AReportMayReleaseShapesAndTheControllerItself)
{
	NxActor* ground = Ground();
	// The wall's face is at x = 0.7, within the 1 unit move.
	StaticBox(NxVec3(1.2f, 1, 0), NxVec3(0.5f, 2, 2));
	NxController* controller = Create(NxVec3(0, 0, 0));
	// The side pass meets the wall, the down pass the ground; the wall's
	// report releases the ground, which is then not reported.
	const NxShape* groundShape = ground->getShapes()[0];
	report.onShape = [&](const NxControllerShapeHit& hit)
	{
		// Hits are delivered after the sweep, so the ground hit already collected is skipped once
		// its shape is gone, yet the down flag still shows it was met.
		if (hit.shape != groundShape)
			scene->releaseActor(*ground);
	};
	NxU32 flags;
	controller->move(NxVec3(1, -0.1f, 0), 0xffffffff, 0.0f, flags);
	EXPECT_EQ(flags, static_cast<NxU32>(NXCC_COLLISION_SIDES | NXCC_COLLISION_DOWN));
	ASSERT_EQ(report.shapeHits.size(), 1u);
	EXPECT_NEAR(report.shapeHits[0].worldNormal.x, -1.0f, 1e-3f);

	// The controller releases itself from its first report: no more reports,
	// and it is freed when its move returns.
	Ground();
	report.shapeHits.clear();
	// The controller pointer must not be used after this move returns, since the release frees it
	// then.
	report.onShape = [&](const NxControllerShapeHit&) { manager.releaseController(*controller); };
	controller->move(NxVec3(0.5f, -0.1f, 0), 0xffffffff, 0.0f, flags);
	EXPECT_EQ(report.shapeHits.size(), 1u);
	EXPECT_EQ(manager.getNbControllers(), 0u);
}

TEST_F(ControllerTest, PushMovesADynamicBodyAndAnotherControllerIsReportedApart)
{
	Ground();
	NxActor* box = DynamicBox(NxVec3(1.5f, 0.5f, 0));
	NxController* controller = Create(NxVec3(0, 0, 0));
	NxController* other = Create(NxVec3(0, 0, -3));
	// Lets the dynamic box settle on the ground before its position is taken.
	Step(10);
	const float boxX = box->getGlobalPosition().x;
	// From now on every shape hit asks for the hit body to be pushed along the move.
	report.action = NX_ACTION_PUSH;
	NxU32 flags;
	controller->move(NxVec3(0.5f, 0, 0), 0xffffffff, 0.0f, flags);
	EXPECT_EQ(flags, static_cast<NxU32>(NXCC_COLLISION_SIDES));
	ASSERT_EQ(report.shapeHits.size(), 1u);
	EXPECT_EQ(report.shapeHits[0].shape, box->getShapes()[0]);
	// The push acts through the simulation, so the box only moves once the scene steps.
	Step(5);
	EXPECT_GT(box->getGlobalPosition().x, boxX + 0.05f);

	report.shapeHits.clear();
	// The other controller stands 3 away along -z; meeting its capsule is reported through
	// onControllerHit, never as a shape hit, though its actor is in the scene.
	controller->move(NxVec3(0, 0, -3), 0xffffffff, 0.0f, flags);
	EXPECT_EQ(flags, static_cast<NxU32>(NXCC_COLLISION_SIDES));
	EXPECT_TRUE(report.shapeHits.empty());
	ASSERT_EQ(report.controllerHits.size(), 1u);
	EXPECT_EQ(report.controllerHits[0].other, other);
}
