/*
 * Tests the 4x4 matrix and the stored form of the math value types. Products and inverses are
 * checked against a non-affine matrix whose full bottom row exposes any shortcut; builders are
 * checked against each other and against points traced by hand; the inverse routines are checked
 * at their failure thresholds with outputs prefilled by 7 so untouched elements show. The last
 * test pins the field names, field addresses and type strings that stored data depends on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/MathTestHelpers.h"
#include "Runtime/Math/Vector2.h"

namespace
{
// A fixed unit quaternion with all four components nonzero, so no axis is special.
Quaternionf SomeRotation()
{
	return Normalize(Quaternionf(0.2f, -0.5f, 0.3f, 0.8f));
}

// A projective matrix with a full bottom row, so that no product shortcut
// that assumes (0, 0, 0, 1) gives the right answer.
Matrix4x4f SomeProjective()
{
	Matrix4x4f m;
	// The bottom row comes out as (10.5, 5.25, 0, 6.5), far from (0, 0, 0, 1).
	for (int i = 0; i < 16; ++i)
		m.m_Data[i] = 0.5f + static_cast<float>((i * 7) % 11) - 0.25f * static_cast<float>(i % 3);
	return m;
}

TEST(Matrix4x4, ProductsAreFull4x4)
{
	Matrix4x4f perspective;
	perspective.SetPerspective(60.0f, 1.5f, 0.3f, 100.0f);
	const Matrix4x4f pairs[][2] = {
		{ perspective, SomeProjective() },
		{ SomeProjective(), perspective },
	};
	for (const auto& pair : pairs)
	{
		Matrix4x4f inPlace = pair[0];
		inPlace *= pair[1];
		Matrix4x4f product = pair[0] * pair[1];
		// Bit-identical, not just close, because *= forwards to operator*.
		EXPECT_EQ(std::memcmp(inPlace.m_Data, product.m_Data, sizeof(product.m_Data)), 0);
		for (int r = 0; r < 4; ++r)
			for (int c = 0; c < 4; ++c)
			{
				float sum = 0.0f;
				for (int k = 0; k < 4; ++k)
					sum += pair[0].Get(r, k) * pair[1].Get(k, c);
				EXPECT_FLOAT_EQ(product.Get(r, c), sum);
			}
	}
}

TEST(Matrix4x4, SetPerspective)
{
	Matrix4x4f m;
	m.SetPerspective(90.0f, 1.0f, 1.0f, 3.0f);
	Matrix4x4f expected;
	std::memset(expected.m_Data, 0, sizeof(expected.m_Data));
	expected.Get(0, 0) = 1.0f;
	expected.Get(1, 1) = 1.0f;
	expected.Get(2, 2) = -2.0f;
	expected.Get(2, 3) = -3.0f;
	expected.Get(3, 2) = -1.0f;
	ExpectNear(m, expected, 1e-6f);

	// The near and far planes map to clip z -1 and +1; the eye has no image.
	struct Case { Vector3f in; bool ok; Vector3f out; };
	// Traced: (0, 0, -1) has w = 1 and z = 2 - 3 = -1; (3, -3, -3) has w = 3 and z = (6 - 3) / 3 =
	// 1; the origin has w = 0, so the call fails and replaces the 7s with zeros.
	const Case cases[] = {
		{ Vector3f(0, 0, -1), true, Vector3f(0, 0, -1) },
		{ Vector3f(3, -3, -3), true, Vector3f(1, -1, 1) },
		{ Vector3f(0, 0, 0), false, Vector3f(0, 0, 0) },
	};
	for (const Case& c : cases)
	{
		Vector3f out(7, 7, 7);
		EXPECT_EQ(m.PerspectiveMultiplyPoint3(c.in, out), c.ok);
		ExpectNear(out, c.out);
	}
}

TEST(Matrix4x4, SetOrthoMapsBoxToClipCube)
{
	Matrix4x4f m;
	// The box spans z from -0.5 to -10 because the eye looks down -z; its opposite corners land on
	// the opposite corners of the clip cube.
	m.SetOrtho(-2.0f, 6.0f, 1.0f, 3.0f, 0.5f, 10.0f);
	ExpectNear(m.MultiplyPoint3(Vector3f(-2, 1, -0.5f)), Vector3f(-1, -1, -1));
	ExpectNear(m.MultiplyPoint3(Vector3f(6, 3, -10)), Vector3f(1, 1, 1));
	EXPECT_EQ(m.Get(3, 3), 1.0f);
}

TEST(Matrix4x4, TRSBuildersAgree)
{
	const Vector3f t(1, -2, 3);
	const Quaternionf q = SomeRotation();
	const Vector3f s(2, 0.5f, -1.5f);
	const Vector3f p(0.3f, 4, -1);

	Matrix4x4f trs;
	trs.SetTRS(t, q, s);
	// Scale, then rotate, then translate: how T * R * S acts on a column vector.
	ExpectNear(trs.MultiplyPoint3(p), t + q * Scale(s, p));

	Matrix4x4f built;
	built.SetTranslate(t);
	Matrix4x4f rotation;
	QuaternionToMatrix(q, rotation);
	built *= rotation;
	// Scale multiplies on the right, so it is the first step applied to points, matching SetTRS.
	built.Scale(s);
	ExpectNear(trs, built);

	Matrix4x4f tr, trInverse;
	tr.SetTR(t, q);
	trInverse.SetTRInverse(t, q);
	ExpectNear(tr * trInverse, Matrix4x4f());
	EXPECT_TRUE((trInverse * tr).IsIdentity(1e-5f));
	ExpectNear(trInverse.MultiplyPoint3(p), tr.InverseMultiplyPoint3Affine(p));
	ExpectNear(trInverse.MultiplyVector3(p), tr.InverseMultiplyVector3Affine(p));
	// The affine inverse undoes tr exactly because tr has no scale.
	ExpectNear(tr.InverseMultiplyPoint3Affine(tr.MultiplyPoint3(p)), p);

	Matrix4x4f translated = trs;
	translated.Translate(p);
	Matrix4x4f translation;
	translation.SetTranslate(p);
	// Translate equals multiplying by a translation on the right, a move in the local frame.
	ExpectNear(translated, trs * translation);
}

TEST(Matrix4x4, IsIdentityUsesStrictThreshold)
{
	Matrix4x4f m;
	EXPECT_TRUE(m.IsIdentity(1e-5f));
	// A single 0.25 error passes below 0.5 but fails at exactly 0.25, the comparison being strict.
	m.Get(2, 3) = 0.25f;
	EXPECT_TRUE(m.IsIdentity(0.5f));
	EXPECT_FALSE(m.IsIdentity(0.25f));
}

TEST(Matrix4x4, InverseThresholds)
{
	struct Case { float scaleX; bool full; bool general3D; };
	// The determinant is scaleX, so det^2 = scaleX^2; the full inverse has no tolerance and fails
	// only at zero.
	const Case cases[] = {
		{ 0.0000001f, true, true }, // det^2 = 1e-14
		{ 1e-13f, true, false }, // det^2 = 1e-26, below 1e-25
		{ 0.0f, false, false },
	};
	for (const Case& c : cases)
	{
		Matrix4x4f m;
		m.SetScale(Vector3f(c.scaleX, 1, 1));

		float full[16], general[16];
		// Prefilled with 7 so an element a routine leaves untouched cannot pass as 0 or as the
		// expected value.
		for (int i = 0; i < 16; ++i)
			full[i] = general[i] = 7.0f;
		EXPECT_EQ(InvertMatrix4x4_Full(m.m_Data, full), c.full) << c.scaleX;
		EXPECT_EQ(InvertMatrix4x4_General3D(m.m_Data, general), c.general3D) << c.scaleX;
		for (int i = 0; i < 16; ++i)
		{
			// Inverse diag(1/scaleX, 1, 1, 1); a failure leaves all zeros.
			float expected = (i == 0) ? 1.0f / c.scaleX : (i % 5 == 0 ? 1.0f : 0.0f);
			EXPECT_FLOAT_EQ(full[i], c.full ? expected : 0.0f) << i;
			// General3D leaves the bottom row to the caller on success.
			if (i % 4 != 3 || !c.general3D)
			{
				// Indices with i % 4 == 3 (3, 7, 11, 15) are skipped on success because they still
				// hold 7.
				EXPECT_FLOAT_EQ(general[i], c.general3D ? expected : 0.0f) << i;
			}
		}
	}

	// A zero row fails the full inverse.
	Matrix4x4f zeroRow = SomeProjective();
	for (int c = 0; c < 4; ++c)
		zeroRow.Get(1, c) = 0.0f;
	float out[16];
	std::fill(out, out + 16, 7.0f);
	EXPECT_FALSE(InvertMatrix4x4_Full(zeroRow.m_Data, out));
	for (float value : out)
		EXPECT_EQ(value, 0.0f);
}

TEST(Matrix4x4, InversesUndoTheMatrix)
{
	// Full inverse: a projective matrix, and a permutation that needs row
	// pivoting (zero in the first pivot position); in place.
	Matrix4x4f permutation;
	std::memset(permutation.m_Data, 0, sizeof(permutation.m_Data));
	// The first column is (0, 1, 0, 0), so the first pivot position holds zero and only pivoting
	// finds row 1.
	permutation.Get(0, 2) = 2.0f;
	permutation.Get(1, 0) = 1.0f;
	permutation.Get(2, 3) = -4.0f;
	permutation.Get(3, 1) = 0.5f;
	for (const Matrix4x4f& m : { SomeProjective(), permutation })
	{
		Matrix4x4f inverse = m;
		ASSERT_TRUE(InvertMatrix4x4_Full(inverse.m_Data, inverse.m_Data));
		ExpectNear(m * inverse, Matrix4x4f(), 1e-4f);
	}

	// Affine inverse, in place; the caller supplies the bottom row.
	Matrix4x4f trs;
	trs.SetTRS(Vector3f(4, 5, -6), SomeRotation(), Vector3f(2, 3, 0.5f));
	Matrix4x4f inverse = trs;
	// The copy keeps the (0, 0, 0, 1) bottom row from SetTRS, so the in-place result is a whole
	// matrix.
	ASSERT_TRUE(InvertMatrix4x4_General3D(inverse.m_Data, inverse.m_Data));
	ExpectNear(trs * inverse, Matrix4x4f(), 1e-5f);

	Matrix4x4f full;
	ASSERT_TRUE(InvertMatrix4x4_Full(trs.m_Data, full.m_Data));
	ExpectNear(full, inverse, 1e-5f);
}

TEST(Matrix4x4, ConversionsAndColumns)
{
	Matrix4x4f m;
	m.SetTRS(Vector3f(1, 2, 3), SomeRotation(), Vector3f(1, 1, 1));
	Matrix3x3f upper(m);
	Matrix4x4f widened(upper);
	EXPECT_EQ(widened.GetPosition(), Vector3f::zero);
	EXPECT_EQ(widened.Get(3, 3), 1.0f);
	for (int r = 0; r < 3; ++r)
		for (int c = 0; c < 3; ++c)
			EXPECT_EQ(widened.Get(r, c), m.Get(r, c));
	EXPECT_EQ(m.GetAxisZ(), Vector3f(m.m_Data[8], m.m_Data[9], m.m_Data[10]));
	EXPECT_EQ(m.GetPosition(), Vector3f(1, 2, 3));

	const Vector3f in[2] = { Vector3f(1, 0, 0), Vector3f(0, 2, -1) };
	Vector3f points[2], vectors[2];
	TransformPoints3x4(m, in, points, 2);
	TransformPoints3x3(m, in, vectors, 2);
	for (int i = 0; i < 2; ++i)
	{
		EXPECT_EQ(points[i], m.MultiplyPoint3(in[i]));
		EXPECT_EQ(vectors[i], upper.MultiplyVector3(in[i]));
	}

	Matrix4x4f transposed = SomeProjective();
	transposed.Transpose();
	// Transpose in place moves element (3, 1) to (1, 3).
	EXPECT_EQ(transposed.Get(1, 3), SomeProjective().Get(3, 1));
}

// The stored form of every math value type: type name, field names and the
// memory each field reads.
template<class T>
FieldRecorder Record(T& value)
{
	FieldRecorder recorder;
	value.Transfer(recorder);
	EXPECT_FALSE(T::CanHoldReferences());
	return recorder;
}

TEST(MathSerializedForm, FieldsAndTypeNames)
{
	Vector2f v2;
	Vector3f v3;
	Vector4f v4;
	Quaternionf q;
	FieldRecorder r2 = Record(v2), r3 = Record(v3), r4 = Record(v4), rq = Record(q);
	EXPECT_EQ(r2.names, (std::vector<std::string>{ "x", "y" }));
	EXPECT_EQ(r3.names, (std::vector<std::string>{ "x", "y", "z" }));
	EXPECT_EQ(r4.names, (std::vector<std::string>{ "x", "y", "z", "w" }));
	EXPECT_EQ(rq.names, (std::vector<std::string>{ "x", "y", "z", "w" }));
	// The last recorded address is w, so w is stored last.
	EXPECT_EQ(rq.addresses.back(), &q.w);
	EXPECT_STREQ(Vector2f::GetTypeString(), "Vector2f");
	EXPECT_STREQ(Vector3f::GetTypeString(), "Vector3f");
	EXPECT_STREQ(Vector4f::GetTypeString(), "Vector3f");
	EXPECT_STREQ(Quaternionf::GetTypeString(), "Quaternionf");
	EXPECT_TRUE(Vector4f::IsBlockReadable() && Quaternionf::IsBlockReadable());

	// The matrix is stored row by row: "eRC" is element (R, C) at R + 4C.
	Matrix4x4f m;
	FieldRecorder rm = Record(m);
	ASSERT_EQ(rm.names.size(), 16u);
	for (int i = 0; i < 16; ++i)
	{
		// Field i is row i / 4, column i % 4: i = 6 is "e12" at index 1 + 4 * 2 = 9.
		int row = i / 4, column = i % 4;
		EXPECT_EQ(rm.names[i], "e" + std::to_string(row) + std::to_string(column));
		EXPECT_EQ(rm.addresses[i], &m.m_Data[row + 4 * column]);
	}
	EXPECT_STREQ(Matrix4x4f::GetTypeString(), "Matrix4x4f");
	EXPECT_FALSE(Matrix4x4f::IsBlockReadable());
}
}
