#pragma once
// The Animation component (class 111): plays clips on the transform
// hierarchy below its game object and on animatable properties. It keeps
// the attached clips and a default clip, one state per clip (made on first
// use), the binding of the clips' curves to targets (transforms' local
// channels, float and bool fields of components and scripts, renderer
// material properties), and blends its states into those targets.
//
// Stored as "Animation", version 2, after the Behaviour's fields:
// "m_Animation", "m_Animations", "m_WrapMode", "m_PlayAutomatically" (each
// meta flag 2048) and "m_AnimatePhysics" (0); the two bools one byte each,
// not aligned. Data stored under the old name "m_PlayFixedFrameRate" is read
// into "m_AnimatePhysics".
//
// Main thread only.
#include <map>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/PPtr.h"

class MonoScript;
class Renderer;
class TypeTree;
class Transform;
namespace Vorlan
{
class Material;
}

// The key of a curve across a component's clips: ordered by class ID, path,
// attribute, then script. Path and attribute are borrowed from the clips
// for the length of a rebind.
struct CurveID
{
	const char* path;
	int classID;
	const char* attribute;
	MonoScript* script;

	CurveID(const char* p, int c, const char* a, MonoScript* s) : path(p), classID(c), attribute(a), script(s) {}
};
bool operator<(const CurveID& a, const CurveID& b);

// One animated target.
struct BoundCurve
{
	// The animated value inside the target object; for a material target the
	// index of its BoundMaterial; for a script's field its MonoClassField
	// (written through the runtime, never through an address inside a
	// managed object, which the collector may move).
	void* targetPtr = nullptr;
	int targetType = 0;
	int stateMask = 0; // bit k: state k has a curve for this target
	Object* targetObject = nullptr;
};

// Target types.
enum
{
	kUnbound = 0,
	kBindFloat = 1,
	kBindTransformRotation = 2,
	kBindTransformPosition = 3,
	kBindTransformScale = 4,
	kBindFloatToBool = 5,
	kBindMaterialFloat = 6,      // material types: operation in bits 0-3,
	kBindMaterialColor = 7,      // the property name's index in bits 4-23,
	kBindMaterialTexRotation = 8, // the component in bits 28-31
	kBindMaterialTexScaleOffset = 9,
	// Script fields, written through the runtime: float and bool.
	kBindScriptFloat = 12,
	kBindScriptBool = 13,
};

// Whether a target type is a material property (whatever its name index
// and component).
inline bool IsMaterialBindType(int type)
{
	const int operation = type & 0xF;
	return type > kBindFloatToBool && operation >= kBindMaterialFloat && operation <= kBindMaterialTexScaleOffset;
}

// One animated material slot of a renderer.
struct BoundMaterial
{
	int materialIndex = 0;
	Renderer* renderer = nullptr;
	// The renderer's own instance, fetched once per update and cleared at
	// its end.
	Vorlan::Material* instantiatedMaterial = nullptr;
};

typedef std::map<CurveID, int> CurveIDLookup;

// Resolves curves to targets; one for the process. Keeps the type tree of
// the first object of each class it bound through one (never of scripts).
class AnimationBinder
{
public:
	~AnimationBinder();
	// Binds every entry of the lookup (whose values are bound-curve
	// indices), erases those that cannot bind, compacts the indices, and
	// finds the topmost animated transforms and the channels they change.
	void BindCurves(CurveIDLookup& lookup, Transform& root, std::vector<BoundCurve>& boundCurves, std::vector<BoundMaterial>& boundMaterials,
		std::vector<Transform*>& transformRoots, int& transformChangedMask);
	// One curve on the first component of its class: false when it cannot.
	bool BindCurve(const CurveID& curveID, BoundCurve& out, Transform& root);
	// An attribute of one object: true with a pointer and a type.
	bool CalculateTargetPtr(int classID, Object* target, const char* attribute, void** outPointer, int* outType);

private:
	std::map<int, TypeTree*> m_TypeTrees;
};
AnimationBinder& GetAnimationBinder();

// Poses the game object's hierarchy as the clip does at time, wrapped by
// the mode.
void SampleAnimation(Vorlan::GameObject& gameObject, AnimationClip& clip, float time, int wrapMode);

class Animation : public Behaviour
{
	REGISTER_DERIVED_CLASS(Animation, Behaviour)
	DECLARE_OBJECT_SERIALIZE(Animation)

	typedef std::vector<AnimationState*> AnimationStates;
	typedef std::vector<PPtr<AnimationClip>> Animations;

	// Dirty flags.
	enum
	{
		kRebuildCurves = 1,
		kResortStates = 2,
	};

	explicit Animation(ObjectCreationMode mode);
	~Animation() override;
	static void InitializeClass();
	static void CleanupClass() {}

	// Playback and the manager lists are not here yet: the component stays
	// out of every behaviour manager.
	void AddToManager() override {}
	void RemoveFromManager() override {}

	// States, one per attached clip, made when the list is empty.
	void BuildAnimationStates();
	AnimationState* GetState(const std::string& name);
	AnimationState* GetState(AnimationClip* clip);
	AnimationState* GetState(AnimationState* state);
	int GetAnimationStateCount();
	// Releases every state (the list's reference) and empties the list.
	void ReleaseAnimationStates();
	AnimationStates& GetStates() { return m_AnimationStates; }

	// Binding.
	void RebuildStateForEverything();
	// Drops the binding; the next sample rebinds.
	void CleanupBoundCurves();
	static void DidDestroyObjectNotification(Object* observed, void* animation);

	// Applies the states to the bound targets.
	void Sample();
	void SortAnimationStates();
	void RebuildBoundStateMask();
	void BlendOptimized();
	void BlendGeneric();
	void BlendAdditive();
	void SendTransformChangedToCachedTransform();
	// The cached material instances of the bound materials are dropped.
	void ClearCachedMaterials();

	PPtr<AnimationClip> GetClip() const { return m_Animation; }
	void SetClip(PPtr<AnimationClip> clip) { m_Animation = clip; }
	Animations& GetAnimations() { return m_Animations; }
	int GetWrapMode() const { return m_WrapMode; }
	void SetWrapModeField(int mode) { m_WrapMode = mode; }
	bool GetPlayAutomatically() const { return m_PlayAutomatically; }
	void SetPlayAutomatically(bool play) { m_PlayAutomatically = play; }
	bool GetAnimatePhysics() const { return m_AnimatePhysics; }
	int GetDirtyFlags() const { return m_DirtyFlags; }
	void AddDirtyFlags(int flags) { m_DirtyFlags |= flags; }
	const std::vector<BoundCurve>& GetBoundCurves() const { return m_BoundCurves; }
	const std::vector<BoundMaterial>& GetBoundMaterials() const { return m_BoundMaterials; }
	const std::vector<Transform*>& GetTransformRoots() const { return m_TransformRoots; }
	int GetTransformChangedMask() const { return m_TransformChangedMask; }

private:
	void RemoveDestroyObservers();
	// The weights of the selected states (by mask, or those with a curve for
	// one bound curve) into m_Weights.
	void CalculateWeights(int mask, int boundCurve);
	// Writes a blended value into target j.
	void ApplyFloat(const BoundCurve& bound, float value, Object*& changed);
	Vorlan::Material* GetInstantiatedMaterial(BoundMaterial& bound);

	int m_WrapMode;
	bool m_PlayAutomatically;
	bool m_AnimatePhysics;
	int m_VisibleRendererCount;
	std::vector<Transform*> m_TransformRoots;
	int m_TransformChangedMask;
	std::vector<BoundCurve> m_BoundCurves;
	std::vector<BoundMaterial> m_BoundMaterials;
	AnimationStates m_AnimationStates;
	int m_BoundStateMask;
	int m_DirtyFlags;
	PPtr<AnimationClip> m_Animation;
	Animations m_Animations;
	// Scratch of the blend, one entry per state, grown only: blending
	// allocates nothing once it has seen the largest state count.
	std::vector<float> m_Weights;
	std::vector<int> m_Groups;
	std::vector<float> m_GroupSums;
};

// The meta flags of the component's stored settings.
constexpr int kAnimationSettingFlags = 2048;

template<class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.SetVersion(2);
	transfer.Transfer(m_Animation, "m_Animation", kAnimationSettingFlags);
	transfer.Transfer(m_Animations, "m_Animations", kAnimationSettingFlags);
	transfer.Transfer(m_WrapMode, "m_WrapMode", kAnimationSettingFlags);
	transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", kAnimationSettingFlags);
	transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
}
