using System;

namespace VorlanEngine
{
	// The base of every texture.
	public partial class Texture
	{
		// The size in pixels; only render textures can change theirs.
		public virtual int width
		{
			get { return INTERNAL_CALL_Internal_GetWidth(); }
			set { throw new Exception("Only the size of a render texture can be changed."); }
		}

		public virtual int height
		{
			get { return INTERNAL_CALL_Internal_GetHeight(); }
			set { throw new Exception("Only the size of a render texture can be changed."); }
		}
	}

	// A texture of pixels that scripts can read and write.
	public partial class Texture2D
	{
		// The ARGB32 format, four bytes per pixel.
		const int kARGB32 = 5;

		// For the derived textures, which make their own engine objects.
		protected Texture2D()
		{
		}

		// A new ARGB32 texture with mip maps.
		public Texture2D(int width, int height)
		{
			INTERNAL_CALL_Internal_Create(this, width, height, kARGB32, true);
		}

		// A new texture of the format (the engine's texture format number);
		// compressed formats and sizes the texture refuses raise.
		public Texture2D(int width, int height, int format, bool mipmap)
		{
			INTERNAL_CALL_Internal_Create(this, width, height, format, mipmap);
		}
	}

	// Six square faces.
	public partial class Cubemap
	{
		public Cubemap(int size, int format, bool mipmap)
		{
			INTERNAL_CALL_Internal_Create(this, size, format, mipmap);
		}
	}

	// A texture that cameras can render into.
	public partial class RenderTexture
	{
		// A new render texture of 256 x 256 pixels.
		public RenderTexture()
		{
			INTERNAL_CALL_Internal_CreateRenderTexture(this);
		}

		public override int width
		{
			get { return INTERNAL_CALL_Internal_GetWidth(); }
			set { INTERNAL_CALL_Internal_SetWidth(value); }
		}

		public override int height
		{
			get { return INTERNAL_CALL_Internal_GetHeight(); }
			set { INTERNAL_CALL_Internal_SetHeight(value); }
		}
	}
}
