using System;
using System.IO;
using VorlanEngine;

namespace VorlanTests
{
	// The GUI element, GUI layer, GUI text and GUI texture bindings, and
	// Graphics.DrawTexture.
	public static class GUIElementBindingTests
	{
		// A GUI texture on a new game object whose box is the pixel inset
		// (at the origin, scale 0).
		static GUITexture MakeImage(string name, Rect inset, float z)
		{
			GameObject go = Native.CreateGameObject(name);
			GUITexture image = (GUITexture)Native.AddComponent(go, "GUITexture");
			go.transform.localScale = new Vector3(0, 0, 0);
			go.transform.localPosition = new Vector3(0, 0, z);
			image.pixelInset = inset;
			return image;
		}

		// A camera with a GUI layer over the whole 320 x 480 window.
		static GUILayer MakeLayer()
		{
			GameObject go = Native.CreateGameObject("Overlay Camera");
			Native.AddComponent(go, "Camera");
			return (GUILayer)Native.AddComponent(go, "GUILayer");
		}

		[Test]
		public static void AGUITextureKeepsItsColourTextureAndInset()
		{
			GUITexture image = MakeImage("Image", new Rect(1, 2, 3, 4), 0);
			Texture2D texture = new Texture2D(4, 4);
			try
			{
				Assert.AreEqual(new Color(0.5f, 0.5f, 0.5f, 0.5f), image.color);
				Native.TakeChanged(image);
				image.color = new Color(0.25f, 0.5f, 0.75f, 1);
				Assert.AreEqual(new Color(0.25f, 0.5f, 0.75f, 1), image.color);
				Assert.IsTrue(Native.TakeChanged(image), "the colour marks the element changed");

				Assert.IsNull(image.texture);
				image.texture = texture;
				Assert.AreEqual(texture, image.texture);
				image.texture = null;
				Assert.IsNull(image.texture);

				Native.TakeChanged(image);
				image.pixelInset = new Rect(-32, -32, 64, 64);
				Assert.AreEqual(new Rect(-32, -32, 64, 64), image.pixelInset);
				Assert.IsFalse(Native.TakeChanged(image), "the inset does not mark the element changed");
			}
			finally
			{
				Native.DestroyImmediate(image.gameObject);
				Native.DestroyImmediate(texture);
			}
		}

		[Test]
		public static void ElementsAreHitInTheirScreenRectangles()
		{
			GUILayer layer = MakeLayer();
			GUITexture back = MakeImage("Back", new Rect(10, 10, 100, 100), 0);
			GUITexture front = MakeImage("Front", new Rect(50, 50, 100, 100), 1);
			try
			{
				Camera camera = (Camera)Native.GetComponent(layer.gameObject, typeof(Camera));
				Assert.AreEqual(new Rect(10, 10, 100, 100), back.GetScreenRect());
				Assert.AreEqual(new Rect(10, 10, 100, 100), back.GetScreenRect(camera));
				camera.rect = new Rect(0.5f, 0, 0.5f, 0.5f);
				// Relative to the viewport's corner.
				Assert.AreEqual(new Rect(10, 10, 100, 100), back.GetScreenRect(camera));
				camera.rect = new Rect(0, 0, 1, 1);

				Assert.IsTrue(back.HitTest(new Vector3(10, 10, 0)), "left and bottom edges inside");
				Assert.IsFalse(back.HitTest(new Vector3(110, 50, 0)), "right edge outside");
				Assert.IsFalse(back.HitTest(new Vector3(50, 110, 0), camera), "top edge outside");

				// The layer knows the elements once it has drawn.
				Native.RunFrames(1);
				Assert.AreEqual(front, layer.HitTest(new Vector3(60, 60, 0)));
				Assert.AreEqual(back, layer.HitTest(new Vector3(20, 20, 0)));
				Assert.IsNull(layer.HitTest(new Vector3(300, 300, 0)));
			}
			finally
			{
				Native.DestroyImmediate(back.gameObject);
				Native.DestroyImmediate(front.gameObject);
				Native.DestroyImmediate(layer.gameObject);
			}
		}

		[Test]
		public static void AFingerOverAnImageHitsIt()
		{
			GUILayer layer = MakeLayer();
			GUITexture image = MakeImage("Button", new Rect(100, 100, 50, 50), 0);
			string touchFile = Path.GetTempFileName();
			try
			{
				// Window point (120, 350) is pixel (120, 130) from the bottom.
				File.WriteAllText(touchFile, "# TIME FINGER PHASE X Y\n2 3 began 120 350\n3 3 ended 120 350\n");
				Native.PlayInputScripts(touchFile, null);
				Native.RunFrames(2);
				Assert.AreEqual(1, iPhoneInput.touchCount);
				Vector2 position = iPhoneInput.GetTouch(0).position;
				Assert.AreEqual(image, layer.HitTest(new Vector3(position.x, position.y, 0)));
				// The finger lifts and is gone.
				Native.RunFrames(2);
				Assert.AreEqual(0, iPhoneInput.touchCount);
			}
			finally
			{
				Native.StopInputScripts();
				Native.RunFrames(2);
				File.Delete(touchFile);
				Native.DestroyImmediate(image.gameObject);
				Native.DestroyImmediate(layer.gameObject);
			}
		}

		[Test]
		public static void AGUITextKeepsItsSettings()
		{
			GameObject go = Native.CreateGameObject("Label");
			GUIText text = (GUIText)Native.AddComponent(go, "GUIText");
			try
			{
				Assert.AreEqual("", text.text);
				text.text = "Score";
				Assert.AreEqual("Score", text.text);
				text.text = null;
				Assert.AreEqual("", text.text);

				// 16 bits kept, read back with their sign.
				text.anchor = 0x10004;
				Assert.AreEqual(4, text.anchor);
				text.alignment = 0xFFFF;
				Assert.AreEqual(-1, text.alignment);
				text.lineSpacing = 1.5f;
				Assert.AreEqual(1.5f, text.lineSpacing);
				text.tabSize = 2;
				Assert.AreEqual(2f, text.tabSize);
				Native.TakeChanged(text);
				text.pixelOffset = new Vector2(3, -4);
				Assert.AreEqual(new Vector2(3, -4), text.pixelOffset);
				Assert.IsTrue(Native.TakeChanged(text), "the offset marks the element changed");

				// Without a material: its own copy of the font's, kept.
				Font font = text.font;
				Assert.IsNotNull(font);
				Material material = text.material;
				Assert.IsNotNull(material);
				Assert.AreEqual(font.material.name + " (Instance)", material.name);
				Assert.IsTrue(material != font.material, "a copy");
				Assert.AreEqual(material, text.material);
			}
			finally
			{
				Native.DestroyImmediate(go);
			}
		}

		[Test]
		public static void DrawingANullTextureIsReportedAtEveryCall()
		{
			Native.BeginConsoleCapture();
			Graphics.DrawTexture(new Rect(0, 0, 10, 10), null, new Rect(0, 0, 1, 1), 0, 0, 0, 0, Color.white, null);
			Graphics.DrawTexture(new Rect(float.NaN, 0, 10, 10), null, new Rect(0, 0, 1, 1), 0, 0, 0, 0, Color.white, null);
			string logged = Native.EndConsoleCapture();
			string[] lines = logged.Split(new string[] { "DrawGUITexture: texture is null" }, StringSplitOptions.None);
			Assert.IsTrue(lines.Length == 3, logged);
		}
	}
}
