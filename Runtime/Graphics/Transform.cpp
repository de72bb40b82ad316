#include "Runtime/Graphics/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/PendingLinkChecks.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const float kScaleTolerance = 1e-6f;

// Handlers of kTransformChanged run inside the walks below and may re-parent
// or destroy any transform. Each walk keeps a guard for its transform on this
// stack; the destructor marks the guards of its transform, and a walk whose
// transform is gone stops at once.
struct TransformGuard
{
	explicit TransformGuard(const Transform* transform) : m_Transform(transform), m_Destroyed(false), m_Previous(ms_Top) { ms_Top = this; }
	~TransformGuard() { ms_Top = m_Previous; }
	TransformGuard(const TransformGuard&) = delete;
	TransformGuard& operator=(const TransformGuard&) = delete;

	static void MarkDestroyed(const Transform* transform)
	{
		for (TransformGuard* guard = ms_Top; guard != nullptr; guard = guard->m_Previous)
		{
			if (guard->m_Transform == transform)
				guard->m_Destroyed = true;
		}
	}

	const Transform* m_Transform;
	bool m_Destroyed;
	TransformGuard* m_Previous;
	static TransformGuard* ms_Top;
};
TransformGuard* TransformGuard::ms_Top = nullptr;

// Counts every change of any child list, so that a walk over a child list
// notices when a handler changed one.
unsigned gChildListChanges = 0;

// The checks after loading report with these.
const char* const kChildCantBeLoaded = "CheckConsistency: Transform child cant be loaded";
const char* const kChildHasAnotherFather = "CheckConsistency: Transform child has another father";
const char* const kParentChainIsACycle = "CheckConsistency: Transform parent chain is a cycle. Detaching the transform from its parent";

// Child links of loaded transforms to children not loaded yet: checked when
// the child is.
PendingLinkChecks gUncheckedChildLinks;
// Transforms that list a child whose parent is another: the entries go when
// the child is destroyed, so that no list keeps a pointer to it.
PendingLinkChecks gStaleChildEntries;
// Parent links of loaded transforms to parents not loaded yet: checked when
// the parent is.
PendingLinkChecks gUncheckedParentLinks;

// The live transform of an instance ID; never loads it.
Transform* LiveTransform(int instanceID)
{
	Object* object = Object::IDToPointer(instanceID);
	return object != nullptr && object->IsDerivedFrom(ClassID::kTransform) ? static_cast<Transform*>(object) : nullptr;
}

// The position of child in list, or list.size(). Loads nothing: an entry not
// resolved yet is compared by what its ID names in memory, so that no other
// transform is woken (and adds itself to the list, moving it) while the list
// is walked. child itself is only compared, never read.
size_t FindChild(const Transform::TransformComList& list, const Transform* child)
{
	for (size_t i = 0; i < list.size(); ++i)
	{
		const ImmediatePtr<Transform>& entry = list[i];
		const Transform* listed = entry.IsUnresolved() ? LiveTransform(entry.GetInstanceID()) : static_cast<Transform*>(entry);
		if (listed == child)
			return i;
	}
	return list.size();
}

float FiniteOrZero(float f)
{
	return std::isfinite(f) ? f : 0.0f;
}

Matrix3x3f RotationMatrix(const Quaternionf& q)
{
	Matrix3x3f m;
	QuaternionToMatrix(q, m);
	return m;
}
}

Transform::Transform(ObjectCreationMode mode)
	: Vorlan::Component(mode)
	, m_LocalRotation(Quaternionf::identity())
	, m_LocalPosition(Vector3f::zero)
	, m_LocalScale(Vector3f::one)
	, m_ScaleKind(kScaleIdentity)
{
}

Transform::~Transform()
{
	TransformGuard::MarkDestroyed(this);
	// Lists that held this transform wrongly (found after loading) lose it.
	std::vector<int> staleHolders;
	gStaleChildEntries.Take(GetInstanceID(), staleHolders);
	for (int holderID : staleHolders)
	{
		if (Transform* holder = LiveTransform(holderID))
			holder->EraseChildEntries(GetInstanceID());
	}
	if (IsPersistent())
		return; // the objects of a file are destroyed together

	while (!m_Children.empty())
	{
		const size_t count = m_Children.size();
		Transform* child = m_Children.back();
		if (child == nullptr)
		{
			m_Children.pop_back(); // an entry that does not resolve
			++gChildListChanges;
			continue;
		}
		bool alive = true;
		Vorlan::GameObject* go = child->GetGameObjectPtr();
		if (go != nullptr && !go->IsPersistent())
		{
			const int childID = child->GetInstanceID();
			// Destroys the child transform too, whose destructor leaves this list.
			DestroyObject(go);
			if (m_Children.size() < count)
				continue;
			alive = Object::IDToPointer(childID) == child;
		}
		// Not destroyable through a run-time game object (none, or a
		// persistent one), or destroyed without leaving this list: detach it,
		// so that the loop ends. Pointers are only compared here.
		for (size_t i = m_Children.size(); i-- > 0;)
		{
			if (static_cast<Transform*>(m_Children[i]) == child)
				m_Children.erase(m_Children.begin() + static_cast<std::ptrdiff_t>(i));
		}
		++gChildListChanges;
		if (alive && static_cast<Transform*>(child->m_Father) == this)
		{
			child->m_Father = nullptr;
			child->SetDirty();
		}
	}
	RemoveFromParent();
}

// Life cycle

void Transform::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	if ((mode & kDidLoadFromDisk) != 0)
	{
		// The loader runs CheckConsistency when its rule says; what is
		// checked here loads nothing and keeps every world query and child
		// walk safe whatever the file held.
		CheckLinksWithoutLoading();
		return;
	}
	SendTransformChanged(kChangedAll);
	RecalculateTransformType();
}

void Transform::CheckConsistency()
{
	Super::CheckConsistency();

	MakeValuesFinite();
	BreakParentCycle();

	Transform* parent = m_Father;
	if (parent != nullptr && parent->Find(this) == parent->end())
	{
		parent->m_Children.push_back(this);
		++gChildListChanges;
	}

	for (size_t i = 0; i < m_Children.size();)
	{
		// Loading a child may wake transforms that add themselves to this
		// list (damaged data can link them so), which moves it: the entry is
		// not resolved in place while the load runs, only given its result
		// after it, when it still names the same child.
		const int childID = m_Children[i].GetInstanceID();
		Transform* child = PPtr<Transform>::FromInstanceID(childID);
		if (i >= m_Children.size() || m_Children[i].GetInstanceID() != childID)
			continue;
		m_Children[i] = child;
		if (child == nullptr)
		{
			ErrorStringObject(kChildCantBeLoaded, this);
			m_Children.erase(m_Children.begin() + static_cast<std::ptrdiff_t>(i));
			++gChildListChanges;
		}
		else if (static_cast<Transform*>(child->m_Father) != this)
		{
			m_Children.erase(m_Children.begin() + static_cast<std::ptrdiff_t>(i));
			++gChildListChanges;
			ErrorStringObject(kChildHasAnotherFather, child);
		}
		else
			++i;
	}
}

void Transform::MakeValuesFinite()
{
	for (int i = 0; i < 4; ++i)
		m_LocalRotation[i] = FiniteOrZero(m_LocalRotation[i]);
	for (int i = 0; i < 3; ++i)
	{
		m_LocalPosition[i] = FiniteOrZero(m_LocalPosition[i]);
		m_LocalScale[i] = FiniteOrZero(m_LocalScale[i]);
	}
	m_LocalRotation = NormalizeSafe(m_LocalRotation);
	RecalculateTransformType();
}

void Transform::CheckLinksWithoutLoading()
{
	MakeValuesFinite();
	const int selfID = GetInstanceID();

	// This transform is being woken from inside some resolution of a link to
	// it: another transform's child list may be in the middle of resolving
	// its entry. So nothing here removes an entry from another transform's
	// list; a wrong entry there is recorded and goes when this transform
	// does (see the destructor).

	// Own entries: live children must name this transform as their parent;
	// children not loaded yet check that themselves when they are; entries
	// that can never resolve to a transform go now.
	for (size_t i = 0; i < m_Children.size();)
	{
		const int childID = m_Children[i].GetInstanceID();
		Object* live = Object::IDToPointer(childID);
		Transform* child = LiveTransform(childID);
		const int storedClassID = live == nullptr ? GetClassIDWithoutLoading(childID) : -1;
		if (child != nullptr && child->m_Father.GetInstanceID() != selfID)
		{
			m_Children.erase(m_Children.begin() + static_cast<std::ptrdiff_t>(i));
			++gChildListChanges;
			ErrorStringObject(kChildHasAnotherFather, child);
		}
		else if (child == nullptr && (live != nullptr || storedClassID == -1 || !Object::IsDerivedFromClassID(storedClassID, ClassID::kTransform)))
		{
			ErrorStringObject(kChildCantBeLoaded, this);
			m_Children.erase(m_Children.begin() + static_cast<std::ptrdiff_t>(i));
			++gChildListChanges;
		}
		else
		{
			if (child == nullptr)
				gUncheckedChildLinks.Add(childID, selfID);
			++i;
		}
	}

	// Transforms that listed this one before it was loaded, other than its
	// parent, list it wrongly.
	std::vector<int> holders;
	gUncheckedChildLinks.Take(selfID, holders);
	for (int holderID : holders)
	{
		if (holderID != m_Father.GetInstanceID() && LiveTransform(holderID) != nullptr)
		{
			gStaleChildEntries.Add(selfID, holderID);
			ErrorStringObject(kChildHasAnotherFather, this);
		}
	}

	// A cycle of live parents that this transform closes: its own parent
	// link goes.
	std::vector<const Transform*> chain(1, this);
	for (Transform* current = this;;)
	{
		Transform* parent = LiveTransform(current->m_Father.GetInstanceID());
		if (parent == nullptr || std::find(chain.begin() + 1, chain.end(), parent) != chain.end())
			break;
		if (parent == this)
		{
			ErrorStringObject(kParentChainIsACycle, this);
			Transform* former = LiveTransform(m_Father.GetInstanceID());
			if (former != nullptr && former->HasChildEntry(selfID))
				gStaleChildEntries.Add(selfID, former->GetInstanceID());
			m_Father = nullptr;
			SetDirty();
			break;
		}
		chain.push_back(parent);
		current = parent;
	}

	// The live parent lists this transform. (A parent resolving its own
	// entry for it lists it already.) A parent loaded later checks that
	// itself: its destruction must detach every child that names it.
	Transform* parent = LiveTransform(m_Father.GetInstanceID());
	if (parent != nullptr && !parent->HasChildEntry(selfID))
	{
		parent->m_Children.push_back(this);
		++gChildListChanges;
	}
	else if (parent == nullptr && m_Father.GetInstanceID() != 0)
		gUncheckedParentLinks.Add(m_Father.GetInstanceID(), selfID);

	// Children loaded before this transform that name it as their parent
	// are listed.
	std::vector<int> children;
	gUncheckedParentLinks.Take(selfID, children);
	for (int childID : children)
	{
		Transform* child = LiveTransform(childID);
		if (child != nullptr && child->m_Father.GetInstanceID() == selfID && !HasChildEntry(childID))
		{
			m_Children.push_back(child);
			++gChildListChanges;
		}
	}
}

bool Transform::HasChildEntry(int childID) const
{
	for (const ImmediatePtr<Transform>& entry : m_Children)
	{
		if (entry.GetInstanceID() == childID)
			return true;
	}
	return false;
}

bool Transform::EraseChildEntries(int childID)
{
	bool erased = false;
	for (size_t i = m_Children.size(); i-- > 0;)
	{
		if (m_Children[i].GetInstanceID() == childID)
		{
			m_Children.erase(m_Children.begin() + static_cast<std::ptrdiff_t>(i));
			erased = true;
		}
	}
	if (erased)
	{
		++gChildListChanges;
		SetDirty();
	}
	return erased;
}

void Transform::BreakParentCycle()
{
	std::vector<const Transform*> chain(1, this);
	Transform* current = this;
	for (Transform* parent = current->m_Father; parent != nullptr; parent = current->m_Father)
	{
		if (std::find(chain.begin(), chain.end(), parent) != chain.end())
		{
			// current's parent link closes the cycle: cut it.
			ErrorStringObject(kParentChainIsACycle, current);
			current->RemoveFromParent();
			current->m_Father = nullptr;
			current->SetDirty();
			return;
		}
		chain.push_back(parent);
		current = parent;
	}
}

void Transform::Reset()
{
	Super::Reset();
	m_LocalRotation = Quaternionf::identity();
	m_LocalPosition = Vector3f::zero;
	m_LocalScale = Vector3f::one;
	RecalculateTransformType();
}

int Transform::CalculateSupportedMessages()
{
	Vorlan::GameObject* go = GetGameObjectPtr();
	return go != nullptr && go->WillHandleMessage(kTransformChanged) ? Vorlan::kSupportsTransformChanged : 0;
}

void Transform::Activate()
{
	Super::Activate();
	SendTransformChanged(kChangedAll);
}

// Local values

void Transform::SetLocalPosition(const Vector3f& position)
{
	m_LocalPosition = position;
	SetDirty();
	SendTransformChanged(kChangedPosition);
}

void Transform::SetLocalRotationSafe(const Quaternionf& rotation)
{
	m_LocalRotation = NormalizeSafe(rotation);
	SetDirty();
	SendTransformChanged(kChangedRotation);
}

void Transform::SetLocalScale(const Vector3f& scale)
{
	m_LocalScale = scale;
	RecalculateTransformType();
	SetDirty();
	SendTransformChanged(kChangedAll);
}

void Transform::RecalculateTransformType()
{
	const Vector3f& s = m_LocalScale;
	if (std::fabs(s.x - s.y) < kScaleTolerance && std::fabs(s.y - s.z) < kScaleTolerance)
	{
		if (std::fabs(s.x - 1.0f) < kScaleTolerance)
			m_ScaleKind = kScaleIdentity;
		else if (s.x < 0.0f)
			m_ScaleKind = kScaleUniform | kScaleMirrored;
		else
			m_ScaleKind = kScaleUniform;
	}
	else
	{
		const bool mirrored = s.x < 0.0f || s.y < 0.0f || s.z < 0.0f;
		m_ScaleKind = static_cast<SInt8>(kScaleNonUniform | (mirrored ? kScaleMirrored : 0));
	}
}

// World values

Vector3f Transform::GetPosition() const
{
	Vector3f p = m_LocalPosition;
	for (const Transform* a = m_Father; a != nullptr; a = a->m_Father)
		p = a->m_LocalRotation * Scale(p, a->m_LocalScale) + a->m_LocalPosition;
	return p;
}

void Transform::SetPosition(const Vector3f& position)
{
	SetPositionWithoutNotification(position);
	SetDirty();
	SendTransformChanged(kChangedPosition);
}

void Transform::SetPositionWithoutNotification(const Vector3f& position)
{
	const Transform* parent = m_Father;
	m_LocalPosition = parent != nullptr ? parent->InverseTransformPoint(position) : position;
}

Quaternionf Transform::GetRotation() const
{
	Quaternionf q = m_LocalRotation;
	for (const Transform* a = m_Father; a != nullptr; a = a->m_Father)
		q = a->m_LocalRotation * q;
	return q;
}

void Transform::SetRotation(const Quaternionf& q)
{
	const Transform* parent = m_Father;
	m_LocalRotation = parent != nullptr ? Conjugate(parent->GetRotation()) * q : q;
	SetDirty();
	SendTransformChanged(kChangedRotation);
}

void Transform::SetRotationSafe(const Quaternionf& q)
{
	const Transform* parent = m_Father;
	m_LocalRotation = NormalizeSafe(parent != nullptr ? Conjugate(parent->GetRotation()) * q : q);
	SetDirty();
	SendTransformChanged(kChangedRotation);
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
	Vector3f p = m_LocalPosition;
	Quaternionf q = m_LocalRotation;
	for (const Transform* a = m_Father; a != nullptr; a = a->m_Father)
	{
		p = a->m_LocalRotation * Scale(p, a->m_LocalScale) + a->m_LocalPosition;
		q = a->m_LocalRotation * q;
	}
	position = p;
	rotation = q;
}

void Transform::SetPositionAndRotationSafe(const Vector3f& position, const Quaternionf& rotation)
{
	SetPositionAndRotationSafeWithoutNotification(position, rotation);
	SetDirty();
	SendTransformChanged(kChangedPosition | kChangedRotation);
}

void Transform::SetPositionAndRotationSafeWithoutNotification(const Vector3f& position, const Quaternionf& rotation)
{
	const Transform* parent = m_Father;
	if (parent != nullptr)
	{
		m_LocalPosition = parent->InverseTransformPoint(position);
		m_LocalRotation = NormalizeSafe(Conjugate(parent->GetRotation()) * rotation);
	}
	else
	{
		m_LocalPosition = position;
		m_LocalRotation = NormalizeSafe(rotation);
	}
}

Vector3f Transform::TransformPoint(const Vector3f& point) const
{
	Vector3f p = point;
	for (const Transform* x = this; x != nullptr; x = x->m_Father)
		p = x->m_LocalRotation * Scale(p, x->m_LocalScale) + x->m_LocalPosition;
	return p;
}

Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
	const Transform* parent = m_Father;
	Vector3f p = parent != nullptr ? parent->InverseTransformPoint(point) : point;
	p = Conjugate(m_LocalRotation) * (p - m_LocalPosition);
	if (m_ScaleKind != kScaleIdentity)
		p = Scale(p, InverseSafe(m_LocalScale));
	return p;
}

Vector3f Transform::TransformDirection(const Vector3f& direction) const
{
	return GetRotation() * direction;
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const
{
	return Conjugate(GetRotation()) * direction;
}

Matrix4x4f Transform::GetLocalToWorldMatrix() const
{
	Matrix4x4f m;
	CalculateTransformMatrix(m);
	return m;
}

Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
	Matrix4x4f m;
	m.SetTRInverse(m_LocalPosition, m_LocalRotation);
	if ((m_ScaleKind & kScaleTransformMask) != 0)
	{
		Matrix4x4f scale;
		scale.SetScale(InverseSafe(m_LocalScale));
		m = scale * m;
	}
	const Transform* parent = m_Father;
	if (parent != nullptr)
		m = m * parent->GetWorldToLocalMatrix();
	return m;
}

Matrix4x4f Transform::GetLocalToWorldMatrixNoScale() const
{
	Vector3f p;
	Quaternionf q;
	GetPositionAndRotation(p, q);
	Matrix4x4f m;
	m.SetTR(p, q);
	return m;
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale() const
{
	Vector3f p;
	Quaternionf q;
	GetPositionAndRotation(p, q);
	Matrix4x4f m;
	m.SetTRInverse(p, q);
	return m;
}

TransformType Transform::CalculateTransformMatrixInternal(Matrix4x4f& out) const
{
	Matrix4x4f local;
	if ((m_ScaleKind & kScaleTransformMask) != 0)
		local.SetTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
	else
		local.SetTR(m_LocalPosition, m_LocalRotation);

	const Transform* parent = m_Father;
	if (parent == nullptr)
	{
		out = local;
		return static_cast<TransformType>(m_ScaleKind);
	}
	Matrix4x4f parentMatrix;
	const int parentKind = parent->CalculateTransformMatrix(parentMatrix);
	out = parentMatrix * local;
	return static_cast<TransformType>(m_ScaleKind | parentKind);
}

TransformType Transform::CalculateTransformMatrix(Matrix4x4f& out) const
{
	int kind = CalculateTransformMatrixInternal(out);
	if ((kind & kScaleMirrored) != 0)
	{
		// Two mirrored axes make a rotation, not a mirror.
		const Vector3f scale = GetWorldScaleLossy();
		const int negatives = (scale.x < 0.0f) + (scale.y < 0.0f) + (scale.z < 0.0f);
		if (negatives % 2 == 0)
			kind &= ~kScaleMirrored;
	}
	return static_cast<TransformType>(kind);
}

Matrix3x3f Transform::GetWorldRotationAndScale() const
{
	const Transform* parent = m_Father;
	Matrix3x3f m = parent != nullptr ? parent->GetWorldRotationAndScale() : Matrix3x3f();
	m *= RotationMatrix(m_LocalRotation);
	Matrix3x3f scale;
	scale.SetScale(m_LocalScale);
	m *= scale;
	return m;
}

void Transform::SetWorldRotationAndScale(const Matrix3x3f& m)
{
	m_LocalScale = Vector3f::one;
	Matrix3x3f x = GetWorldRotationAndScale();
	x.Invert(); // a singular matrix gives all zeros
	x *= m;
	m_LocalScale = Vector3f(x.Get(0, 0), x.Get(1, 1), x.Get(2, 2));
	RecalculateTransformType();
	SetDirty();
	SendTransformChanged(kChangedAll);
}

Matrix3x3f Transform::GetWorldScale() const
{
	Matrix3x3f m = RotationMatrix(Conjugate(GetRotation()));
	m *= GetWorldRotationAndScale();
	return m;
}

Vector3f Transform::GetWorldScaleLossy() const
{
	const Matrix3x3f m = GetWorldScale();
	return Vector3f(m.Get(0, 0), m.Get(1, 1), m.Get(2, 2));
}

// Rotations

void Transform::RotateAroundLocal(const Vector3f& axis, float angle)
{
	m_LocalRotation = Normalize(AxisAngleToQuaternion(axis, angle) * m_LocalRotation);
	SetDirty();
	SendTransformChanged(kChangedRotation);
}

void Transform::RotateAroundLocalSafe(const Vector3f& axis, float angle)
{
	const float sqrLength = SqrMagnitude(axis);
	if (!(sqrLength > Vector3f::epsilon))
		return;
	RotateAroundLocal(axis / std::sqrt(sqrLength), angle);
}

void Transform::RotateAroundSafe(const Vector3f& worldAxis, float angle)
{
	const Vector3f axis = InverseTransformDirection(worldAxis);
	const float sqrLength = SqrMagnitude(axis);
	if (!(sqrLength > Vector3f::epsilon))
		return;
	m_LocalRotation = Normalize(m_LocalRotation * AxisAngleToQuaternion(axis / std::sqrt(sqrLength), angle));
	SetDirty();
	SendTransformChanged(kChangedRotation);
}

// Hierarchy

bool Transform::SetParent(Transform* parent, int options)
{
	if (IsPersistent())
	{
		ErrorStringObject("Setting the parent of a transform which resides in a prefab is disabled to prevent data corruption.", this);
		return false;
	}
	for (const Transform* p = parent; p != nullptr; p = p->m_Father)
	{
		if (p == this)
			return false;
	}

	const Vector3f position = GetPosition();
	const Quaternionf rotation = GetRotation();
	const Matrix3x3f rotationAndScale = GetWorldRotationAndScale();

	Transform* oldParent = m_Father;
	if (oldParent != nullptr)
	{
		iterator it = oldParent->Find(this);
		if (it != oldParent->end())
			oldParent->m_Children.erase(it);
		oldParent->SetDirty();
	}
	if (parent != nullptr)
	{
		parent->m_Children.push_back(this);
		parent->SetDirty();
	}
	m_Father = parent;
	++gChildListChanges;

	TransformGuard guard(this);
	if ((options & kSetParentKeepWorld) != 0)
	{
		SetRotationSafe(rotation);
		if (guard.m_Destroyed)
			return true;
		SetPosition(position);
		if (guard.m_Destroyed)
			return true;
		SetWorldRotationAndScale(rotationAndScale);
	}
	else
		SendTransformChanged(kChangedAll);
	if (guard.m_Destroyed)
		return true;
	SetDirty();
	return true;
}

void Transform::RemoveFromParent()
{
	Transform* parent = m_Father;
	if (parent == nullptr)
		return;
	TransformComList& siblings = parent->m_Children;
	// Every entry goes: a list that named this transform twice must not keep
	// a pointer to it once it is destroyed.
	for (size_t i = siblings.size(); i-- > 0;)
	{
		if (static_cast<Transform*>(siblings[i]) == this)
			siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(i));
	}
	++gChildListChanges;
	parent->SetDirty();
}

Transform::iterator Transform::Find(const Transform* child)
{
	return m_Children.begin() + static_cast<std::ptrdiff_t>(FindChild(m_Children, child));
}

Transform& Transform::GetRoot()
{
	Transform* root = this;
	for (Transform* p = m_Father; p != nullptr; p = p->m_Father)
		root = p;
	return *root;
}

int GetTransformDepth(Transform& t)
{
	int depth = 0;
	for (const Transform* p = t.GetParent(); p != nullptr; p = p->GetParent())
		++depth;
	return depth;
}

bool IsChildOrSameTransform(Transform& t, Transform& ancestor)
{
	for (const Transform* p = &t; p != nullptr; p = p->GetParent())
	{
		if (p == &ancestor)
			return true;
	}
	return false;
}

// Messages

namespace
{
// Copies of child lists too long for a walk's stack copy, the copies of
// nested walks one after another; the storage is kept between walks, so that
// walking the same hierarchy again allocates nothing.
class LongChildCopies
{
public:
	// Appends a copy of children; the copy's first index.
	size_t Push(const Transform::TransformComList& children)
	{
		const size_t first = m_Children.size();
		for (const ImmediatePtr<Transform>& child : children)
			m_Children.push_back(child);
		return first;
	}
	Transform* At(size_t index) const { return m_Children[index]; }
	// Drops the copies from first on (the last walk's and any it nested).
	void PopTo(size_t first) { m_Children.resize(first); }

private:
	std::vector<Transform*> m_Children;
};

thread_local LongChildCopies gLongChildCopies;

// Calls visit(child) for every child the transform has when the walk starts,
// in list order, skipping a child that has left the list (or was destroyed)
// before its turn; children added meanwhile are not visited. Handlers run
// inside visit and may change any child list or destroy the transform: the
// walk works on a copy of the list and stops when the guard reports the
// transform destroyed. The copy lives on the stack for up to 16 children,
// else in gLongChildCopies.
template<class Visit>
void VisitChildrenSafely(const Transform::TransformComList& children, const TransformGuard& guard, Visit visit)
{
	const size_t count = children.size();
	if (count == 0)
		return;
	Transform* stackCopy[16];
	const bool onStack = count <= sizeof(stackCopy) / sizeof(stackCopy[0]);
	size_t first = 0;
	if (onStack)
	{
		for (size_t i = 0; i < count; ++i)
			stackCopy[i] = children[i];
	}
	else
		first = gLongChildCopies.Push(children);
	// Indexed, not by pointer: a nested walk may move the long copies.
	const auto copied = [&](size_t i) { return onStack ? stackCopy[i] : gLongChildCopies.At(first + i); };

	const unsigned changesAtStart = gChildListChanges;
	for (size_t i = 0; i < count; ++i)
	{
		Transform* child = copied(i);
		if (child == nullptr)
			continue;
		// Only pointers are compared until the child is known to be listed:
		// a child that left the list may have been destroyed.
		if (gChildListChanges != changesAtStart && FindChild(children, child) == children.size())
			continue;
		visit(*child);
		if (guard.m_Destroyed)
			break;
	}
	if (!onStack)
		gLongChildCopies.PopTo(first);
}
}

void Transform::SendTransformChanged(int mask)
{
	TransformGuard guard(this);
	Vorlan::GameObject* go = GetGameObjectPtr();
	if (go != nullptr && (go->GetSupportedMessages() & Vorlan::kSupportsTransformChanged) != 0)
	{
		MessageData data(mask, typeid(int).name());
		go->SendMessageAny(kTransformChanged, data);
		if (guard.m_Destroyed)
			return;
	}
	const int childMask = mask | kChangedPosition;
	VisitChildrenSafely(m_Children, guard, [childMask](Transform& child) { child.SendTransformChanged(childMask); });
}

void Transform::BroadcastMessageAny(const MessageIdentifier& message, MessageData& data)
{
	TransformGuard guard(this);
	Vorlan::GameObject* go = GetGameObjectPtr();
	if (go != nullptr)
	{
		go->SendMessageAny(message, data);
		if (guard.m_Destroyed)
			return;
	}
	VisitChildrenSafely(m_Children, guard, [&message, &data](Transform& child) { child.BroadcastMessageAny(message, data); });
}

TransformType CalculateScaleOnlyTransform(Transform& t, Matrix4x4f& out)
{
	Matrix4x4f m;
	const TransformType kind = t.CalculateTransformMatrix(m);
	if ((kind & kScaleTransformMask) == 0)
	{
		out.SetIdentity();
		return kind;
	}
	out = t.GetWorldToLocalMatrixNoScale() * m;
	out.m_Data[12] = 0.0f;
	out.m_Data[13] = 0.0f;
	out.m_Data[14] = 0.0f;
	return kind;
}

// Path search

Transform* FindRelativeTransformWithPath(Transform& from, const char* path)
{
	if (path[0] == '/')
		return FindActiveTransformWithPath(path);

	if (path[0] == '.' && path[1] == '.')
	{
		if (path[2] == '/')
		{
			Transform* parent = from.GetParent();
			return parent != nullptr ? FindRelativeTransformWithPath(*parent, path + 3) : nullptr;
		}
		if (path[2] == '\0')
			return from.GetParent();
		// Any other text after ".." is an ordinary name.
	}

	const char* slash = std::strchr(path, '/');
	const size_t length = slash != nullptr ? static_cast<size_t>(slash - path) : std::strlen(path);
	for (int i = 0; i < from.GetChildrenCount(); ++i)
	{
		Transform& child = from.GetChild(i);
		const std::string& name = child.GetName();
		if (name.size() != length || std::memcmp(name.data(), path, length) != 0)
			continue;
		if (slash == nullptr)
			return &child;
		return FindRelativeTransformWithPath(child, slash + 1);
	}
	return nullptr;
}

Transform* FindActiveTransformWithPathImpl(const char* path, Vorlan::GameObject& go, bool rootOnly)
{
	// The name is matched as a prefix: "Enemy2/Gun" is tried against "Enemy"
	// too, which then looks for a child named "2".
	const std::string& name = go.GetName();
	if (std::strlen(path) < name.size() || std::memcmp(path, name.data(), name.size()) != 0)
		return nullptr;
	const char* rest = path + name.size();
	if (*rest == '/')
		++rest;

	Transform* transform = static_cast<Transform*>(go.QueryComponentImplementation(ClassID::kTransform));
	if (transform == nullptr)
		return nullptr;
	if (rootOnly && transform->GetParent() != nullptr)
		return nullptr;
	if (*rest == '\0' && transform->IsActive())
		return transform;
	Transform* found = FindRelativeTransformWithPath(*transform, rest);
	return found != nullptr && found->IsActive() ? found : nullptr;
}

Transform* FindActiveTransformWithPath(const char* path)
{
	bool rootOnly = false;
	if (path[0] == '/')
	{
		rootOnly = true;
		++path;
	}
	if (path[0] == '\0')
		return nullptr;

	Vorlan::GameObjectManager& manager = Vorlan::GetGameObjectManager();
	List* lists[] = {&manager.m_TaggedNodes, &manager.m_ActiveNodes};
	for (List* list : lists)
	{
		for (List::iterator it = list->begin(); it != list->end(); ++it)
		{
			Transform* found = FindActiveTransformWithPathImpl(path, Vorlan::GameObjectManager::GetGameObject(*it), rootOnly);
			if (found != nullptr)
				return found;
		}
	}
	return nullptr;
}

IMPLEMENT_OBJECT_SERIALIZE(Transform)
