using System;
using VorlanEngine;

namespace VorlanTests
{
	// The texture bindings: creation and the formats it refuses, pixels,
	// PNG bytes out and in, sizes, render-texture settings and the calls
	// that log instead of raising.
	public static class TextureBindingTests
	{
		const int kARGB32 = 5;
		const int kRGB24 = 3;
		const int kRGB565 = 7;

		static void Near(Color expected, Color actual, float tolerance, string what)
		{
			if (Math.Abs(expected.r - actual.r) > tolerance || Math.Abs(expected.g - actual.g) > tolerance || Math.Abs(expected.b - actual.b) > tolerance || Math.Abs(expected.a - actual.a) > tolerance)
				Assert.Fail(what + ": expected " + expected + ", got " + actual);
		}

		// A 4 x 4 picture whose pixels all differ, with alpha.
		static Color[] Picture()
		{
			Color[] colors = new Color[16];
			for (int i = 0; i < colors.Length; ++i)
				colors[i] = new Color(i / 15.0f, 1 - i / 15.0f, (i % 4) / 3.0f, (i % 2 == 0) ? 1 : 0.5f);
			return colors;
		}

		[Test]
		public static void CompressedAndInvalidFormatsAreRefusedAtCreation()
		{
			foreach (int format in new int[] { 10, 11, 12, 30, 31, 32, 33 })
			{
				VorlanException raised = Assert.Throws<VorlanException>(delegate { new Texture2D(4, 4, format, false); });
				Assert.AreEqual("Failed to create texture (can't create with compressed format).", raised.Message);
			}
			int[][] invalid = { new int[] { 4, 4, 0 }, new int[] { 4, 4, 99 }, new int[] { -1, 4, kARGB32 }, new int[] { 4, 20000, kARGB32 } };
			foreach (int[] c in invalid)
			{
				Native.BeginConsoleCapture();
				VorlanException raised = Assert.Throws<VorlanException>(delegate { new Texture2D(c[0], c[1], c[2], false); });
				Native.EndConsoleCapture();
				Assert.AreEqual("Failed to create texture because of invalid parameters.", raised.Message);
			}
			// A cube map of a compressed format is the cube map's to judge.
			Cubemap cubemap = new Cubemap(4, 10, false);
			Assert.AreEqual(10, cubemap.format);
			Native.DestroyImmediate(cubemap);
			Texture2D texture = new Texture2D(8, 2, kRGB24, true);
			Assert.AreEqual(kRGB24, texture.format);
			Assert.AreEqual(4, texture.mipmapCount);
			Assert.AreEqual(8, texture.width);
			Assert.AreEqual(2, texture.height);
			Native.DestroyImmediate(texture);
		}

		[Test]
		public static void EncodeToPNGThenLoadImageRoundTrips()
		{
			Texture2D source = new Texture2D(4, 4, kARGB32, false);
			Texture2D loaded = new Texture2D(1, 1);
			try
			{
				Color[] picture = Picture();
				source.INTERNAL_CALL_SetPixels(0, 0, 4, 4, picture, 0);
				source.INTERNAL_CALL_Apply(true);
				byte[] png = source.INTERNAL_CALL_EncodeToPNG();
				Assert.IsNotNull(png);
				Assert.AreEqual(0x89, (int)png[0]);
				Assert.AreEqual((int)'P', (int)png[1]);
				Assert.IsTrue(loaded.INTERNAL_CALL_LoadImage(png), "loaded");
				Assert.AreEqual(4, loaded.width);
				Assert.AreEqual(4, loaded.height);
				Color[] back = loaded.INTERNAL_CALL_GetPixels(0, 0, 4, 4, 0);
				Assert.AreEqual(16, back.Length);
				for (int i = 0; i < back.Length; ++i)
					Near(picture[i], back[i], 1.0f / 255 + 0.0001f, "pixel " + i);
				Near(picture[5], loaded.INTERNAL_CALL_GetPixel(1, 1), 1.0f / 255 + 0.0001f, "pixel (1, 1)");
			}
			finally
			{
				Native.DestroyImmediate(source);
				Native.DestroyImmediate(loaded);
			}
		}

		[Test]
		public static void BytesThatAreNoPictureGiveThePlaceholder()
		{
			Texture2D texture = new Texture2D(2, 2);
			try
			{
				foreach (byte[] bytes in new byte[][] { null, new byte[0], new byte[] { 1, 2, 3, 4, 5 } })
				{
					Assert.IsTrue(texture.INTERNAL_CALL_LoadImage(bytes), "load");
					Assert.AreEqual(8, texture.width);
					Assert.AreEqual(8, texture.height);
				}
			}
			finally
			{
				Native.DestroyImmediate(texture);
			}
		}

		[Test]
		public static void EncodeToPNGLogsForAGoneTextureAndRefusesOtherFormats()
		{
			Texture2D packed = new Texture2D(4, 4, kRGB565, false);
			Native.BeginConsoleCapture();
			Assert.IsNull(packed.INTERNAL_CALL_EncodeToPNG());
			Native.EndConsoleCapture();
			Native.DestroyImmediate(packed);
			Native.BeginConsoleCapture();
			byte[] gone = packed.INTERNAL_CALL_EncodeToPNG();
			string log = Native.EndConsoleCapture();
			Assert.IsNull(gone);
			Assert.Contains("EncodeToPNG failed: texture is null", log);
			Assert.AreEqual(log.IndexOf("EncodeToPNG failed"), log.LastIndexOf("EncodeToPNG failed"));
		}

		[Test]
		public static void GetPixelsChecksTheRectangleBeforeItMakesTheArray()
		{
			Texture2D texture = new Texture2D(4, 4, kARGB32, false);
			Texture2D packed = new Texture2D(4, 4, kRGB565, false);
			try
			{
				// Refused by the format: the array is still width x height.
				Native.BeginConsoleCapture();
				Assert.AreEqual(16, packed.INTERNAL_CALL_GetPixels(0, 0, 4, 4, 0).Length);
				Native.EndConsoleCapture();
				object[][] refused = {
					new object[] { 0, 0, 100000, 100000, 0, "Texture rectangle is out of bounds" },
					new object[] { 1, 1, 4, 4, 0, "Texture rectangle is out of bounds" },
					new object[] { -1, 0, 2, 2, 0, "Texture rectangle is out of bounds" },
					new object[] { 0, 0, -3, 4, 0, "Width and height must be positive" },
					new object[] { 0, 0, int.MaxValue, int.MaxValue, 0, "Texture rectangle is out of bounds" },
					new object[] { 0, 0, 2, 2, 3, "Invalid mip level" },
				};
				foreach (object[] c in refused)
				{
					Native.BeginConsoleCapture();
					Color[] pixels = texture.INTERNAL_CALL_GetPixels((int)c[0], (int)c[1], (int)c[2], (int)c[3], (int)c[4]);
					string log = Native.EndConsoleCapture();
					Assert.AreEqual(0, pixels.Length);
					Assert.Contains((string)c[5], log);
				}
				Assert.AreEqual(0, texture.INTERNAL_CALL_GetPixels(9, 9, 0, 5, 0).Length);
				Assert.AreEqual(6, texture.INTERNAL_CALL_GetPixels(1, 2, 3, 2, 0).Length);
			}
			finally
			{
				Native.DestroyImmediate(texture);
				Native.DestroyImmediate(packed);
			}
		}

		[Test]
		public static void OnlyARenderTextureChangesItsSize()
		{
			Texture2D texture = new Texture2D(4, 4);
			RenderTexture target = new RenderTexture();
			try
			{
				Assert.Throws<Exception>(delegate { texture.width = 8; });
				Assert.Throws<Exception>(delegate { texture.height = 8; });
				Assert.AreEqual(4, texture.width);
				Texture asTexture = target;
				asTexture.width = 64;
				target.height = 32;
				Assert.AreEqual(64, target.width);
				Assert.AreEqual(32, asTexture.height);
			}
			finally
			{
				Native.DestroyImmediate(texture);
				Native.DestroyImmediate(target);
			}
		}

		[Test]
		public static void RenderTexturesShowTheirDepthAsBitsAndThisDeviceMakesNone()
		{
			RenderTexture target = new RenderTexture();
			try
			{
				int[][] depths = { new int[] { 8, 16 }, new int[] { 16, 16 }, new int[] { 17, 24 }, new int[] { 24, 24 }, new int[] { 0, 0 }, new int[] { -1, 0 } };
				foreach (int[] d in depths)
				{
					target.depth = d[0];
					Assert.AreEqual(d[1], target.depth);
				}
				foreach (int format in new int[] { -1, 2, 99 })
				{
					VorlanException raised = Assert.Throws<VorlanException>(delegate { target.format = format; });
					Assert.AreEqual("RenderTextureFormat is invalid!", raised.Message);
				}
				Assert.IsFalse(RenderTexture.enabled, "render textures");
				Assert.IsFalse(target.INTERNAL_CALL_Create(), "created");
				Assert.IsFalse(target.INTERNAL_CALL_IsCreated(), "is created");
				RenderTexture.active = target;
				Assert.IsNull(RenderTexture.active);
				RenderTexture.active = null;
				Assert.IsNull(RenderTexture.active);
				Vector2 offset;
				RenderTexture.INTERNAL_CALL_Internal_GetTexelOffset(null, out offset);
				Assert.AreEqual(0.0f, offset.x);
				Assert.AreEqual(0.0f, offset.y);
			}
			finally
			{
				Native.DestroyImmediate(target);
			}
		}

		// Rectangles of any floats are read without failing: nothing is read
		// back on this device, and the texture keeps its pixels.
		[Test]
		public static void ReadPixelsTakesAnyRectangle()
		{
			Texture2D texture = new Texture2D(4, 4, kARGB32, false);
			try
			{
				texture.INTERNAL_CALL_SetPixels(0, 0, 4, 4, Picture(), 0);
				Rect[] rects = {
					new Rect(0, 0, 4, 4),
					new Rect(float.NaN, 0, float.PositiveInfinity, 4),
					new Rect(-1e30f, 1e30f, 1e20f, -5),
					new Rect(-3e9f, -3e9f, -5, -5),
				};
				foreach (Rect rect in rects)
				{
					Rect source = rect;
					Native.BeginConsoleCapture();
					texture.INTERNAL_CALL_ReadPixels(ref source, 0, 0, false);
					Native.EndConsoleCapture();
				}
				Near(Picture()[5], texture.INTERNAL_CALL_GetPixel(1, 1), 1.0f / 255 + 0.0001f, "kept pixel");
			}
			finally
			{
				Native.DestroyImmediate(texture);
			}
		}

		[Test]
		public static void PackingPassesNullEntriesOnAndGivesOneRectanglePerTexture()
		{
			Texture2D atlas = new Texture2D(1, 1);
			Texture2D a = new Texture2D(8, 8);
			Texture2D b = new Texture2D(4, 4);
			try
			{
				Rect[] rects = atlas.INTERNAL_CALL_PackTextures(new Texture2D[] { a, null, b }, 0, 64);
				Assert.IsNotNull(rects);
				Assert.AreEqual(3, rects.Length);
				Assert.IsTrue(rects[0].width > 0 && rects[2].width > 0, "the real textures are placed");
			}
			finally
			{
				Native.DestroyImmediate(atlas);
				Native.DestroyImmediate(a);
				Native.DestroyImmediate(b);
			}
		}
	}
}
