using System;
using System.Globalization;

namespace VorlanEngine
{
	// A ray from its origin along its direction; the engine's Ray field for
	// field.
	public partial struct Ray
	{
		internal Vector3 m_Origin;
		internal Vector3 m_Direction;

		public Vector3 origin
		{
			get { return m_Origin; }
		}

		public Vector3 direction
		{
			get { return m_Direction; }
		}

		public override string ToString()
		{
			return String.Format(CultureInfo.InvariantCulture, "Origin: {0}, Dir: {1}", m_Origin, m_Direction);
		}
	}
}
