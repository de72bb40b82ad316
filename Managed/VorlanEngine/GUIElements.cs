namespace VorlanEngine
{
	// The screen-space elements: the base of GUIText and GUITexture.
	public partial class GUIElement
	{
		// Whether the screen position lies in the element's rectangle on the
		// camera (the whole screen without one).
		public bool HitTest(Vector3 screenPosition, Camera camera)
		{
			return INTERNAL_CALL_HitTest(ref screenPosition, camera);
		}

		public bool HitTest(Vector3 screenPosition)
		{
			return INTERNAL_CALL_HitTest(ref screenPosition, null);
		}

		// The element's rectangle in the camera's pixels (the screen's without
		// one).
		public Rect GetScreenRect(Camera camera)
		{
			return INTERNAL_CALL_GetScreenRect(camera);
		}

		public Rect GetScreenRect()
		{
			return INTERNAL_CALL_GetScreenRect(null);
		}
	}

	// The camera's layer of screen-space elements.
	public partial class GUILayer
	{
		// The front-most element under the screen position, or null.
		public GUIElement HitTest(Vector3 screenPosition)
		{
			return INTERNAL_CALL_HitTest(ref screenPosition);
		}
	}

	// Screen-space text.
	public partial class GUIText
	{
		// The text's offset in pixels.
		public Vector2 pixelOffset
		{
			get
			{
				Vector2 offset;
				INTERNAL_CALL_Internal_GetPixelOffset(this, out offset);
				return offset;
			}
			set { INTERNAL_CALL_Internal_SetPixelOffset(ref value); }
		}
	}

	// Drawing straight to the screen.
	public partial class Graphics
	{
		// Draws the texture's source rectangle into the screen rectangle (GUI
		// pixels, y down), keeping the borders' pixel widths, tinted by the
		// colour, with the material (the built-in GUI material when null).
		public static void DrawTexture(Rect screenRect, Texture texture, Rect sourceRect, int leftBorder, int rightBorder, int topBorder, int bottomBorder, Color color, Material mat)
		{
			INTERNAL_CALL_DrawTexture(ref screenRect, texture, ref sourceRect, leftBorder, rightBorder, topBorder, bottomBorder, ref color, mat);
		}
	}
}
