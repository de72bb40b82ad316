#pragma once
// Transform: the component that places a game object in space, with a
// position, rotation and scale relative to a parent transform and an ordered
// list of child transforms.
//
// Only local values are stored; every world value is computed on demand by
// walking up the parent chain (one step per ancestor, no allocation), so
// nothing is cached and nothing goes stale. Every change of a local value is
// announced at once with kTransformChanged ("OnTransformChanged", an int
// change mask) to the game object's components and then to every descendant.
//
// Invariants: t is in p's m_Children exactly when t.m_Father is p, at most
// once; the parent chain has no cycle. SetParent and the destructor keep both;
// after loading, every transform read from a file is checked without loading
// anything else (AwakeFromLoad), and CheckConsistency, which the loader runs
// when its rule says, repairs the rest.
#include <type_traits>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Geometry/TransformType.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// The kinds of a local scale (TransformType): identity, uniform, non-uniform,
// plus kScaleMirrored for a negative component.
const TransformType kScaleIdentity = kNoScaleTransform;
const TransformType kScaleUniform = kUniformScaleTransform;
const TransformType kScaleNonUniform = kNonUniformScaleTransform;
const TransformType kScaleMirrored = kMirrorTransform;

class Transform : public Vorlan::Component
{
	REGISTER_DERIVED_CLASS(Transform, Vorlan::Component)
	DECLARE_OBJECT_SERIALIZE(Transform)

	typedef std::vector<ImmediatePtr<Transform>> TransformComList;
	typedef TransformComList::iterator iterator;

	// Bits of the change mask sent with kTransformChanged. A changed
	// transform's children always get kChangedPosition added.
	enum ChangeMask
	{
		kChangedPosition = 1,
		kChangedRotation = 2,
		kChangedScale = 8,
		kChangedAll = kChangedPosition | kChangedRotation | kChangedScale,
	};

	// Options of SetParent.
	enum SetParentOptions
	{
		kSetParentKeepWorld = 1, // keep the world position, rotation and scale
	};

	explicit Transform(ObjectCreationMode mode);
	// A run-time transform destroys its children's game objects (last first,
	// each with its subtree) and leaves its parent's list. A child that cannot
	// be destroyed that way (persistent, or without game object) is detached
	// and becomes a root. Any transform, persistent too, leaves the lists
	// that were found after loading to hold it wrongly.
	~Transform() override;

	// From a file (mode bit 1): announces nothing and makes the repairs that
	// load nothing (CheckLinksWithoutLoading). Otherwise: sends kChangedAll
	// and recomputes the scale kind.
	void AwakeFromLoad(AwakeFromLoadMode mode) override;
	// Repairs loaded data: non-finite values become 0, the rotation is
	// normalized, a cycle in the parent chain is broken, and the child list
	// is made to agree with the children's parents.
	void CheckConsistency() override;
	// The identity pose; links, dirty bits and listeners are untouched.
	void Reset() override;
	// kSupportsTransformChanged when a component of the game object will
	// handle kTransformChanged.
	int CalculateSupportedMessages() override;
	// Sends kChangedAll.
	void Activate() override;

	// Local values.
	const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
	const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
	const Vector3f& GetLocalScale() const { return m_LocalScale; }
	Transform* GetParent() const { return m_Father; }
	TransformType GetScaleKind() const { return static_cast<TransformType>(m_ScaleKind); }
	void SetLocalPosition(const Vector3f& position);
	void SetLocalRotationSafe(const Quaternionf& rotation);
	void SetLocalScale(const Vector3f& scale);
	void RecalculateTransformType();
	// The local values themselves, for animation, which writes them with
	// no message and then sends one change message per animated sub-tree
	// (and recomputes the scale kind after writing a scale).
	Vector3f& GetLocalPositionRef() { return m_LocalPosition; }
	Quaternionf& GetLocalRotationRef() { return m_LocalRotation; }
	Vector3f& GetLocalScaleRef() { return m_LocalScale; }

	// World values; each walks the parent chain.
	Vector3f GetPosition() const;
	void SetPosition(const Vector3f& position);
	void SetPositionWithoutNotification(const Vector3f& position);
	Quaternionf GetRotation() const;
	// The local rotation becomes conj(parent's world rotation) * q, not
	// normalized; the Safe form normalizes it.
	void SetRotation(const Quaternionf& q);
	void SetRotationSafe(const Quaternionf& q);
	void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
	// One mark and one message (position and rotation) for both.
	void SetPositionAndRotationSafe(const Vector3f& position, const Quaternionf& rotation);
	void SetPositionAndRotationSafeWithoutNotification(const Vector3f& position, const Quaternionf& rotation);

	Vector3f TransformPoint(const Vector3f& point) const;
	// A zero scale component maps its coordinate to 0.
	Vector3f InverseTransformPoint(const Vector3f& point) const;
	// Directions ignore scale.
	Vector3f TransformDirection(const Vector3f& direction) const;
	Vector3f InverseTransformDirection(const Vector3f& direction) const;

	Matrix4x4f GetLocalToWorldMatrix() const;
	Matrix4x4f GetWorldToLocalMatrix() const;
	Matrix4x4f GetLocalToWorldMatrixNoScale() const;
	Matrix4x4f GetWorldToLocalMatrixNoScale() const;
	// The local-to-world matrix and the combined scale kind of the chain; the
	// mirror bit is cleared when an even number of world axes are mirrored.
	TransformType CalculateTransformMatrix(Matrix4x4f& out) const;

	Matrix3x3f GetWorldRotationAndScale() const;
	// Sets the local scale so that the world rotation-and-scale comes as
	// close to m as a diagonal allows; the rotation is kept and shear dropped.
	void SetWorldRotationAndScale(const Matrix3x3f& m);
	Matrix3x3f GetWorldScale() const;
	// The diagonal of GetWorldScale: exact unless some ancestor combines a
	// rotation with a non-uniform scale.
	Vector3f GetWorldScaleLossy() const;

	// Rotations (radians). The axis of RotateAroundLocal is in the parent's
	// space and must be unit length; the Safe forms normalize it and ignore an
	// axis whose squared length is not above Vector3f::epsilon.
	void RotateAroundLocal(const Vector3f& axis, float angle);
	void RotateAroundLocalSafe(const Vector3f& axis, float angle);
	void RotateAroundSafe(const Vector3f& worldAxis, float angle);

	// Hierarchy. Refuses (false, no change, no message) a parent inside the
	// transform's own subtree, the transform itself included. Refuses, with
	// an error, a transform that belongs to a file (an asset such as a
	// prefab rather than a scene object): its hierarchy is the asset's.
	// Appends the transform at the end of the new parent's children, also
	// when the parent is unchanged.
	bool SetParent(Transform* parent, int options);
	// Leaves the parent's child list; m_Father stays as it is.
	void RemoveFromParent();
	iterator Find(const Transform* child);
	iterator begin() { return m_Children.begin(); }
	iterator end() { return m_Children.end(); }
	int GetChildrenCount() const { return static_cast<int>(m_Children.size()); }
	Transform& GetChild(int index) const { return *m_Children[static_cast<size_t>(index)]; }
	Transform& GetRoot();

	// Sends kTransformChanged with mask to the game object (when one of its
	// components handles it), then mask | kChangedPosition to each child,
	// depth first. Handlers may re-parent or destroy transforms meanwhile:
	// the walk never touches a destroyed transform, and it reaches every
	// child the transform had when it started and still has at its turn.
	void SendTransformChanged(int mask);
	// The game object's SendMessageAny, then each child's, depth first.
	void BroadcastMessageAny(const MessageIdentifier& message, MessageData& data);

private:
	TransformType CalculateTransformMatrixInternal(Matrix4x4f& out) const;
	// Breaks the first cycle met walking up from this transform.
	void BreakParentCycle();
	// Non-finite values become 0, the rotation is normalized, the scale kind
	// recomputed.
	void MakeValuesFinite();
	// The repairs of a transform just read from a file that load nothing and
	// change no other transform's list but to add to it: finite values; live
	// children that name another parent, and entries that cannot resolve to
	// a transform, leave its list; children not loaded yet are checked when
	// they are; transforms that listed this one before, other than its
	// parent, keep it until it is destroyed (then they lose it); a cycle of
	// live parents closed by this transform loses its parent link; the live
	// parent lists it.
	void CheckLinksWithoutLoading();
	// Child entries are compared by instance ID: nothing is resolved.
	bool HasChildEntry(int childID) const;
	// Removes every entry of the child; true when there was one.
	bool EraseChildEntries(int childID);

	Quaternionf m_LocalRotation;
	Vector3f m_LocalPosition;
	Vector3f m_LocalScale;
	SInt8 m_ScaleKind;
	TransformComList m_Children;
	ImmediatePtr<Transform> m_Father;
};

template<class TransferFunction>
void Transform::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_LocalRotation, "m_LocalRotation", 0x800);
	transfer.Transfer(m_LocalPosition, "m_LocalPosition", 0x800);
	transfer.Transfer(m_LocalScale, "m_LocalScale", 0x800);
	// A type tree for animation binding leaves the links out; remapping
	// always visits them. 0x40 on the children makes a clone take the
	// subtree; 0x80 on the parent makes the clone of the top a root.
	if (std::is_same_v<TransferFunction, RemapPPtrTransfer> || (transfer.GetFlags() & 0x2) == 0)
	{
		transfer.Transfer(m_Children, "m_Children", 0x10061);
		transfer.Transfer(m_Father, "m_Father", 0x10081);
	}
	RecalculateTransformType();
}

// The kind of t's matrix, and in out the part of it that is scale only (world
// to local without scale, times local to world, without translation); the
// identity when the kind has no scale.
TransformType CalculateScaleOnlyTransform(Transform& t, Matrix4x4f& out);
// The number of ancestors (0 for a root).
int GetTransformDepth(Transform& t);
// True when ancestor is t or one of t's ancestors.
bool IsChildOrSameTransform(Transform& t, Transform& ancestor);

// Path search; names separated by "/". A path starting with "/" is absolute;
// ".." names the parent. The first child of a matching name is taken; later
// children of the same name are not tried. Null for anything unresolved.
Transform* FindRelativeTransformWithPath(Transform& from, const char* path);
// The first active transform whose game object's name starts the path
// (tagged game objects first, then untagged), with the rest of the path
// searched below it. "/" first: root transforms only.
Transform* FindActiveTransformWithPath(const char* path);
Transform* FindActiveTransformWithPathImpl(const char* path, Vorlan::GameObject& go, bool rootOnly);
