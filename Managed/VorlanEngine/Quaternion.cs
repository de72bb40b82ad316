using System;
using System.Globalization;
using System.Runtime.CompilerServices;

namespace VorlanEngine
{
	// A rotation; the engine's Quaternionf field for field.
	public partial struct Quaternion
	{
		public float x, y, z, w;

		[MethodImpl(MethodImplOptions.AggressiveInlining)]
		public Quaternion(float x, float y, float z, float w)
		{
			this.x = x;
			this.y = y;
			this.z = z;
			this.w = w;
		}

		public static Quaternion identity
		{
			get { return new Quaternion(0.0f, 0.0f, 0.0f, 1.0f); }
		}

		// The inverse of a unit rotation: the conjugate (not divided by the
		// squared length).
		public static Quaternion Inverse(Quaternion rotation)
		{
			return INTERNAL_CALL_Inverse(ref rotation);
		}

		// Euler angles in radians (the rotation normalised first).
		static Vector3 Internal_ToEulerRad(Quaternion rotation)
		{
			return INTERNAL_CALL_Internal_ToEulerRad(ref rotation);
		}

		// The rotation about z, then x, then y by the angles in radians.
		static Quaternion Internal_FromEulerRad(Vector3 euler)
		{
			return INTERNAL_CALL_Internal_FromEulerRad(ref euler);
		}

		// The Euler angles in degrees.
		public Vector3 eulerAngles
		{
			get { return Internal_ToEulerRad(this) * 57.2957802f; }
		}

		// The rotation by the Euler angles in degrees.
		public static Quaternion Euler(float x, float y, float z)
		{
			return Internal_FromEulerRad(new Vector3(x, y, z) * 0.0174532924f);
		}

		public static Quaternion Euler(Vector3 euler)
		{
			return Internal_FromEulerRad(euler * 0.0174532924f);
		}

		// The rotation rhs followed by lhs (the Hamilton product, not
		// normalised).
		[MethodImpl(MethodImplOptions.AggressiveInlining)]
		public static Quaternion operator *(Quaternion lhs, Quaternion rhs)
		{
			return new Quaternion(
				lhs.w * rhs.x + lhs.x * rhs.w + lhs.y * rhs.z - lhs.z * rhs.y,
				lhs.w * rhs.y + lhs.y * rhs.w + lhs.z * rhs.x - lhs.x * rhs.z,
				lhs.w * rhs.z + lhs.z * rhs.w + lhs.x * rhs.y - lhs.y * rhs.x,
				lhs.w * rhs.w - lhs.x * rhs.x - lhs.y * rhs.y - lhs.z * rhs.z);
		}

		// Exactly equal, field by field (NaN equals NaN, +0 equals -0).
		public override bool Equals(object other)
		{
			if (!(other is Quaternion))
				return false;
			Quaternion rhs = (Quaternion)other;
			return x.Equals(rhs.x) && y.Equals(rhs.y) && z.Equals(rhs.z) && w.Equals(rhs.w);
		}

		public override int GetHashCode()
		{
			return FloatBits.Of(x) ^ (FloatBits.Of(y) << 2) ^ (FloatBits.Of(z) >> 2) ^ (FloatBits.Of(w) >> 1);
		}

		public override string ToString()
		{
			return String.Format(CultureInfo.InvariantCulture, Vector4.kFormat, x, y, z, w);
		}
	}
}
