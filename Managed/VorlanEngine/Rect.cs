using System;
using System.Globalization;

namespace VorlanEngine
{
	// A rectangle from its minimum corner (x, y) with a width and height; the
	// engine's Rectf field for field.
	public partial struct Rect
	{
		float m_XMin, m_YMin, m_Width, m_Height;

		public Rect(float left, float top, float width, float height)
		{
			m_XMin = left;
			m_YMin = top;
			m_Width = width;
			m_Height = height;
		}

		public Rect(Rect source)
		{
			m_XMin = source.m_XMin;
			m_YMin = source.m_YMin;
			m_Width = source.m_Width;
			m_Height = source.m_Height;
		}

		public float x
		{
			get { return m_XMin; }
			set { m_XMin = value; }
		}

		public float y
		{
			get { return m_YMin; }
			set { m_YMin = value; }
		}

		public float width
		{
			get { return m_Width; }
			set { m_Width = value; }
		}

		public float height
		{
			get { return m_Height; }
			set { m_Height = value; }
		}

		// Moving the left edge keeps the right edge where it is.
		public float xMin
		{
			get { return m_XMin; }
			set
			{
				float oldXMax = xMax;
				m_XMin = value;
				m_Width = oldXMax - m_XMin;
			}
		}

		// Moving the top edge keeps the bottom edge where it is.
		public float yMin
		{
			get { return m_YMin; }
			set
			{
				float oldYMax = yMax;
				m_YMin = value;
				m_Height = oldYMax - m_YMin;
			}
		}

		public float xMax
		{
			get { return m_Width + m_XMin; }
			set { m_Width = value - m_XMin; }
		}

		public float yMax
		{
			get { return m_Height + m_YMin; }
			set { m_Height = value - m_YMin; }
		}

		// The left and top edges are inside, the right and bottom edges
		// outside; a NaN coordinate is outside.
		public bool Contains(Vector2 point)
		{
			return point.x >= xMin && point.x < xMax && point.y >= yMin && point.y < yMax;
		}

		// Any field differs (a NaN field always differs).
		public static bool operator !=(Rect lhs, Rect rhs)
		{
			return lhs.m_XMin != rhs.m_XMin || lhs.m_YMin != rhs.m_YMin || lhs.m_Width != rhs.m_Width || lhs.m_Height != rhs.m_Height;
		}

		// The language requires it beside !=: its negation.
		public static bool operator ==(Rect lhs, Rect rhs)
		{
			return !(lhs != rhs);
		}

		// Exactly equal, field by field (NaN equals NaN, +0 equals -0).
		public override bool Equals(object other)
		{
			if (!(other is Rect))
				return false;
			Rect rhs = (Rect)other;
			return m_XMin.Equals(rhs.m_XMin) && m_YMin.Equals(rhs.m_YMin) && m_Width.Equals(rhs.m_Width) && m_Height.Equals(rhs.m_Height);
		}

		public override int GetHashCode()
		{
			return FloatBits.Of(m_XMin) ^ (FloatBits.Of(m_Width) << 2) ^ (FloatBits.Of(m_YMin) >> 2) ^ (FloatBits.Of(m_Height) >> 1);
		}

		public override string ToString()
		{
			return String.Format(CultureInfo.InvariantCulture, "(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})", m_XMin, m_YMin, m_Width, m_Height);
		}
	}
}
