using System;
using System.Globalization;

namespace VorlanEngine
{
	// A colour of four float channels, 0..1; the engine's ColorRGBAf field
	// for field.
	public partial struct Color
	{
		public float r, g, b, a;

		public Color(float r, float g, float b, float a)
		{
			this.r = r;
			this.g = g;
			this.b = b;
			this.a = a;
		}

		// Opaque.
		public Color(float r, float g, float b)
		{
			this.r = r;
			this.g = g;
			this.b = b;
			this.a = 1.0f;
		}

		public static Color red
		{
			get { return new Color(1.0f, 0.0f, 0.0f, 1.0f); }
		}

		public static Color white
		{
			get { return new Color(1.0f, 1.0f, 1.0f, 1.0f); }
		}

		public static Color black
		{
			get { return new Color(0.0f, 0.0f, 0.0f, 1.0f); }
		}

		public override string ToString()
		{
			return String.Format(CultureInfo.InvariantCulture, "RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", r, g, b, a);
		}
	}
}
