using System;
using System.Globalization;
using System.Runtime.CompilerServices;

namespace VorlanEngine
{
	// A 3D vector or point; the engine's Vector3f field for field.
	public partial struct Vector3
	{
		public float x, y, z;

		[MethodImpl(MethodImplOptions.AggressiveInlining)]
		public Vector3(float x, float y, float z)
		{
			this.x = x;
			this.y = y;
			this.z = z;
		}

		public static Vector3 one
		{
			get { return new Vector3(1.0f, 1.0f, 1.0f); }
		}

		// The operators compute into their own copy of a and return it: the
		// runtime's JIT copies every struct value it passes, and building a
		// new value through the constructor costs it one more copy.
		[MethodImpl(MethodImplOptions.AggressiveInlining)]
		public static Vector3 operator +(Vector3 a, Vector3 b)
		{
			a.x += b.x;
			a.y += b.y;
			a.z += b.z;
			return a;
		}

		[MethodImpl(MethodImplOptions.AggressiveInlining)]
		public static Vector3 operator *(Vector3 a, float d)
		{
			a.x *= d;
			a.y *= d;
			a.z *= d;
			return a;
		}

		// From from (t <= 0) to to (t >= 1); t is clamped to 0..1.
		public static Vector3 Lerp(Vector3 from, Vector3 to, float t)
		{
			t = Mathf.Clamp01(t);
			return to * t + from * (1.0f - t);
		}

		// Exactly equal, field by field (NaN equals NaN, +0 equals -0).
		public override bool Equals(object other)
		{
			if (!(other is Vector3))
				return false;
			Vector3 rhs = (Vector3)other;
			return x.Equals(rhs.x) && y.Equals(rhs.y) && z.Equals(rhs.z);
		}

		public override int GetHashCode()
		{
			return FloatBits.Of(x) ^ (FloatBits.Of(y) << 2) ^ (FloatBits.Of(z) >> 2);
		}

		public override string ToString()
		{
			return String.Format(CultureInfo.InvariantCulture, "({0:F1}, {1:F1}, {2:F1})", x, y, z);
		}
	}
}
