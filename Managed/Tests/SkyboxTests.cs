using System;
using VorlanEngine;

namespace VorlanTests
{
	// Skyboxes from scripts: a Skybox component keeps the material set, and
	// the render settings' skybox fills the background of a camera without
	// one.
	public static class SkyboxTests
	{
		[Test]
		public static void ASkyboxKeepsTheMaterialSet()
		{
			GameObject go = Native.CreateGameObject("Sky");
			Material material = new Material(ShaderTexts.kOpaque);
			try
			{
				Skybox skybox = (Skybox)Native.AddComponent(go, "Skybox");
				Assert.IsNull(skybox.material);
				skybox.material = material;
				Assert.AreEqual(material, skybox.material);
				skybox.material = null;
				Assert.IsNull(skybox.material);
			}
			finally
			{
				Native.DestroyImmediate(go);
				ShaderTexts.Destroy(material);
			}
		}

		static void ExpectColour(float r, float g, float b, Color actual, string what)
		{
			if (Math.Abs(actual.r - r) > 0.04f || Math.Abs(actual.g - g) > 0.04f || Math.Abs(actual.b - b) > 0.04f)
				Assert.Fail(what + ": expected (" + r + ", " + g + ", " + b + "), got " + actual);
		}

		// The test data's skybox (one colour a face: +Z red, +X blue, +Y
		// magenta) as the render settings' skybox, seen by a camera of its
		// own that draws after the main camera, renders no layer and clears
		// to the skybox; then the same camera with a Skybox component that
		// has no material.
		[Test]
		public static void TheRenderSettingsSkyboxFillsTheBackgroundOfACameraWithoutOne()
		{
			Material before = RenderSettings.skybox;
			Material sky = (Material)Resources.Load("testskybox", typeof(Material));
			Assert.IsNotNull(sky);
			GameObject go = Native.CreateGameObject("Sky camera");
			try
			{
				Camera camera = (Camera)Native.AddComponent(go, "Camera");
				camera.depth = 50;
				camera.cullingMask = 0;
				camera.clearFlags = 1;
				RenderSettings.skybox = sky;
				Native.RunFrames(1);
				ExpectColour(1, 0, 0, Native.ReadScreenPixel(160, 240), "along +Z");
				go.transform.rotation = Quaternion.Euler(0, 90, 0);
				Native.RunFrames(1);
				ExpectColour(0, 0, 1, Native.ReadScreenPixel(160, 240), "turned to +X");
				go.transform.rotation = Quaternion.Euler(-90, 0, 0);
				Native.RunFrames(1);
				ExpectColour(1, 0, 1, Native.ReadScreenPixel(160, 240), "up to +Y");

				// A Skybox component without a material leaves it to the
				// render settings.
				Skybox own = (Skybox)Native.AddComponent(go, "Skybox");
				Assert.IsNull(own.material);
				Native.RunFrames(1);
				ExpectColour(1, 0, 1, Native.ReadScreenPixel(160, 240), "a Skybox without a material");
			}
			finally
			{
				RenderSettings.skybox = before;
				Native.DestroyImmediate(go);
			}
		}
	}
}
