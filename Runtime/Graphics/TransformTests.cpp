/*
 * Tests Transform with gtest on game objects built by the GameObjectFixture. The areas covered are
 * the scale kind of a local scale and of a parent chain, world placement and matrices under
 * rotated, scaled and mirrored parents, the change mask each operation sends through a subtree,
 * re-parenting and destruction, path search, and the stored form with the repairs made when a
 * transform is woken from a file. Nodes come from MakeNode. Probe components record the messages
 * they receive as text in Events(), which tests clear just before the step they check. The load
 * tests write bytes from an independent StoredTransform and read them into real transforms, so the
 * byte layout is checked separately from the class.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/MathTestHelpers.h"
#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/LogAssert.h"

using namespace GameObjectTesting;

namespace
{
// An expected or recorded sequence of event strings, compared in order by EXPECT_EQ; it also holds
// the child-name lists.
typedef std::vector<std::string> Calls;

// Converts degrees to radians (degrees * kPI / 180) about the y axis; AboutY(90) turns (1, 0, 0)
// into (0, 0, -1), which the placement cases rely on.
Quaternionf AboutY(float degrees) { return AxisAngleToQuaternion(Vector3f::yAxis, degrees * kPI / 180.0f); }
// The same about z: AboutZ(90) takes (x, y, z) to (-y, x, z).
Quaternionf AboutZ(float degrees) { return AxisAngleToQuaternion(Vector3f::zAxis, degrees * kPI / 180.0f); }

class TransformTest : public GameObjectFixture
{
protected:
	// The recorded transform-changed messages, as "<label>.<mask>".
	static Calls Masks()
	{
		Calls masks;
		const std::string tag = ".OnTransformChanged(";
		for (const std::string& event : Events())
		{
			const size_t at = event.find(tag);
			// For "a.OnTransformChanged(3)" the label is the text before the tag and the mask is
			// the text between the tag and the final ")", giving "a.3"; events of other messages
			// are skipped.
			if (at != std::string::npos)
				masks.push_back(event.substr(0, at) + "." + event.substr(at + tag.size(), event.size() - at - tag.size() - 1));
		}
		return masks;
	}

	// Returns the names of t's children in list order, so tests can check the order after
	// SetParent and after repairs.
	static std::vector<std::string> ChildNames(Transform& t)
	{
		std::vector<std::string> names;
		for (int i = 0; i < t.GetChildrenCount(); ++i)
			names.push_back(t.GetChild(i).GetName());
		return names;
	}

	// Each setter sends its own message, so Place announces three times; tests clear Events()
	// after calling it.
	static void Place(Transform& t, const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
	{
		t.SetLocalPosition(position);
		t.SetLocalRotationSafe(rotation);
		t.SetLocalScale(scale);
	}
};

// Kinds are compared as numbers: 0 identity, 2 uniform, 4 non-uniform, plus 8 for any negative
// component. So {-2, -2, -2} gives 2 + 8 = 10, and {-1, -1, 1} gives 4 + 8 = 12, although its two
// mirrors would cancel in a chain.
TEST_F(TransformTest, ScaleKinds)
{
	struct Case
	{
		Vector3f scale;
		int kind;
	};
	const float nan = std::numeric_limits<float>::quiet_NaN();
	// A difference of 5e-7 from 1 still counts as identity; an all-zero scale counts as uniform
	// and a NaN component as non-uniform.
	const Case cases[] = {
		{{1, 1, 1}, 0},
		{{1, 1.0000005f, 1}, 0},
		{{2, 2, 2}, 2},
		{{-2, -2, -2}, 10},
		{{1, 2, 1}, 4},
		{{1, -2, 1}, 12},
		{{-1, -1, 1}, 12},
		{{0, 0, 0}, 2},
		{{nan, 1, 1}, 4},
	};
	Transform& t = MakeNode("t");
	for (const Case& c : cases)
	{
		t.SetLocalScale(c.scale);
		EXPECT_EQ(t.GetScaleKind(), c.kind) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
	}
	// Reset restores the identity pose, and the kind goes back with it.
	t.Reset();
	EXPECT_EQ(t.GetScaleKind(), kScaleIdentity);
}

TEST_F(TransformTest, MirrorsCancelInPairsAlongTheChain)
{
	struct Case
	{
		Vector3f parentScale;
		Vector3f childScale;
		int kind;
	};
	// The chain kind combines the bits of both levels ({2,2,2} over {1,3,1} gives 2 | 4 = 6). The
	// mirror bit stays only when an odd number of world axes are flipped: -x over -x cancels to 4,
	// a single -x gives 12, and -x,-y cancels to 4.
	const Case cases[] = {
		{{-1, 1, 1}, {-1, 1, 1}, 4},
		{{1, 1, 1}, {-1, 1, 1}, 12},
		{{-1, 1, 1}, {1, 1, 1}, 12},
		{{1, 1, 1}, {-1, -1, 1}, 4},
		{{2, 2, 2}, {1, 1, 1}, 2},
		{{2, 2, 2}, {1, 3, 1}, 6},
		{{-2, -2, -2}, {1, 1, 1}, 10},
		{{1, 1, 1}, {1, 1, 1}, 0},
	};
	Transform& parent = MakeNode("parent");
	Transform& child = MakeNode("child", &parent);
	// A child offset and a rotated parent make the matrix checks below depend on the whole chain
	// rather than on an identity.
	child.SetLocalPosition(Vector3f(1, 2, 3));
	parent.SetLocalRotationSafe(AboutY(30));
	for (const Case& c : cases)
	{
		parent.SetLocalScale(c.parentScale);
		child.SetLocalScale(c.childScale);
		Matrix4x4f m;
		EXPECT_EQ(child.CalculateTransformMatrix(m), c.kind) << c.parentScale.x << "/" << c.childScale.x << "," << c.childScale.y;
		// The matrix is the chain's, whatever the kind.
		ExpectNear(m.MultiplyPoint3(Vector3f(0, 0, 0)), child.GetPosition(), 1e-4f);
		// A point away from the origin also checks the rotation and scale parts of the matrix, not
		// only its translation.
		ExpectNear(m.MultiplyPoint3(Vector3f(1, -1, 2)), child.TransformPoint(Vector3f(1, -1, 2)), 1e-4f);
	}
}

TEST_F(TransformTest, ChildWorldPlacementUnderRotatedScaledParents)
{
	struct Case
	{
		const char* name;
		Vector3f parentPosition;
		Quaternionf parentRotation;
		Vector3f parentScale;
		Vector3f childLocal;
		Vector3f childWorld;
	};
	// In the first case (1, 0, 0) turns to (0, 0, -1) and moves to (1, 2, 2). In the third, the
	// child's (1, 1, 1) is scaled to (2, 1, 3), turned about z to (-1, 2, 3) and moved by (0, 0,
	// 5) to (-1, 2, 8).
	const Case cases[] = {
		{"rotated", {1, 2, 3}, AboutY(90), {1, 1, 1}, {1, 0, 0}, {1, 2, 2}},
		{"rotated, uniform scale", {1, 2, 3}, AboutY(90), {2, 2, 2}, {1, 0, 0}, {1, 2, 1}},
		{"rotated, non-uniform scale", {0, 0, 5}, AboutZ(90), {2, 1, 3}, {1, 1, 1}, {-1, 2, 8}},
		{"mirrored", {0, 0, 0}, Quaternionf::identity(), {-1, 1, 1}, {3, 4, 5}, {-3, 4, 5}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		// Fresh nodes for each case; the last step destroys the parent's game object, which takes
		// the child with it.
		Transform& parent = MakeNode("parent");
		Transform& child = MakeNode("child", &parent);
		Place(parent, c.parentPosition, c.parentRotation, c.parentScale);
		child.SetLocalPosition(c.childLocal);

		ExpectNear(child.GetPosition(), c.childWorld);
		ExpectNear(parent.TransformPoint(c.childLocal), c.childWorld);
		ExpectNear(child.GetLocalToWorldMatrix().GetPosition(), c.childWorld);
		ExpectNear(parent.InverseTransformPoint(c.childWorld), c.childLocal);
		ExpectNear(child.GetWorldToLocalMatrix().MultiplyPoint3(c.childWorld), Vector3f(0, 0, 0));
		// The child has no rotation of its own, so its world rotation equals the parent's in every
		// case, the mirrored one included.
		ExpectNear(child.GetRotation(), c.parentRotation);

		// Setting the same world position again gives back the local one.
		child.SetPosition(c.childWorld);
		ExpectNear(child.GetLocalPosition(), c.childLocal);

		Vector3f position;
		Quaternionf rotation;
		child.GetPositionAndRotation(position, rotation);
		ExpectNear(position, c.childWorld);
		ExpectNear(rotation, c.parentRotation);
		// The no-scale matrices use only world position and rotation: a unit x offset lands at the
		// child's world position plus the rotated x axis, whatever the parent's scale.
		ExpectNear(child.GetLocalToWorldMatrixNoScale().MultiplyPoint3(Vector3f(1, 0, 0)), c.childWorld + c.parentRotation * Vector3f(1, 0, 0));
		ExpectNear(child.GetWorldToLocalMatrixNoScale().MultiplyPoint3(c.childWorld), Vector3f(0, 0, 0));
		DestroyObject(parent.GetGameObjectPtr());
	}
}

TEST_F(TransformTest, WorldScaleAndDirections)
{
	Transform& parent = MakeNode("parent");
	Transform& child = MakeNode("child", &parent);
	Place(parent, Vector3f(0, 0, 0), AboutZ(90), Vector3f(2, 2, 2));
	Place(child, Vector3f(0, 0, 0), AboutY(90), Vector3f(1, 3, 1));

	// The parent's scale is uniform, so the lossy world scale is exact: 2 times the child's (1, 3,
	// 1) is (2, 6, 2).
	ExpectNear(child.GetWorldScaleLossy(), Vector3f(2, 6, 2));
	// Directions ignore scale: the child's rotation applies first, then the parent's.
	ExpectNear(child.TransformDirection(Vector3f(1, 0, 0)), AboutZ(90) * (AboutY(90) * Vector3f(1, 0, 0)));
	ExpectNear(child.InverseTransformDirection(child.TransformDirection(Vector3f(0.3f, 0.4f, 0.5f))), Vector3f(0.3f, 0.4f, 0.5f));

	// The world rotation-and-scale is kept by writing it back, the scale
	// being recovered from the diagonal.
	const Matrix3x3f rs = child.GetWorldRotationAndScale();
	// Setting the local scale to 1 first shows that SetWorldRotationAndScale alone brings back (1,
	// 3, 1).
	child.SetLocalScale(Vector3f(1, 1, 1));
	child.SetWorldRotationAndScale(rs);
	ExpectNear(child.GetLocalScale(), Vector3f(1, 3, 1));
	EXPECT_EQ(child.GetScaleKind(), kScaleNonUniform);

	// The scale-only part of the matrix: the identity without scale.
	Matrix4x4f scaleOnly;
	// 6 combines the parent's uniform bit with the child's non-uniform bit. The scale-only matrix
	// carries the world scale (2, 6, 2) and no translation.
	EXPECT_EQ(CalculateScaleOnlyTransform(child, scaleOnly), 6);
	ExpectNear(scaleOnly.MultiplyVector3(Vector3f(1, 1, 1)), Vector3f(2, 6, 2), 1e-4f);
	EXPECT_EQ(scaleOnly.GetPosition(), Vector3f(0, 0, 0));
	parent.SetLocalScale(Vector3f(1, 1, 1));
	child.SetLocalScale(Vector3f(1, 1, 1));
	// With every scale at 1 the kind is 0, and the identity is returned.
	EXPECT_EQ(CalculateScaleOnlyTransform(child, scaleOnly), 0);
	EXPECT_TRUE(scaleOnly.IsIdentity());
}

TEST_F(TransformTest, AZeroScaleMapsItsCoordinateToZero)
{
	Transform& parent = MakeNode("parent");
	parent.SetLocalScale(Vector3f(0, 1, 1));
	// A scale of 0 on x cannot be inverted along that axis: InverseTransformPoint gives 0 there,
	// and y and z come through unchanged.
	const Vector3f local = parent.InverseTransformPoint(Vector3f(5, 2, 3));
	EXPECT_EQ(local.x, 0.0f);
	EXPECT_EQ(local.y, 2.0f);
	EXPECT_EQ(local.z, 3.0f);
	const Matrix4x4f worldToLocal = parent.GetWorldToLocalMatrix();
	for (float f : worldToLocal.m_Data)
		EXPECT_TRUE(std::isfinite(f));
}

TEST_F(TransformTest, EveryOperationSendsItsMaskToItselfAndItsSubtree)
{
	struct Case
	{
		const char* operation;
		std::function<void(Transform&)> apply;
		int mask;
	};
	// Masks are 1 for position, 2 for rotation and 8 for scale; 3 is position and rotation, 11 is
	// everything. SetLocalScale and SetWorldRotationAndScale send 11, not 8. An expected mask of 0
	// means the operation must record no message at all.
	const Case cases[] = {
		{"SetLocalPosition", [](Transform& t) { t.SetLocalPosition(Vector3f(1, 0, 0)); }, 1},
		{"SetPosition", [](Transform& t) { t.SetPosition(Vector3f(1, 0, 0)); }, 1},
		{"SetLocalRotationSafe", [](Transform& t) { t.SetLocalRotationSafe(AboutY(10)); }, 2},
		{"SetRotation", [](Transform& t) { t.SetRotation(AboutY(10)); }, 2},
		{"SetRotationSafe", [](Transform& t) { t.SetRotationSafe(AboutY(10)); }, 2},
		{"RotateAroundLocal", [](Transform& t) { t.RotateAroundLocal(Vector3f::yAxis, 1); }, 2},
		{"RotateAroundLocalSafe", [](Transform& t) { t.RotateAroundLocalSafe(Vector3f(0, 2, 0), 1); }, 2},
		{"RotateAroundSafe", [](Transform& t) { t.RotateAroundSafe(Vector3f(0, 2, 0), 1); }, 2},
		{"SetPositionAndRotationSafe", [](Transform& t) { t.SetPositionAndRotationSafe(Vector3f(1, 0, 0), AboutY(10)); }, 3},
		{"SetLocalScale", [](Transform& t) { t.SetLocalScale(Vector3f(2, 2, 2)); }, 11},
		{"SetWorldRotationAndScale", [](Transform& t) { t.SetWorldRotationAndScale(Matrix3x3f()); }, 11},
		{"Activate", [](Transform& t) { t.Activate(); }, 11},
		{"AwakeFromLoad(0)", [](Transform& t) { t.AwakeFromLoad(kDefaultAwakeFromLoad); }, 11},
		{"AwakeFromLoad(from disk)", [](Transform& t) { t.AwakeFromLoad(kDidLoadFromDisk); }, 0},
		{"SetPositionWithoutNotification", [](Transform& t) { t.SetPositionWithoutNotification(Vector3f(1, 0, 0)); }, 0},
		{"SetPositionAndRotationSafeWithoutNotification", [](Transform& t) { t.SetPositionAndRotationSafeWithoutNotification(Vector3f(1, 0, 0), AboutY(10)); }, 0},
		{"Reset", [](Transform& t) { t.Reset(); }, 0},
		{"CheckConsistency", [](Transform& t) { t.CheckConsistency(); }, 0},
		{"RotateAroundLocalSafe with a zero axis", [](Transform& t) { t.RotateAroundLocalSafe(Vector3f(0, 0, 0), 1); }, 0},
		{"RotateAroundSafe with a short axis", [](Transform& t) { t.RotateAroundSafe(Vector3f(0.001f, 0, 0), 1); }, 0},
	};
	// The root's game object has no handler: its descendants still hear.
	Vorlan::GameObject& rootObject = MakeGameObject("root", true);
	Transform& root = TransformOf(rootObject);
	// t has children a (with child a1) and b, so the expected order t, a, a1, b shows that the
	// walk is depth first.
	Transform& t = MakeNode("t", &root);
	Transform& a = MakeNode("a", &t);
	MakeNode("a1", &a);
	MakeNode("b", &t);
	for (const Case& c : cases)
	{
		Events().clear();
		c.apply(t);
		if (c.mask == 0)
		{
			EXPECT_EQ(Masks(), Calls{}) << c.operation;
			continue;
		}
		// Children get the mask with kChangedPosition added: a rotation (2) arrives below as 3,
		// while a position (1) stays 1.
		const std::string own = std::to_string(c.mask);
		const std::string below = std::to_string(c.mask | 1);
		EXPECT_EQ(Masks(), (Calls{"t." + own, "a." + below, "a1." + below, "b." + below})) << c.operation;
	}

	Events().clear();
	// Moving the silent root still reaches the whole subtree with 1, because each level only adds
	// bit 1.
	root.SetLocalPosition(Vector3f(0, 1, 0));
	EXPECT_EQ(Masks(), (Calls{"t.1", "a.1", "a1.1", "b.1"}));
}

TEST_F(TransformTest, ShortRotationAxesChangeNothing)
{
	Transform& t = MakeNode("t");
	t.SetLocalRotationSafe(AboutY(20));
	const Quaternionf before = t.GetLocalRotation();
	t.RotateAroundLocalSafe(Vector3f(0, 0, 0), 1);
	// 0.003 on one axis squares to 9e-6; the test expects that value to be not above
	// Vector3f::epsilon, so both calls are ignored.
	t.RotateAroundSafe(Vector3f(0, 0.003f, 0), 1);
	EXPECT_EQ(t.GetLocalRotation(), before);
	// A long axis is normalized first.
	t.RotateAroundLocalSafe(Vector3f(0, 5, 0), 20 * kPI / 180);
	ExpectNear(t.GetLocalRotation(), AboutY(40));
	// t is a root, so the world axis is also its parent's space: 40 degrees about -y undoes 20 +
	// 20 degrees about +y.
	t.RotateAroundSafe(Vector3f(0, -5, 0), 40 * kPI / 180);
	ExpectNear(t.GetLocalRotation(), Quaternionf::identity());
}

TEST_F(TransformTest, SetParentKeepingTheWorldPlacement)
{
	struct Case
	{
		const char* name;
		int options;
		Calls masks;
	};
	// With keep-world the recorded masks show three rounds over t and c: rotation (2, with child
	// 3), then position (1), then all (11). Keeping the local values sends only the last round.
	const Case cases[] = {
		{"keep world", Transform::kSetParentKeepWorld, {"t.2", "c.3", "t.1", "c.1", "t.11", "c.11"}},
		{"keep local", 0, {"t.11", "c.11"}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		Transform& from = MakeNode("from");
		Transform& to = MakeNode("to");
		Transform& t = MakeNode("t", &from);
		MakeNode("c", &t);
		Place(from, Vector3f(1, 2, 3), AboutY(45), Vector3f(1, 1, 1));
		// The new parent has a different rotation and a non-uniform scale, so keeping the world
		// placement has to recompute t's local values.
		Place(to, Vector3f(-4, 0, 2), AboutZ(90), Vector3f(2, 1, 3));
		Place(t, Vector3f(0, 1, 0), AboutY(30), Vector3f(1, 2, 1));
		const Vector3f worldPosition = t.GetPosition();
		const Quaternionf worldRotation = t.GetRotation();
		const Vector3f localPosition = t.GetLocalPosition();

		Events().clear();
		EXPECT_TRUE(t.SetParent(&to, c.options));
		EXPECT_EQ(Masks(), c.masks);
		EXPECT_EQ(t.GetParent(), &to);
		EXPECT_EQ(ChildNames(to), Calls{"t"});
		EXPECT_EQ(ChildNames(from), Calls{});
		// Keeping local values leaves the local position untouched, so t's world position moves
		// with the new parent.
		if (c.options == 0)
		{
			EXPECT_EQ(t.GetLocalPosition(), localPosition);
			continue;
		}
		// Only world position and rotation are compared; the world scale is not checked here.
		ExpectNear(t.GetPosition(), worldPosition, 1e-4f);
		ExpectNear(t.GetRotation(), worldRotation, 1e-4f);
	}
}

TEST_F(TransformTest, SetParentRefusesCyclesAndMovesToTheEnd)
{
	Transform& root = MakeNode("root");
	Transform& t = MakeNode("t", &root);
	Transform& child = MakeNode("child", &t);
	Transform& grandchild = MakeNode("grandchild", &child);
	MakeNode("sibling", &root);

	struct Case
	{
		Transform* parent;
		bool accepted;
	};
	// t itself and its descendants are all inside t's subtree. Each is refused with false, t keeps
	// its parent, and no event at all is recorded.
	const Case refused[] = {{&t, false}, {&child, false}, {&grandchild, false}};
	for (const Case& c : refused)
	{
		Events().clear();
		EXPECT_FALSE(t.SetParent(c.parent, Transform::kSetParentKeepWorld));
		EXPECT_EQ(t.GetParent(), &root);
		EXPECT_TRUE(Events().empty());
	}
	// Refused calls also leave the order of root's child list as it was.
	EXPECT_EQ(ChildNames(root), (Calls{"t", "sibling"}));

	// The same parent again: no error, and t goes to the end.
	Events().clear();
	EXPECT_TRUE(t.SetParent(&root, Transform::kSetParentKeepWorld));
	EXPECT_EQ(ChildNames(root), (Calls{"sibling", "t"}));
	// Keep-world sends its three rounds over t's whole subtree, each depth first: t, child,
	// grandchild.
	EXPECT_EQ(Masks(), (Calls{"t.2", "child.3", "grandchild.3", "t.1", "child.1", "grandchild.1", "t.11", "child.11", "grandchild.11"}));

	// Detaching a root is no error either.
	Events().clear();
	EXPECT_TRUE(root.SetParent(nullptr, Transform::kSetParentKeepWorld));
	EXPECT_EQ(Masks().front(), "root.2");
	// Three rounds over the five transforms root, t, child, grandchild and sibling make 15
	// messages.
	EXPECT_EQ(Masks().size(), 3u * 5u);

	// grandchild has three ancestors: child, t and root.
	EXPECT_EQ(GetTransformDepth(grandchild), 3);
	EXPECT_EQ(GetTransformDepth(root), 0);
	EXPECT_EQ(&grandchild.GetRoot(), &root);
	EXPECT_TRUE(IsChildOrSameTransform(grandchild, t));
	EXPECT_TRUE(IsChildOrSameTransform(t, t));
	EXPECT_FALSE(IsChildOrSameTransform(t, grandchild));
	// Find searches only direct children: child is first, and grandchild is not in t's list.
	EXPECT_EQ(t.Find(&child), t.begin());
	EXPECT_EQ(t.Find(&grandchild), t.end());
}

// A transform of a file (an asset, not a scene object) keeps its parent;
// its children may still leave it.
TEST_F(TransformTest, SetParentRefusesATransformThatBelongsToAFile)
{
	Transform& root = MakeNode("root");
	Transform& asset = MakeNode("asset", &root);
	Transform& child = MakeNode("child", &asset);
	Transform& other = MakeNode("other");
	// Persistence marks the transform as belonging to a file; the test clears it again at the end.
	asset.SetIsPersistent(true);
	Events().clear();
	for (Transform* parent : {&other, static_cast<Transform*>(nullptr)})
		EXPECT_FALSE(asset.SetParent(parent, Transform::kSetParentKeepWorld));
	EXPECT_EQ(asset.GetParent(), &root);
	EXPECT_EQ(ChildNames(other), Calls{});
	EXPECT_TRUE(Events().empty());
	// One error is logged per refused call, both for another parent and for no parent.
	EXPECT_EQ(m_Log.Messages(), Calls(2, "Setting the parent of a transform which resides in a prefab is disabled to prevent data corruption."));

	// The refusal covers only the asset's own parent: its child may still move, and it leaves the
	// asset's list.
	EXPECT_TRUE(child.SetParent(&other, Transform::kSetParentKeepWorld));
	EXPECT_EQ(ChildNames(asset), Calls{});
	asset.SetIsPersistent(false);
}

TEST_F(TransformTest, DestroyingAParentDestroysTheChildrenLastFirst)
{
	Transform& parent = MakeNode("parent");
	Transform& a = MakeNode("A", &parent);
	MakeNode("A1", &a);
	MakeNode("B", &parent);
	MakeNode("C", &parent);
	Events().clear();
	// Only ".Destroyed" events are kept. The expected order shows C, B and A destroyed from the
	// end of the list, with A1 following A.
	DestroyObject(parent.GetGameObjectPtr());
	Calls destroyed;
	for (const std::string& event : Events())
	{
		if (event.find(".Destroyed") != std::string::npos)
			destroyed.push_back(event);
	}
	// The parent's own probe goes before its transform (last first).
	EXPECT_EQ(destroyed, (Calls{"parent.Destroyed", "C.Destroyed", "B.Destroyed", "A.Destroyed", "A1.Destroyed"}));
}

TEST_F(TransformTest, ChildrenThatCannotBeDestroyedAreDetached)
{
	Transform& parent = MakeNode("parent");
	Transform& kept = MakeNode("kept", &parent);
	Transform& gone = MakeNode("gone", &parent);
	// A child without game object, and one whose game object belongs to a file.
	Transform* loose = static_cast<Transform*>(Object::Produce(ClassID::kTransform));
	// The transform from Produce has no game object; keeping local values, it becomes kept's
	// child.
	loose->SetParent(&kept, 0);
	kept.GetGameObjectPtr()->SetIsPersistent(true);
	const int goneID = gone.GetInstanceID();

	// Destroying "kept"'s parent: the persistent child is detached, not
	// destroyed; the run-time child is destroyed.
	DestroyObject(parent.GetGameObjectPtr());
	EXPECT_EQ(Object::IDToPointer(goneID), nullptr);
	ASSERT_EQ(kept.GetParent(), nullptr);
	// kept becomes a root but keeps its own child, which has no game object and reports the name
	// "Transform".
	EXPECT_EQ(ChildNames(kept), Calls{"Transform"});

	// Destroying a run-time transform whose child has no game object.
	kept.GetGameObjectPtr()->SetIsPersistent(false);
	DestroyObject(kept.GetGameObjectPtr());
	// kept's destruction cannot destroy loose through a game object, so loose is detached and must
	// be destroyed directly.
	EXPECT_EQ(loose->GetParent(), nullptr);
	DestroyObject(loose);
}

TEST_F(TransformTest, HandlersMayChangeTheHierarchyWhileItIsNotified)
{
	struct Case
	{
		const char* name;
		// What the handler of "A" does on its first message.
		std::function<void(Transform& parent, Transform& a, Transform& b, Transform& c, Transform& other)> action;
		Calls masks;
	};
	// The handler runs during the parent's walk over A, B and C. Destroying B drops B from the
	// walk, destroying A still lets B and C hear, and destroying the parent ends the walk after A.
	// Moving C away sends C its own 11 at once and the walk no longer reaches it. Moving A to the
	// end sends A 11, and A is not visited a second time.
	const Case cases[] = {
		{"destroys the next sibling", [](Transform&, Transform&, Transform& b, Transform&, Transform&) { DestroyObject(b.GetGameObjectPtr()); }, {"parent.1", "A.1", "C.1"}},
		{"destroys itself", [](Transform&, Transform& a, Transform&, Transform&, Transform&) { DestroyObject(a.GetGameObjectPtr()); }, {"parent.1", "A.1", "B.1", "C.1"}},
		{"destroys the parent", [](Transform& parent, Transform&, Transform&, Transform&, Transform&) { DestroyObject(parent.GetGameObjectPtr()); }, {"parent.1", "A.1"}},
		{"moves a sibling away", [](Transform&, Transform&, Transform&, Transform& c, Transform& other) { c.SetParent(&other, 0); }, {"parent.1", "A.1", "C.11", "B.1"}},
		{"moves itself to the end", [](Transform& parent, Transform& a, Transform&, Transform&, Transform&) { a.SetParent(&parent, 0); }, {"parent.1", "A.1", "A.11", "B.1", "C.1"}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		Transform& parent = MakeNode("parent");
		Transform& a = MakeNode("A", &parent);
		Transform& b = MakeNode("B", &parent);
		Transform& cc = MakeNode("C", &parent);
		Transform& other = MakeNode("other");
		const int parentID = parent.GetInstanceID();
		// done makes the action run only once, because the action's own messages reach A's handler
		// again.
		bool done = false;
		OnMessage() = [&](ProbeComponent& probe, const std::string& message) {
			if (!done && probe.m_Label == "A" && message == "OnTransformChanged")
			{
				done = true;
				c.action(parent, a, b, cc, other);
			}
		};
		Events().clear();
		parent.SetLocalPosition(Vector3f(1, 0, 0));
		// The handler is removed before the checks and the cleanup, so later messages cannot
		// trigger it.
		OnMessage() = nullptr;
		EXPECT_EQ(Masks(), c.masks);
		// When the action destroyed the parent, there is nothing left to destroy.
		if (Object::IDToPointer(parentID) != nullptr)
			DestroyObject(parent.GetGameObjectPtr());
	}
}

class TransformPathTest : public TransformTest
{
protected:
	void SetUp() override
	{
		TransformTest::SetUp();
		// t: a (no children), a (child b), .. (a name), x/y, "" (empty name)
		//    b (child c)
		m_T = &MakeNode("t");
		// Creation fixes the child order under t: 0 and 1 are the two "a"s, 2 is "b", 3 is "..x",
		// 4 is "x/y" and 5 is the empty name. RelativePaths uses these indices.
		MakeNode("a", m_T);
		Transform& secondA = MakeNode("a", m_T);
		MakeNode("b", &secondA);
		Transform& b = MakeNode("b", m_T);
		MakeNode("c", &b);
		MakeNode("..x", m_T);
		MakeNode("x/y", m_T);
		MakeNode("", m_T);
	}

	Transform* m_T = nullptr;
};

TEST_F(TransformPathTest, RelativePaths)
{
	Transform& t = *m_T;
	// Index 2 is the "b" directly under t, not the one under the second "a".
	Transform& b = t.GetChild(2);
	Transform& c = b.GetChild(0);
	struct Case
	{
		Transform* from;
		const char* path;
		Transform* expected;
	};
	const Case cases[] = {
		{&t, "a", &t.GetChild(0)},         // the first of two namesakes
		{&t, "b/c", &c},
		{&t, "a/b", nullptr},               // only the second "a" has a "b"
		{&c, "..", &b},
		{&c, "../..", &t},
		{&c, "../../a", &t.GetChild(0)},
		{&t.GetChild(0), "../b/c", &c},
		{&t, "..", nullptr},                // a root has no parent
		{&t, "../a", nullptr},
		{&t, "..x", &t.GetChild(3)},        // text after ".." is a name
		{&t, "x/y", nullptr},               // a "/" in a name cannot be reached
		{&t, "", &t.GetChild(5)},           // the empty name
		{&t, "b//", nullptr},
		{&t, "B", nullptr},                 // case-sensitive
		{&t, "bb", nullptr},
		{&t, "b/c/", nullptr},
	};
	for (const Case& row : cases)
		EXPECT_EQ(FindRelativeTransformWithPath(*row.from, row.path), row.expected) << row.path;
}

TEST_F(TransformPathTest, ActivePathsMatchTheNameAsAPrefix)
{
	Transform& enemy = MakeNode("Enemy");
	Transform& two = MakeNode("2", &enemy);
	Transform& gun = MakeNode("Gun", &two);
	// nested is a non-root "A" under t; it matters only to the plain "A" searches below.
	Transform& nested = MakeNode("A", m_T);
	Transform& rootA = MakeNode("A");
	// A tagged game object is searched first.
	Transform& tagged = MakeNode("Tagged");
	tagged.GetGameObjectPtr()->SetTag(5);
	Transform& inactive = MakeNode("Hidden");
	// A deactivated game object is passed over, so "Hidden" finds nothing.
	inactive.GetGameObjectPtr()->Deactivate(Vorlan::kNormalDeactivate);
	(void)nested;

	struct Case
	{
		const char* path;
		Transform* expected;
	};
	// The empty path and a lone "/" name no transform, so both return null.
	const Case cases[] = {
		{"Enemy2/Gun", &gun},   // "Enemy" then the child "2"
		{"Enemy/2/Gun", &gun},
		{"/A", &rootA},
		{"t/b/c", &m_T->GetChild(2).GetChild(0)},
		{"/t/a", &m_T->GetChild(0)},
		{"Tagged", &tagged},
		{"Hidden", nullptr},
		{"", nullptr},
		{"/", nullptr},
		{"Nobody", nullptr},
	};
	for (const Case& c : cases)
		EXPECT_EQ(FindActiveTransformWithPath(c.path), c.expected) << c.path;

	// "A" finds a root or a non-root named A; the root only with "/".
	Transform* anyA = FindActiveTransformWithPath("A");
	// Both transforms qualify for plain "A", and this test does not fix which one is met first.
	EXPECT_TRUE(anyA == &rootA || anyA == &nested);
	rootA.GetGameObjectPtr()->Deactivate(Vorlan::kNormalDeactivate);
	EXPECT_EQ(FindActiveTransformWithPath("/A"), nullptr);
	// With the root deactivated, "/A" has no candidate and plain "A" can only find the nested one.
	EXPECT_EQ(FindActiveTransformWithPath("A"), &nested);
	// An absolute path inside a relative search.
	EXPECT_EQ(FindRelativeTransformWithPath(gun, "/Enemy"), &enemy);
}
}

// Stored form and the repairs after loading

namespace
{
// The stored fields of a transform, written independently of the class.
struct StoredTransform
{
	// Field names and order follow the transform's stored form: the component's game-object link
	// first, then the fields written by Transform::Transfer. This lets bytes from this struct be
	// read into a Transform.
	PPtr<Vorlan::GameObject> gameObject;
	Quaternionf rotation;
	Vector3f position;
	// The scale defaults to (1, 1, 1), so cases that set nothing load a unit scale.
	Vector3f scale = Vector3f(1, 1, 1);
	std::vector<PPtr<Transform>> children;
	PPtr<Transform> father;

	static const char* GetTypeString() { return "Transform"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(gameObject, "m_GameObject");
		transfer.Transfer(rotation, "m_LocalRotation");
		transfer.Transfer(position, "m_LocalPosition");
		transfer.Transfer(scale, "m_LocalScale");
		transfer.Transfer(children, "m_Children");
		transfer.Transfer(father, "m_Father");
	}
};

class TransformLoadTest : public TransformTest
{
protected:
	// Reads stored into t as the loader does, then wakes it as from a file.
	void Load(Transform& t, StoredTransform stored)
	{
		// The stored game object is the transform's own, so reading does not move the transform to
		// another game object.
		stored.gameObject = t.GetGameObjectPtr();
		std::vector<UInt8> bytes = WriteToBytes(stored);
		// Load only reads the bytes; each test calls AwakeFromLoad itself at the point it checks.
		EXPECT_FALSE(ReadFromBytes<false>(t, bytes).failed);
	}
};

TEST_F(TransformLoadTest, TheStoredFormRoundTrips)
{
	Transform& parent = MakeNode("parent");
	Transform& t = MakeNode("t", &parent);
	Transform& a = MakeNode("a", &t);
	Transform& b = MakeNode("b", &t);
	Place(t, Vector3f(1, 2, 3), AboutY(30), Vector3f(-2, -2, -2));

	StoredTransform expected;
	expected.gameObject = t.GetGameObjectPtr();
	expected.rotation = t.GetLocalRotation();
	expected.position = Vector3f(1, 2, 3);
	expected.scale = Vector3f(-2, -2, -2);
	expected.children = {&a, &b};
	expected.father = &parent;
	const std::vector<UInt8> bytes = WriteToBytes(t);
	EXPECT_EQ(bytes, WriteToBytes(expected));
	// 8 for the game-object link, 16 for four rotation floats, 12 each for position and scale, 4
	// for the child count, 8 per child link and 8 for the father: 76 bytes.
	EXPECT_EQ(bytes.size(), 8u + 16u + 12u + 12u + 4u + 2u * 8u + 8u);

	// Read into a fresh transform: the values, the scale kind, and links that
	// resolve on first use.
	Transform* copy = static_cast<Transform*>(Object::Produce(ClassID::kTransform));
	std::vector<UInt8> input = bytes;
	EXPECT_FALSE(ReadFromBytes<false>(*copy, input).failed);
	EXPECT_EQ(copy->GetLocalPosition(), Vector3f(1, 2, 3));
	EXPECT_EQ(copy->GetLocalRotation(), t.GetLocalRotation());
	// (-2, -2, -2) is uniform and mirrored, 2 + 8 = 10; Transfer recomputes the kind as it reads.
	EXPECT_EQ(copy->GetScaleKind(), 10);
	EXPECT_EQ(copy->GetParent(), &parent);
	ASSERT_EQ(copy->GetChildrenCount(), 2);
	EXPECT_EQ(&copy->GetChild(1), &b);
	EXPECT_EQ(copy->GetGameObjectPtr(), t.GetGameObjectPtr());
	EXPECT_EQ(WriteToBytes(*copy), bytes);
	copy->ClearPropertiesForCloning();
	copy->SetIsPersistent(true); // its links are t's: leave them alone
	DestroyObject(copy);

	struct Field
	{
		const char* name;
		const char* type;
		int metaFlags;
	};
	const Field fields[] = {
		{"m_GameObject", "PPtr<GameObject>", 0x10061},
		{"m_LocalRotation", "Quaternionf", 0x800},
		{"m_LocalPosition", "Vector3f", 0x800},
		{"m_LocalScale", "Vector3f", 0x800},
		{"m_Children", "vector", 0x10061},
		{"m_Father", "PPtr<Transform>", 0x10081},
	};
	// Flags 0 give all six fields. Flag 0x2, the animation-binding tree, keeps only the three
	// local values, so the comparison starts at fields[1].
	for (int flags : {0, 0x2})
	{
		TypeTree tree;
		GenerateTypeTree(t, &tree, flags);
		EXPECT_EQ(tree.m_Type, "Transform");
		// For animation binding the links are left out.
		const size_t expectedCount = flags == 0 ? std::size(fields) : 3u;
		ASSERT_EQ(tree.m_Children.size(), expectedCount);
		size_t i = flags == 0 ? 0 : 1;
		for (const TypeTree& node : tree.m_Children)
		{
			EXPECT_EQ(node.m_Name, fields[i].name);
			EXPECT_EQ(node.m_Type, fields[i].type);
			EXPECT_EQ(node.m_MetaFlag, fields[i].metaFlags) << node.m_Name;
			++i;
		}
	}
}

TEST_F(TransformLoadTest, LoadedValuesAreMadeFinite)
{
	const float inf = std::numeric_limits<float>::infinity();
	const float nan = std::numeric_limits<float>::quiet_NaN();
	struct Case
	{
		Quaternionf rotation;
		Vector3f position;
		Vector3f scale;
		Quaternionf expectedRotation;
		Vector3f expectedPosition;
		Vector3f expectedScale;
	};
	// First case: an all-zero rotation becomes the identity. Second: (0, 0, 0, 2) normalizes to
	// the identity, and each NaN or infinite position or scale component becomes 0. Third: the NaN
	// x becomes 0, then (0, 0, 3, 4), of length 5, normalizes to (0, 0, 0.6, 0.8), and the
	// infinite scale becomes 0.
	const Case cases[] = {
		{Quaternionf(0, 0, 0, 0), Vector3f(1, 2, 3), Vector3f(1, 1, 1), Quaternionf::identity(), Vector3f(1, 2, 3), Vector3f(1, 1, 1)},
		{Quaternionf(0, 0, 0, 2), Vector3f(nan, inf, -inf), Vector3f(2, nan, 2), Quaternionf::identity(), Vector3f(0, 0, 0), Vector3f(2, 0, 2)},
		{Quaternionf(nan, 0, 3, 4), Vector3f(0, 0, 0), Vector3f(inf, inf, inf), Quaternionf(0, 0, 0.6f, 0.8f), Vector3f(0, 0, 0), Vector3f(0, 0, 0)},
	};
	for (const Case& c : cases)
	{
		Transform& t = MakeNode("t");
		StoredTransform stored;
		stored.rotation = c.rotation;
		stored.position = c.position;
		stored.scale = c.scale;
		Load(t, stored);
		Events().clear();
		t.AwakeFromLoad(kDidLoadFromDisk);
		ExpectNear(t.GetLocalRotation(), c.expectedRotation);
		EXPECT_EQ(t.GetLocalPosition(), c.expectedPosition);
		EXPECT_EQ(t.GetLocalScale(), c.expectedScale);
		// Waking as from a file announces nothing, and these repairs log nothing.
		EXPECT_TRUE(Events().empty());
		EXPECT_EQ(m_Log.Count(), 0u);
	}
}

TEST_F(TransformLoadTest, LoadedLinksAreRepaired)
{
	FakePersistentManager files;
	Transform& parent = MakeNode("parent");
	Transform& t = MakeNode("t");
	Transform& stranger = MakeNode("stranger");
	Transform& strangersParent = MakeNode("strangersParent");
	Transform& child = MakeNode("child");
	// stranger gets a real parent, so in t's stored list it is a child that names another father.
	stranger.SetParent(&strangersParent, 0);
	// child names t as its father; parent's list does not name t yet.
	StoredTransform childStored;
	childStored.father = &t;
	Load(child, childStored);

	StoredTransform stored;
	stored.father = &parent;
	// The list holds, in order, an ID with no object, stranger, child, and another ID with no
	// object; the log below follows that order.
	stored.children = {PPtr<Transform>::FromInstanceID(4000), &stranger, &child, PPtr<Transform>::FromInstanceID(4002)};
	Load(t, stored);
	m_Log.Clear();
	t.AwakeFromLoad(kDidLoadFromDisk);

	EXPECT_EQ(m_Log.Messages(), (Calls{
		"CheckConsistency: Transform child cant be loaded",
		"CheckConsistency: Transform child has another father",
		"CheckConsistency: Transform child cant be loaded"}));
	// The first of these messages is logged as an error.
	EXPECT_EQ(m_Log.Logs()[0].mode, kError);
	// Only child, whose father is t, stays in t's list.
	EXPECT_EQ(ChildNames(t), Calls{"child"});
	// parent did not list t before; waking t adds t to parent's list.
	EXPECT_EQ(ChildNames(parent), Calls{"t"});
	// stranger's parent link and its parent's list are untouched: t changes only its own list.
	EXPECT_EQ(stranger.GetParent(), &strangersParent);
	EXPECT_EQ(ChildNames(strangersParent), Calls{"stranger"});
}

// A child woken before its parent is in memory (damaged data can order them
// so) and which the parent's stored list leaves out: the parent lists it when
// it is woken, so that destroying the parent takes the child with it instead
// of leaving it a link to a freed parent.
TEST_F(TransformLoadTest, AParentLoadedAfterItsChildListsIt)
{
	// No object has this instance ID when the child is woken, so the child's father link cannot be
	// resolved at that point.
	const int kParentID = 6000;
	Transform& child = MakeNode("child");
	const int childGameObjectID = child.GetGameObjectPtr()->GetInstanceID();
	StoredTransform childStored;
	childStored.father = PPtr<Transform>::FromInstanceID(kParentID);
	Load(child, childStored);
	child.AwakeFromLoad(kDidLoadFromDisk);

	// The parent appears at that ID only now, and its stored child list is empty.
	Transform* parent = static_cast<Transform*>(Object::Produce(ClassID::kTransform, kParentID));
	Load(*parent, StoredTransform());
	parent->AwakeFromLoad(kDidLoadFromDisk);
	EXPECT_EQ(ChildNames(*parent), Calls{"child"});
	EXPECT_EQ(child.GetParent(), parent);
	EXPECT_EQ(m_Log.Count(), 0u);

	DestroyObject(parent);
	// Because the parent now lists the child, destroying the parent also destroyed the child's
	// game object.
	EXPECT_EQ(Object::IDToPointer(childGameObjectID), nullptr);
}

TEST_F(TransformLoadTest, ACycleOfParentsIsBrokenOnLoad)
{
	Transform& a = MakeNode("A");
	Transform& b = MakeNode("B");
	Transform& c = MakeNode("C");
	// A -> B -> C -> A, each listed as the child of its father.
	StoredTransform storedA, storedB, storedC;
	storedA.father = &b;
	storedA.children = {&c};
	storedB.father = &c;
	storedB.children = {&a};
	storedC.father = &a;
	storedC.children = {&b};
	Load(a, storedA);
	Load(b, storedB);
	Load(c, storedC);
	m_Log.Clear();
	a.AwakeFromLoad(kDidLoadFromDisk);
	// A closed the cycle A -> B -> C -> A: its own parent link goes (the
	// loader may be resolving another transform's list meanwhile, so only
	// A's own link is changed).
	EXPECT_EQ(m_Log.Messages(), Calls{"CheckConsistency: Transform parent chain is a cycle. Detaching the transform from its parent"});
	m_Log.Clear();
	b.AwakeFromLoad(kDidLoadFromDisk);
	c.AwakeFromLoad(kDidLoadFromDisk);
	// B still listed A, whose parent it no longer is.
	EXPECT_EQ(m_Log.Messages(), Calls{"CheckConsistency: Transform child has another father"});

	// A is now the root of A -> C -> B.
	EXPECT_EQ(a.GetParent(), nullptr);
	// C and B keep their stored fathers; only A's link was cut.
	EXPECT_EQ(c.GetParent(), &a);
	EXPECT_EQ(b.GetParent(), &c);
	EXPECT_EQ(ChildNames(a), Calls{"C"});
	EXPECT_EQ(ChildNames(c), Calls{"B"});
	EXPECT_EQ(ChildNames(b), Calls{});
	EXPECT_EQ(&b.GetRoot(), &a);
	EXPECT_EQ(GetTransformDepth(b), 2);
	b.SetLocalPosition(Vector3f(1, 0, 0));
	a.SetLocalPosition(Vector3f(0, 1, 0));
	// The expected (1, 1, 0) is a's (0, 1, 0) plus b's (1, 0, 0), so C adds no offset and the
	// chain adds no turn or scale.
	ExpectNear(b.GetPosition(), Vector3f(1, 1, 0));
}
}
