namespace VorlanEngine
{
	// Value types copied between the engine and scripts field for field; the
	// fields are in the order of their native counterparts.

	public partial struct Vector2
	{
		public float x, y;

		public Vector2(float x, float y)
		{
			this.x = x;
			this.y = y;
		}
	}

	public partial struct Vector3
	{
		public float x, y, z;

		public Vector3(float x, float y, float z)
		{
			this.x = x;
			this.y = y;
			this.z = z;
		}
	}

	public partial struct Vector4
	{
		public float x, y, z, w;

		public Vector4(float x, float y, float z, float w)
		{
			this.x = x;
			this.y = y;
			this.z = z;
			this.w = w;
		}
	}

	public partial struct Quaternion
	{
		public float x, y, z, w;

		public Quaternion(float x, float y, float z, float w)
		{
			this.x = x;
			this.y = y;
			this.z = z;
			this.w = w;
		}
	}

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
	}

	public partial struct Rect
	{
		public float x, y, width, height;

		public Rect(float x, float y, float width, float height)
		{
			this.x = x;
			this.y = y;
			this.width = width;
			this.height = height;
		}
	}

	// Column by column, like the engine's matrix.
	public partial struct Matrix4x4
	{
		public float m00, m10, m20, m30;
		public float m01, m11, m21, m31;
		public float m02, m12, m22, m32;
		public float m03, m13, m23, m33;
	}

	// A 32-bit layer mask.
	public partial struct LayerMask
	{
		public int m_Mask;
	}

	public partial struct Resolution
	{
		public int width, height, refreshRate;
	}

	public struct TreeInstance
	{
	}

	public struct NetworkMessageInfo
	{
	}
}
