/*
 * Tests clip authoring and, in a disabled test, writes a fuzzing corpus. The authoring test builds
 * a rotation channel and a position channel with events, then checks the resulting curves and the
 * event order. The corpus test authors several clips and an Animation component and passes each to
 * WriteCorpusFile. That function writes an options byte, then an optional type tree, then the
 * object's serialised bytes, byte-swapped when asked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Content/Clips.h"
#include "Tests/LogCapture.h"
#include "Tools/DataBuilder/DataBuilder.h"

namespace
{
// Derives from LogCaptureTest so a test can check through m_Log that authoring logged nothing. The
// object model is set up once for the suite, before any object is created.
class ClipAuthorTest : public LogCaptureTest
{
protected:
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }
};

// A turn of 350 degrees about z in steps of 175: the second key's
// quaternion is flipped into the first one's hemisphere, and the curves go
// through the keys with smoothed slopes.
TEST_F(ClipAuthorTest, ChannelsBecomeSmoothCurvesInOneHemisphere)
{
	DataBuilder builder;
	Content::ClipChannel turn = { "Hips/Arm", Content::ClipChannel::kRotation, { { 0.0f, Vector3f(0, 0, 0) }, { 1.0f, Vector3f(0, 0, 175) }, { 2.0f, Vector3f(0, 0, 350) } } };
	Content::ClipChannel lift = { "Hips", Content::ClipChannel::kPosition, { { 0.0f, Vector3f(0, 1, 0) }, { 0.5f, Vector3f(0, 2, 0) }, { 1.0f, Vector3f(0, 1, 0) } } };
	// The events are passed out of time order (1.5 before 0.5), and the checks below expect "A"
	// first. Wrap mode 2 is expected to show up as kInternalRepeat on the rotation curve.
	AnimationClip& clip = Content::AuthorClip(builder, "Turn", { turn, lift }, { { 1.5f, "B", "b" }, { 0.5f, "A", "a" } }, 2);
	EXPECT_EQ("Turn", clip.GetName());
	// The four rotation float curves are expected back as one quaternion curve, and the three
	// position curves as one vector curve.
	ASSERT_EQ(1u, clip.GetRotationCurves().size());
	const AnimationCurveTpl<Quaternionf>& rotation = clip.GetRotationCurves()[0].curve;
	ASSERT_EQ(3, rotation.GetKeyCount());
	// Each pair of neighbouring rotation keys must have a non-negative dot product, which means
	// they lie in the same hemisphere.
	for (int k = 0; k + 1 < 3; ++k)
		EXPECT_GE(Dot(rotation.GetKey(k).value, rotation.GetKey(k + 1).value), 0.0f) << k;
	EXPECT_EQ(AnimationCurveTpl<Quaternionf>::kInternalRepeat, rotation.GetPostInfinityCode());

	ASSERT_EQ(1u, clip.GetPositionCurves().size());
	const AnimationCurveTpl<Vector3f>& position = clip.GetPositionCurves()[0].curve;
	// The height goes 1, 2, 1 at 0, 0.5 and 1 seconds. The peak key's smoothed slope is 0, and the
	// first key's slope is (2 - 1) / 0.5 = 2.
	EXPECT_EQ(2.0f, position.GetKey(1).value.y);
	EXPECT_EQ(0.0f, position.GetKey(1).outSlope.y) << "the smoothed slope of a peak";
	EXPECT_FLOAT_EQ(2.0f, position.GetKey(0).outSlope.y);

	ASSERT_EQ(2u, clip.GetEvents().size());
	EXPECT_EQ("A", clip.GetEvents()[0].functionName);
	EXPECT_EQ("b", clip.GetEvents()[1].data);
	EXPECT_TRUE(m_Log.Logs().empty());
}

// Writes the animation clip fuzz target's corpus from authored clips and an
// Animation component (options bit 2) playing them (run by hand with
// --gtest_also_run_disabled_tests).
void WriteCorpusFile(const std::string& name, Object& object, bool swapped, bool safe)
{
	const bool component = object.GetClassID() == ClassID::kAnimation;
	// The options byte sets bit 0 for byte-swapped data, bit 1 for a type tree ahead of the data,
	// and bit 2 when the object is an Animation component rather than a clip.
	std::vector<UInt8> input(1, static_cast<UInt8>((swapped ? 1 : 0) | (safe ? 2 : 0) | (component ? 4 : 0)));
	TypeTree tree;
	GenerateTypeTree(object, &tree, 0);
	if (safe)
		WriteTypeTree(tree, input, 6);
	std::vector<UInt8> bytes;
	WriteObjectToVector(object, &bytes, 0);
	if (swapped)
	{
		// Walks the serialised data using the same type tree and reverses each 2-, 4- or 8-byte
		// leaf in place, so the stored values read in the other byte order. Leaves of any other
		// size, such as single bytes, stay as they are.
		StoredDataVisitor swap;
		swap.onLeaf = [](const TypeTree& leaf, UInt8* value) {
			if (leaf.m_ByteSize == 2 || leaf.m_ByteSize == 4 || leaf.m_ByteSize == 8)
				std::reverse(value, value + leaf.m_ByteSize);
		};
		SInt64 position = 0;
		// If the walk fails, the assertion returns early and no corpus file is written.
		ASSERT_TRUE(VisitStoredData(tree, bytes.data(), static_cast<SInt64>(bytes.size()), &position, swap));
	}
	input.insert(input.end(), bytes.begin(), bytes.end());
	// Files go into the Fuzz/corpus/AnimationClip folder under the source tree, which is created
	// when missing. A later run overwrites a file of the same name.
	const std::filesystem::path folder = std::filesystem::path(VORLAN_SOURCE_DIR) / "Fuzz" / "corpus" / "AnimationClip";
	std::filesystem::create_directories(folder);
	std::ofstream out(folder / name, std::ios::binary);
	out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
}

// Because it is disabled, this test runs only on request. It covers all four combinations of
// swapped and safe for one clip that has rotation, position and scale channels, events and an
// extra float curve.
TEST_F(ClipAuthorTest, DISABLED_WriteAnimationClipFuzzCorpus)
{
	DataBuilder builder;
	Content::ClipChannel wave = { "Hips/Spine/Right Arm", Content::ClipChannel::kRotation,
		{ { 0.0f, Vector3f(0, 0, 35) }, { 0.75f, Vector3f(0, 0, -35) }, { 1.5f, Vector3f(0, 0, 35) } } };
	Content::ClipChannel bob = { "Hips", Content::ClipChannel::kPosition, { { 0.0f, Vector3f(0, 1, 0) }, { 0.75f, Vector3f(0, 1.1f, 0) }, { 1.5f, Vector3f(0, 1, 0) } } };
	Content::ClipChannel grow = { "Hips/Head", Content::ClipChannel::kScale, { { 0.0f, Vector3f(1, 1, 1) }, { 1.5f, Vector3f(1.2f, 1.2f, 1.2f) } } };
	AnimationClip& clip = Content::AuthorClip(builder, "Wave", { wave, bob, grow }, { { 0.0f, "Start", "" }, { 0.75f, "Step", "left" }, { 1.5f, "Step", "right" } }, 2);
	AnimationCurveTpl<float> intensity;
	// These keys are pushed straight into the curve, so they skip the smoothed tangents that
	// AuthorClip gives its keys.
	intensity.GetKeys().push_back(AnimationCurveTpl<float>::Keyframe(0.0f, 1.0f));
	intensity.GetKeys().push_back(AnimationCurveTpl<float>::Keyframe(1.0f, 0.5f));
	// Adds a float curve bound to a numeric class ID instead of a ClassID constant, beside the
	// authored transform curves.
	clip.SetCurve("Lamp", 108, PPtr<MonoScript>(), "m_Intensity", &intensity);
	WriteCorpusFile("streamed", clip, false, false);
	WriteCorpusFile("streamed-swapped", clip, true, false);
	WriteCorpusFile("safe", clip, false, true);
	WriteCorpusFile("safe-swapped", clip, true, true);

	// One time for every key and event: a range without length.
	AnimationClip& instant = Content::AuthorClip(builder, "Instant", { { "A", Content::ClipChannel::kPosition, { { 1.0f, Vector3f(1, 2, 3) }, { 1.0f, Vector3f(4, 5, 6) } } } },
		{ { 1.0f, "At", "one" } }, 4);
	WriteCorpusFile("zero-length", instant, false, false);
	// This clip has no channels at all, only an event, and it is written with a type tree.
	AnimationClip& empty = Content::AuthorClip(builder, "Empty", {}, { { 0.5f, "Only", "event" } });
	WriteCorpusFile("events-only", empty, false, true);

	// A component with a default clip, three attached clips (one of them
	// missing) and looping states.
	Vorlan::GameObject* go = CreateGameObject("Player", "Transform", "Animation", nullptr);
	// Looks up the Animation that CreateGameObject attached, by its class ID.
	Animation& animation = *static_cast<Animation*>(go->QueryComponentImplementation(ClassID::kAnimation));
	animation.SetClip(PPtr<AnimationClip>(&clip));
	// The default-constructed PPtr in the third slot stands for the missing clip.
	animation.GetAnimations() = { PPtr<AnimationClip>(&clip), PPtr<AnimationClip>(&instant), PPtr<AnimationClip>() };
	animation.SetWrapModeField(kWrapModeLoop);
	WriteCorpusFile("animation-streamed", animation, false, false);
	WriteCorpusFile("animation-safe-swapped", animation, true, true);
	// The game object is destroyed only after both component files are written, because
	// WriteCorpusFile serialises the live component.
	DestroyObject(go);
}
}
