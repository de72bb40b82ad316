/*
 * Records every contact and trigger callback the scene makes, so tests can check which events
 * arrive in which step. ContactRecorder walks each contact stream into a flat record of shape
 * pairs, patch normals and a point count. The fixture installs both recorders and gives each pair
 * of groups 0 to 2 the OR of a per-group set of notify flags. The tests then land, rest, lift,
 * wake, teleport and regroup actors and compare the records that come back.
 */
#include "External/PhysicsKit/PhysicsKitTestSupport.h"
#include <string>

namespace
{
	// Holds one contact notification. The stream's contents are flattened, so points counts the
	// points over all pairs and patches together.
	struct ContactRecord
	{
		NxActor* actors[2];
		NxU32 events;
		NxVec3 normalForce;
		std::vector<std::pair<NxShape*, NxShape*>> shapePairs;
		std::vector<NxVec3> normals;          // one per patch
		int points = 0;
	};

	class ContactRecorder : public NxUserContactReport
	{
	public:
		void onContactNotify(NxContactPair& pair, NxU32 events) override
		{
			// The actors, events and summed normal force are copied from the pair. The two vectors
			// and the count are filled from the stream below.
			ContactRecord record = { { pair.actors[0], pair.actors[1] }, events, pair.sumNormalForce, {}, {}, 0 };
			// The stream is walked in three levels. Each goNext call must succeed before its
			// level's data is read: the shapes after goNextPair, the normal after goNextPatch.
			NxContactStreamIterator it(pair.stream);
			while (it.goNextPair())
			{
				record.shapePairs.emplace_back(it.getShape(0), it.getShape(1));
				while (it.goNextPatch())
				{
					record.normals.push_back(it.getPatchNormal());
					while (it.goNextPoint())
						++record.points;
				}
			}
			records.push_back(record);
		}
		std::vector<ContactRecord> records;
	};

	class TriggerRecorder : public NxUserTriggerReport
	{
	public:
		void onTrigger(NxShape& trigger, NxShape& other, NxShapeFlag status) override
		{
			// Only the shape pointers are stored, so a record is meaningful only while those
			// shapes exist.
			records.push_back({ &trigger, &other, status });
		}
		struct Record
		{
			NxShape* trigger;
			NxShape* other;
			NxShapeFlag status;
		};
		std::vector<Record> records;
	};
}

class PhysicsKitReportTest : public PhysicsKitTest
{
protected:
	void SetUp() override
	{
		PhysicsKitTest::SetUp();
		// The scene keeps pointers to these fixture members, which is why they are declared here.
		scene->setUserContactReport(&contacts);
		scene->setUserTriggerReport(&triggers);
		// The engine's notification groups: 0 none, 1 start and end, 2 also touch.
		const NxU32 table[3] = { 0, NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_END_TOUCH, NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_END_TOUCH | NX_NOTIFY_ON_TOUCH };
		// A pair's flags combine both groups' entries. Groups 1 and 2 together give start, end and
		// touch, while 0 with 0 gives nothing.
		for (int i = 0; i < 3; ++i)
			for (int j = 0; j < 3; ++j)
				scene->setActorGroupPairFlags(i, j, table[i] | table[j]);
	}

	ContactRecorder contacts;
	TriggerRecorder triggers;
};

TEST_F(PhysicsKitReportTest, ContactsStartInTheLandingStepTouchWhileRestingAndEndWhenLifted)
{
	struct Case
	{
		NxActorGroup boxGroup, groundGroup;
		bool start, touch, end;
	};
	const Case cases[] = {
		{ 0, 0, false, false, false },
		{ 1, 0, true, false, true },
		{ 0, 1, true, false, true },
		{ 2, 0, true, true, true },
		{ 1, 2, true, true, true },
	};
	for (const Case& c : cases)
	{
		// The recorder is a fixture member that persists across cases, so its records are cleared
		// here as well.
		Reset();
		contacts.records.clear();
		NxActor* ground = Ground();
		ground->setGroup(c.groundGroup);
		NxActor* box = DynamicBox(NxVec3(0, 1.0f, 0));
		box->setGroup(c.boxGroup);

		int landing = -1;
		float bottomAtLanding = 0.0f;
		// bottom is read before each Step, so bottomAtLanding is the height at the start of the
		// step that produced the first record. The box starts with its bottom at 0.5.
		for (int i = 0; i < 30 && landing < 0; ++i)
		{
			const float bottom = box->getGlobalPosition().y - 0.5f;
			Step();
			if (!contacts.records.empty())
			{
				landing = i;
				bottomAtLanding = bottom;
			}
		}
		const std::string name = "box group " + std::to_string(c.boxGroup) + ", ground group " + std::to_string(c.groundGroup);
		if (!c.start)
		{
			// A pair with no notify flags still lands, rests and is lifted, and no stage may
			// produce a record.
			Step(30);
			box->setGlobalPosition(NxVec3(0, 5, 0));
			Step(2);
			EXPECT_TRUE(contacts.records.empty()) << name;
			continue;
		}
		ASSERT_GE(landing, 0) << name;
		// Reported in the step that brought the box down to the ground.
		EXPECT_LT(bottomAtLanding, 0.1f) << name;
		ASSERT_EQ(contacts.records.size(), 1u) << name;
		const ContactRecord& first = contacts.records[0];
		EXPECT_TRUE(first.events & NX_NOTIFY_ON_START_TOUCH) << name;
		EXPECT_EQ((first.events & NX_NOTIFY_ON_TOUCH) != 0, c.touch) << name;
		// The ground was made first: it is actors[0], and the normal points from the box toward it.
		EXPECT_EQ(first.actors[0], ground);
		EXPECT_EQ(first.actors[1], box);
		ASSERT_FALSE(first.normals.empty());
		EXPECT_NEAR(first.normals[0].y, -1.0f, 1e-3f) << name;
		EXPECT_GT(first.points, 0);

		contacts.records.clear();
		Step(5);
		if (c.touch)
		{
			// A touch flag reports once per step while resting, so 5 steps give 5 records, and
			// none of them carries start again.
			ASSERT_EQ(contacts.records.size(), 5u) << name;
			for (const ContactRecord& r : contacts.records)
				EXPECT_EQ(r.events, NxU32(NX_NOTIFY_ON_TOUCH)) << name;
			// Resting: the ground carries the box's weight.
			EXPECT_NEAR(contacts.records.back().normalForce.y, -9.81f, 2.0f) << name;
		}
		else
			EXPECT_TRUE(contacts.records.empty()) << name;

		contacts.records.clear();
		// Moving the box 5 up separates it within one step, which yields a single end report that
		// has no contact points.
		box->setGlobalPosition(NxVec3(0, 5, 0));
		Step();
		ASSERT_EQ(contacts.records.size(), 1u) << name;
		EXPECT_EQ(contacts.records[0].events, NxU32(NX_NOTIFY_ON_END_TOUCH)) << name;
		EXPECT_EQ(contacts.records[0].points, 0);
	}
}

TEST_F(PhysicsKitReportTest, APairOfSleepingBodiesReportsNothingUntilWoken)
{
	// Ground in group 2 with the box in group 0 gives touch reports for their pair.
	Ground()->setGroup(2);
	NxActor* box = DynamicBox(NxVec3(0, 0.5f, 0));
	// 100 steps are expected to let the box fall asleep. After wakeUp the pair reports touch only,
	// since it was already touching.
	Step(100);
	ASSERT_TRUE(box->isSleeping());
	contacts.records.clear();
	Step(5);
	EXPECT_TRUE(contacts.records.empty());
	box->wakeUp();
	Step();
	ASSERT_EQ(contacts.records.size(), 1u);
	EXPECT_EQ(contacts.records[0].events, NxU32(NX_NOTIFY_ON_TOUCH));
}

TEST_F(PhysicsKitReportTest, ATriggerReportsEnterStayLeaveAndNeverCollides)
{
	// The zone has half sizes (2, 1, 2) at y 3, so it spans y 2 to 4. The box starts at y 6 moving
	// down at 5.
	NxBoxShapeDesc zone;
	zone.dimensions = NxVec3(2, 1, 2);
	zone.shapeFlags = NX_TRIGGER_ENABLE;
	NxActorDesc zoneActor;
	zoneActor.shapes.push_back(&zone);
	zoneActor.globalPose.t = NxVec3(0, 3, 0);
	NxActor* trigger = scene->createActor(zoneActor);
	NxActor* box = DynamicBox(NxVec3(0, 6, 0), NxVec3(0.25f, 0.25f, 0.25f));
	box->setLinearVelocity(NxVec3(0, -5, 0));

	Step(100);
	// There is no ground, so ending below -10 shows the zone never stopped the box.
	EXPECT_LT(box->getGlobalPosition().y, -10.0f);   // fell straight through
	ASSERT_GE(triggers.records.size(), 3u);
	EXPECT_EQ(triggers.records.front().status, NX_TRIGGER_ON_ENTER);
	EXPECT_EQ(triggers.records.front().trigger, trigger->getShapes()[0]);
	EXPECT_EQ(triggers.records.front().other, box->getShapes()[0]);
	// Every record between the first and the last must be a stay.
	for (size_t i = 1; i + 1 < triggers.records.size(); ++i)
		EXPECT_EQ(triggers.records[i].status, NX_TRIGGER_ON_STAY);
	EXPECT_EQ(triggers.records.back().status, NX_TRIGGER_ON_LEAVE);
	EXPECT_TRUE(contacts.records.empty());

	// A trigger shape on a moving body follows it; only the enabled reports come.
	triggers.records.clear();
	NxSphereShapeDesc sensor;
	sensor.radius = 1.0f;
	// Only the enter flag is set, so staying in or leaving the sensor produces no record. One
	// record is therefore expected.
	sensor.shapeFlags = NX_TRIGGER_ON_ENTER;
	NxActor* carrier = ShapelessBody(NxVec3(10, 0, 0));
	carrier->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
	NxShape* sensorShape = carrier->createShape(sensor);
	ASSERT_NE(sensorShape, nullptr);
	// The target sits 4 ahead of the carrier, in the carrier's direction of travel, and gravity is
	// off for both so the approach stays on one line.
	NxActor* target = DynamicBox(NxVec3(14, 0, 0), NxVec3(0.5f, 0.5f, 0.5f), 1.0f, 0, 0, NX_BF_DISABLE_GRAVITY);
	carrier->setLinearVelocity(NxVec3(5, 0, 0));
	Step(60);
	ASSERT_EQ(triggers.records.size(), 1u);
	EXPECT_EQ(triggers.records[0].trigger, sensorShape);
	EXPECT_EQ(triggers.records[0].other, target->getShapes()[0]);
	EXPECT_EQ(triggers.records[0].status, NX_TRIGGER_ON_ENTER);
}

// Steps with nothing to report skip the scan of the touching pairs: an
// actor moved into a notifying group, or a shape made a trigger, reports
// from the next step.
TEST_F(PhysicsKitReportTest, ReportsFollowGroupAndTriggerChangesOfExistingActors)
{
	Ground();
	NxActor* box = DynamicBox(NxVec3(0, 0.5f, 0));
	NxActor* zone = StaticBox(NxVec3(10, 0.5f, 0), NxVec3(1, 1, 1));
	// The box and the ground are both in group 0, whose pair has no notify flags.
	Step(3);
	EXPECT_TRUE(contacts.records.empty());

	// The pair already touches, so one record carries start and touch together.
	box->setGroup(2);
	Step();
	ASSERT_EQ(contacts.records.size(), 1u);
	EXPECT_EQ(contacts.records[0].events, NxU32(NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_TOUCH));
	EXPECT_EQ(contacts.records[0].actors[1], box);

	box->setGroup(0);
	// These two steps absorb whatever report the group change causes. Only the step after the
	// clear must be silent.
	Step(2);
	contacts.records.clear();
	Step();
	EXPECT_TRUE(contacts.records.empty());

	// The zone becomes a trigger and the box is moved into it, so an enter should come in the same
	// step.
	zone->getShapes()[0]->setFlag(NX_TRIGGER_ENABLE, true);
	box->setGlobalPosition(NxVec3(10, 0.5f, 0));
	Step();
	ASSERT_EQ(triggers.records.size(), 1u);
	EXPECT_EQ(triggers.records[0].trigger, zone->getShapes()[0]);
	EXPECT_EQ(triggers.records[0].status, NX_TRIGGER_ON_ENTER);
}

TEST_F(PhysicsKitReportTest, GroupsAndIgnoredPairsDecideWhatCollides)
{
	// Only the pair of groups 3 and 3 is turned off. 3 with 4 keeps its default of colliding.
	scene->setGroupCollisionFlag(3, 3, false);
	EXPECT_FALSE(scene->getGroupCollisionFlag(3, 3));
	EXPECT_TRUE(scene->getGroupCollisionFlag(3, 4));
	NxActor* ground = StaticBox(NxVec3(0, -0.5f, 0), NxVec3(50, 0.5f, 50), 3);
	NxActor* passes = DynamicBox(NxVec3(0, 2, 0), NxVec3(0.5f, 0.5f, 0.5f), 1.0f, 3);
	NxActor* rests = DynamicBox(NxVec3(3, 2, 0), NxVec3(0.5f, 0.5f, 0.5f), 1.0f, 4);
	NxActor* ignored = DynamicBox(NxVec3(6, 2, 0), NxVec3(0.5f, 0.5f, 0.5f), 1.0f, 0);
	scene->setShapePairFlags(*ground->getShapes()[0], *ignored->getShapes()[0], NX_IGNORE_PAIR);
	// The flags are read back with the shapes swapped, so the order of the pair does not matter.
	EXPECT_EQ(scene->getShapePairFlags(*ignored->getShapes()[0], *ground->getShapes()[0]), NxU32(NX_IGNORE_PAIR));

	// Shapes inside a compound are filtered one by one: only the group-0 child meets the ground.
	NxActor* compound = TwoBoxBody(NxVec3(9, 2, 0), NxVec3(0, 1, 0), NxVec3(0, 0, 0), 3, 3);
	ASSERT_NE(compound, nullptr);
	// Moving child 0 out of group 3 means its pair with the group-3 ground still collides.
	compound->getShapes()[0]->setGroup(0);

	Step(100);
	EXPECT_LT(passes->getGlobalPosition().y, -5.0f);
	EXPECT_NEAR(rests->getGlobalPosition().y, 0.5f, 0.02f);
	EXPECT_LT(ignored->getGlobalPosition().y, -5.0f);
	// The lower child went through the ground; the upper one stands on it.
	EXPECT_NEAR(compound->getShapes()[0]->getGlobalPosition().y, 0.5f, 0.05f);

	// Clearing the ignore flag makes the pair collide again.
	scene->setShapePairFlags(*ground->getShapes()[0], *ignored->getShapes()[0], 0);
	// The position and velocity are reset so the box falls again from height 2.
	ignored->setGlobalPosition(NxVec3(6, 2, 0));
	ignored->setLinearVelocity(NxVec3(0, 0, 0));
	Step(100);
	EXPECT_NEAR(ignored->getGlobalPosition().y, 0.5f, 0.02f);
}

TEST_F(PhysicsKitReportTest, ContactStreamsNameTheShapesThatTouch)
{
	NxActor* ground = Ground();
	ground->setGroup(2);
	// The second box sits higher: only the first reaches the ground.
	NxActor* actor = TwoBoxBody(NxVec3(0, 1, 0), NxVec3(-1, 0, 0), NxVec3(1, 1, 0));
	// Frozen rotation keeps the body from tipping, so only the lower box ever touches the ground.
	actor->raiseBodyFlag(NX_BF_FROZEN_ROT);
	Step(40);
	ASSERT_FALSE(contacts.records.empty());
	const ContactRecord& last = contacts.records.back();
	// Exactly one shape pair is expected: the ground's shape with the actor's first shape.
	ASSERT_EQ(last.shapePairs.size(), 1u);
	EXPECT_EQ(last.actors[1], actor);
	EXPECT_EQ(last.shapePairs[0].first, ground->getShapes()[0]);
	EXPECT_EQ(last.shapePairs[0].second, actor->getShapes()[0]);
}
