using System;
using System.Globalization;

namespace VorlanEngine
{
	// An axis-aligned box as its center and extents (half sizes); the
	// engine's AABB field for field.
	public partial struct Bounds
	{
		internal Vector3 m_Center;
		internal Vector3 m_Extents;

		public override string ToString()
		{
			return String.Format(CultureInfo.InvariantCulture, "Center: {0}, Extents: {1}", m_Center, m_Extents);
		}
	}
}
