using System;
using System.Collections.Generic;
using VorlanEngine;

namespace VorlanTests
{
	// Styles and skins drawing from scripts' GUI passes, read back from the
	// headless surface (320 x 480, 16 bits a pixel).
	public static class GUIDrawingTests
	{
		// A camera drawing nothing but black, after every other camera, so the
		// GUI draws over a known picture.
		internal static Camera MakeBlackCamera()
		{
			GameObject go = Native.CreateGameObject("GUI Test Camera");
			Camera camera = (Camera)Native.AddComponent(go, "Camera");
			camera.cullingMask = 0;
			camera.clearFlags = 2;
			camera.backgroundColor = new Color(0, 0, 0, 1);
			camera.depth = 100;
			return camera;
		}

		// The pixel at GUI coordinates (from the top left).
		internal static Color GUIPixel(int x, int y)
		{
			Color c = Native.ReadScreenPixel(x, 479 - y);
			Assert.IsTrue(c.a >= 0, "the surface was read");
			return c;
		}

		internal static bool Near(Color expected, Color actual, float tolerance)
		{
			return Math.Abs(expected.r - actual.r) <= tolerance && Math.Abs(expected.g - actual.g) <= tolerance && Math.Abs(expected.b - actual.b) <= tolerance;
		}

		// The bounds of the pixels inside the area whose brightest channel
		// passes the threshold; width -1 when none.
		internal static Rect LitBounds(Rect area, float threshold, Predicate<Color> accept)
		{
			int minX = int.MaxValue, minY = int.MaxValue, maxX = -1, maxY = -1;
			for (int y = (int)area.y; y < (int)(area.y + area.height); y++)
			{
				for (int x = (int)area.x; x < (int)(area.x + area.width); x++)
				{
					Color c = GUIPixel(x, y);
					if (Math.Max(c.r, Math.Max(c.g, c.b)) < threshold)
						continue;
					if (accept != null && !accept(c))
						Assert.Fail("an unexpected pixel " + c + " at " + x + ", " + y);
					minX = Math.Min(minX, x);
					minY = Math.Min(minY, y);
					maxX = Math.Max(maxX, x);
					maxY = Math.Max(maxY, y);
				}
			}
			if (maxX < 0)
				return new Rect(0, 0, -1, -1);
			return new Rect(minX, minY, maxX - minX + 1, maxY - minY + 1);
		}

		static void WithPass(Action<GUIPassScript> pass, Action check)
		{
			Camera camera = MakeBlackCamera();
			GUIPassScript script = GUIPassTests.MakeScript("Drawing", pass);
			try
			{
				Native.RunFrames(1);
				check();
			}
			finally
			{
				Native.DestroyImmediate(script.gameObject);
				Native.DestroyImmediate(camera.gameObject);
			}
		}

		[Test]
		public static void TheSkinsBoxDrawsItsBackgroundAndItsText()
		{
			Color tint = Color.white;
			Vector2 textSize = new Vector2();
			RectOffset padding = null;
			Action<GUIPassScript> pass = delegate(GUIPassScript s) {
				GUI.color = tint;
				GUIStyle box = GUI.skin.box;
				padding = box.padding;
				Vector2 size = box.CalcSize(new GUIContent("Hello"));
				textSize = new Vector2(size.x - box.padding.horizontal, size.y - box.padding.vertical);
				if (Event.current.type == EventType.Repaint)
					box.Draw(new Rect(10, 10, 200, 40), new GUIContent("Hello"), false, false, false, false);
			};
			WithPass(pass, delegate {
				// The box's fill inside its frame, black outside.
				Assert.IsTrue(Near(new Color(0.15f, 0.15f, 0.17f, 1), GUIPixel(30, 40), 0.04f), "the box's fill: " + GUIPixel(30, 40));
				Assert.IsTrue(Near(new Color(0, 0, 0, 1), GUIPixel(5, 5), 0.02f), "black outside");
				Assert.IsTrue(Near(new Color(0, 0, 0, 1), GUIPixel(215, 30), 0.02f), "black outside");
				// Upper centre in the padded content, 1 pixel left.
				float x = (float)Math.Round(10 + padding.left + 0.5f * (200 - padding.horizontal - textSize.x)) - 1;
				float y = 10 + padding.top;
				Rect lit = LitBounds(new Rect(14, 14, 192, 32), 0.5f, null);
				Assert.IsTrue(lit.width > 0, "text was drawn");
				Assert.IsTrue(lit.x >= x - 1 && lit.x + lit.width <= x + textSize.x + 1, "text columns " + lit + " in " + x + " + " + textSize.x);
				Assert.IsTrue(lit.y >= y - 1 && lit.y + lit.height <= y + textSize.y + 1, "text rows " + lit + " in " + y + " + " + textSize.y);
			});
			tint = Color.red;
			WithPass(pass, delegate {
				Rect lit = LitBounds(new Rect(14, 14, 192, 32), 0.5f, delegate(Color c) { return c.g < 0.1f && c.b < 0.1f; });
				Assert.IsTrue(lit.width > 0, "red text was drawn");
			});
		}

		[Test]
		public static void AStylesSettersReachTheNextRepaint()
		{
			GUIStyle style = new GUIStyle();
			style.normal.textColor = new Color(1, 0, 0, 1);
			Camera camera = MakeBlackCamera();
			GUIPassScript script = GUIPassTests.MakeScript("Setters", delegate(GUIPassScript s) {
				if (Event.current.type == EventType.Repaint)
					style.Draw(new Rect(40, 100, 200, 30), new GUIContent("Colour"), false, false, false, false);
			});
			try
			{
				Native.RunFrames(1);
				Rect red = LitBounds(new Rect(30, 95, 220, 40), 0.5f, delegate(Color c) { return c.r > 0.5f && c.g < 0.1f; });
				Assert.IsTrue(red.width > 0, "red text");
				style.normal.textColor = new Color(0, 1, 0, 1);
				Native.RunFrames(1);
				Rect green = LitBounds(new Rect(30, 95, 220, 40), 0.5f, delegate(Color c) { return c.g > 0.5f && c.r < 0.1f; });
				Assert.AreEqual(red, green);
			}
			finally
			{
				Native.DestroyImmediate(script.gameObject);
				Native.DestroyImmediate(camera.gameObject);
			}
		}

		// The managed offsets are border, padding, margin, overflow; the native
		// record orders margin before padding: padding must reach drawing as
		// padding.
		[Test]
		public static void PaddingNotMarginInsetsTheText()
		{
			GUIStyle plain = new GUIStyle();
			plain.normal.textColor = Color.white;
			GUIStyle inset = new GUIStyle();
			inset.normal.textColor = Color.white;
			inset.padding.left = 4;
			inset.margin.left = 9;
			WithPass(delegate(GUIPassScript s) {
				if (Event.current.type != EventType.Repaint)
					return;
				plain.Draw(new Rect(50, 100, 100, 30), new GUIContent("I"), false, false, false, false);
				inset.Draw(new Rect(50, 200, 100, 30), new GUIContent("I"), false, false, false, false);
			}, delegate {
				Rect a = LitBounds(new Rect(40, 95, 80, 40), 0.5f, null);
				Rect b = LitBounds(new Rect(40, 195, 80, 40), 0.5f, null);
				Assert.IsTrue(a.width > 0 && b.width > 0, "both drawn");
				Assert.AreEqual(a.x + 4, b.x);
			});
		}

		[Test]
		public static void TheBuiltinButtonDrawsItsOwnBackgroundAndACopyIsItsOwn()
		{
			GUISkin copy = null;
			Texture2D red = new Texture2D(4, 4);
			Color[] pixels = new Color[16];
			for (int i = 0; i < 16; i++)
				pixels[i] = new Color(1, 0, 0, 1);
			red.INTERNAL_CALL_SetPixels(0, 0, 4, 4, pixels, 0);
			red.INTERNAL_CALL_Apply(true);
			try
			{
				WithPass(delegate(GUIPassScript s) {
					if (copy == null)
					{
						copy = (GUISkin)VorlanEngine.Object.INTERNAL_CALL_Internal_CloneSingle(GUI.skin);
						copy.button.normal.background = red;
					}
					if (Event.current.type != EventType.Repaint)
						return;
					GUI.skin.button.Draw(new Rect(20, 20, 80, 40), false, false, false, false);
					copy.button.Draw(new Rect(120, 20, 80, 40), false, false, false, false);
					GUI.skin.button.Draw(new Rect(20, 80, 80, 40), true, true, false, false);
					GUI.skin.toggle.Draw(new Rect(20, 140, 80, 20), false, false, true, false);
				}, delegate {
					Assert.IsTrue(Near(new Color(0.32f, 0.32f, 0.36f, 1), GUIPixel(60, 40), 0.04f), "the button's fill: " + GUIPixel(60, 40));
					Assert.IsTrue(Near(new Color(1, 0, 0, 1), GUIPixel(160, 40), 0.04f), "the copy's own image: " + GUIPixel(160, 40));
					Assert.IsTrue(Near(new Color(0.15f, 0.2f, 0.45f, 1), GUIPixel(60, 100), 0.04f), "the active image: " + GUIPixel(60, 100));
					Assert.IsTrue(Near(new Color(0.9f, 0.95f, 0.9f, 1), GUIPixel(27, 147), 0.05f), "the toggle's mark: " + GUIPixel(27, 147));
				});
			}
			finally
			{
				if (copy != null)
					Native.DestroyImmediate(copy);
				Native.DestroyImmediate(red);
			}
		}
	}
}
