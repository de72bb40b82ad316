namespace VorlanEngine
{
	// A plane: the normal, then the distance; a point p lies on the positive
	// side when Dot(normal, p) + distance is positive. The engine's Plane
	// field for field.
	public partial struct Plane
	{
		internal Vector3 m_Normal;
		internal float m_Distance;

		public Plane(Vector3 normal, float distance)
		{
			m_Normal = normal;
			m_Distance = distance;
		}

		public Vector3 normal
		{
			get { return m_Normal; }
			set { m_Normal = value; }
		}

		public float distance
		{
			get { return m_Distance; }
			set { m_Distance = value; }
		}
	}
}
