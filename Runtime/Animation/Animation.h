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
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/LinkedList.h"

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
	// The renderer's own instance, fetched once per sample and cleared at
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

	// Play modes: a play or cross-fade with the bit of kPlayAllLayers acts
	// on every state, otherwise on the target's layer; Play with
	// kPlayQueued queues.
	enum
	{
		kStopSameLayer = 0,
		kPlayQueued = 1,
		kPlayAllLayers = 4,
	};
	// Queue modes: wait for the layer (or all layers) to be free, or play
	// at once.
	enum
	{
		kCompleteOthers = 0,
		kPlayNow = 2,
	};
	// The manager list the component is in.
	enum ManagerList
	{
		kNoList = 0,
		kFrameList = 1,
		kFixedStepList = 2,
	};

	// A play waiting for its layer (or, with play mode kPlayAllLayers, for
	// every layer) to become free; the state is a queued clone in the
	// states list.
	struct QueuedAnimation
	{
		int playMode;
		int queueMode;
		float fadeLength;
		AnimationState* state;
	};

	explicit Animation(ObjectCreationMode mode);
	~Animation() override;
	static void InitializeClass();
	static void CleanupClass() {}

	// Lifecycle: loading or activation plays the default clip on all
	// layers when play automatically is set; deactivation (except before a
	// level load) lets go of the states and the binding.
	void AwakeFromLoad(AwakeFromLoadMode mode) override;
	void Activate() override;
	void Deactivate(Vorlan::DeactivateOperation operation) override;
	// Joins the animation manager's frame list, or its fixed-step list when
	// animating physics, while enabled, active, seen (or not culled) and
	// with states; re-joining moves to the end. Leaves any list first.
	void AddToManager() override;
	void RemoveFromManager() override;
	ManagerList GetManagerList() const { return m_ManagerList; }
	ListNode<Animation*>& GetManagerNode() { return m_ManagerNode; }

	void SetAnimatePhysics(bool animatePhysics);
	// Visibility culling: from now on updated only while a renderer reports
	// the component seen.
	void SetUseVisibilityCulling();
	// A renderer became visible or invisible; the newly seen component is
	// posed at once.
	void SetVisible(bool visible);
	// -1 while culling is off.
	int GetVisibleRendererCount() const { return m_VisibleRendererCount; }

	// Clips.
	void SetClip(PPtr<AnimationClip> clip);
	int GetClipCount() const { return static_cast<int>(m_Animations.size()); }
	// The clip (a copy named name, cut to the frames, when a name, a range
	// or a loop frame asks for one) attached under name, replacing a clip
	// of that name and its state.
	void AddClip(AnimationClip& clip, const std::string& name, int firstFrame, int lastFrame, bool addLoopFrame);
	void RemoveClip(const std::string& name);
	void RemoveClip(AnimationClip& clip);

	// Playback. The name forms log when no state has the name.
	// The default clip's state on all layers or the target's; false when
	// the default clip is missing or not attached.
	bool Play(int mode);
	// False when no state has the name or the state is not attached.
	bool Play(const std::string& name, int mode);
	bool Play(AnimationState& state, int mode);
	void CrossFade(AnimationState& state, float fadeLength, int mode);
	void CrossFade(const std::string& name, float fadeLength, int mode);
	void Blend(AnimationState& state, float targetWeight, float fadeLength);
	void Blend(const std::string& name, float targetWeight, float fadeLength);
	// A queued clone of the state, played now or when its layer is free;
	// null when the state is not attached.
	AnimationState* QueueCrossFade(AnimationState& state, float fadeLength, int queueMode, int playMode);
	AnimationState* QueueCrossFade(const std::string& name, float fadeLength, int queueMode, int playMode);
	AnimationState* CloneAnimation(AnimationState* state);
	void Stop();
	void Stop(const std::string& name);
	void Rewind();
	void Rewind(const std::string& name);
	bool IsPlaying();
	bool IsPlaying(const std::string& name);
	bool IsPlayingLayer(int layer);
	void SetWrapMode(int mode);
	void SyncLayer(int layer);
	const std::vector<int>& GetSyncedLayers() const { return m_SyncedLayers; }
	void SyncLayerTime(int layer);
	const std::list<QueuedAnimation>& GetQueuedAnimations() const { return m_Queued; }

	// Advances the states to the global time, serves the queue and samples.
	// Event handlers may destroy or change anything, this component too.
	void UpdateAnimation(double globalTime);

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
	Animations& GetAnimations() { return m_Animations; }
	int GetWrapMode() const { return m_WrapMode; }
	void SetWrapModeField(int mode) { m_WrapMode = mode; }
	bool GetPlayAutomatically() const { return m_PlayAutomatically; }
	void SetPlayAutomatically(bool play)
	{
		m_PlayAutomatically = play;
		SetDirty();
	}
	bool GetAnimatePhysics() const { return m_AnimatePhysics; }
	int GetDirtyFlags() const { return m_DirtyFlags; }
	void AddDirtyFlags(int flags) { m_DirtyFlags |= flags; }
	const std::vector<BoundCurve>& GetBoundCurves() const { return m_BoundCurves; }
	const std::vector<BoundMaterial>& GetBoundMaterials() const { return m_BoundMaterials; }
	const std::vector<Transform*>& GetTransformRoots() const { return m_TransformRoots; }
	int GetTransformChangedMask() const { return m_TransformChangedMask; }

private:
	void RemoveDestroyObservers();
	// The state's position in the list, or -1.
	int IndexOfState(const AnimationState* state) const;
	// Releases the state at the index and erases it, keeping the order.
	void ReleaseStateAt(size_t index);
	// Drops the queue entries whose clone is no longer in the states list.
	void DropReleasedQueueEntries();
	void LogNotFound(const std::string& name);
	void LogWrongState(const AnimationState& state);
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
	ListNode<Animation*> m_ManagerNode;
	ManagerList m_ManagerList = kNoList;
	std::vector<int> m_SyncedLayers;
	PPtr<AnimationClip> m_Animation;
	Animations m_Animations;
	std::list<QueuedAnimation> m_Queued;
	// Set by the destructor when an update is running (an event handler
	// destroyed the component): the update returns without touching it.
	bool* m_DestroyedWhileUpdating = nullptr;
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
