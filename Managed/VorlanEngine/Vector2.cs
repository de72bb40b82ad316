using System;
using System.Globalization;
using System.Runtime.CompilerServices;

namespace VorlanEngine
{
	// A 2D vector or point; the engine's Vector2f field for field.
	public partial struct Vector2
	{
		public float x, y;

		// Two vectors are == when their squared distance is below this: the
		// float one step below the float nearest 1e-10.
		const float kEqualSqrDistance = 9.99999944e-11f;

		[MethodImpl(MethodImplOptions.AggressiveInlining)]
		public Vector2(float x, float y)
		{
			this.x = x;
			this.y = y;
		}

		public static Vector2 zero
		{
			get { return new Vector2(0.0f, 0.0f); }
		}

		public float sqrMagnitude
		{
			get { return x * x + y * y; }
		}

		public static float SqrMagnitude(Vector2 a)
		{
			return a.x * a.x + a.y * a.y;
		}

		[MethodImpl(MethodImplOptions.AggressiveInlining)]
		public static Vector2 operator +(Vector2 a, Vector2 b)
		{
			return new Vector2(a.x + b.x, a.y + b.y);
		}

		[MethodImpl(MethodImplOptions.AggressiveInlining)]
		public static Vector2 operator -(Vector2 a, Vector2 b)
		{
			return new Vector2(a.x - b.x, a.y - b.y);
		}

		[MethodImpl(MethodImplOptions.AggressiveInlining)]
		public static Vector2 operator -(Vector2 a)
		{
			return new Vector2(-a.x, -a.y);
		}

		[MethodImpl(MethodImplOptions.AggressiveInlining)]
		public static Vector2 operator *(Vector2 a, float d)
		{
			return new Vector2(a.x * d, a.y * d);
		}

		// Nearly equal: the squared distance is below 1e-10 (so a NaN
		// component makes them unequal).
		[MethodImpl(MethodImplOptions.AggressiveInlining)]
		public static bool operator ==(Vector2 lhs, Vector2 rhs)
		{
			float sqrDistance = SqrMagnitude(lhs - rhs);
			return sqrDistance < kEqualSqrDistance;
		}

		// The language requires it beside ==: its negation.
		[MethodImpl(MethodImplOptions.AggressiveInlining)]
		public static bool operator !=(Vector2 lhs, Vector2 rhs)
		{
			return !(lhs == rhs);
		}

		public static implicit operator Vector2(Vector3 v)
		{
			return new Vector2(v.x, v.y);
		}

		public static implicit operator Vector3(Vector2 v)
		{
			return new Vector3(v.x, v.y, 0.0f);
		}

		// Exactly equal, field by field (NaN equals NaN, +0 equals -0).
		public override bool Equals(object other)
		{
			if (!(other is Vector2))
				return false;
			Vector2 rhs = (Vector2)other;
			return x.Equals(rhs.x) && y.Equals(rhs.y);
		}

		public override int GetHashCode()
		{
			return FloatBits.Of(x) ^ (FloatBits.Of(y) << 2);
		}

		public override string ToString()
		{
			return String.Format(CultureInfo.InvariantCulture, "({0:F1}, {1:F1})", x, y);
		}
	}
}
