using System;
using System.Globalization;

namespace VorlanEngine
{
	// A 4D vector; the engine's Vector4f field for field.
	public partial struct Vector4
	{
		public float x, y, z, w;

		// The text of Vector4 and Quaternion values.
		internal const string kFormat = "({0:F1}, {1:F1}, {2:F1}, {3:F1})";

		// Exactly equal, field by field (NaN equals NaN, +0 equals -0).
		public override bool Equals(object other)
		{
			if (!(other is Vector4))
				return false;
			Vector4 rhs = (Vector4)other;
			return x.Equals(rhs.x) && y.Equals(rhs.y) && z.Equals(rhs.z) && w.Equals(rhs.w);
		}

		public override int GetHashCode()
		{
			return FloatBits.Of(x) ^ (FloatBits.Of(y) << 2) ^ (FloatBits.Of(z) >> 2) ^ (FloatBits.Of(w) >> 1);
		}

		public override string ToString()
		{
			return String.Format(CultureInfo.InvariantCulture, kFormat, x, y, z, w);
		}
	}
}
