/*
 * Exercises AnimationClip through SetCurve, AddEvent, ClipAnimation, destruction and its stored
 * form. SetCurve routes a Transform property by its prefix into the path's rotation, position or
 * scale record, or into a float curve, and a null curve removes a record. Each test reads the
 * records back through the getters and checks the captured log. A state made by Watch has its
 * change mask cleared, so the test can see whether the clip notified it. The byte tests build the
 * expected little-endian words by hand.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/AnimationTestHelpers.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"
#include "Tests/LogCapture.h"

namespace
{
using namespace AnimationTest;

class AnimationClipTest : public AnimationObjectsTest
{
protected:
	// A state playing the clip, its change mask cleared: the mask shows
	// whether the clip told its states of a change.
	AnimationState& Watch(AnimationClip& clip)
	{
		AnimationState& state = NewState();
		state.Init("watch", &clip, 0.0, kWrapModeDefault);
		// Cleared after Init, so any bit read later can only come from what the clip did
		// afterwards.
		state.SetChangeMask(0);
		return state;
	}
};

// A default script reference, passed wherever the curve is not on a script component.
const PPtr<MonoScript> kNoScript;

TEST_F(AnimationClipTest, TransformCurvesByPrefixAndComponent)
{
	AnimationClip& clip = NewClip();
	AnimationState& state = Watch(clip);
	// Keys 0.5 at time 0 and −0.5 at time 1, with repeat before and ping-pong after, so each
	// component written below shows 0.5 in key 0 and −0.5 in key 1.
	FloatCurve curve = MakeCurve({ Key(0, 0.5f), Key(1, -0.5f) }, FloatCurve::kInternalRepeat, FloatCurve::kInternalPingPong);

	// The "localRotation" and "m_LocalRotation" prefixes both reach the one rotation record of
	// "Arm". The component letter picks the quaternion component that the float keys fill, and the
	// rest start at zero.
	clip.SetCurve("Arm", ClassID::kTransform, kNoScript, "localRotation.w", &curve);
	ASSERT_EQ(1u, clip.GetRotationCurves().size());
	const AnimationCurveTpl<Quaternionf>& rotation = clip.GetRotationCurves()[0].curve;
	EXPECT_EQ(2, rotation.GetKeyCount());
	EXPECT_EQ(Quaternionf(0, 0, 0, 0.5f), rotation.GetKey(0).value);
	EXPECT_EQ(FloatCurve::kInternalRepeat, rotation.GetPreInfinityCode()) << "a new record takes the curve's codes";
	EXPECT_EQ(FloatCurve::kInternalPingPong, rotation.GetPostInfinityCode());
	EXPECT_EQ(AnimationState::kRebindCurves, state.GetChangeMask());

	// Filling x in the existing record keeps the w already there, so key 0 becomes (0.5, 0, 0,
	// 0.5).
	clip.SetCurve("Arm", ClassID::kTransform, kNoScript, "m_LocalRotation.x", &curve);
	EXPECT_EQ(1u, clip.GetRotationCurves().size()) << "one record per path";
	EXPECT_EQ(Quaternionf(0.5f, 0, 0, 0.5f), clip.GetRotationCurves()[0].curve.GetKey(0).value);

	// The dot before the component letter is not required: "m_LocalPositionz" fills z.
	clip.SetCurve("Arm", ClassID::kTransform, kNoScript, "m_LocalPositionz", &curve);
	clip.SetCurve("Arm", ClassID::kTransform, kNoScript, "localScale.y", &curve);
	ASSERT_EQ(1u, clip.GetPositionCurves().size());
	EXPECT_EQ(Vector3f(0, 0, 0.5f), clip.GetPositionCurves()[0].curve.GetKey(0).value);
	EXPECT_EQ(Vector3f(0, -0.5f, 0), clip.GetScaleCurves()[0].curve.GetKey(1).value);
	EXPECT_TRUE(m_Log.Logs().empty());

	// A prefix other than the six is a float curve of the Transform.
	clip.SetCurve("Arm", ClassID::kTransform, kNoScript, "m_LocalEulerAngles.x", &curve);
	// The Euler-angle property lands here with the Transform's class ID, not in a vector record.
	ASSERT_EQ(1u, clip.GetFloatCurves().size());
	EXPECT_EQ(ClassID::kTransform, clip.GetFloatCurves()[0].classID);
}

// An unknown component logs the error but still creates the path's position record, with no keys.
TEST_F(AnimationClipTest, AnInvalidComponentLeavesAnEmptyRecord)
{
	AnimationClip& clip = NewClip();
	AnimationState& state = Watch(clip);
	FloatCurve curve = MakeCurve({ Key(0, 1), Key(1, 2) });
	clip.SetCurve("Body", ClassID::kTransform, kNoScript, "m_LocalPosition.w", &curve);
	ASSERT_EQ(1u, m_Log.Count());
	EXPECT_EQ("Can't assign curve because m_LocalPosition.w is not a valid Transform property.", m_Log.Logs()[0].message);
	EXPECT_EQ(kError, m_Log.Logs()[0].mode);
	ASSERT_EQ(1u, clip.GetPositionCurves().size());
	EXPECT_EQ("Body", clip.GetPositionCurves()[0].path);
	EXPECT_EQ(0, clip.GetPositionCurves()[0].curve.GetKeyCount());
	EXPECT_EQ(AnimationState::kRebindCurves, state.GetChangeMask()) << "the states are told all the same";
}

// Removal with a null curve works only on a whole property. A single component is refused with an
// error naming the property to remove instead, and nothing changes.
TEST_F(AnimationClipTest, RemovingTransformCurves)
{
	struct Case
	{
		const char* property;
		const char* error;
	};
	const Case refused[] = {
		{ "m_LocalRotation.x", "Can't remove individual animation rotation curve m_LocalRotation.x you must remove the entire animation curve with m_LocalRotation." },
		{ "localPosition.y", "Can't remove individual position animation curve localPosition.y you must remove the entire animation curve with m_LocalPosition." },
		{ "m_LocalScale.z", "Can't remove individual scale animation curve m_LocalScale.z you must remove the entire animation curve with m_LocalScale." },
	};
	AnimationClip& clip = NewClip();
	FloatCurve curve = MakeCurve({ Key(0, 1), Key(1, 2) });
	// One record of each kind on path "A", set before watching so the mask starts clear.
	for (const char* property : { "m_LocalRotation.x", "m_LocalPosition.y", "m_LocalScale.z" })
		clip.SetCurve("A", ClassID::kTransform, kNoScript, property, &curve);
	AnimationState& state = Watch(clip);
	for (const Case& c : refused)
	{
		// Cleared for each case, so the count covers only this property's message.
		m_Log.Clear();
		clip.SetCurve("A", ClassID::kTransform, kNoScript, c.property, nullptr);
		ASSERT_EQ(1u, m_Log.Count()) << c.property;
		EXPECT_EQ(c.error, m_Log.Logs()[0].message);
	}
	EXPECT_EQ(1u, clip.GetRotationCurves().size());
	EXPECT_EQ(1u, clip.GetPositionCurves().size());
	EXPECT_EQ(1u, clip.GetScaleCurves().size());
	EXPECT_EQ(0, state.GetChangeMask()) << "no callback for a refused removal";

	clip.SetCurve("Missing", ClassID::kTransform, kNoScript, "m_LocalRotation", nullptr);
	EXPECT_EQ(0, state.GetChangeMask()) << "nor for a curve that is not there";
	// The whole-property names remove a record with either prefix. Position stays because it was
	// never removed as a whole.
	clip.SetCurve("A", ClassID::kTransform, kNoScript, "localRotation", nullptr);
	clip.SetCurve("A", ClassID::kTransform, kNoScript, "m_LocalScale", nullptr);
	EXPECT_TRUE(clip.GetRotationCurves().empty());
	EXPECT_TRUE(clip.GetScaleCurves().empty());
	EXPECT_EQ(1u, clip.GetPositionCurves().size());
	EXPECT_EQ(AnimationState::kRebindCurves, state.GetChangeMask());
}

TEST_F(AnimationClipTest, FloatCurvesByClassPathPropertyAndScript)
{
	AnimationClip& clip = NewClip();
	FloatCurve curve = MakeCurve({ Key(0, 1), Key(1, 2) }, FloatCurve::kInternalPingPong, 7);
	const PPtr<MonoScript> first = PPtr<MonoScript>::FromInstanceID(101);
	const PPtr<MonoScript> second = PPtr<MonoScript>::FromInstanceID(102);
	clip.SetCurve("", ClassID::kMonoBehaviour, first, "speed", &curve);
	clip.SetCurve("", ClassID::kMonoBehaviour, second, "speed", &curve);
	ASSERT_EQ(2u, clip.GetFloatCurves().size()) << "two scripts, two records";
	EXPECT_EQ(7, clip.GetFloatCurves()[0].curve.GetPostInfinityCode()) << "the whole curve is copied, codes included";

	FloatCurve other = MakeCurve({ Key(0, 9), Key(2, 9) });
	// The same class, path, property and script replaces that record's curve. The key at time 2
	// shows the new curve.
	clip.SetCurve("", ClassID::kMonoBehaviour, first, "speed", &other);
	ASSERT_EQ(2u, clip.GetFloatCurves().size());
	EXPECT_EQ(2.0f, clip.GetFloatCurves()[0].curve.GetKey(1).time) << "replaced in place";
	// A null curve removes only the record matching the script, and the second script's record
	// moves to index 0.
	clip.SetCurve("", ClassID::kMonoBehaviour, first, "speed", nullptr);
	ASSERT_EQ(1u, clip.GetFloatCurves().size());
	EXPECT_EQ(second, clip.GetFloatCurves()[0].script);

	clip.ClearCurves();
	EXPECT_TRUE(clip.GetFloatCurves().empty());
}

TEST_F(AnimationClipTest, EventsAndRanges)
{
	AnimationClip& clip = NewClip();
	const float inf = std::numeric_limits<float>::infinity();
	// An empty clip has the inverted range (+inf, −inf), so any event or key time widens both
	// ends.
	EXPECT_EQ(std::make_pair(inf, -inf), clip.GetRange());
	for (float time : { 0.5f, 1.0f, 2.0f })
	{
		AnimationEvent event;
		event.time = time;
		event.data = "old";
		clip.AddEvent(event);
	}
	// Watched after the first three events, so the mask reflects only the fourth.
	AnimationState& state = Watch(clip);
	AnimationEvent event;
	event.time = 1.0f;
	event.data = "new";
	// On equal times the new event goes first, giving the order 0.5 old, 1.0 new, 1.0 old, 2.0
	// old.
	clip.AddEvent(event);
	ASSERT_EQ(4u, clip.GetEvents().size());
	EXPECT_EQ("new", clip.GetEvents()[1].data) << "before the events of equal time";
	EXPECT_EQ("old", clip.GetEvents()[2].data);
	EXPECT_EQ(AnimationState::kRebindCurves, state.GetChangeMask());
	EXPECT_EQ(std::make_pair(0.5f, 2.0f), clip.GetRange()) << "events only";
	EXPECT_EQ(std::make_pair(0.5f, 2.0f), state.GetRange()) << "the state read the new range";

	// Keys at −1 and 1.5 widen the start to −1, while the events still hold the end at 2.
	// Pre-infinity repeats, so the playable start opens to −inf; the end stays 2.
	FloatCurve curve = MakeCurve({ Key(-1, 0), Key(1.5f, 1) }, FloatCurve::kInternalRepeat, FloatCurve::kInternalClamp);
	clip.SetCurve("", ClassID::kTransform, kNoScript, "m_LocalPosition.x", &curve);
	EXPECT_EQ(std::make_pair(-1.0f, 2.0f), clip.GetRange());
	EXPECT_EQ(std::make_pair(-inf, 2.0f), clip.GetPlayableRange());
}

TEST_F(AnimationClipTest, ClipAnimationCutsEveryCurveWithALoopKey)
{
	AnimationClip& clip = NewClip();
	clip.SetSampleRate(10.0f);
	FloatCurve curve;
	// Keys every 5 frames at 10 per second, times 0 to 4, each value equal to its frame number.
	for (int frame = 0; frame <= 40; frame += 5)
		curve.GetKeys().push_back(Key(static_cast<float>(frame) / 10.0f, static_cast<float>(frame)));
	// Mode 2 sets the repeat code, yet the cut curves below read back clamp.
	curve.SetPostInfinity(2);
	clip.SetCurve("", ClassID::kTransform, kNoScript, "m_LocalRotation.w", &curve);
	clip.SetCurve("", ClassID::kTransform, kNoScript, "m_LocalScale.x", &curve);
	clip.SetCurve("", ClassID::kLight, kNoScript, "m_Intensity", &curve);
	AnimationState& state = Watch(clip);
	// Keeps frames 10 to 30 shifted to start at time 0, which is keys 10, 15, 20, 25 and 30 at
	// times 0 to 2. It then appends a key one frame later, at 2.1; in the scale curve that key
	// holds 10, the first kept key's value.
	AnimationClip::ClipAnimation(clip, 30, 10, true);
	for (const AnimationCurveTpl<Vector3f>* vector : { &clip.GetScaleCurves()[0].curve })
	{
		ASSERT_EQ(6, vector->GetKeyCount()) << "frames 10 .. 30, then the loop key";
		EXPECT_FLOAT_EQ(2.1f, vector->GetKey(5).time) << "frame 21";
		EXPECT_EQ(10.0f, vector->GetKey(5).value.x);
		EXPECT_EQ(FloatCurve::kInternalClamp, vector->GetPostInfinityCode());
	}
	const FloatCurve& floats = clip.GetFloatCurves()[0].curve;
	ASSERT_EQ(6, floats.GetKeyCount());
	EXPECT_EQ(0.0f, floats.GetKey(0).time);
	EXPECT_EQ(10.0f, floats.GetKey(0).value);
	EXPECT_FLOAT_EQ(2.1f, floats.GetKey(5).time);
	ASSERT_EQ(6, clip.GetRotationCurves()[0].curve.GetKeyCount());
	// Cutting sends no callback, so the mask stays at 0.
	EXPECT_EQ(0, state.GetChangeMask()) << "no callback";
}

TEST_F(AnimationClipTest, DestroyingAClipLetsGoOfItsStates)
{
	// Made with Object::Produce so DestroyObject can tear it down. The states are allocated with
	// new and each is released at the end.
	Object* clip = Object::Produce(ClassID::kAnimationClip);
	AnimationState* first = new AnimationState();
	AnimationState* second = new AnimationState();
	first->Init("a", static_cast<AnimationClip*>(clip), 0.0, kWrapModeLoop);
	second->Init("b", static_cast<AnimationClip*>(clip), 0.0, kWrapModeLoop);
	first->SetChangeMask(0);
	second->SetChangeMask(0);
	// Destroying the clip clears each state's clip, sets kRebindCurves and makes ShouldUse false.
	DestroyObject(clip);
	for (AnimationState* state : { first, second })
	{
		EXPECT_EQ(nullptr, state->GetClip());
		EXPECT_EQ(AnimationState::kRebindCurves, state->GetChangeMask());
		EXPECT_FALSE(state->ShouldUse());
		state->Release();
	}
}

// The stored form, byte for byte.
TEST_F(AnimationClipTest, AnEmptyClipsExactBytes)
{
	AnimationClip& clip = NewClip();
	clip.SetName("walk");
	std::vector<UInt8> bytes;
	WriteObjectToVector(clip, &bytes, 0);
	const UInt32 sampleRate = 0x42700000; // 60.0f
	std::vector<UInt8> expected;
	// Appends a 32-bit word low byte first, matching the little-endian form written here.
	auto word = [&](UInt32 value) {
		for (int i = 0; i < 4; ++i)
			expected.push_back(static_cast<UInt8>(value >> (8 * i)));
	};
	// The name is its length 4 and then four characters, needing no padding because four is
	// already a multiple of four.
	word(4);
	for (char c : std::string("walk"))
		expected.push_back(static_cast<UInt8>(c));
	// Four zero words lie between the name and the sample rate, and a zero event count comes last.
	for (int i = 0; i < 4; ++i)
		word(0);
	word(sampleRate);
	word(0);
	EXPECT_EQ(expected, bytes);
}

TEST_F(AnimationClipTest, APathIsPaddedToFourBytes)
{
	AnimationClip& clip = NewClip();
	FloatCurve curve = MakeCurve({ Key(0, 1), Key(1, 2) });
	clip.SetCurve("Hips1", ClassID::kTransform, kNoScript, "m_LocalPosition.x", &curve);
	std::vector<UInt8> bytes;
	WriteObjectToVector(clip, &bytes, 0);
	// Name (4 bytes, empty), rotation count, position count, one curve of two
	// keys (4 + 2 × 40 + 8 bytes), then the path.
	const size_t path = 4 + 4 + 4 + (4 + 2 * 40 + 8);
	// A key is 40 bytes: time plus three Vector3f values of 12 bytes. The 4 before the keys is the
	// key count and the 8 after them are the two wrap codes, which puts the path length at byte
	// 104. The path needs 12 more bytes: the length word and eight characters.
	ASSERT_GE(bytes.size(), path + 12);
	UInt32 length;
	std::memcpy(&length, &bytes[path], 4);
	EXPECT_EQ(5u, length);
	// Five characters, padded with three zero bytes to eight.
	EXPECT_EQ(0, std::memcmp(&bytes[path + 4], "Hips1\0\0\0", 8));
}

TEST_F(AnimationClipTest, RoundTripsInBothByteOrdersKeepingOrder)
{
	AnimationClip& clip = NewClip();
	clip.SetName("wave");
	clip.SetSampleRate(30.0f);
	// Key 0 has in-slope 0.5 and out-slope 0.25, which become the y of the quaternion slopes.
	FloatCurve curve = MakeCurve({ Key(0, 1, 0.5f, 0.25f), Key(1, 2) });
	// Added out of alphabetical order, so the reads show that insertion order is kept rather than
	// sorted.
	for (const char* path : { "b", "a", "c" })
		clip.SetCurve(path, ClassID::kTransform, kNoScript, "m_LocalRotation.y", &curve);
	clip.SetCurve("a", ClassID::kTransform, kNoScript, "m_LocalPosition.x", &curve);
	clip.SetCurve("a", ClassID::kTransform, kNoScript, "m_LocalScale.z", &curve);
	clip.SetCurve("a/b", ClassID::kMonoBehaviour, PPtr<MonoScript>(), "speed", &curve);
	AnimationEvent events[2];
	events[0].time = 0.25f;
	events[0].functionName = "Step";
	events[0].data = "left";
	events[0].messageOptions = 3;
	events[1].time = 0.75f;
	events[1].functionName = "Step";
	events[1].data = "right";
	for (const AnimationEvent& event : events)
		clip.AddEvent(event);

	// Through a file of each byte order: the big-endian one is read by the
	// byte-swapping reader.
	for (bool bigEndian : { false, true })
	{
		SerializedFileWriter writer("clips", SerializedFile::kCurrentFileVersion, bigEndian);
		ASSERT_TRUE(writer.AddObject(clip, 1));
		MemoryFile file(WriteFileBytes(writer));
		ASSERT_TRUE(file.opened);
		Object* object = file.file.ReadObject(1, 0, kCreateObjectDefault, nullptr, nullptr);
		ASSERT_NE(nullptr, object);
		AnimationClip* read = &Keep<AnimationClip>(object);
		EXPECT_EQ("wave", read->GetName());
		EXPECT_EQ(30.0f, read->GetSampleRate());
		ASSERT_EQ(3u, read->GetRotationCurves().size());
		EXPECT_EQ("b", read->GetRotationCurves()[0].path);
		EXPECT_EQ("a", read->GetRotationCurves()[1].path);
		// Record 2 is "c", and its out-slope y carries the 0.25 through both byte orders.
		EXPECT_EQ(Quaternionf(0, 0.25f, 0, 0), read->GetRotationCurves()[2].curve.GetKey(0).outSlope);
		ASSERT_EQ(1u, read->GetFloatCurves().size());
		EXPECT_EQ("a/b", read->GetFloatCurves()[0].path);
		EXPECT_EQ("speed", read->GetFloatCurves()[0].attribute);
		EXPECT_EQ(ClassID::kMonoBehaviour, read->GetFloatCurves()[0].classID);
		ASSERT_EQ(2u, read->GetEvents().size());
		EXPECT_EQ("left", read->GetEvents()[0].data);
		EXPECT_EQ(3, read->GetEvents()[0].messageOptions);
		EXPECT_EQ(0.75f, read->GetEvents()[1].time);
	}

	// A streamed read over a clip that had curves leaves exactly the stored
	// records.
	std::vector<UInt8> bytes;
	WriteObjectToVector(clip, &bytes, 0);
	AnimationClip& over = NewClip();
	// Four records with other paths. After the read only the three stored ones remain.
	for (const char* path : { "x", "y", "z", "w" })
		over.SetCurve(path, ClassID::kTransform, kNoScript, "m_LocalRotation.x", &curve);
	ASSERT_FALSE(StreamedReadObject(over, bytes));
	ASSERT_EQ(3u, over.GetRotationCurves().size());
	EXPECT_EQ("c", over.GetRotationCurves()[2].path);
	// Value 1 in y comes from the stored curve, not from the x of the record it overwrote.
	EXPECT_EQ(Quaternionf(0, 1, 0, 0), over.GetRotationCurves()[2].curve.GetKey(0).value);
}

TEST_F(AnimationClipTest, FieldsMissingFromAFileKeepTheClipsValues)
{
	AnimationClip& clip = NewClip();
	AnimationEvent event;
	event.time = 1.0f;
	clip.AddEvent(event);
	std::vector<UInt8> bytes;
	WriteObjectToVector(clip, &bytes, 0);
	TypeTree tree = GeneratedTypeTree<ClassID::kAnimationClip>();
	// The last two fields, "m_SampleRate" and "m_Events", are not stored.
	ASSERT_EQ("m_Events", tree.m_Children.back().m_Name);
	tree.m_Children.pop_back();
	ASSERT_EQ("m_SampleRate", tree.m_Children.back().m_Name);
	tree.m_Children.pop_back();
	// The sample rate, then the event count and one event (time, two empty
	// strings, options).
	bytes.resize(bytes.size() - 4 - (4 + 4 + 4 + 4 + 4));
	AnimationClip& read = NewClip();
	read.AddEvent(event);
	// Set before the read. Their fields are absent from the tree, so these values must survive.
	read.SetSampleRate(24.0f);
	EXPECT_FALSE(SafeReadObject(read, tree, bytes));
	EXPECT_EQ(24.0f, read.GetSampleRate());
	EXPECT_EQ(1u, read.GetEvents().size());
}
}
