/*
 * Checks how the Animation component binds its clips' curves to targets and blends its states into
 * them. The fixture builds a root object carrying a Transform and an Animation, with three
 * descendants: Arm, Arm/Hand and Leg. Each test attaches clips through Clip and Constant before
 * calling BuildAnimationStates, because states are made only while the state list is empty. It
 * then rebinds with RebuildStateForEverything or leaves Sample to bind on demand. Results are read
 * from the bound-curve table, each state's curve slots, the transform-changed mask and the
 * transforms' local values, and the weight tests run once with three states and once with 32 extra
 * unused ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationTestHelpers.h"
#include "External/duvaveviz/Library/FastPropertyName.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/NotificationManager.h"
#include "Tests/AllocationCounting.h"

// Binding an Animation component's clips to targets and blending its states
// into them.
namespace
{
using namespace AnimationTest;

// Given as the script of every curve here: all curves animate built-in classes, never a script's
// field.
const PPtr<MonoScript> kNoScript;

// The weight tests derive from this fixture, so each of their cases can rebuild the whole
// hierarchy with TearDown and SetUp.
class AnimationBindingTest : public AnimationObjectsTest
{
protected:
	// Bindings watch their targets through the notification manager.
	void SetUp() override
	{
		// Produced and registered before any object exists, so bindings made later can watch their
		// targets for destruction, which DestroyingABoundComponentDropsTheBinding relies on.
		m_Notifications = static_cast<NotificationManager*>(Object::Produce(ClassID::kNotificationManager));
		GetManagerContext().m_Managers[ManagerContext::kNotificationManager] = m_Notifications;
		// Clip paths resolve from this Transform, so the empty path names the root itself.
		m_Root = &Keep<Vorlan::GameObject>(CreateGameObject("Root", "Transform", "Animation", nullptr));
		m_Animation = static_cast<Animation*>(m_Root->QueryComponentImplementation(ClassID::kAnimation));
		Transform& arm = AddChild(RootTransform(), "Arm");
		AddChild(arm, "Hand");
		AddChild(RootTransform(), "Leg");
	}

	void TearDown() override
	{
		// The base teardown runs first, while the manager is still registered, so objects it
		// destroys can still notify; only then is the manager unhooked and destroyed.
		AnimationObjectsTest::TearDown();
		GetManagerContext().m_Managers[ManagerContext::kNotificationManager] = nullptr;
		DestroyObject(m_Notifications);
	}

	Transform& RootTransform() { return *static_cast<Transform*>(m_Root->QueryComponentImplementation(ClassID::kTransform)); }
	Transform& AddChild(Transform& parent, const char* name)
	{
		Vorlan::GameObject* go = CreateGameObject(name, "Transform", nullptr);
		Transform& transform = *static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform));
		transform.SetParent(&parent, 0);
		return transform;
	}
	Transform& Find(const char* path) { return *FindRelativeTransformWithPath(RootTransform(), path); }

	// A clip of constant curves (two keys each) named name.
	AnimationClip& Clip(const std::string& name)
	{
		// Pushing the clip into m_Animations attaches it; this must happen before
		// BuildAnimationStates for the clip to get a state.
		AnimationClip& clip = NewClip();
		clip.SetName(name);
		m_Animation->GetAnimations().push_back(&clip);
		return clip;
	}
	static void Constant(AnimationClip& clip, const char* path, const char* property, float value, int classID = ClassID::kTransform)
	{
		// Two equal keys at 0 and 1 return value at every time in the clip, so results do not
		// depend on the states' times.
		FloatCurve curve = MakeCurve({ Key(0, value), Key(1, value) });
		clip.SetCurve(path, classID, kNoScript, property, &curve);
	}
	// Every state of the component enabled at weight w (in state order).
	void Weights(std::initializer_list<float> weights)
	{
		// Weights go to states by index in GetStates; each state is also enabled, since a disabled
		// state adds nothing whatever its weight.
		size_t k = 0;
		for (float w : weights)
		{
			AnimationState& state = *m_Animation->GetStates()[k++];
			state.SetEnabled(true);
			state.SetWeight(w);
		}
	}
	AnimationState& State(const std::string& name) { return *m_Animation->GetState(name); }

	NotificationManager* m_Notifications = nullptr;
	Vorlan::GameObject* m_Root = nullptr;
	Animation* m_Animation = nullptr;
};

TEST_F(AnimationBindingTest, TwoClipsShareOneBoundCurvePerTarget)
{
	// Both clips animate Hand's z rotation and so share one bound curve; Leg's y position adds a
	// second, giving two entries rather than three.
	AnimationClip& wave = Clip("wave");
	AnimationClip& grab = Clip("grab");
	Constant(wave, "Arm/Hand", "m_LocalRotation.z", 0.5f);
	Constant(grab, "Arm/Hand", "m_LocalRotation.z", -0.5f);
	Constant(grab, "Leg", "m_LocalPosition.y", 2.0f);
	m_Animation->BuildAnimationStates();
	m_Animation->RebuildStateForEverything();
	ASSERT_EQ(2u, m_Animation->GetBoundCurves().size());
	// The binding order is not fixed here: if entry 0 is a rotation it is Hand's, otherwise Hand
	// is entry 1.
	const int hand = m_Animation->GetBoundCurves()[0].targetType == kBindTransformRotation ? 0 : 1;
	// A state's slot, indexed by bound-curve position, points at its own clip's curve record.
	EXPECT_EQ(&wave.GetRotationCurves()[0].curve, State("wave").GetCurves()[hand]);
	EXPECT_EQ(&grab.GetRotationCurves()[0].curve, State("grab").GetCurves()[hand]);
	// wave has no Leg curve, so its slot for that target stays empty.
	EXPECT_EQ(nullptr, State("wave").GetCurves()[1 - hand]);
	// Bits traced from these tests: position 1, rotation 2, scale 8.
	EXPECT_EQ(3, m_Animation->GetTransformChangedMask()) << "rotation and position";
	// Hand and Leg are animated and neither lies below the other, so both are roots; Arm,
	// unanimated, is not.
	ASSERT_EQ(2u, m_Animation->GetTransformRoots().size());
}

TEST_F(AnimationBindingTest, AMissingPathIsDroppedAndIndicesCompact)
{
	AnimationClip& clip = Clip("walk");
	Constant(clip, "Arm", "m_LocalPosition.x", 1.0f);
	// Root has no Tail: this curve is erased, and the other two take indices 0 and 1 with no gap.
	Constant(clip, "Tail", "m_LocalPosition.x", 1.0f);
	Constant(clip, "Leg", "m_LocalScale.x", 1.0f);
	m_Animation->BuildAnimationStates();
	m_Animation->RebuildStateForEverything();
	ASSERT_EQ(2u, m_Animation->GetBoundCurves().size());
	for (const BoundCurve& bound : m_Animation->GetBoundCurves())
		EXPECT_NE(kUnbound, bound.targetType);
	EXPECT_NE(nullptr, State("walk").GetCurves()[0]);
	EXPECT_NE(nullptr, State("walk").GetCurves()[1]);
	// Arm's position bit 1 plus Leg's scale bit 8 gives 9.
	EXPECT_EQ(9, m_Animation->GetTransformChangedMask());
}

TEST_F(AnimationBindingTest, MaterialAttributes)
{
	struct Case
	{
		const char* attribute;
		bool binds;
		int operation, component, material;
	};
	// Each row gives the operation (type bits 0-3), the component (bits 28-31) and the integer
	// carried in the pointer, which is the bracketed slot, or 0 without one. Scale x is component
	// 0 and offset x and y are 2 and 3; an unknown component letter, or a bracket with no dot
	// after it, does not bind.
	const Case cases[] = {
		{ "[1]._Color.a", true, kBindMaterialColor, 3, 1 },
		{ "_MainTex.offset.y", true, kBindMaterialTexScaleOffset, 3, 0 },
		{ "_MainTex.offset.x", true, kBindMaterialTexScaleOffset, 2, 0 },
		{ "_MainTex.scale.x", true, kBindMaterialTexScaleOffset, 0, 0 },
		{ "_MainTex.rotation", true, kBindMaterialTexRotation, 0, 0 },
		{ "_Color.r", true, kBindMaterialColor, 0, 0 },
		{ "_Shininess", true, kBindMaterialFloat, 0, 0 },
		{ "_Color.q", false, 0, 0, 0 },
		{ "[2]_Color", false, 0, 0, 0 },
	};
	for (const Case& c : cases)
	{
		void* pointer = nullptr;
		int type = -1;
		EXPECT_EQ(c.binds, GetAnimationBinder().CalculateTargetPtr(ClassID::kMaterial, m_Animation, c.attribute, &pointer, &type)) << c.attribute;
		if (!c.binds)
			continue;
		EXPECT_EQ(c.operation, type & 0xF) << c.attribute;
		EXPECT_EQ(c.component, (type >> 28) & 0xF) << c.attribute;
		// The pointer is read back as an integer, never dereferenced.
		EXPECT_EQ(c.material, static_cast<int>(reinterpret_cast<intptr_t>(pointer))) << c.attribute;
	}
}

TEST_F(AnimationBindingTest, AFieldPathOfTheTransformBindsAsAFloat)
{
	AnimationClip& clip = Clip("slide");
	FloatCurve curve = MakeCurve({ Key(0, 0), Key(1, 4) });
	clip.SetCurve("Leg", ClassID::kTransform, kNoScript, "m_LocalPosition.x", &curve);
	// Stored as a float curve of the Transform, not a position curve.
	clip.GetPositionCurves().clear();
	// Rebuilt by hand as a float record, so the binder sees a field path of the Transform instead
	// of a position channel.
	AnimationClip::FloatCurve record;
	record.path = "Leg";
	record.classID = ClassID::kTransform;
	record.attribute = "m_LocalPosition.x";
	record.curve = curve;
	clip.GetFloatCurves().push_back(record);
	m_Animation->BuildAnimationStates();
	m_Animation->RebuildStateForEverything();
	ASSERT_EQ(1u, m_Animation->GetBoundCurves().size());
	EXPECT_EQ(kBindFloat, m_Animation->GetBoundCurves()[0].targetType);
	// Though bound as a plain float, the write still sets the position bit 1 of the changed mask.
	EXPECT_EQ(1, m_Animation->GetTransformChangedMask());
	Weights({ 1.0f });
	// Keys 0 at time 0 and 4 at time 1 interpolate to 2 at time 0.5.
	State("slide").SetTime(0.5f);
	m_Animation->Sample();
	EXPECT_FLOAT_EQ(2.0f, Find("Leg").GetLocalPosition().x);
}

// A curve's class may be a base class (Renderer, Behaviour): its targets on
// different paths may then be components of different classes, and a field
// found in one class's layout never binds on a class without it.
TEST_F(AnimationBindingTest, AFieldOfOneClassNeverBindsOnAnother)
{
	struct Case
	{
		int curveClass;
		const char* attribute;
		const char* has;     // the class with the field, bound first
		const char* hasNot;  // a class of the same base without it
	};
	const Case cases[] = {
		{ ClassID::kRenderer, "m_UpdateWhenOffscreen", "SkinnedMeshRenderer", "MeshRenderer" },
		{ ClassID::kBehaviour, "m_PlayAutomatically", "Animation", "Light" },
	};
	AnimationClip& clip = Clip("mixed");
	std::vector<Vorlan::Component*> expected;
	// Numbers the path pairs A0/B0 and A1/B1, so each case's paths are distinct.
	int n = 0;
	for (const Case& c : cases)
	{
		// Paths in map order: the class with the field binds first.
		const std::string first = "A" + std::to_string(n);
		const std::string second = "B" + std::to_string(n++);
		Vorlan::GameObject& with = *CreateGameObject(first, "Transform", c.has, nullptr);
		Vorlan::GameObject& without = *CreateGameObject(second, "Transform", c.hasNot, nullptr);
		for (Vorlan::GameObject* go : { &with, &without })
			static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform))->SetParent(&RootTransform(), 0);
		expected.push_back(with.QueryComponentImplementation(c.curveClass));
		// This object does have a component of the curve's class, so its curve can fail only for
		// lack of the field.
		ASSERT_NE(nullptr, without.QueryComponentImplementation(c.curveClass)) << c.hasNot;
		Constant(clip, first.c_str(), c.attribute, 1.0f, c.curveClass);
		Constant(clip, second.c_str(), c.attribute, 1.0f, c.curveClass);
	}
	m_Animation->BuildAnimationStates();
	m_Animation->RebuildStateForEverything();
	std::vector<Vorlan::Component*> bound;
	for (const BoundCurve& curve : m_Animation->GetBoundCurves())
		bound.push_back(static_cast<Vorlan::Component*>(curve.targetObject));
	// Only the components with the field end up bound, and the comparison also fixes their order
	// to that of the cases.
	EXPECT_EQ(expected, bound);
}

TEST_F(AnimationBindingTest, ARecursiveMixingSetFillsOnlyItsSubtree)
{
	AnimationClip& clip = Clip("reach");
	Constant(clip, "Arm", "m_LocalPosition.x", 1.0f);
	Constant(clip, "Arm/Hand", "m_LocalPosition.x", 1.0f);
	Constant(clip, "Leg", "m_LocalPosition.x", 1.0f);
	m_Animation->BuildAnimationStates();
	// Added after BuildAnimationStates, because the state must exist, and before the rebind that
	// fills the slots; being recursive, it covers Arm and Arm/Hand.
	State("reach").AddMixingTransform(Find("Arm"), true);
	m_Animation->RebuildStateForEverything();
	int filled = 0;
	for (size_t j = 0; j < m_Animation->GetBoundCurves().size(); ++j)
	{
		const Transform* target = static_cast<Transform*>(m_Animation->GetBoundCurves()[j].targetObject);
		const bool inSubtree = target == &Find("Arm") || target == &Find("Arm/Hand");
		// Leg's curve is in the clip but outside the mixing subtree, so its slot stays empty.
		EXPECT_EQ(inSubtree, State("reach").GetCurves()[j] != nullptr);
		filled += inSubtree;
	}
	EXPECT_EQ(2, filled);
}

TEST_F(AnimationBindingTest, DestroyingABoundComponentDropsTheBinding)
{
	AnimationClip& clip = Clip("walk");
	Constant(clip, "Arm", "m_LocalPosition.x", 3.0f);
	Constant(clip, "Leg", "m_LocalPosition.x", 5.0f);
	m_Animation->BuildAnimationStates();
	Weights({ 1.0f });
	// There is no explicit rebind: this first Sample binds both curves.
	m_Animation->Sample();
	ASSERT_EQ(2u, m_Animation->GetBoundCurves().size());
	Transform& leg = Find("Leg");
	// Destroying the game object takes the Leg transform with it; the binding is dropped at once,
	// not at the next sample.
	DestroyObject(leg.GetGameObjectPtr());
	EXPECT_TRUE(m_Animation->GetBoundCurves().empty());
	EXPECT_NE(0, m_Animation->GetDirtyFlags() & Animation::kRebuildCurves);
	// This sample rebinds; the Leg curve no longer resolves, leaving one binding, and Arm still
	// gets 3.
	m_Animation->Sample();
	ASSERT_EQ(1u, m_Animation->GetBoundCurves().size());
	EXPECT_EQ(3.0f, Find("Arm").GetLocalPosition().x);
}

TEST_F(AnimationBindingTest, AClipEditedOrDestroyedIsRebound)
{
	AnimationClip& clip = Clip("walk");
	Constant(clip, "Arm", "m_LocalPosition.x", 3.0f);
	m_Animation->BuildAnimationStates();
	Weights({ 1.0f });
	m_Animation->Sample();
	// SetCurve reallocates the records the tables pointed into.
	for (const char* path : { "Leg", "Arm/Hand", "" })
		Constant(clip, path, "m_LocalScale.x", 2.0f);
	// The edited clip is rebound here: Arm's position plus scales on Leg, Arm/Hand and the root
	// give 4 entries.
	m_Animation->Sample();
	EXPECT_EQ(4u, m_Animation->GetBoundCurves().size());
	EXPECT_EQ(2.0f, Find("Leg").GetLocalScale().x);
	// Removed from the owned list so that teardown does not destroy the clip a second time.
	m_Owned.erase(std::find(m_Owned.begin(), m_Owned.end(), clip.GetInstanceID()));
	DestroyObject(&clip);
	// The state outlives its clip, and a rebind finds nothing to bind.
	m_Animation->Sample();
	EXPECT_TRUE(m_Animation->GetBoundCurves().empty()) << "a state without a clip is never read";
}

TEST_F(AnimationBindingTest, SampleAnimationPastTheEndPosesTheLastFrame)
{
	AnimationClip& clip = NewClip();
	FloatCurve curve = MakeCurve({ Key(0, 0), Key(2, 8) });
	clip.SetCurve("Arm/Hand", ClassID::kTransform, kNoScript, "m_LocalPosition.y", &curve);
	// The clip is not attached to the component; with keys 0 and 8 at times 0 and 2 and wrap mode
	// Once, time 5 clamps to 8 and time 1 gives 4.
	SampleAnimation(*m_Root, clip, 5.0f, kWrapModeOnce);
	EXPECT_EQ(8.0f, Find("Arm/Hand").GetLocalPosition().y);
	SampleAnimation(*m_Root, clip, 1.0f, kWrapModeOnce);
	EXPECT_FLOAT_EQ(4.0f, Find("Arm/Hand").GetLocalPosition().y);
}

// The blended weights, read back from constant position curves of values
// 1, 10 and 100: x = Σ weight × value.
class AnimationWeightTest : public AnimationBindingTest, public ::testing::WithParamInterface<bool>
{
protected:
	// States a, b, c (layers as given) animating Arm's x with 1, 10, 100;
	// with the parameter set, 32 more states (never used) force the
	// per-target path.
	void MakeStates(std::initializer_list<int> layers, bool onlyA = false)
	{
		// Names and values pair by position (c is 100, b is 10, a is 1); the length of layers
		// fixes how many of them are made.
		const char* names[] = { "c", "b", "a" };
		const float values[] = { 100.0f, 10.0f, 1.0f };
		size_t i = 0;
		for (int layer : layers)
		{
			(void)layer;
			AnimationClip& clip = Clip(names[i]);
			Constant(clip, "Arm", "m_LocalPosition.x", values[i]);
			if (onlyA && i == 2)
				Constant(clip, "Leg", "m_LocalPosition.x", values[i]);
			++i;
		}
		// With the parameter set there are 35 states, more than the 32 bits of the int state
		// masks.
		if (GetParam())
			for (int k = 0; k < 32; ++k)
				Constant(Clip("unused" + std::to_string(k)), "Arm", "m_LocalPosition.x", 1000.0f);
		m_Animation->BuildAnimationStates();
		// Layers are set once the states exist, in the same order as the clips.
		i = 0;
		for (int layer : layers)
			State(names[i++]).SetLayer(layer);
	}
	void Set(const char* name, float weight)
	{
		State(name).SetEnabled(true);
		State(name).SetWeight(weight);
	}
	float Arm() { return Find("Arm").GetLocalPosition().x; }
	float Leg() { return Find("Leg").GetLocalPosition().x; }
};

TEST_P(AnimationWeightTest, WeightsByLayerAndGroup)
{
	struct Case
	{
		const char* name;
		std::initializer_list<int> layers; // of c, b, a
		float c, b, a;                      // weights, 0: not playing
		float expected;
	};
	// Worked through: two 0.25 weights sum to 0.5 and are scaled to 0.5 each, giving 50 + 5 = 55;
	// a lone 0.3 is scaled to 1; a layer-1 weight of 0.6 leaves 0.4 for layer 0, giving 60 + 4 =
	// 64; three weights on one layer sum to 2.5 and become 0.2, 0.4 and 0.4, giving 24.4.
	const Case cases[] = {
		{ "0.25 and 0.25 blend at 0.5 each", { 0, 0 }, 0.25f, 0.25f, 0, 0.5f * 100 + 0.5f * 10 },
		{ "a lone 0.3 applies fully", { 0 }, 0.3f, 0, 0, 100 },
		{ "U (layer 1, 0.6) over A (layer 0, 1)", { 1, 0 }, 0.6f, 1.0f, 0, 0.6f * 100 + 0.4f * 10 },
		{ "U 0.5 over X and Y on layer 0", { 1, 0, 0 }, 0.5f, 1.0f, 1.0f, 0.5f * 100 + 0.5f * 10 },
		{ "all three on one layer", { 0, 0, 0 }, 0.5f, 1.0f, 1.0f, 0.2f * 100 + 0.4f * 10 + 0.4f * 1 },
	};
	for (const Case& c : cases)
	{
		// Each case rebuilds the fixture, with the owned and state lists emptied between TearDown
		// and SetUp; the framework tears down the last case.
		TearDown();
		m_Owned.clear();
		m_States.clear();
		SetUp();
		MakeStates(c.layers);
		const char* names[] = { "c", "b", "a" };
		const float weights[] = { c.c, c.b, c.a };
		for (size_t i = 0; i < c.layers.size(); ++i)
			if (weights[i] > 0)
				Set(names[i], weights[i]);
		m_Animation->Sample();
		EXPECT_NEAR(c.expected, Arm(), 1e-4f) << c.name;
	}
}

TEST_P(AnimationWeightTest, AHigherLayerTakesOnlyTheTargetsItAnimates)
{
	MakeStates({ 1, 0 }, false);
	// b (layer 0) also drives the leg, which c (layer 1) does not.
	Constant(*State("b").GetClip(), "Leg", "m_LocalPosition.x", 10.0f);
	Set("c", 1.0f);
	Set("b", 1.0f);
	// The Leg curve was added after BuildAnimationStates; this sample picks it up because an
	// edited clip is rebound.
	m_Animation->Sample();
	EXPECT_NEAR(100.0f, Arm(), 1e-4f) << "the lower layer gets 0 where both animate";
	EXPECT_NEAR(10.0f, Leg(), 1e-4f) << "and 1 where only it animates";
}

// Runs every weight test once without and once with the 32 extra states.
INSTANTIATE_TEST_SUITE_P(BitMaskAndPerTarget, AnimationWeightTest, ::testing::Bool());

TEST_F(AnimationBindingTest, RotationsAndBools)
{
	// q and −q are one orientation.
	AnimationClip& plus = Clip("plus");
	AnimationClip& minus = Clip("minus");
	// The same orientation is keyed component by component, positive on one clip and negated on
	// the other.
	const Quaternionf q = NormalizeSafe(Quaternionf(0.3f, 0.1f, 0.0f, 0.9f));
	const char* names[] = { "m_LocalRotation.x", "m_LocalRotation.y", "m_LocalRotation.z", "m_LocalRotation.w" };
	for (int c = 0; c < 4; ++c)
	{
		Constant(plus, "Arm", names[c], q[c]);
		Constant(minus, "Arm", names[c], -q[c]);
	}
	// A bool field: the component's own play-automatically flag.
	FloatCurve flag = MakeCurve({ Key(0, 0.0005f), Key(1, 0.0005f) });
	// An empty path and the Animation class reach the root's own component; its field is a bool,
	// so the blended float is converted when written.
	plus.SetCurve("", ClassID::kAnimation, kNoScript, "m_PlayAutomatically", &flag);
	m_Animation->BuildAnimationStates();
	// At 0.5 each, a plain average of q and −q would be zero, so the check below needs the blend
	// to bring both into one hemisphere first.
	Weights({ 0.5f, 0.5f });
	m_Animation->Sample();
	const Quaternionf blended = Find("Arm").GetLocalRotation();
	EXPECT_NEAR(1.0f, std::fabs(Dot(blended, q)), 1e-5f);
	EXPECT_FALSE(m_Animation->GetPlayAutomatically()) << "0.0005 reads false";
	flag = MakeCurve({ Key(0, -0.002f), Key(1, -0.002f) });
	// Replacing the curve edits the clip, so the next sample rebinds it.
	plus.SetCurve("", ClassID::kAnimation, kNoScript, "m_PlayAutomatically", &flag);
	m_Animation->Sample();
	EXPECT_TRUE(m_Animation->GetPlayAutomatically()) << "−0.002 reads true";
}

TEST_F(AnimationBindingTest, AdditiveStatesAddRelativeToTheirFirstKey)
{
	AnimationClip& base = Clip("base");
	Constant(base, "Arm", "m_LocalPosition.x", 1.0f);
	AnimationClip& lift = Clip("lift");
	FloatCurve curve = MakeCurve({ Key(0, 5), Key(1, 7) });
	lift.SetCurve("Arm", ClassID::kTransform, kNoScript, "m_LocalPosition.x", &curve);
	m_Animation->BuildAnimationStates();
	// Blend mode 1 makes lift additive: it adds its value minus its first key, 5, onto what base
	// produced.
	State("lift").SetBlendMode(1);
	Weights({ 1.0f, 1.0f });
	m_Animation->Sample();
	EXPECT_FLOAT_EQ(1.0f, Find("Arm").GetLocalPosition().x) << "at its first key it adds nothing";
	// At time 1 lift reads 7, which adds 7 − 5 = 2 to base's 1.
	State("lift").SetTime(1.0f);
	m_Animation->Sample();
	EXPECT_FLOAT_EQ(3.0f, Find("Arm").GetLocalPosition().x);
	State("lift").SetWeight(2.0f);
	m_Animation->Sample();
	EXPECT_FLOAT_EQ(3.0f, Find("Arm").GetLocalPosition().x) << "weight 2 adds as weight 1";

	// Only additive states: the blend pass writes nothing, the additive one
	// adds onto what the target holds.
	State("base").SetEnabled(false);
	// With base off, nothing overwrites this value, so adding 2 gives 12.
	Find("Arm").SetLocalPosition(Vector3f(10, 0, 0));
	m_Animation->Sample();
	EXPECT_FLOAT_EQ(12.0f, Find("Arm").GetLocalPosition().x);
}

TEST_F(AnimationBindingTest, ThirtyTwoStatesKeepATargetWithoutContributors)
{
	// 32 states use every bit of an int state mask, the sign bit included.
	for (int k = 0; k < 32; ++k)
		Constant(Clip("s" + std::to_string(k)), "Arm", "m_LocalPosition.x", 9.0f);
	m_Animation->BuildAnimationStates();
	Find("Arm").SetLocalPosition(Vector3f(4, 0, 0));
	m_Animation->GetStates()[0]->SetEnabled(true);
	// Only state 0 is enabled, at a weight small enough to count as no contribution, so Arm keeps
	// the 4 set above instead of taking 9.
	m_Animation->GetStates()[0]->SetWeight(0.00005f);
	m_Animation->Sample();
	EXPECT_EQ(4.0f, Find("Arm").GetLocalPosition().x);
}

TEST_F(AnimationBindingTest, SamplingAllocatesNothingOnceBound)
{
	for (const char* name : { "a", "b" })
	{
		AnimationClip& clip = Clip(name);
		Constant(clip, "Arm", "m_LocalRotation.z", 0.5f);
		Constant(clip, "Leg", "m_LocalPosition.y", 1.0f);
		Constant(clip, "Arm/Hand", "m_LocalScale.x", 2.0f);
	}
	m_Animation->BuildAnimationStates();
	Weights({ 0.5f, 0.5f });
	// This first sample binds and grows the blend scratch; only the samples after it are counted.
	m_Animation->Sample();
	BeginCountingAllocations();
	for (int i = 0; i < 100; ++i)
	{
		// Times run from 0 to 0.99 in steps of 0.01.
		m_Animation->GetStates()[0]->SetTime(static_cast<float>(i) * 0.01f);
		m_Animation->Sample();
	}
	EXPECT_EQ(0, EndCountingAllocations());
}
}

namespace
{
// A material property curve writes into the renderer's own instance of its
// material, made once; a slot the renderer does not have is skipped.
TEST_F(AnimationBindingTest, MaterialCurvesWriteTheRenderersOwnInstance)
{
	Vorlan::GameObject& lamp = *CreateGameObject("Lamp", "Transform", "MeshRenderer", nullptr);
	Transform& lampTransform = *static_cast<Transform*>(lamp.QueryComponentImplementation(ClassID::kTransform));
	// The lamp is a child of the root, so the path "Lamp" reaches it.
	lampTransform.SetParent(&RootTransform(), 0);
	// Querying by the base Renderer class returns the MeshRenderer.
	Renderer& renderer = *static_cast<Renderer*>(lamp.QueryComponentImplementation(ClassID::kRenderer));
	Vorlan::Material& shared = Keep<Vorlan::Material>(Object::Produce(ClassID::kMaterial));
	renderer.SetMaterialCount(1);
	// Slot 0 holds the shared material; the renderer has no slot 3.
	renderer.SetMaterial(&shared, 0);

	AnimationClip& clip = Clip("glow");
	FloatCurve red = MakeCurve({ Key(0, 0.25f), Key(1, 0.75f) });
	clip.SetCurve("Lamp", ClassID::kMaterial, kNoScript, "_Color.r", &red);
	// The bracket names slot 3, which the renderer lacks, so this curve is skipped.
	clip.SetCurve("Lamp", ClassID::kMaterial, kNoScript, "[3]._Color.g", &red);
	m_Animation->BuildAnimationStates();
	Weights({ 1.0f });
	// The sample puts the renderer's own instance into slot 0 and writes red 0.25, the value at
	// time 0.
	m_Animation->Sample();
	Vorlan::Material* instance = renderer.GetMaterial(0);
	ASSERT_NE(nullptr, instance);
	// The instance is the renderer's, made at run time: the test lets it go.
	Keep<Vorlan::Material>(instance);
	EXPECT_NE(&shared, instance);
	DuvaveViz::FastPropertyName color("_Color");
	EXPECT_FLOAT_EQ(0.25f, instance->GetColor(color).r);
	EXPECT_EQ(1, renderer.GetMaterialCount()) << "slot 3 is not made";

	// The next sample must fetch the instance from the renderer again, and it gets the same one.
	m_Animation->ClearCachedMaterials();
	State("glow").SetTime(1.0f);
	m_Animation->Sample();
	EXPECT_EQ(instance, static_cast<Vorlan::Material*>(renderer.GetMaterial(0))) << "one instance";
	EXPECT_FLOAT_EQ(0.75f, instance->GetColor(color).r);

	// A sample outside an update (a script's Sample) keeps no material for
	// later: the renderer may drop its instance before the next sample.
	for (const BoundMaterial& bound : m_Animation->GetBoundMaterials())
		EXPECT_EQ(nullptr, bound.instantiatedMaterial);
	// With the shared material back in slot 0, the next sample makes a new instance and writes
	// 0.75, the value at time 1.
	renderer.SetMaterial(&shared, 0);
	m_Animation->Sample();
	Vorlan::Material* second = renderer.GetMaterial(0);
	ASSERT_NE(nullptr, second);
	Keep<Vorlan::Material>(second);
	EXPECT_NE(&shared, second) << "a new instance for the renderer";
	EXPECT_NE(instance, second);
	EXPECT_FLOAT_EQ(0.75f, second->GetColor(color).r);
	EXPECT_NE(0.75f, shared.GetColor(color).r) << "the shared material keeps its colour";
}
}
