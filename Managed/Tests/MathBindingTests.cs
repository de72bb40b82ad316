using System;
using VorlanEngine;

namespace VorlanTests
{
	// The math value types' members computed by the engine's math (internal
	// calls), with the numbers they must give.
	public static class MathBindingTests
	{
		const float kSin45 = 0.707106781f;

		static void AreNear(float expected, float actual, float tolerance, string what)
		{
			if (!(Math.Abs(expected - actual) <= tolerance))
				Assert.Fail("Expected " + what + " near <" + expected.ToString("R") + "> but was <" + actual.ToString("R") + ">");
		}

		static void AreNear(Quaternion expected, Quaternion actual)
		{
			AreNear(expected.x, actual.x, 1e-6f, "x of " + actual);
			AreNear(expected.y, actual.y, 1e-6f, "y of " + actual);
			AreNear(expected.z, actual.z, 1e-6f, "z of " + actual);
			AreNear(expected.w, actual.w, 1e-6f, "w of " + actual);
		}

		static void AreNear(Vector3 expected, Vector3 actual, float tolerance)
		{
			AreNear(expected.x, actual.x, tolerance, "x of " + actual);
			AreNear(expected.y, actual.y, tolerance, "y of " + actual);
			AreNear(expected.z, actual.z, tolerance, "z of " + actual);
		}

		static void AreNear(Matrix4x4 expected, Matrix4x4 actual, float tolerance)
		{
			float[] e = Elements(expected), a = Elements(actual);
			for (int i = 0; i < 16; ++i)
				AreNear(e[i], a[i], tolerance, "element " + i + " of\n" + actual);
		}

		static float[] Elements(Matrix4x4 m)
		{
			return new float[] { m.m00, m.m10, m.m20, m.m30, m.m01, m.m11, m.m21, m.m31, m.m02, m.m12, m.m22, m.m32, m.m03, m.m13, m.m23, m.m33 };
		}

		[Test]
		public static void ClosestPowerOfTwoRoundsHalfwayUp()
		{
			int[][] cases =
			{
				new int[] { 0, 0 }, new int[] { 1, 1 }, new int[] { 2, 2 }, new int[] { 3, 4 },
				new int[] { 5, 4 }, new int[] { 6, 8 }, new int[] { 7, 8 }, new int[] { 12, 16 },
				new int[] { 1024, 1024 }, new int[] { 1535, 1024 }, new int[] { 1536, 2048 },
			};
			foreach (int[] c in cases)
				Assert.AreEqual(c[1], Mathf.INTERNAL_CALL_ClosestPowerOfTwo(c[0]));
		}

		[Test]
		public static void AngleAxisDividesOutTheAxisLength()
		{
			Vector3 z2 = new Vector3(0.0f, 0.0f, 2.0f);
			AreNear(new Quaternion(0.0f, 0.0f, kSin45, kSin45), Quaternion.INTERNAL_CALL_AngleAxis(90.0f, ref z2));
			Vector3 zero = new Vector3(0.0f, 0.0f, 0.0f);
			Assert.AreEqual(Quaternion.identity, Quaternion.INTERNAL_CALL_AngleAxis(30.0f, ref zero));
			Vector3 x = new Vector3(3.0f, 0.0f, 0.0f);
			AreNear(new Quaternion(1.0f, 0.0f, 0.0f, 0.0f), Quaternion.INTERNAL_CALL_AxisAngle(ref x, (float)Math.PI));
		}

		[Test]
		public static void AxisAngleOfTheIdentityAndOfAWholeTurnIsAboutX()
		{
			// (rotation, angle, axis)
			object[][] cases =
			{
				new object[] { Quaternion.identity, 0.0f, new Vector3(1.0f, 0.0f, 0.0f) },
				new object[] { new Quaternion(0.0f, 0.0f, 0.0f, 5.0f), 0.0f, new Vector3(1.0f, 0.0f, 0.0f) },
				new object[] { new Quaternion(0.0f, 0.0f, 0.0f, -1.0f), (float)(2.0 * Math.PI), new Vector3(1.0f, 0.0f, 0.0f) },
				new object[] { new Quaternion(0.0f, kSin45, 0.0f, kSin45), (float)(Math.PI / 2), new Vector3(0.0f, 1.0f, 0.0f) },
				new object[] { new Quaternion(0.0f, 0.0f, -2.0f, 0.0f), (float)Math.PI, new Vector3(0.0f, 0.0f, -1.0f) },
			};
			foreach (object[] c in cases)
			{
				Quaternion q = (Quaternion)c[0];
				Vector3 axis;
				float angle;
				Quaternion.INTERNAL_CALL_Internal_ToAxisAngleRad(ref q, out axis, out angle);
				AreNear((float)c[1], angle, 1e-5f, "the angle of " + q);
				AreNear((Vector3)c[2], axis, 1e-5f);
			}
		}

		[Test]
		public static void EulerAnglesAreDegrees()
		{
			AreNear(new Quaternion(0.0f, kSin45, 0.0f, kSin45), Quaternion.Euler(0.0f, 90.0f, 0.0f));
			AreNear(new Quaternion(kSin45, 0.0f, 0.0f, kSin45), Quaternion.Euler(new Vector3(90.0f, 0.0f, 0.0f)));
			AreNear(new Quaternion(0.0f, 0.0f, kSin45, kSin45), Quaternion.Euler(0.0f, 0.0f, 90.0f));
			Assert.AreEqual(Quaternion.Euler(10.0f, 20.0f, 30.0f), Quaternion.Euler(new Vector3(10.0f, 20.0f, 30.0f)));
			AreNear(new Vector3(10.0f, 20.0f, 30.0f), Quaternion.Euler(10.0f, 20.0f, 30.0f).eulerAngles, 1e-3f);
			AreNear(new Vector3(0.0f, 90.0f, 0.0f), new Quaternion(0.0f, kSin45, 0.0f, kSin45).eulerAngles, 1e-3f);
			// The angles of an unnormalised rotation are those of its normalisation.
			AreNear(new Vector3(0.0f, 90.0f, 0.0f), new Quaternion(0.0f, 3.0f, 0.0f, 3.0f).eulerAngles, 1e-3f);
		}

		[Test]
		public static void LookRotationFallsBackWhenUpIsParallelToForward()
		{
			Vector3 up = new Vector3(0.0f, 1.0f, 0.0f);
			Vector3 forward = new Vector3(0.0f, 0.0f, 5.0f);
			AreNear(Quaternion.identity, Quaternion.INTERNAL_CALL_LookRotation(ref forward, ref up));
			Vector3 right = new Vector3(1.0f, 0.0f, 0.0f);
			AreNear(new Quaternion(0.0f, kSin45, 0.0f, kSin45), Quaternion.INTERNAL_CALL_LookRotation(ref right, ref up));
			// Looking straight up: the rotation that turns z onto y.
			Vector3 upwards = new Vector3(0.0f, 2.0f, 0.0f);
			AreNear(new Quaternion(-kSin45, 0.0f, 0.0f, kSin45), Quaternion.INTERNAL_CALL_LookRotation(ref upwards, ref up));
			Vector3 zero = new Vector3(0.0f, 0.0f, 0.0f);
			Native.BeginConsoleCapture();
			Quaternion none = Quaternion.INTERNAL_CALL_LookRotation(ref zero, ref up);
			string console = Native.EndConsoleCapture();
			Assert.AreEqual(Quaternion.identity, none);
			Assert.Contains("Look rotation viewing vector is zero", console);
		}

		[Test]
		public static void SlerpAndLerpClampTheirParameter()
		{
			Quaternion a = Quaternion.identity;
			Quaternion b = new Quaternion(0.0f, kSin45, 0.0f, kSin45);
			AreNear(Quaternion.Euler(0.0f, 45.0f, 0.0f), Quaternion.INTERNAL_CALL_Slerp(ref a, ref b, 0.5f));
			Assert.AreEqual(Quaternion.INTERNAL_CALL_Slerp(ref a, ref b, 1.0f), Quaternion.INTERNAL_CALL_Slerp(ref a, ref b, 2.0f));
			Assert.AreEqual(Quaternion.INTERNAL_CALL_Slerp(ref a, ref b, 0.0f), Quaternion.INTERNAL_CALL_Slerp(ref a, ref b, -3.0f));
			Assert.AreEqual(Quaternion.INTERNAL_CALL_Lerp(ref a, ref b, 0.0f), Quaternion.INTERNAL_CALL_Lerp(ref a, ref b, -1.0f));
			AreNear(b, Quaternion.INTERNAL_CALL_Lerp(ref a, ref b, 5.0f));

			Vector3 from = new Vector3(1.0f, 0.0f, 0.0f), to = new Vector3(0.0f, 0.0f, 3.0f);
			AreNear(new Vector3(kSin45 * 2.0f, 0.0f, kSin45 * 2.0f), Vector3.INTERNAL_CALL_Slerp(ref from, ref to, 0.5f), 1e-5f);
			AreNear(to, Vector3.INTERNAL_CALL_Slerp(ref from, ref to, 7.0f), 1e-5f);
		}

		[Test]
		public static void QuaternionInverseIsTheConjugate()
		{
			Quaternion two = new Quaternion(0.0f, 0.0f, 0.0f, 2.0f);
			Assert.AreEqual(two, Quaternion.Inverse(two));
			Assert.AreEqual(new Quaternion(-1.0f, 2.0f, -3.0f, 4.0f), Quaternion.Inverse(new Quaternion(1.0f, -2.0f, 3.0f, 4.0f)));
			Quaternion q = Quaternion.Euler(10.0f, 20.0f, 30.0f);
			AreNear(Quaternion.identity, q * Quaternion.Inverse(q));
		}

		[Test]
		public static void FromToRotationTurnsOneDirectionOntoTheOther()
		{
			Vector3 x = new Vector3(2.0f, 0.0f, 0.0f), y = new Vector3(0.0f, 3.0f, 0.0f);
			AreNear(new Quaternion(0.0f, 0.0f, kSin45, kSin45), Quaternion.INTERNAL_CALL_FromToRotation(ref x, ref y));
		}

		[Test]
		public static void MatrixInverseAndInvert()
		{
			Matrix4x4 trs = Matrix4x4.TRS(new Vector3(1.0f, 2.0f, 3.0f), Quaternion.Euler(0.0f, 90.0f, 0.0f), new Vector3(2.0f, 2.0f, 2.0f));
			AreNear(Matrix4x4.identity, trs * Matrix4x4.Inverse(trs), 1e-5f);
			AreNear(Matrix4x4.identity, trs.inverse * trs, 1e-5f);
			AreNear(new Vector3(1.0f, 2.0f, 1.0f), trs.MultiplyPoint(new Vector3(1.0f, 0.0f, 0.0f)), 1e-5f);

			Matrix4x4 zero = new Matrix4x4();
			Assert.AreEqual(zero, Matrix4x4.Inverse(zero));
			Matrix4x4 result = Matrix4x4.identity;
			Assert.IsFalse(Matrix4x4.INTERNAL_CALL_Invert(ref zero, out result), "a singular matrix cannot be inverted");
			Assert.AreEqual(zero, result);
			Matrix4x4 scale = Matrix4x4.identity;
			scale.m00 = 4.0f;
			Assert.IsTrue(Matrix4x4.INTERNAL_CALL_Invert(ref scale, out result), "a scale can be inverted");
			Assert.AreEqual(0.25f, result.m00);
		}

		[Test]
		public static void MatrixTransposeAndIdentity()
		{
			Matrix4x4 m = Matrix4x4.identity;
			m.m01 = 5.0f;
			Matrix4x4 transposed = Matrix4x4.INTERNAL_CALL_Transpose(ref m);
			Assert.AreEqual(5.0f, transposed.m10);
			Assert.AreEqual(0.0f, transposed.m01);
			Assert.IsTrue(Matrix4x4.identity.isIdentity, "the identity");
			Matrix4x4 near = Matrix4x4.identity;
			near.m00 = 1.000005f;
			near.m23 = -0.000005f;
			Assert.IsTrue(near.isIdentity, "within 1e-5 of the identity");
			near.m23 = 0.0001f;
			Assert.IsFalse(near.isIdentity, "1e-4 away from the identity");
			Assert.IsFalse(m.isIdentity, "a shear");
		}

		[Test]
		public static void MatrixProjections()
		{
			Matrix4x4 ortho = Matrix4x4.INTERNAL_CALL_Ortho(-2.0f, 2.0f, -1.0f, 1.0f, 0.0f, 10.0f);
			AreNear(new Vector3(1.0f, 1.0f, 0.0f), ortho.MultiplyPoint(new Vector3(2.0f, 1.0f, -5.0f)) + new Vector3(0.0f, 0.0f, 0.0f), 1e-5f);
			Matrix4x4 perspective = Matrix4x4.INTERNAL_CALL_Perspective(90.0f, 1.0f, 1.0f, 100.0f);
			Vector3 onNearPlane = perspective.MultiplyPoint(new Vector3(1.0f, 1.0f, -1.0f));
			AreNear(new Vector3(1.0f, 1.0f, -1.0f), onNearPlane, 1e-5f);
		}

		[Test]
		public static void BoundsQueries()
		{
			Bounds bounds = new Bounds();
			bounds.m_Center = new Vector3(1.0f, 0.0f, 0.0f);
			bounds.m_Extents = new Vector3(1.0f, 1.0f, 1.0f);
			// (point, inside, squared distance)
			object[][] cases =
			{
				new object[] { new Vector3(1.0f, 0.0f, 0.0f), true, 0.0f },
				new object[] { new Vector3(2.0f, 1.0f, -1.0f), true, 0.0f },
				new object[] { new Vector3(4.0f, 0.0f, 0.0f), false, 4.0f },
				new object[] { new Vector3(-1.0f, 2.0f, 0.0f), false, 2.0f },
			};
			foreach (object[] c in cases)
			{
				Vector3 point = (Vector3)c[0];
				Assert.AreEqual(c[1], Bounds.INTERNAL_CALL_Internal_Contains(ref bounds, ref point));
				Assert.AreEqual(c[2], Bounds.INTERNAL_CALL_Internal_SqrDistance(ref bounds, ref point));
			}
			Ray ray = new Ray();
			ray.m_Origin = new Vector3(-5.0f, 0.0f, 0.0f);
			ray.m_Direction = new Vector3(1.0f, 0.0f, 0.0f);
			float distance;
			Assert.IsTrue(Bounds.INTERNAL_CALL_Internal_IntersectRay(ref ray, ref bounds, out distance), "the ray hits the box");
			AreNear(5.0f, distance, 1e-5f, "the distance to the box");
			ray.m_Direction = new Vector3(-1.0f, 0.0f, 0.0f);
			Assert.IsFalse(Bounds.INTERNAL_CALL_Internal_IntersectRay(ref ray, ref bounds, out distance), "the ray points away");
		}

		[Test]
		public static void VectorRotationsAndOrthoNormalisation()
		{
			Vector3 a = new Vector3(2.0f, 0.0f, 0.0f), b = new Vector3(1.0f, 3.0f, 0.0f);
			Vector3.INTERNAL_CALL_Internal_OrthoNormalize2(ref a, ref b);
			AreNear(new Vector3(1.0f, 0.0f, 0.0f), a, 1e-6f);
			AreNear(new Vector3(0.0f, 1.0f, 0.0f), b, 1e-6f);
			Vector3 c = new Vector3(1.0f, 1.0f, 1.0f);
			a = new Vector3(0.0f, 0.0f, 3.0f);
			b = new Vector3(1.0f, 0.0f, 1.0f);
			Vector3.INTERNAL_CALL_Internal_OrthoNormalize3(ref a, ref b, ref c);
			AreNear(new Vector3(0.0f, 0.0f, 1.0f), a, 1e-6f);
			AreNear(new Vector3(1.0f, 0.0f, 0.0f), b, 1e-6f);
			AreNear(new Vector3(0.0f, 1.0f, 0.0f), c, 1e-6f);

			Vector3 current = new Vector3(1.0f, 0.0f, 0.0f), target = new Vector3(0.0f, 0.0f, 2.0f);
			Vector3 turned = Vector3.INTERNAL_CALL_RotateTowards(ref current, ref target, (float)(Math.PI / 4), 0.5f);
			AreNear(new Vector3(kSin45 * 1.5f, 0.0f, kSin45 * 1.5f), turned, 1e-5f);
		}

		[Test]
		public static void PerlinNoiseIsNormalised()
		{
			// The raw noise is 0 at whole coordinates.
			AreNear(0.69f / 1.483f, Mathf.INTERNAL_CALL_PerlinNoise(3.0f, 7.0f), 1e-6f, "the noise at (3, 7)");
			float value = Mathf.INTERNAL_CALL_PerlinNoise(0.3f, 0.6f);
			Assert.IsTrue(value > 0.0f && value < 1.0f, "between 0 and 1");
		}
	}
}
