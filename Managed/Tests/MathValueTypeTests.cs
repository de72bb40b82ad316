using System;
using VorlanEngine;

namespace VorlanTests
{
	// The math value types and Mathf as computed in managed code.
	public static class MathValueTypeTests
	{
		static Vector4 V4(float x, float y, float z, float w)
		{
			Vector4 v;
			v.x = x;
			v.y = y;
			v.z = z;
			v.w = w;
			return v;
		}

		[Test]
		public static void Vector2EqualityIsASquaredDistanceBelowOneTenBillionth()
		{
			// (a, b, equal)
			object[][] cases =
			{
				new object[] { new Vector2(1.0f, 2.0f), new Vector2(1.0f, 2.000001f), true },
				new object[] { new Vector2(1.0f, 2.0f), new Vector2(1.0001f, 2.0f), false },
				new object[] { new Vector2(0.0f, 0.0f), new Vector2(-0.0f, 0.0f), true },
				new object[] { new Vector2(float.NaN, 0.0f), new Vector2(float.NaN, 0.0f), false },
				new object[] { new Vector2(3.0f, 4.0f), new Vector2(3.0f, 4.0f), true },
			};
			foreach (object[] c in cases)
			{
				Vector2 a = (Vector2)c[0], b = (Vector2)c[1];
				bool equal = (bool)c[2];
				Assert.AreEqual(equal, a == b);
				Assert.AreEqual(!equal, a != b);
			}
		}

		[Test]
		public static void Vector2Arithmetic()
		{
			Vector2 a = new Vector2(1.0f, 2.0f), b = new Vector2(0.5f, -4.0f);
			Assert.AreEqual(new Vector2(1.5f, -2.0f), a + b);
			Assert.AreEqual(new Vector2(0.5f, 6.0f), a - b);
			Assert.AreEqual(new Vector2(-1.0f, -2.0f), -a);
			Assert.AreEqual(new Vector2(3.0f, 6.0f), a * 3.0f);
			Assert.AreEqual(5.0f, a.sqrMagnitude);
			Assert.AreEqual(16.25f, Vector2.SqrMagnitude(b));
			Assert.AreEqual(new Vector2(0.0f, 0.0f), Vector2.zero);
			Vector3 widened = a;
			Assert.AreEqual(new Vector3(1.0f, 2.0f, 0.0f), widened);
			Vector2 narrowed = new Vector3(7.0f, 8.0f, 9.0f);
			Assert.AreEqual(new Vector2(7.0f, 8.0f), narrowed);
		}

		[Test]
		public static void EqualsComparesEveryFieldExactly()
		{
			// (a, b, a.Equals(b))
			object[][] cases =
			{
				new object[] { new Vector2(1.0f, 2.0f), new Vector2(1.0f, 2.000001f), false },
				new object[] { new Vector3(0.0f, 0.0f, 0.0f), new Vector3(-0.0f, 0.0f, 0.0f), true },
				new object[] { new Vector3(float.NaN, 1.0f, 2.0f), new Vector3(float.NaN, 1.0f, 2.0f), true },
				new object[] { new Vector3(1.0f, 2.0f, 3.0f), new Vector3(1.0f, 2.0f, 3.5f), false },
				new object[] { new Vector3(1.0f, 2.0f, 3.0f), new Vector2(1.0f, 2.0f), false },
				new object[] { new Vector3(1.0f, 2.0f, 3.0f), "(1.0, 2.0, 3.0)", false },
				new object[] { V4(1.0f, 2.0f, 3.0f, 4.0f), V4(1.0f, 2.0f, 3.0f, 4.0f), true },
				new object[] { V4(1.0f, 2.0f, 3.0f, 4.0f), new Quaternion(1.0f, 2.0f, 3.0f, 4.0f), false },
				new object[] { new Quaternion(0.0f, 0.0f, 0.0f, 1.0f), Quaternion.identity, true },
				new object[] { new Quaternion(0.0f, 0.0f, 0.0f, 1.0f), new Quaternion(0.0f, 0.0f, 0.0f, -1.0f), false },
				new object[] { new Rect(1.0f, 2.0f, 3.0f, 4.0f), new Rect(1.0f, 2.0f, 3.0f, 4.0f), true },
				new object[] { new Rect(float.NaN, 2.0f, 3.0f, 4.0f), new Rect(float.NaN, 2.0f, 3.0f, 4.0f), true },
				new object[] { new Rect(1.0f, 2.0f, 3.0f, 4.0f), new Rect(1.0f, 2.0f, 4.0f, 3.0f), false },
				new object[] { new Rect(1.0f, 2.0f, 3.0f, 4.0f), null, false },
			};
			foreach (object[] c in cases)
				Assert.AreEqual(c[2], c[0].Equals(c[1]));
		}

		[Test]
		public static void HashCodesShiftTheFieldsBitPatterns()
		{
			// 1f is 0x3F800000, 2f 0x40000000, 4f 0x40800000, -1f 0xBF800000,
			// -2f 0xC0000000; right shifts keep the sign.
			object[][] cases =
			{
				new object[] { new Vector2(1.0f, 2.0f), 0x3F800000 },
				new object[] { new Vector2(0.0f, 1.0f), unchecked((int)0xFE000000) },
				new object[] { new Vector3(1.0f, 2.0f, 4.0f), 0x2FA00000 },
				new object[] { new Vector3(0.0f, 0.0f, -1.0f), unchecked((int)0xEFE00000) },
				new object[] { new Vector3(-0.0f, 0.0f, 0.0f), unchecked((int)0x80000000) },
				new object[] { V4(0.0f, 0.0f, 0.0f, -2.0f), unchecked((int)0xE0000000) },
				new object[] { V4(0.0f, 0.0f, 4.0f, 0.0f), 0x10200000 },
				new object[] { new Quaternion(0.0f, 0.0f, 0.0f, 1.0f), 0x1FC00000 },
				new object[] { new Quaternion(1.0f, 0.0f, 0.0f, -2.0f), 0x3F800000 ^ unchecked((int)0xE0000000) },
				new object[] { new Rect(0.0f, 0.0f, 1.0f, 0.0f), unchecked((int)0xFE000000) },
				new object[] { new Rect(0.0f, 1.0f, 0.0f, 0.0f), 0x0FE00000 },
				new object[] { new Rect(0.0f, 0.0f, 0.0f, 1.0f), 0x1FC00000 },
				new object[] { new Rect(1.0f, 0.0f, 0.0f, 0.0f), 0x3F800000 },
			};
			foreach (object[] c in cases)
				Assert.AreEqual(c[1], c[0].GetHashCode());
			Assert.IsTrue(new Vector3(0.0f, 0.0f, 0.0f).GetHashCode() != new Vector3(-0.0f, 0.0f, 0.0f).GetHashCode(), "+0 and -0 hash apart although they are Equal");
		}

		[Test]
		public static void ToStringFormatsTheFieldsInOrder()
		{
			Assert.AreEqual("(1.0, -2.5)", new Vector2(1.0f, -2.5f).ToString());
			Assert.AreEqual("(1.0, 2.0, 3.0)", new Vector3(1.0f, 2.0f, 3.0f).ToString());
			Assert.AreEqual("(1.0, 2.0, 3.0, 4.0)", V4(1.0f, 2.0f, 3.0f, 4.0f).ToString());
			Assert.AreEqual(V4(0.5f, 0.25f, 3.0f, 4.0f).ToString(), new Quaternion(0.5f, 0.25f, 3.0f, 4.0f).ToString());
			Assert.AreEqual("RGBA(1.000, 0.500, 0.250, 1.000)", new Color(1.0f, 0.5f, 0.25f).ToString());
			Assert.AreEqual("(x:1.00, y:2.00, width:3.00, height:4.00)", new Rect(1.0f, 2.0f, 3.0f, 4.0f).ToString());
			Ray ray = new Ray();
			ray.m_Origin = new Vector3(1.0f, 2.0f, 3.0f);
			ray.m_Direction = new Vector3(0.0f, 0.0f, 1.0f);
			Assert.AreEqual("Origin: (1.0, 2.0, 3.0), Dir: (0.0, 0.0, 1.0)", ray.ToString());
			Bounds bounds = new Bounds();
			bounds.m_Center = new Vector3(1.0f, 1.0f, 1.0f);
			bounds.m_Extents = new Vector3(0.5f, 0.5f, 0.5f);
			Assert.AreEqual("Center: (1.0, 1.0, 1.0), Extents: (0.5, 0.5, 0.5)", bounds.ToString());
			Matrix4x4 m = Matrix4x4.identity;
			m.m03 = 7.0f;
			Assert.AreEqual("1.00000\t0.00000\t0.00000\t7.00000\n0.00000\t1.00000\t0.00000\t0.00000\n0.00000\t0.00000\t1.00000\t0.00000\n0.00000\t0.00000\t0.00000\t1.00000\n", m.ToString());
		}

		[Test]
		public static void RoundGoesToTheEvenNeighbourAtHalves()
		{
			// (value, Round, RoundToInt)
			float[][] cases =
			{
				new float[] { 2.5f, 2.0f, 2.0f },
				new float[] { 3.5f, 4.0f, 4.0f },
				new float[] { -0.5f, -0.0f, 0.0f },
				new float[] { -1.5f, -2.0f, -2.0f },
				new float[] { 1.49f, 1.0f, 1.0f },
				new float[] { -2.6f, -3.0f, -3.0f },
			};
			foreach (float[] c in cases)
			{
				Assert.AreEqual(c[1], Mathf.Round(c[0]));
				Assert.AreEqual((int)c[2], Mathf.RoundToInt(c[0]));
			}
		}

		[Test]
		public static void MinMaxAndClampKeepTheirNaNRules()
		{
			Assert.AreEqual(1.0f, Mathf.Min(float.NaN, 1.0f));
			Assert.AreEqual(float.NaN, Mathf.Min(1.0f, float.NaN));
			Assert.AreEqual(1.0f, Mathf.Max(float.NaN, 1.0f));
			Assert.AreEqual(float.NaN, Mathf.Max(1.0f, float.NaN));
			Assert.AreEqual(-3, Mathf.Min(-3, 2));
			Assert.AreEqual(2, Mathf.Max(-3, 2));
			Assert.AreEqual(2.5f, Mathf.Abs(-2.5f));
			Assert.AreEqual(float.NaN, Mathf.Clamp(float.NaN, 0.0f, 1.0f));
			Assert.AreEqual(float.NaN, Mathf.Clamp01(float.NaN));
			Assert.AreEqual(float.NaN, Mathf.Lerp(0.0f, 10.0f, float.NaN));
			// (value, min, max, result)
			float[][] clamps =
			{
				new float[] { -1.0f, 0.0f, 1.0f, 0.0f },
				new float[] { 2.0f, 0.0f, 1.0f, 1.0f },
				new float[] { 0.25f, 0.0f, 1.0f, 0.25f },
				new float[] { 5.0f, 3.0f, 2.0f, 2.0f }, // min above max: value > max wins
				new float[] { 1.0f, 3.0f, 2.0f, 3.0f },
			};
			foreach (float[] c in clamps)
			{
				Assert.AreEqual(c[3], Mathf.Clamp(c[0], c[1], c[2]));
				Assert.AreEqual((int)c[3], Mathf.Clamp((int)c[0], (int)c[1], (int)c[2]));
			}
			Assert.AreEqual(0.0f, Mathf.Clamp01(-0.5f));
			Assert.AreEqual(1.0f, Mathf.Clamp01(1.5f));
		}

		[Test]
		public static void InterpolationClampsItsParameter()
		{
			Assert.AreEqual(2.5f, Mathf.Lerp(0.0f, 10.0f, 0.25f));
			Assert.AreEqual(10.0f, Mathf.Lerp(0.0f, 10.0f, 3.0f));
			Assert.AreEqual(0.0f, Mathf.Lerp(0.0f, 10.0f, -3.0f));
			Assert.AreEqual(5.0f, Mathf.SmoothStep(0.0f, 10.0f, 0.5f));
			Assert.AreEqual(1.5625f, Mathf.SmoothStep(0.0f, 10.0f, 0.25f));
			Assert.AreEqual(10.0f, Mathf.SmoothStep(0.0f, 10.0f, 2.0f));
			Assert.AreEqual(0.0f, Mathf.SmoothStep(0.0f, 10.0f, -1.0f));
			Vector3 from = new Vector3(1.0f, 2.0f, 3.0f), to = new Vector3(5.0f, 6.0f, 7.0f);
			Assert.AreEqual(to, Vector3.Lerp(from, to, 2.0f));
			Assert.AreEqual(from, Vector3.Lerp(from, to, -1.0f));
			Assert.AreEqual(new Vector3(3.0f, 4.0f, 5.0f), Vector3.Lerp(from, to, 0.5f));
			Assert.AreEqual(new Vector3(1.0f, 1.0f, 1.0f), Vector3.one);
			Assert.AreEqual(new Vector3(6.0f, 8.0f, 10.0f), from + to);
			Assert.AreEqual(new Vector3(0.5f, 1.0f, 1.5f), from * 0.5f);
		}

		[Test]
		public static void QuaternionProductIsTheHamiltonProduct()
		{
			Quaternion i = new Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
			Quaternion j = new Quaternion(0.0f, 1.0f, 0.0f, 0.0f);
			Assert.AreEqual(new Quaternion(0.0f, 0.0f, 1.0f, 0.0f), i * j);
			Assert.AreEqual(new Quaternion(0.0f, 0.0f, -1.0f, 0.0f), j * i);
			Assert.AreEqual(new Quaternion(0.0f, 0.0f, 0.0f, -1.0f), i * i);
			Quaternion q = new Quaternion(0.1f, -0.7f, 2.0f, 0.3f);
			Assert.AreEqual(q, Quaternion.identity * q);
			Assert.AreEqual(q, q * Quaternion.identity);
			// Not normalised: (0, 0, 0, 2) squared is (0, 0, 0, 4).
			Quaternion two = new Quaternion(0.0f, 0.0f, 0.0f, 2.0f);
			Assert.AreEqual(new Quaternion(0.0f, 0.0f, 0.0f, 4.0f), two * two);
		}

		[Test]
		public static void MatrixProductTakesRowsOfTheLeftAndColumnsOfTheRight()
		{
			Matrix4x4 a = Matrix4x4.identity;
			a.m01 = 2.0f; // row 0, column 1
			Matrix4x4 b = Matrix4x4.identity;
			b.m10 = 3.0f; // row 1, column 0
			Matrix4x4 ab = a * b, ba = b * a;
			Assert.AreEqual(7.0f, ab.m00);
			Assert.AreEqual(2.0f, ab.m01);
			Assert.AreEqual(3.0f, ab.m10);
			Assert.AreEqual(1.0f, ab.m11);
			Assert.AreEqual(1.0f, ba.m00);
			Assert.AreEqual(2.0f, ba.m01);
			Assert.AreEqual(3.0f, ba.m10);
			Assert.AreEqual(7.0f, ba.m11);
			Assert.AreEqual(1.0f, ab.m22);
			Assert.AreEqual(1.0f, ab.m33);
			Assert.AreEqual(0.0f, ab.m23);

			Matrix4x4 m = new Matrix4x4();
			m.m00 = 1; m.m01 = 2; m.m02 = 3; m.m03 = 4;
			m.m10 = 5; m.m11 = 6; m.m12 = 7; m.m13 = 8;
			m.m20 = 9; m.m21 = 10; m.m22 = 11; m.m23 = 12;
			m.m30 = 13; m.m31 = 14; m.m32 = 15; m.m33 = 16;
			Assert.AreEqual(m, Matrix4x4.identity * m);
			Assert.AreEqual(m, m * Matrix4x4.identity);
			Matrix4x4 square = m * m;
			// Row 0 times column 0: 1*1 + 2*5 + 3*9 + 4*13; row 3 times column 2: 13*3 + 14*7 + 15*11 + 16*15.
			Assert.AreEqual(90.0f, square.m00);
			Assert.AreEqual(542.0f, square.m32);
		}

		[Test]
		public static void MultiplyPointDividesByW()
		{
			Matrix4x4 m = Matrix4x4.identity;
			m.m03 = 4.0f;
			m.m33 = 2.0f;
			Assert.AreEqual(new Vector3(3.0f, 0.0f, 0.0f), m.MultiplyPoint(new Vector3(2.0f, 0.0f, 0.0f)));
			Matrix4x4 perspective = Matrix4x4.identity;
			perspective.m32 = 1.0f; // w = z + 1
			Assert.AreEqual(new Vector3(1.0f, 2.0f, 0.5f), perspective.MultiplyPoint(new Vector3(2.0f, 4.0f, 1.0f)));
		}

		[Test]
		public static void RectEdgesAndContains()
		{
			Rect r = new Rect(1.0f, 2.0f, 3.0f, 4.0f);
			Assert.AreEqual(4.0f, r.xMax);
			Assert.AreEqual(6.0f, r.yMax);
			Rect copy = new Rect(r);
			copy.xMin = 2.0f;
			Assert.AreEqual(2.0f, copy.x);
			Assert.AreEqual(2.0f, copy.width);
			Assert.AreEqual(4.0f, copy.xMax);
			copy.yMin = 5.0f;
			Assert.AreEqual(1.0f, copy.height);
			Assert.AreEqual(6.0f, copy.yMax);
			copy.xMax = 10.0f;
			Assert.AreEqual(8.0f, copy.width);
			copy.yMax = 7.0f;
			Assert.AreEqual(2.0f, copy.height);
			copy.width = 1.0f;
			Assert.AreEqual(2.0f, copy.x);
			Assert.AreEqual(new Rect(1.0f, 2.0f, 3.0f, 4.0f), r);

			// (x, y, inside)
			float[][] points =
			{
				new float[] { 1.0f, 2.0f, 1 },
				new float[] { 3.9f, 5.9f, 1 },
				new float[] { 4.0f, 3.0f, 0 },
				new float[] { 2.0f, 6.0f, 0 },
				new float[] { 0.9f, 3.0f, 0 },
				new float[] { float.NaN, 3.0f, 0 },
				new float[] { 2.0f, float.NaN, 0 },
			};
			foreach (float[] p in points)
				Assert.AreEqual(p[2] == 1, r.Contains(new Vector2(p[0], p[1])));

			Rect inverted = r;
			inverted.xMin = 5.0f; // right of xMax
			Assert.AreEqual(-1.0f, inverted.width);
			Assert.IsFalse(inverted.Contains(new Vector2(4.5f, 3.0f)), "a rectangle of negative width contains nothing");
			Assert.IsFalse(inverted.Contains(new Vector2(3.5f, 3.0f)), "a rectangle of negative width contains nothing");
		}

		[Test]
		public static void RectInequalityComparesEveryFieldAsFloats()
		{
			Rect r = new Rect(1.0f, 2.0f, 3.0f, 4.0f);
			Assert.IsFalse(r != new Rect(1.0f, 2.0f, 3.0f, 4.0f), "equal fields");
			Assert.IsTrue(r != new Rect(1.0f, 2.0f, 3.0f, 4.5f), "a different height");
			Rect nan = new Rect(1.0f, float.NaN, 3.0f, 4.0f);
			Rect same = nan;
			Assert.IsTrue(nan != same, "a NaN field differs even from itself");
			Assert.IsTrue(new Rect(0.0f, 0.0f, 1.0f, 1.0f) == new Rect(-0.0f, 0.0f, 1.0f, 1.0f), "+0 and -0");
		}

		[Test]
		public static void ColorConstructionAndConstants()
		{
			Color opaque = new Color(0.25f, 0.5f, 0.75f);
			Assert.AreEqual(1.0f, opaque.a);
			Assert.AreEqual(0.75f, opaque.b);
			Color translucent = new Color(0.1f, 0.2f, 0.3f, 0.4f);
			Assert.AreEqual(0.4f, translucent.a);
			Assert.AreEqual(new Color(1.0f, 0.0f, 0.0f, 1.0f), Color.red);
			Assert.AreEqual(new Color(1.0f, 1.0f, 1.0f, 1.0f), Color.white);
			Assert.AreEqual(new Color(0.0f, 0.0f, 0.0f, 1.0f), Color.black);
		}
	}
}
