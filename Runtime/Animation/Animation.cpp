// The Animation component.
//
// Sections: the component's data (states, stored form); lifecycle and the
// manager lists; playback (clips, play, cross-fade, blend, queue, layer
// sync, the update); binding (curve IDs, the binder, target resolution, the
// rebind, SampleAnimation); blending (sorting, weights, the three blend
// passes, materials, change messages).
#include "Runtime/Animation/Animation.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <cstring>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "External/duvaveviz/Library/FastPropertyName.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/NotificationManager.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Misc/WorldPlaying.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/Word.h"

// ---------------------------------------------------------------------------
// The component's data

IMPLEMENT_OBJECT_SERIALIZE(Animation)

namespace
{
double CurrentTime()
{
	// Without a time manager in the current context the time is 0, so states built then start at
	// time 0.
	TimeManager* time = static_cast<TimeManager*>(GetManagerPtrFromContext(ManagerContext::kTimeManager));
	return time != nullptr ? time->GetCurTime() : 0.0;
}
}

Animation::Animation(ObjectCreationMode mode)
	: Behaviour(mode)
	, m_WrapMode(kWrapModeDefault)
	, m_PlayAutomatically(true)
	, m_AnimatePhysics(false)
	, m_VisibleRendererCount(-1)
	, m_TransformChangedMask(0)
	, m_BoundStateMask(0)
	, m_DirtyFlags(0)
	, m_ManagerNode(this)
{
}

Animation::~Animation()
{
	// When the component dies inside UpdateAnimation (from an event handler), this flag tells the
	// running update to return at once without touching any member.
	if (m_DestroyedWhileUpdating != nullptr)
		*m_DestroyedWhileUpdating = true;
	m_ManagerNode.RemoveFromList();
	m_ManagerList = kNoList;
	ReleaseAnimationStates();
	CleanupBoundCurves();
	m_Queued.clear();
}

void Animation::InitializeClass()
{
	// Old data that stored the field as m_PlayFixedFrameRate is read into m_AnimatePhysics.
	SafeBinaryRead::RegisterAllowNameConversion("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
	AnimationState::InitializeClass();
}

void Animation::BuildAnimationStates()
{
	// States are built lazily and once: the call does nothing while states exist, and nothing when
	// no clip is attached.
	if (!m_AnimationStates.empty() || m_Animations.empty())
		return;
	m_AnimationStates.reserve(m_Animations.size());
	const double now = CurrentTime();
	for (const PPtr<AnimationClip>& entry : m_Animations)
	{
		AnimationClip* clip = entry;
		// Null clip entries are skipped, so there can be fewer states than entries in
		// m_Animations.
		if (clip == nullptr)
			continue;
		AnimationState* state = new AnimationState();
		m_AnimationStates.push_back(state);
		state->Init(clip->GetName(), clip, now, m_WrapMode);
	}
	// New states have no curve tables yet; the flag makes the next Sample bind the curves and fill
	// them.
	m_DirtyFlags |= kRebuildCurves;
	AddToManager();
}

AnimationState* Animation::GetState(const std::string& name)
{
	// Every GetState overload builds the states first, so a lookup by name works before the first
	// Play.
	BuildAnimationStates();
	for (AnimationState* state : m_AnimationStates)
		if (state->GetName() == name)
			return state;
	return nullptr;
}

AnimationState* Animation::GetState(AnimationClip* clip)
{
	BuildAnimationStates();
	for (AnimationState* state : m_AnimationStates)
		if (state->GetClip() == clip)
			return state;
	return nullptr;
}

AnimationState* Animation::GetState(AnimationState* wanted)
{
	BuildAnimationStates();
	// The pointer is returned only when it belongs to this component; a state of another Animation
	// gives null.
	return std::find(m_AnimationStates.begin(), m_AnimationStates.end(), wanted) != m_AnimationStates.end() ? wanted : nullptr;
}

int Animation::GetAnimationStateCount()
{
	BuildAnimationStates();
	return static_cast<int>(m_AnimationStates.size());
}

void Animation::ReleaseAnimationStates()
{
	// Taken out of the list first: the list never holds a released state.
	AnimationStates states;
	states.swap(m_AnimationStates);
	// The list must already be empty here, since DropReleasedQueueEntries drops every queue entry
	// whose state is no longer listed.
	DropReleasedQueueEntries();
	for (AnimationState* state : states)
		state->Release();
}

int Animation::IndexOfState(const AnimationState* state) const
{
	for (size_t i = 0; i < m_AnimationStates.size(); ++i)
		if (m_AnimationStates[i] == state)
			return static_cast<int>(i);
	return -1;
}

void Animation::ReleaseStateAt(size_t index)
{
	AnimationState* state = m_AnimationStates[index];
	// The state is erased before the queue is cleaned, because DropReleasedQueueEntries keeps only
	// entries whose state is still listed.
	m_AnimationStates.erase(m_AnimationStates.begin() + static_cast<std::ptrdiff_t>(index));
	// Only clones are ever queued (QueueCrossFade pushes only the clone), so a state that is not a
	// clone cannot be in the queue.
	if (state->IsQueuedClone())
		DropReleasedQueueEntries();
	state->Release();
}

void Animation::DropReleasedQueueEntries()
{
	for (std::list<QueuedAnimation>::iterator it = m_Queued.begin(); it != m_Queued.end();)
	{
		// An entry whose state is no longer in m_AnimationStates is dropped; each check is a
		// linear search, so the cost is queue length times state count.
		if (IndexOfState(it->state) < 0)
			it = m_Queued.erase(it);
		else
			++it;
	}
}

// ---------------------------------------------------------------------------
// Lifecycle and the manager lists

void Animation::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	// Automatic play happens only for an active component loaded from disk, not for other kinds of
	// awake.
	if (m_PlayAutomatically && (mode & kDidLoadFromDisk) != 0 && IsActive())
		Play(kPlayAllLayers);
}

void Animation::Activate()
{
	Super::Activate();
	if (m_PlayAutomatically)
		Play(kPlayAllLayers);
}

void Animation::Deactivate(Vorlan::DeactivateOperation operation)
{
	Super::Deactivate(operation);
	// A level load keeps the states and the bound curves; any other deactivation releases them,
	// and they are rebuilt on the next lookup.
	if (operation == Vorlan::kDeactivateForLevelLoad)
		return;
	ReleaseAnimationStates();
	CleanupBoundCurves();
}

void Animation::AddToManager()
{
	// Removing first means the component is never in both lists, and returning early below leaves
	// it in none.
	RemoveFromManager();
	AnimationManager* manager = GetAnimationManager();
	if (manager == nullptr)
		return;
	if (IsWorldPlaying())
	{
		// In play mode the component is updated only when enabled, active, with states, and not
		// culled (a visible count of 0; -1 means culling is off).
		if (!GetEnabled() || m_VisibleRendererCount == 0 || !IsActive() || m_AnimationStates.empty())
			return;
		if (m_AnimatePhysics)
		{
			manager->AddToFixedStepList(*this);
			m_ManagerList = kFixedStepList;
			return;
		}
	}
	else if (!IsActive())
		return;
	manager->AddToFrameList(*this);
	m_ManagerList = kFrameList;
}

void Animation::RemoveFromManager()
{
	m_ManagerNode.RemoveFromList();
	m_ManagerList = kNoList;
}

void Animation::SetAnimatePhysics(bool animatePhysics)
{
	m_AnimatePhysics = animatePhysics;
	SetDirty();
	// A component in no list stays there: the flag alone decides the list at the next
	// AddToManager.
	if (m_ManagerList == kNoList)
		return;
	AnimationManager* manager = GetAnimationManager();
	if (manager == nullptr)
		return;
	if (animatePhysics)
	{
		manager->AddToFixedStepList(*this);
		m_ManagerList = kFixedStepList;
	}
	else
	{
		manager->AddToFrameList(*this);
		m_ManagerList = kFrameList;
	}
}

void Animation::SetUseVisibilityCulling()
{
	// Only the first call has an effect, turning culling on with no renderer counted visible; in
	// play mode the component then stays unlisted until a renderer reports visible.
	if (m_VisibleRendererCount != -1)
		return;
	m_VisibleRendererCount = 0;
	if (IsWorldPlaying())
		RemoveFromManager();
}

void Animation::SetVisible(bool visible)
{
	if (m_VisibleRendererCount == -1)
		return;
	// Unbalanced notifications never take the count below 0.
	m_VisibleRendererCount = visible ? m_VisibleRendererCount + 1 : std::max(m_VisibleRendererCount - 1, 0);
	if (!IsWorldPlaying())
		return;
	const bool wasListed = m_ManagerList != kNoList;
	AddToManager();
	// The newly seen object is posed before it is drawn.
	if (!wasListed && m_ManagerList != kNoList)
		UpdateAnimation(CurrentTime());
}

// ---------------------------------------------------------------------------
// Playback

void Animation::LogNotFound(const std::string& name)
{
	DebugStringToFile(Format("The animation state %s could not be played because it couldn't be found!\nPlease attach the an animation clip with name %s or call this function only for existing animations.",
						  name.c_str(), name.c_str()),
		0, __FILE__, __LINE__, kError, this);
}

void Animation::LogWrongState(const AnimationState& state)
{
	DebugStringToFile(Format("The animation state %s could not be played because it is not attached to the animation component!\nYou have to provide an animation state that is attached to the same animation component.",
						  state.GetName().c_str()),
		0, __FILE__, __LINE__, kError, this);
}

void Animation::SetClip(PPtr<AnimationClip> clip)
{
	m_Animation = clip;
	SetDirty();
}

void Animation::AddClip(AnimationClip& clip, const std::string& name, int firstFrame, int lastFrame, bool addLoopFrame)
{
	// The default arguments min and max mean the whole clip.
	const bool wholeClip = firstFrame == std::numeric_limits<int>::min() && lastFrame == std::numeric_limits<int>::max();
	AnimationClip* used = &clip;
	// A copy is made when a loop frame is wanted, only part of the clip is taken, or the name
	// differs; otherwise the given clip itself is attached.
	if (addLoopFrame || !wholeClip || clip.GetName() != name)
	{
		used = static_cast<AnimationClip*>(Object::Produce(ClassID::kAnimationClip));
		CopySerialized(clip, *used);
		used->SetName(name);
		if (addLoopFrame || !wholeClip)
			AnimationClip::ClipAnimation(*used, firstFrame, lastFrame, addLoopFrame);
	}

	bool replaced = false;
	// An entry with the same name is replaced (the first match only), so adding under a taken name
	// swaps the clip rather than appending a second one.
	for (PPtr<AnimationClip>& entry : m_Animations)
	{
		AnimationClip* attached = entry;
		if (attached != nullptr && attached->GetName() == name)
		{
			entry = used;
			replaced = true;
			break;
		}
	}
	if (!replaced)
		m_Animations.push_back(used);

	// When the states are not built yet, BuildAnimationStates picks the new entry up later;
	// otherwise the old state of that name is released and a fresh one appended.
	if (m_AnimationStates.empty())
		return;
	m_DirtyFlags |= kRebuildCurves;
	for (size_t i = 0; i < m_AnimationStates.size(); ++i)
	{
		if (m_AnimationStates[i]->GetName() == name)
		{
			ReleaseStateAt(i);
			break;
		}
	}
	AnimationState* state = new AnimationState();
	m_AnimationStates.push_back(state);
	state->Init(name, used, CurrentTime(), m_WrapMode);
}

namespace
{
// Erases every attached clip for which match holds, from the last to the
// first; whether any was erased.
template<class Match>
bool EraseAttachedClips(Animation::Animations& animations, Match match)
{
	bool erased = false;
	// Walking from the end means an erase never shifts an index still to be visited.
	for (size_t i = animations.size(); i-- > 0;)
	{
		AnimationClip* clip = animations[i];
		if (clip != nullptr && match(*clip))
		{
			animations.erase(animations.begin() + static_cast<std::ptrdiff_t>(i));
			erased = true;
		}
	}
	return erased;
}
}

void Animation::RemoveClip(const std::string& name)
{
	// When no clip was erased, the states and the dirty flags are left as they were.
	if (!EraseAttachedClips(m_Animations, [&](AnimationClip& clip) { return clip.GetName() == name; }))
		return;
	for (size_t i = m_AnimationStates.size(); i-- > 0;)
		if (m_AnimationStates[i]->GetName() == name)
			ReleaseStateAt(i);
	m_DirtyFlags |= kRebuildCurves;
}

void Animation::RemoveClip(AnimationClip& clip)
{
	if (!EraseAttachedClips(m_Animations, [&](AnimationClip& attached) { return &attached == &clip; }))
		return;
	for (size_t i = m_AnimationStates.size(); i-- > 0;)
		if (m_AnimationStates[i]->GetClip() == &clip)
			ReleaseStateAt(i);
	m_DirtyFlags |= kRebuildCurves;
}

bool Animation::Play(int mode)
{
	// m_Animation is the default clip; it must also be among the attached clips for a state to
	// exist.
	AnimationClip* clip = m_Animation;
	if (clip == nullptr)
		return false;
	AnimationState* state = GetState(clip);
	if (state == nullptr)
	{
		DebugStringToFile("Default clip could not be found in attached animations list.", 0, __FILE__, __LINE__, kLog, this);
		return false;
	}
	return Play(*state, mode);
}

bool Animation::Play(const std::string& name, int mode)
{
	AnimationState* state = GetState(name);
	if (state == nullptr)
	{
		LogNotFound(name);
		return false;
	}
	return Play(*state, mode);
}

bool Animation::Play(AnimationState& state, int mode)
{
	if (mode == kPlayQueued)
		return QueueCrossFade(state, 0.0f, kCompleteOthers, kStopSameLayer) != nullptr;
	if (GetState(&state) == nullptr)
	{
		LogWrongState(state);
		return false;
	}
	CrossFade(state, 0.0f, mode);
	return true;
}

void Animation::CrossFade(AnimationState& target, float fadeLength, int mode)
{
	// A state of another component changes nothing here.
	if (IndexOfState(&target) < 0)
	{
		LogWrongState(target);
		return;
	}
	const int layer = target.GetLayer();
	for (AnimationState* state : m_AnimationStates)
	{
		// Without kPlayAllLayers only the target's layer changes; states on other layers keep
		// playing.
		if ((mode & kPlayAllLayers) == 0 && state->GetLayer() != layer)
			continue;
		if (state == &target)
		{
			state->SetEnabled(true);
			if (fadeLength > 0.001f)
				state->SetWeightTarget(1.0f, fadeLength, false);
			else
				state->SetWeightTargetImmediate(1.0f, false);
			// A fade length of 0.001 seconds or less counts as immediate: the target jumps to
			// weight 1 and the other states are stopped at weight 0 at once.
			state->SetupFadeout(fadeLength);
		}
		else if (fadeLength > 0.001f)
			state->SetWeightTarget(0.0f, fadeLength, true);
		else
		{
			state->Stop();
			state->SetWeight(0.0f);
		}
	}
}

void Animation::CrossFade(const std::string& name, float fadeLength, int mode)
{
	if (AnimationState* state = GetState(name))
		CrossFade(*state, fadeLength, mode);
	else
		LogNotFound(name);
}

void Animation::Blend(AnimationState& target, float targetWeight, float fadeLength)
{
	if (IndexOfState(&target) < 0)
	{
		LogWrongState(target);
		return;
	}
	// Blend, unlike CrossFade, leaves every other state's weight as it was.
	target.SetEnabled(true);
	target.SetWeightTarget(targetWeight, fadeLength, false);
	target.SetupFadeout(fadeLength);
}

void Animation::Blend(const std::string& name, float targetWeight, float fadeLength)
{
	if (AnimationState* state = GetState(name))
		Blend(*state, targetWeight, fadeLength);
	else
		LogNotFound(name);
}

AnimationState* Animation::QueueCrossFade(AnimationState& state, float fadeLength, int queueMode, int playMode)
{
	AnimationState* clone = CloneAnimation(&state);
	if (clone == nullptr)
	{
		LogWrongState(state);
		return nullptr;
	}
	clone->SetQueuedClone(true);
	// Any mode other than kCompleteOthers starts the clone at once; kCompleteOthers parks it in
	// m_Queued until UpdateAnimation finds nothing playing on its layer (or on any layer, for
	// kPlayAllLayers).
	if (queueMode != kCompleteOthers)
		CrossFade(*clone, fadeLength, playMode);
	else
		m_Queued.push_back(QueuedAnimation{ playMode, kCompleteOthers, fadeLength, clone });
	return clone;
}

AnimationState* Animation::QueueCrossFade(const std::string& name, float fadeLength, int queueMode, int playMode)
{
	if (AnimationState* state = GetState(name))
		return QueueCrossFade(*state, fadeLength, queueMode, playMode);
	LogNotFound(name);
	return nullptr;
}

AnimationState* Animation::CloneAnimation(AnimationState* source)
{
	// A null state, or one of another component, cannot be cloned.
	if (source == nullptr || GetState(source) == nullptr)
		return nullptr;
	AnimationState* clone = new AnimationState();
	// The clone keeps the source's clip, wrap mode and layer and takes its curve tables; the name
	// gets " - Queued Clone" appended.
	clone->Init(source->GetName() + " - Queued Clone", source->GetClip(), CurrentTime(), source->GetWrapMode());
	clone->SetLayer(source->GetLayer());
	clone->SetClonedCurves(*source);
	clone->SetChangeMask(0);
	m_AnimationStates.push_back(clone);
	// Appending breaks the layer order that blending relies on, so the next Sample sorts again.
	m_DirtyFlags |= kResortStates;
	return clone;
}

void Animation::Stop()
{
	for (AnimationState* state : m_AnimationStates)
		state->Stop();
}

void Animation::Stop(const std::string& name)
{
	// With no states built yet nothing plays, and this check keeps GetState from building states
	// just to stop them.
	if (m_AnimationStates.empty())
		return;
	if (AnimationState* state = GetState(name))
		state->Stop();
}

void Animation::Rewind()
{
	for (AnimationState* state : m_AnimationStates)
		state->SetTime(0.0f);
}

void Animation::Rewind(const std::string& name)
{
	if (m_AnimationStates.empty())
		return;
	if (AnimationState* state = GetState(name))
		state->SetTime(0.0f);
}

bool Animation::IsPlaying()
{
	for (const AnimationState* state : m_AnimationStates)
		if (state->GetEnabled())
			return true;
	return false;
}

bool Animation::IsPlaying(const std::string& name)
{
	AnimationState* state = GetState(name);
	return state != nullptr && state->GetEnabled();
}

bool Animation::IsPlayingLayer(int layer)
{
	for (const AnimationState* state : m_AnimationStates)
		if (state->GetEnabled() && state->GetLayer() == layer)
			return true;
	return false;
}

void Animation::SetWrapMode(int mode)
{
	m_WrapMode = mode;
	for (AnimationState* state : m_AnimationStates)
		state->SetWrapMode(mode);
	SetDirty();
}

void Animation::SyncLayer(int layer)
{
	// m_SyncedLayers is kept sorted and free of duplicates, so each layer is synced once per
	// update.
	std::vector<int>::iterator at = std::lower_bound(m_SyncedLayers.begin(), m_SyncedLayers.end(), layer);
	if (at == m_SyncedLayers.end() || *at != layer)
		m_SyncedLayers.insert(at, layer);
}

void Animation::SyncLayerTime(int layer)
{
	// A state of length 0 has no normalized time: it counts as 0 and stays
	// out of the sums (no division by its length).
	float weights = 0.0f;
	float speeds = 0.0f;
	float times = 0.0f;
	for (const AnimationState* state : m_AnimationStates)
	{
		const float length = state->GetLength();
		if (!state->GetEnabled() || state->GetLayer() != layer || !(length > 0.0f))
			continue;
		// Negative weights count as 0.
		const float w = std::max(state->GetWeight(), 0.0f);
		weights += w;
		// Speeds and times are summed in clip lengths: with A (length 2, time 1, speed 1, weight
		// 1) and B (length 4, time 1, speed 1, weight 1), speed is (0.5 + 0.25) / 2 = 0.375 and
		// time is 0.375 of a length.
		speeds += w * state->GetSpeed() / length;
		times += w * static_cast<float>(state->GetTime() / static_cast<double>(length));
	}
	// When no enabled state of the layer carries weight, the layer is left as it is.
	if (!(weights > 0.0001f))
		return;
	const float speed = speeds / weights;
	const float time = times / weights;
	for (AnimationState* state : m_AnimationStates)
	{
		const float length = state->GetLength();
		if (!state->GetEnabled() || state->GetLayer() != layer)
			continue;
		if (!(length > 0.0f))
		{
			state->SetTime(0.0f);
			continue;
		}
		// Scaled back by each state's length: in the example A gets speed 0.75 and time 0.75, B
		// speed 1.5 and time 1.5, so both sit at the same fraction of their clips.
		state->SetSyncedSpeed(speed * length);
		state->SetTimeKeepingEvents(time * length);
	}
}

namespace
{
// Per nesting depth of UpdateAnimation (an event handler may update another
// component), the states one update walks, each with a reference held:
// grown only, outside the component, which a handler may destroy. A deque:
// growing it for a deeper nesting leaves the outer walks where they are.
std::deque<std::vector<AnimationState*>> gUpdateWalks;
// The nesting depth of the running UpdateAnimation calls, and the index of the walk the innermost
// one uses.
size_t gUpdateDepth = 0;

struct UpdateWalk
{
	UpdateWalk()
	{
		if (gUpdateWalks.size() <= gUpdateDepth)
			gUpdateWalks.resize(gUpdateDepth + 1);
		// The reference stays valid while deeper walks grow the deque, because growing a deque at
		// its end moves none of its elements.
		states = &gUpdateWalks[gUpdateDepth++];
	}
	~UpdateWalk()
	{
		// Released last: a release may delete a state, never the walk.
		for (AnimationState* state : *states)
			state->Release();
		// Cleared, not freed: the vector's capacity is kept for the next update at this depth.
		states->clear();
		--gUpdateDepth;
	}
	UpdateWalk(const UpdateWalk&) = delete;
	UpdateWalk& operator=(const UpdateWalk&) = delete;

	std::vector<AnimationState*>* states;
};
}

void Animation::UpdateAnimation(double globalTime)
{
	// Event handlers may destroy this component (the flag tells), release,
	// add or stop states, or edit the queue: each state walked is held and
	// looked up again after its update.
	bool destroyed = false;
	// The flag of an update of this same component further out is kept, raised if this update sees
	// the component destroyed, and restored at the end.
	bool* const outerFlag = m_DestroyedWhileUpdating;
	m_DestroyedWhileUpdating = &destroyed;
	// The walk is a local, so its destructor releases the held states on every return, the early
	// returns included.
	UpdateWalk walk;

	for (int layer : m_SyncedLayers)
		SyncLayerTime(layer);

	int usedBefore = 0;
	bool needsSample = false;
	AnimationState* stopped = nullptr;
	walk.states->assign(m_AnimationStates.begin(), m_AnimationStates.end());
	for (AnimationState* state : *walk.states)
		state->Retain();
	for (AnimationState* state : *walk.states)
	{
		// A state that an earlier handler removed from the component is skipped.
		if (IndexOfState(state) < 0)
			continue;
		// The number of states in use before any update; the lone stopped state below is posed
		// only when it was 1.
		if (state->ShouldUse())
			++usedBefore;
		if (state->GetEnabled())
		{
			const bool stoppedNow = state->UpdateAnimationState(globalTime, *this);
			if (destroyed)
			{
				if (outerFlag != nullptr)
					*outerFlag = true;
				// The component is gone: nothing of it may be touched, so m_DestroyedWhileUpdating
				// is not restored.
				return;
			}
			if (stoppedNow && !state->IsRemovalRequested())
				stopped = state;
		}
		if (state->ShouldUse())
			needsSample = true;
		// The state's change requests are moved into the component's flags, so Sample rebinds or
		// resorts.
		m_DirtyFlags |= state->GetChangeMask();
		state->SetChangeMask(0);
		if (state->IsRemovalRequested())
		{
			const int index = IndexOfState(state);
			if (index >= 0)
			{
				if (stopped == state)
					stopped = nullptr;
				ReleaseStateAt(static_cast<size_t>(index));
				// Removal changes the state list, so the states are sorted again before the next
				// blend.
				m_DirtyFlags |= kResortStates;
			}
		}
	}
	// A stopped state that was released meanwhile is not posed.
	if (stopped != nullptr && IndexOfState(stopped) < 0)
		stopped = nullptr;

	for (std::list<QueuedAnimation>::iterator it = m_Queued.begin(); it != m_Queued.end();)
	{
		AnimationState* clone = it->state;
		// The queued clone itself is listed among the states, so the wait ends when IsPlaying or
		// IsPlayingLayer find nothing enabled.
		const bool wait = it->playMode == kPlayAllLayers ? IsPlaying() : IsPlayingLayer(clone->GetLayer());
		if (wait)
		{
			++it;
			continue;
		}
		const float fadeLength = it->fadeLength;
		const int playMode = it->playMode;
		// The entry is erased before CrossFade so that the iterator stays valid however the queue
		// changes.
		it = m_Queued.erase(it);
		CrossFade(*clone, fadeLength, playMode);
		needsSample = true;
	}

	// A lone state that stopped in this update is posed at the moment it
	// stopped (its end for a once state), not left a frame short of it.
	bool posedStopped = false;
	float savedWeight = 0.0f;
	// Only when one state was in use, it stopped now, and nothing else needs a sample; for example
	// a once clip that reached its end.
	if (usedBefore == 1 && stopped != nullptr && !needsSample)
	{
		stopped->SwapStoppedTime();
		savedWeight = stopped->GetWeight();
		stopped->SetWeight(1.0f);
		stopped->SetEnabledFlag(true);
		posedStopped = true;
		needsSample = true;
	}

	if (needsSample)
	{
		Sample();
		if (destroyed)
		{
			if (outerFlag != nullptr)
				*outerFlag = true;
			return;
		}
	}
	// Material instances are not kept between updates.
	ClearCachedMaterials();

	if (posedStopped)
	{
		// The stopped state's time, weight and disabled flag are put back after the pose is
		// sampled.
		stopped->SwapStoppedTime();
		stopped->SetWeight(savedWeight);
		stopped->SetEnabledFlag(false);
	}
	m_DestroyedWhileUpdating = outerFlag;
}

// ---------------------------------------------------------------------------
// Binding

bool operator<(const CurveID& a, const CurveID& b)
{
	if (a.classID != b.classID)
		return a.classID < b.classID;
	// IDs are ordered by class, path, attribute and finally the script's address, so equal curves
	// from different clips share one map key.
	if (const int path = std::strcmp(a.path, b.path); path != 0)
		return path < 0;
	if (const int attribute = std::strcmp(a.attribute, b.attribute); attribute != 0)
		return attribute < 0;
	return reinterpret_cast<uintptr_t>(a.script) < reinterpret_cast<uintptr_t>(b.script);
}

namespace
{
void InsertCurveIDIntoLookup(const CurveID& id, CurveIDLookup& lookup, int& count)
{
	// The count grows only for a new ID, so each distinct curve gets the next index in order of
	// first appearance.
	if (lookup.insert(std::make_pair(id, count)).second)
		++count;
}

void ClearTransformTemporaryFlag(Transform& transform)
{
	// Stale marks from an earlier bind are cleared over the whole hierarchy, or transforms that
	// are no longer animated would still be taken as roots.
	transform.SetTemporaryFlags(0);
	for (int i = 0; i < transform.GetChildrenCount(); ++i)
		ClearTransformTemporaryFlag(transform.GetChild(i));
}

void CalculateTransformRoots(Transform& transform, std::vector<Transform*>& roots)
{
	if (transform.GetTemporaryFlags() != 0)
	{
		// A marked transform stops the descent, so animated transforms below it are reached
		// through it, not listed again.
		roots.push_back(&transform);
		return;
	}
	for (int i = 0; i < transform.GetChildrenCount(); ++i)
		CalculateTransformRoots(transform.GetChild(i), roots);
}

// The game object a path names below root; null when a name is missing.
Vorlan::GameObject* FindPathGameObject(Transform& root, const char* path)
{
	if (*path == '\0')
		return root.GetGameObjectPtr();
	Transform* found = FindRelativeTransformWithPath(root, path);
	return found != nullptr ? found->GetGameObjectPtr() : nullptr;
}

// The material attribute table: the operation and component of the text
// after a property name's dot; false when it names none.
bool MaterialOperation(const char* afterDot, char last, int* operation, int* component)
{
	switch (afterDot[0])
	{
	case 'a': case 'w': *operation = kBindMaterialColor; *component = 3; return true;
	case 'b': case 'z': *operation = kBindMaterialColor; *component = 2; return true;
	case 'g': case 'y': *operation = kBindMaterialColor; *component = 1; return true;
	case 'x': *operation = kBindMaterialColor; *component = 0; return true;
	// A lone "r" is the red channel; "r" followed by more text is the texture rotation.
	case 'r':
		*operation = afterDot[1] == '\0' ? kBindMaterialColor : kBindMaterialTexRotation;
		*component = 0;
		return true;
	// Offset and scale read the attribute's last character: x selects components 2 or 0, anything
	// else 3 or 1.
	case 'o': *operation = kBindMaterialTexScaleOffset; *component = last == 'x' ? 2 : 3; return true;
	case 's': *operation = kBindMaterialTexScaleOffset; *component = last == 'x' ? 0 : 1; return true;
	default: return false;
	}
}

// The managed field of a script's public float or bool field: bound to
// the field, never to an address inside the managed object.
bool BindScriptField(MonoBehaviour& script, const char* attribute, void** outPointer, int* outType)
{
	MonoObject* instance = script.GetInstance();
	// A dotted attribute names a member of a field, which cannot be bound this way.
	if (instance == nullptr || std::strchr(attribute, '.') != nullptr)
		return false;
	MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(instance), attribute);
	if (field == nullptr)
		return false;
	switch (mono_type_get_type(mono_field_get_type(field)))
	{
	case MONO_TYPE_R4: *outType = kBindScriptFloat; break;
	case MONO_TYPE_BOOLEAN: *outType = kBindScriptBool; break;
	default: return false;
	}
	*outPointer = field;
	return true;
}
}

AnimationBinder& GetAnimationBinder()
{
	// One binder serves every component, and its cached type trees are shared across classes.
	static AnimationBinder binder;
	return binder;
}

AnimationBinder::~AnimationBinder()
{
	for (const std::pair<const int, TypeTree*>& entry : m_TypeTrees)
		delete entry.second;
}

bool AnimationBinder::CalculateTargetPtr(int classID, Object* target, const char* attribute, void** outPointer, int* outType)
{
	*outPointer = nullptr;
	*outType = kUnbound;
	if (classID == ClassID::kTransform)
	{
		Transform& transform = *static_cast<Transform*>(target);
		if (std::strcmp(attribute, "m_LocalPosition") == 0)
		{
			*outPointer = &transform.GetLocalPositionRef();
			*outType = kBindTransformPosition;
			return true;
		}
		if (std::strcmp(attribute, "m_LocalScale") == 0)
		{
			*outPointer = &transform.GetLocalScaleRef();
			*outType = kBindTransformScale;
			return true;
		}
		if (std::strcmp(attribute, "m_LocalRotation") == 0)
		{
			*outPointer = &transform.GetLocalRotationRef();
			*outType = kBindTransformRotation;
			return true;
		}
	}
	else if (classID == ClassID::kMaterial)
	{
		const char* rest = attribute;
		int materialIndex = 0;
		if (*rest == '[')
		{
			// An attribute such as "[2]._Color.r" selects material slot 2; without a dot after the
			// index it binds nothing.
			materialIndex = StringToInt(std::string(rest + 1));
			const char* dot = std::strchr(rest, '.');
			if (dot == nullptr)
				return false;
			rest = dot + 1;
		}
		const char* dot = std::strchr(rest, '.');
		int operation = kBindMaterialFloat;
		int component = 0;
		std::string property = rest;
		if (dot != nullptr)
		{
			property.assign(rest, static_cast<size_t>(dot - rest));
			// The operation looks at the whole attribute's last character, so for
			// "_MainTex.offset.x" it is the x.
			const size_t length = std::strlen(attribute);
			if (!MaterialOperation(dot + 1, attribute[length - 1], &operation, &component))
				return false;
		}
		DuvaveViz::FastPropertyName name;
		name.SetName(property.c_str());
		*outType = operation | (component << 28) | (name.index << 4);
		*outPointer = reinterpret_cast<void*>(static_cast<intptr_t>(materialIndex));
		return true;
	}

	if (classID == ClassID::kMonoBehaviour)
		return BindScriptField(*static_cast<MonoBehaviour*>(target), attribute, outPointer, outType);

	// The layout is the target's own class's: a curve's class may be a base
	// class (Renderer, Behaviour) whose components on different paths are of
	// different classes, and a field's offset in one class means nothing in
	// another.
	TypeTree*& tree = m_TypeTrees[target->GetClassID()];
	if (tree == nullptr)
	{
		tree = new TypeTree();
		// A tree is generated once per class and kept for the binder's lifetime.
		GenerateTypeTree(*target, tree, 2);
	}
	const TypeTree* field = FindAttributeInTypeTree(*tree, attribute);
	// A negative offset marks a field with no fixed place in the object, so no curve can point at
	// it.
	if (field == nullptr || field->m_ByteOffset < 0)
		return false;
	if (field->m_Type == "float")
		*outType = kBindFloat;
	else if (field->m_Type == "bool")
		*outType = kBindFloatToBool;
	else
		return false;
	*outPointer = reinterpret_cast<char*>(target) + field->m_ByteOffset;
	return true;
}

void AnimationBinder::BindCurves(CurveIDLookup& lookup, Transform& root, std::vector<BoundCurve>& boundCurves, std::vector<BoundMaterial>& boundMaterials,
	std::vector<Transform*>& transformRoots, int& transformChangedMask)
{
	// The vector is indexed by the lookup's values, so it is sized to the lookup first.
	boundCurves.assign(lookup.size(), BoundCurve());
	transformRoots.clear();
	transformChangedMask = 0;
	ClearTransformTemporaryFlag(root);

	bool erased = false;
	for (CurveIDLookup::iterator it = lookup.begin(); it != lookup.end();)
	{
		const CurveID& id = it->first;
		BoundCurve& bound = boundCurves[static_cast<size_t>(it->second)];
		bound.targetPtr = nullptr;
		bound.targetType = kUnbound;
		Vorlan::GameObject* go = FindPathGameObject(root, id.path);
		Vorlan::Component* component = nullptr;
		if (go != nullptr)
			component = GetComponentWithScript(*go, id.classID == ClassID::kMaterial ? ClassID::kRenderer : id.classID, id.script);
		void* pointer = nullptr;
		int type = kUnbound;
		if (component == nullptr || !CalculateTargetPtr(id.classID, component, id.attribute, &pointer, &type))
		{
			// A curve that cannot be bound is erased from the lookup; its slot stays kUnbound and
			// is squeezed out below.
			it = lookup.erase(it);
			erased = true;
			continue;
		}
		if (id.classID == ClassID::kTransform)
		{
			component->SetTemporaryFlags(1);
			const std::string attribute = id.attribute;
			// The bits 1, 2 and 8 gathered here are what SendTransformChangedToCachedTransform
			// sends to the transform roots.
			if (BeginsWith(attribute, "m_LocalRotation"))
				transformChangedMask |= 2;
			else if (BeginsWith(attribute, "m_LocalPosition"))
				transformChangedMask |= 1;
			else if (BeginsWith(attribute, "m_LocalScale"))
				transformChangedMask |= 8;
		}
		bound.targetPtr = pointer;
		bound.targetType = type;
		bound.targetObject = component;
		if (IsMaterialBindType(type))
		{
			Renderer* renderer = static_cast<Renderer*>(component);
			const int index = static_cast<int>(reinterpret_cast<intptr_t>(pointer));
			size_t slot = 0;
			// Curves on the same renderer and slot share one entry, so a material is instantiated
			// once per sample.
			while (slot < boundMaterials.size() && !(boundMaterials[slot].renderer == renderer && boundMaterials[slot].materialIndex == index))
				++slot;
			if (slot == boundMaterials.size())
			{
				BoundMaterial material;
				material.materialIndex = index;
				material.renderer = renderer;
				boundMaterials.push_back(material);
			}
			// From here on targetPtr is the entry's index in boundMaterials, not the material
			// slot.
			bound.targetPtr = reinterpret_cast<void*>(slot);
		}
		++it;
	}

	if (erased)
	{
		if (lookup.empty())
		{
			boundCurves.clear();
			return;
		}
		// Compaction: with slots 0, 1 and 2 and slot 1 unbound, newIndex becomes {0, -1, 1}, two
		// curves are kept, and the lookup entry for 2 now says 1.
		std::vector<int> newIndex(boundCurves.size(), -1);
		std::vector<BoundCurve> kept;
		kept.reserve(lookup.size());
		for (size_t i = 0; i < boundCurves.size(); ++i)
		{
			if (boundCurves[i].targetType == kUnbound)
				continue;
			newIndex[i] = static_cast<int>(kept.size());
			kept.push_back(boundCurves[i]);
		}
		boundCurves.swap(kept);
		for (CurveIDLookup::value_type& entry : lookup)
			entry.second = newIndex[static_cast<size_t>(entry.second)];
	}
	CalculateTransformRoots(root, transformRoots);
}

bool AnimationBinder::BindCurve(const CurveID& curveID, BoundCurve& out, Transform& root)
{
	Vorlan::GameObject* go = FindPathGameObject(root, curveID.path);
	if (go == nullptr)
		return false;
	const int classID = curveID.classID == ClassID::kMaterial ? ClassID::kRenderer : curveID.classID;
	// Unlike BindCurves this query is given no script, so the first component of the class is
	// used.
	Vorlan::Component* component = go->QueryComponentImplementation(classID);
	if (component == nullptr)
		return false;
	out.targetObject = component;
	return CalculateTargetPtr(curveID.classID, component, curveID.attribute, &out.targetPtr, &out.targetType);
}

namespace
{
MonoScript* LiveScript(const PPtr<MonoScript>& script)
{
	// A script reference with instance ID 0 is taken as no script.
	return script.GetInstanceID() != 0 ? static_cast<MonoScript*>(script) : nullptr;
}

// Calls fn(id, curve, keyCount) for every curve of the clip, in the lookup's
// insertion order: rotations, positions, scales, floats.
template<class Fn>
void ForEachClipCurve(AnimationClip& clip, Fn fn)
{
	for (AnimationClip::QuaternionCurve& record : clip.GetRotationCurves())
		fn(CurveID(record.path.c_str(), ClassID::kTransform, "m_LocalRotation", nullptr), &record.curve, record.curve.GetKeyCount());
	for (AnimationClip::Vector3Curve& record : clip.GetPositionCurves())
		fn(CurveID(record.path.c_str(), ClassID::kTransform, "m_LocalPosition", nullptr), &record.curve, record.curve.GetKeyCount());
	for (AnimationClip::Vector3Curve& record : clip.GetScaleCurves())
		fn(CurveID(record.path.c_str(), ClassID::kTransform, "m_LocalScale", nullptr), &record.curve, record.curve.GetKeyCount());
	for (AnimationClip::FloatCurve& record : clip.GetFloatCurves())
		fn(CurveID(record.path.c_str(), record.classID, record.attribute.c_str(), LiveScript(record.script)), &record.curve, record.curve.GetKeyCount());
}

bool IsTransformType(int type)
{
	return type == kBindTransformRotation || type == kBindTransformPosition || type == kBindTransformScale;
}
}

void Animation::RemoveDestroyObservers()
{
	if (NotificationManager* notifications = GetNotificationManager())
		notifications->RemoveObserver(Vorlan::kDestroyedComponentNotification, this);
}

void Animation::RebuildStateForEverything()
{
	CurveIDLookup lookup;
	int count = 0;
	for (AnimationState* state : m_AnimationStates)
	{
		if (AnimationClip* clip = state->GetClip())
			ForEachClipCurve(*clip, [&](const CurveID& id, void*, int) { InsertCurveIDIntoLookup(id, lookup, count); });
	}
	const bool hadBoundCurves = !m_BoundCurves.empty();
	Transform* root = GetGameObjectPtr() != nullptr ? static_cast<Transform*>(GetGameObjectPtr()->QueryComponentImplementation(ClassID::kTransform)) : nullptr;
	if (root != nullptr)
		GetAnimationBinder().BindCurves(lookup, *root, m_BoundCurves, m_BoundMaterials, m_TransformRoots, m_TransformChangedMask);
	else
	{
		lookup.clear();
		m_BoundCurves.clear();
	}
	// Old observers are removed only when there were bound curves, and so observers could have
	// been added.
	if (hadBoundCurves)
		RemoveDestroyObservers();
	if (NotificationManager* notifications = GetNotificationManager())
	{
		for (const BoundCurve& bound : m_BoundCurves)
			if (bound.targetObject != nullptr)
				notifications->AddObserver(Vorlan::kDestroyedComponentNotification, &Animation::DidDestroyObjectNotification, this, *bound.targetObject);
	}
	const int slots = static_cast<int>(m_BoundCurves.size());
	for (AnimationState* state : m_AnimationStates)
	{
		state->CleanupCurves();
		state->AllocateCurves(slots);
		AnimationClip* clip = state->GetClip();
		if (clip == nullptr)
			continue;
		AnimationState::CurvePointer* table = state->GetCurves();
		ForEachClipCurve(*clip, [&](const CurveID& id, void* curve, int keys) {
			// Curves with fewer than two keys stay null in the table and take no part in blending.
			if (keys < 2)
				return;
			CurveIDLookup::const_iterator found = lookup.find(id);
			if (found == lookup.end())
				return;
			const BoundCurve& bound = m_BoundCurves[static_cast<size_t>(found->second)];
			// A transform the state does not mix keeps a null entry, so the state does not move
			// it.
			if (IsTransformType(bound.targetType) && !state->ShouldMixTransform(*static_cast<Transform*>(bound.targetObject)))
				return;
			table[found->second] = curve;
		});
	}
	// Resetting the mask makes RebuildBoundStateMask refill every curve's stateMask for the new
	// tables.
	m_BoundStateMask = 0;
	m_DirtyFlags &= ~kRebuildCurves;
}

void Animation::CleanupBoundCurves()
{
	if (m_BoundCurves.empty())
		return;
	RemoveDestroyObservers();
	m_BoundCurves.clear();
	m_BoundMaterials.clear();
	m_DirtyFlags |= kRebuildCurves;
}

void Animation::DidDestroyObjectNotification(Object*, void* animation)
{
	// The user data is the Animation that registered the observer.
	static_cast<Animation*>(animation)->CleanupBoundCurves();
}

namespace
{
// Writes a float target and tells its object that a field changed: through
// the runtime for a script's field, in place otherwise.
void WriteFloatTarget(const BoundCurve& bound, float value)
{
	switch (bound.targetType)
	{
	case kBindFloat:
		*static_cast<float*>(bound.targetPtr) = value;
		break;
	case kBindFloatToBool:
		*static_cast<bool*>(bound.targetPtr) = value > 0.001f || value < -0.001f;
		break;
	case kBindScriptFloat:
	case kBindScriptBool:
		if (MonoObject* instance = static_cast<MonoBehaviour*>(bound.targetObject)->GetInstance())
		{
			if (bound.targetType == kBindScriptFloat)
				mono_field_set_value(instance, static_cast<MonoClassField*>(bound.targetPtr), &value);
			else
			{
				MonoBoolean flag = value > 0.001f || value < -0.001f;
				mono_field_set_value(instance, static_cast<MonoClassField*>(bound.targetPtr), &flag);
			}
		}
		break;
	default:
		break;
	}
}

bool IsFieldType(int type)
{
	return type == kBindFloat || type == kBindFloatToBool || type == kBindScriptFloat || type == kBindScriptBool;
}

void TouchChangedObject(Object& object)
{
	// Running the awake and marking the object dirty tells it that its serialized fields changed.
	object.AwakeFromLoad(kDefaultAwakeFromLoad);
	object.SetDirty();
}
}

void SampleAnimation(Vorlan::GameObject& gameObject, AnimationClip& clip, float time, int wrapMode)
{
	Transform* root = static_cast<Transform*>(gameObject.QueryComponentImplementation(ClassID::kTransform));
	if (root == nullptr)
		return;
	// The time is wrapped once for all curves by the given wrap mode.
	const float t = WrapTime(time, clip.GetRange(), wrapMode);
	AnimationBinder& binder = GetAnimationBinder();
	auto bind = [&](const CurveID& id, BoundCurve& bound) { return binder.BindCurve(id, bound, *root); };
	for (AnimationClip::QuaternionCurve& record : clip.GetRotationCurves())
	{
		BoundCurve bound;
		// Rotations need a valid curve, while positions, scales and floats below need at least two
		// keys.
		if (record.curve.IsValid() && bind(CurveID(record.path.c_str(), ClassID::kTransform, "m_LocalRotation", nullptr), bound))
		{
			static_cast<Transform*>(bound.targetObject)->GetLocalRotationRef() = NormalizeSafe(record.curve.Evaluate(t));
			TouchChangedObject(*bound.targetObject);
		}
	}
	for (int kind = 0; kind < 2; ++kind)
	{
		AnimationClip::Vector3Curves& records = kind == 0 ? clip.GetPositionCurves() : clip.GetScaleCurves();
		for (AnimationClip::Vector3Curve& record : records)
		{
			BoundCurve bound;
			if (record.curve.GetKeyCount() < 2 || !bind(CurveID(record.path.c_str(), ClassID::kTransform, kind == 0 ? "m_LocalPosition" : "m_LocalScale", nullptr), bound))
				continue;
			Transform& transform = *static_cast<Transform*>(bound.targetObject);
			*static_cast<Vector3f*>(bound.targetPtr) = record.curve.Evaluate(t);
			// A scale change can change the transform's type, so it is worked out again.
			if (kind == 1)
				transform.RecalculateTransformType();
			TouchChangedObject(transform);
		}
	}
	for (AnimationClip::FloatCurve& record : clip.GetFloatCurves())
	{
		BoundCurve bound;
		if (record.curve.GetKeyCount() < 2 || !bind(CurveID(record.path.c_str(), record.classID, record.attribute.c_str(), LiveScript(record.script)), bound))
			continue;
		// Material targets are skipped: only fields are written when sampling without states.
		if (!IsFieldType(bound.targetType))
			continue;
		WriteFloatTarget(bound, record.curve.Evaluate(t));
		TouchChangedObject(*bound.targetObject);
	}
}

// ---------------------------------------------------------------------------
// Blending

namespace
{
// Higher layers first; within a layer, the greater name first.
struct GreaterLayer
{
	bool operator()(const AnimationState* a, const AnimationState* b) const
	{
		if (a->GetLayer() != b->GetLayer())
			return a->GetLayer() > b->GetLayer();
		return a->GetName() > b->GetName();
	}
};

template<class T>
const AnimationCurveTpl<T>& CurveAt(const AnimationState& state, size_t j)
{
	return *static_cast<const AnimationCurveTpl<T>*>(state.GetCurves()[j]);
}
}

void Animation::SortAnimationStates()
{
	// A stable sort keeps the order of states equal in layer and name.
	std::stable_sort(m_AnimationStates.begin(), m_AnimationStates.end(), GreaterLayer());
	m_DirtyFlags &= ~kResortStates;
	m_BoundStateMask = 0;
}

void Animation::RebuildBoundStateMask()
{
	const int count = static_cast<int>(m_AnimationStates.size());
	// More than 31 states do not fit the int masks; Sample then uses BlendGeneric, which does not
	// read them.
	if (count > 31)
		return;
	int bits = 0;
	for (int k = 0; k < count; ++k)
	{
		const AnimationState& state = *m_AnimationStates[static_cast<size_t>(k)];
		// Only states in use with blend mode 0 take part in the masked blend; mode 1 states are
		// added later by BlendAdditive.
		if (state.ShouldUse() && state.GetBlendMode() == 0)
			bits |= 1 << k;
	}
	// An unchanged selection keeps the per-curve masks computed before.
	if (bits == m_BoundStateMask)
		return;
	m_BoundStateMask = bits;
	for (size_t j = 0; j < m_BoundCurves.size(); ++j)
	{
		int mask = 0;
		// A curve's mask holds the selected states that have a curve for it, so states without one
		// take no weight for that target.
		for (int k = 0; k < count; ++k)
			if ((bits & (1 << k)) != 0 && m_AnimationStates[static_cast<size_t>(k)]->GetCurves()[j] != nullptr)
				mask |= 1 << k;
		m_BoundCurves[j].stateMask = mask;
	}
}

void Animation::CalculateWeights(int mask, int boundCurve)
{
	const size_t count = m_AnimationStates.size();
	if (m_Weights.size() < count)
	{
		m_Weights.resize(count);
		m_Groups.resize(count);
		m_GroupSums.resize(count);
	}
	// A selected state whose layer differs from the first state's starts a new group.
	const int referenceLayer = count > 0 ? m_AnimationStates[0]->GetLayer() : 0;
	int group = 0;
	m_GroupSums[0] = 0.0f;
	for (size_t k = 0; k < count; ++k)
	{
		const AnimationState& state = *m_AnimationStates[k];
		const bool selected = boundCurve < 0 ? (mask & (1 << k)) != 0
											 : state.ShouldUse() && state.GetBlendMode() == 0 && state.GetCurves()[boundCurve] != nullptr;
		if (!selected)
		{
			m_Weights[k] = 0.0f;
			m_Groups[k] = -1;
			continue;
		}
		if (state.GetLayer() != referenceLayer)
		{
			++group;
			m_GroupSums[static_cast<size_t>(group)] = 0.0f;
		}
		m_GroupSums[static_cast<size_t>(group)] += state.GetWeight();
		m_Groups[k] = group;
		m_Weights[k] = state.GetWeight();
	}
	// Earlier groups take their share first; the factors go into the sums.
	float remaining = 1.0f;
	for (int g = 0; g <= group; ++g)
	{
		const float sum = m_GroupSums[static_cast<size_t>(g)];
		// Example: A (layer 2, weight 0.6) then B (layer 1, weight 1): group 0's factor is 1 / 1 =
		// 1 and 0.4 remains, group 1's factor is 0.4 / 1, so A gets 0.6 and B 0.4; a sum above 1
		// is scaled down to its share.
		m_GroupSums[static_cast<size_t>(g)] = remaining / std::max(sum, 1.0f);
		remaining -= remaining * sum;
		if (!(remaining > 0.0f))
			remaining = 0.0f;
	}
	float total = 0.0f;
	for (size_t k = 0; k < count; ++k)
	{
		if (m_Groups[k] < 0)
			continue;
		m_Weights[k] *= m_GroupSums[static_cast<size_t>(m_Groups[k])];
		total += m_Weights[k];
	}
	// The final weights add up to 1; when every weight is near zero they all become 0.
	const float scale = total > 0.0001f ? 1.0f / total : 0.0f;
	for (size_t k = 0; k < count; ++k)
		m_Weights[k] *= scale;
}

Vorlan::Material* Animation::GetInstantiatedMaterial(BoundMaterial& bound)
{
	// A material is instantiated at most once between two ClearCachedMaterials calls.
	if (bound.instantiatedMaterial != nullptr)
		return bound.instantiatedMaterial;
	Renderer& renderer = *bound.renderer;
	// A slot the renderer does not have is skipped: no material is made.
	if (bound.materialIndex < 0 || bound.materialIndex >= renderer.GetMaterialCount())
		return nullptr;
	Vorlan::Material* shared = renderer.GetMaterial(bound.materialIndex);
	if (shared == nullptr)
		return nullptr;
	Vorlan::Material* instance = Vorlan::Material::GetInstantiatedMaterial(shared, renderer);
	// The renderer is given the instance when it differs from the shared material, so animated
	// values do not reach other renderers.
	if (instance != shared)
		renderer.SetMaterial(instance, bound.materialIndex);
	bound.instantiatedMaterial = instance;
	return instance;
}

void Animation::ClearCachedMaterials()
{
	for (BoundMaterial& bound : m_BoundMaterials)
		bound.instantiatedMaterial = nullptr;
}

void Animation::ApplyFloat(const BoundCurve& bound, float value, Object*& changed)
{
	if (IsFieldType(bound.targetType))
	{
		WriteFloatTarget(bound, value);
		// Consecutive curves on one object touch it once: the previous object is touched only when
		// the target changes, and the caller touches the last.
		if (bound.targetObject != changed)
		{
			if (changed != nullptr)
				TouchChangedObject(*changed);
			changed = bound.targetObject;
		}
		return;
	}
	BoundMaterial& slot = m_BoundMaterials[reinterpret_cast<size_t>(bound.targetPtr)];
	Vorlan::Material* material = GetInstantiatedMaterial(slot);
	if (material == nullptr)
		return;
	DuvaveViz::FastPropertyName name;
	// The fields packed by CalculateTargetPtr are taken apart: property index, component and
	// operation.
	name.index = (bound.targetType >> 4) & 0xFFFFF;
	const int component = (bound.targetType >> 28) & 0xF;
	switch (bound.targetType & 0xF)
	{
	case kBindMaterialFloat: material->SetFloat(name, value); break;
	case kBindMaterialColor: material->SetColorIndexed(name, component, value); break;
	case kBindMaterialTexRotation: material->SetTextureRotation(name, value); break;
	case kBindMaterialTexScaleOffset: material->SetTextureScaleAndOffsetIndexed(name, component, value); break;
	default: break;
	}
}

namespace
{
// Blends one target over the states for which take(k) holds, with weight
// weights[k]; false when no state contributed.
template<class Take>
bool BlendTarget(const std::vector<AnimationState*>& states, size_t j, const BoundCurve& bound, const float* weights, Take take, Quaternionf& rotation,
	Vector3f& vector, float& scalar)
{
	bool any = false;
	switch (bound.targetType)
	{
	case kBindTransformRotation:
	{
		Quaternionf acc(0.0f, 0.0f, 0.0f, 0.0f);
		for (size_t k = 0; k < states.size(); ++k)
		{
			if (!take(k))
				continue;
			const Quaternionf q = CurveAt<Quaternionf>(*states[k], j).Evaluate(states[k]->GetWrappedTime());
			// q and -q are the same rotation; flipping the weight of a quaternion opposite the sum
			// keeps them from cancelling, and the first one (the sum still zero) is taken as it
			// is.
			const float w = Dot(q, acc) < 0.0f ? -weights[k] : weights[k];
			acc += q * w;
			any = true;
		}
		rotation = NormalizeSafe(acc);
		break;
	}
	case kBindTransformPosition:
	case kBindTransformScale:
	{
		Vector3f acc(0.0f, 0.0f, 0.0f);
		for (size_t k = 0; k < states.size(); ++k)
		{
			if (!take(k))
				continue;
			acc += CurveAt<Vector3f>(*states[k], j).Evaluate(states[k]->GetWrappedTime()) * weights[k];
			any = true;
		}
		vector = acc;
		break;
	}
	default:
	{
		float acc = 0.0f;
		for (size_t k = 0; k < states.size(); ++k)
		{
			if (!take(k))
				continue;
			acc += CurveAt<float>(*states[k], j).Evaluate(states[k]->GetWrappedTime()) * weights[k];
			any = true;
		}
		scalar = acc;
		break;
	}
	}
	return any;
}
}

// Writes what BlendTarget computed into target j.
#define VORLAN_WRITE_BLENDED(bound, rotation, vector, scalar, changed) \
	do \
	{ \
		switch ((bound).targetType) \
		{ \
		case kBindTransformRotation: static_cast<Transform*>((bound).targetObject)->GetLocalRotationRef() = (rotation); break; \
		case kBindTransformPosition: *static_cast<Vector3f*>((bound).targetPtr) = (vector); break; \
		case kBindTransformScale: \
			*static_cast<Vector3f*>((bound).targetPtr) = (vector); \
			static_cast<Transform*>((bound).targetObject)->RecalculateTransformType(); \
			break; \
		default: ApplyFloat((bound), (scalar), (changed)); break; \
		} \
	} while (0)

void Animation::BlendOptimized()
{
	RebuildBoundStateMask();
	if (m_BoundStateMask == 0)
		return;
	Object* changed = nullptr;
	// The masks hold bits 0 to 30 only, so -1 never matches and the first curve always computes
	// weights.
	int weightsMask = -1;
	for (size_t j = 0; j < m_BoundCurves.size(); ++j)
	{
		const BoundCurve& bound = m_BoundCurves[j];
		const int mask = bound.stateMask;
		if (mask == 0)
			continue;
		// Weights are computed again only when the state set changes from the previous curve's;
		// curves with the same mask reuse them.
		if (mask != weightsMask)
		{
			CalculateWeights(mask, -1);
			weightsMask = mask;
		}
		Quaternionf rotation;
		Vector3f vector;
		float scalar = 0.0f;
		// A curve whose mask holds only states of weight 0 is still written, with all weights 0.
		BlendTarget(m_AnimationStates, j, bound, m_Weights.data(), [&](size_t k) { return (mask & (1 << k)) != 0; }, rotation, vector, scalar);
		VORLAN_WRITE_BLENDED(bound, rotation, vector, scalar, changed);
	}
	if (changed != nullptr)
		TouchChangedObject(*changed);
}

void Animation::BlendGeneric()
{
	Object* changed = nullptr;
	for (size_t j = 0; j < m_BoundCurves.size(); ++j)
	{
		const BoundCurve& bound = m_BoundCurves[j];
		// Weights are computed per curve, selecting the states that have a curve for this target.
		CalculateWeights(0, static_cast<int>(j));
		Quaternionf rotation;
		Vector3f vector;
		float scalar = 0.0f;
		const bool any = BlendTarget(m_AnimationStates, j, bound, m_Weights.data(), [&](size_t k) {
			return m_AnimationStates[k]->GetCurves()[j] != nullptr && m_Weights[k] > 0.0001f;
		}, rotation, vector, scalar);
		// A target to which no state gave weight is left untouched.
		if (any)
			VORLAN_WRITE_BLENDED(bound, rotation, vector, scalar, changed);
	}
	if (changed != nullptr)
		TouchChangedObject(*changed);
}

#undef VORLAN_WRITE_BLENDED

void Animation::BlendAdditive()
{
	bool anyAdditive = false;
	for (const AnimationState* state : m_AnimationStates)
		anyAdditive = anyAdditive || (state->ShouldUse() && state->GetBlendMode() == 1);
	if (!anyAdditive)
		return;
	for (size_t j = 0; j < m_BoundCurves.size(); ++j)
	{
		const BoundCurve& bound = m_BoundCurves[j];
		if (!IsTransformType(bound.targetType))
			continue;
		Transform& transform = *static_cast<Transform*>(bound.targetObject);
		Quaternionf rotation = transform.GetLocalRotationRef();
		Vector3f vector = *static_cast<Vector3f*>(bound.targetPtr);
		bool any = false;
		for (AnimationState* state : m_AnimationStates)
		{
			if (state->GetBlendMode() != 1 || state->GetCurves() == nullptr || state->GetCurves()[j] == nullptr)
				continue;
			// Additive weight is clamped to 0..1 and is not normalized against the other states.
			const float w = std::clamp(state->GetWeight(), 0.0f, 1.0f);
			if (!(w > 0.0001f))
				continue;
			any = true;
			if (bound.targetType == kBindTransformRotation)
			{
				const AnimationCurveTpl<Quaternionf>& curve = CurveAt<Quaternionf>(*state, j);
				const Quaternionf delta = Conjugate(curve.GetKey(0).value) * curve.Evaluate(state->GetWrappedTime());
				rotation *= Lerp(Quaternionf::identity(), delta, w);
			}
			else
			{
				const AnimationCurveTpl<Vector3f>& curve = CurveAt<Vector3f>(*state, j);
				// The offset from the curve's first key is added: a first key of (0, 0, 0), a
				// value now of (0, 1, 0) and weight 0.5 add (0, 0.5, 0) to the blended position.
				vector += (curve.Evaluate(state->GetWrappedTime()) - curve.GetKey(0).value) * w;
			}
		}
		if (!any)
			continue;
		if (bound.targetType == kBindTransformRotation)
			transform.GetLocalRotationRef() = NormalizeSafe(rotation);
		else
		{
			*static_cast<Vector3f*>(bound.targetPtr) = vector;
			if (bound.targetType == kBindTransformScale)
				transform.RecalculateTransformType();
		}
	}
}

void Animation::SendTransformChangedToCachedTransform()
{
	// Bit 16 is added when the animation runs in the physics step.
	const int mask = m_TransformChangedMask | (m_AnimatePhysics ? 16 : 0);
	for (Transform* root : m_TransformRoots)
		root->SendTransformChanged(mask);
}

void Animation::Sample()
{
	// A state's request (its clip edited or destroyed) is served before its
	// curves are read: the tables may point into freed curves otherwise.
	for (AnimationState* state : m_AnimationStates)
	{
		m_DirtyFlags |= state->GetChangeMask();
		state->SetChangeMask(0);
	}
	if (m_DirtyFlags & kRebuildCurves)
		RebuildStateForEverything();
	if (m_DirtyFlags & kResortStates)
		SortAnimationStates();
	if (m_BoundCurves.empty())
		return;
	// Up to 31 states fit one int mask; more use the per-curve generic blend.
	if (m_AnimationStates.size() <= 31)
		BlendOptimized();
	else
		BlendGeneric();
	// The material instances fetched by this pass are not kept: a sample
	// outside an update (a script's) is followed by no clearing, and the
	// renderer may replace or destroy its instance before the next sample.
	ClearCachedMaterials();
	// Additive states run last, on top of the pose the blend wrote.
	BlendAdditive();
	SendTransformChangedToCachedTransform();
}
