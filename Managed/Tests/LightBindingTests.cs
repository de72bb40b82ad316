using System;
using System.Collections.Generic;
using VorlanEngine;

namespace VorlanTests
{
	// The light, render-settings and scene-effect bindings: clamps, the
	// change count, the scene's lights by type and layer, the scene's
	// lighting settings and lightmaps, and the scene effects answering
	// through their components' interface.
	public static class LightBindingTests
	{
		// Components on new game objects; the test destroys what it made.
		sealed class Made : IDisposable
		{
			readonly List<GameObject> made = new List<GameObject>();

			public Component Create(string name, string component)
			{
				GameObject go = Native.CreateGameObject(name);
				made.Add(go);
				return Native.AddComponent(go, component);
			}

			public void Dispose()
			{
				foreach (GameObject go in made)
				{
					if (Native.IsAlive(go))
						Native.DestroyImmediate(go);
				}
			}
		}

		[Test]
		public static void RangeAndIntensityAreClampedWhenSet()
		{
			using (Made made = new Made())
			{
				Light light = (Light)made.Create("Clamped", "Light");
				float[][] cases = {
					// range given, range kept, intensity given, intensity kept
					new float[] { -5, 0, 20, 8 },
					new float[] { float.NaN, 0, float.NaN, 0 },
					new float[] { 12, 12, -1, 0 },
					new float[] { float.PositiveInfinity, float.PositiveInfinity, 0.5f, 0.5f },
				};
				foreach (float[] c in cases)
				{
					light.range = c[0];
					light.intensity = c[2];
					Assert.AreEqual(c[1], light.range);
					Assert.AreEqual(c[3], light.intensity);
				}
			}
		}

		[Test]
		public static void EveryScriptChangeOfALightCountsOnce()
		{
			using (Made made = new Made())
			{
				Light light = (Light)made.Create("Counted", "Light");
				Action[] setters = {
					delegate { light.type = light.type; },
					delegate { light.color = light.color; },
					delegate { light.attenuate = light.attenuate; },
					delegate { light.range = light.range; },
					delegate { light.spotAngle = light.spotAngle; },
					delegate { light.shadows = light.shadows; },
					delegate { light.shadowStrength = 0.5f; },
					delegate { light.shadowConstantBias = 0.1f; },
					delegate { light.shadowObjectSizeBias = 0.2f; },
					delegate { light.renderMode = light.renderMode; },
					delegate { light.cullingMask = light.cullingMask; },
					delegate { light.intensity = light.intensity; },
				};
				for (int i = 0; i < setters.Length; ++i)
				{
					int before = Native.LightChangeCount(light);
					setters[i]();
					Assert.AreEqual(before + 1, Native.LightChangeCount(light));
				}
				Assert.AreEqual(0.5f, light.shadowStrength);
				Assert.AreEqual(0.1f, light.shadowConstantBias);
				Assert.AreEqual(0.2f, light.shadowObjectSizeBias);
				// Reading counts nothing.
				int count = Native.LightChangeCount(light);
				float unused = light.range + light.intensity;
				Assert.AreEqual(count, Native.LightChangeCount(light));
				Assert.IsFalse(float.IsNaN(unused), "read");
			}
		}

		[Test]
		public static void GetLightsFindsTheSceneLightsOfATypeOnALayer()
		{
			const int kSpot = 0, kDirectional = 1, kPoint = 2;
			using (Made made = new Made())
			{
				Light spot = (Light)made.Create("Spot", "Light");
				spot.type = kSpot;
				spot.cullingMask = 1 << 5;
				Assert.AreEqual(1, Light.INTERNAL_CALL_GetLights(kSpot, 5).Length);
				Assert.AreEqual(spot, Light.INTERNAL_CALL_GetLights(kSpot, 5)[0]);
				Assert.AreEqual(0, Light.INTERNAL_CALL_GetLights(kSpot, 4).Length);
				foreach (int layer in new int[] { -1, 32, 40 })
					Assert.AreEqual(0, Light.INTERNAL_CALL_GetLights(kSpot, layer).Length);
				// The first scene's sun and lamp.
				Assert.IsTrue(Light.INTERNAL_CALL_GetLights(kDirectional, 0).Length >= 1, "a directional light");
				Assert.IsTrue(Light.INTERNAL_CALL_GetLights(kPoint, 0).Length >= 1, "a point light");
				spot.enabled = false;
				Assert.AreEqual(0, Light.INTERNAL_CALL_GetLights(kSpot, 5).Length);
			}
		}

		[Test]
		public static void ThePixelLightCountIsTheCurrentQualityLevels()
		{
			int before = Light.pixelLightCount;
			try
			{
				Light.pixelLightCount = before + 3;
				Assert.AreEqual(before + 3, Light.pixelLightCount);
			}
			finally
			{
				Light.pixelLightCount = before;
			}
		}

		[Test]
		public static void TheScenesRenderSettingsAreReadAndWritten()
		{
			bool fog = RenderSettings.fog;
			Color fogColor = RenderSettings.fogColor;
			Color ambient = RenderSettings.ambientLight;
			try
			{
				RenderSettings.fog = !fog;
				Assert.AreEqual(!fog, RenderSettings.fog);
				RenderSettings.fogColor = new Color(0.25f, 0.5f, 0.75f, 1);
				Assert.AreEqual(new Color(0.25f, 0.5f, 0.75f, 1), RenderSettings.fogColor);
				RenderSettings.ambientLight = new Color(0.1f, 0.2f, 0.3f, 1);
				Assert.AreEqual(new Color(0.1f, 0.2f, 0.3f, 1), RenderSettings.ambientLight);
				Material sky = new Material(ShaderTexts.kOpaque);
				RenderSettings.skybox = sky;
				Assert.AreEqual(sky, RenderSettings.skybox);
				RenderSettings.skybox = null;
				Assert.IsNull(RenderSettings.skybox);
				ShaderTexts.Destroy(sky);
			}
			finally
			{
				RenderSettings.fog = fog;
				RenderSettings.fogColor = fogColor;
				RenderSettings.ambientLight = ambient;
			}
		}

		[Test]
		public static void LightmapsAreReplacedOnlyByAWholeValidArray()
		{
			LightmapPack[] before = LightmapSettings.lightmaps;
			Assert.IsNotNull(before);
			Texture2D texture = new Texture2D(4, 4);
			try
			{
				LightmapPack pack = new LightmapPack();
				pack.lightmap = texture;
				LightmapSettings.lightmaps = new LightmapPack[] { pack, new LightmapPack() };
				LightmapPack[] after = LightmapSettings.lightmaps;
				Assert.AreEqual(2, after.Length);
				Assert.AreEqual(texture, after[0].lightmap);
				Assert.IsNull(after[1].lightmap);
				Assert.Throws<NullReferenceException>(delegate { LightmapSettings.lightmaps = null; });
				Assert.Throws<NullReferenceException>(delegate { LightmapSettings.lightmaps = new LightmapPack[] { new LightmapPack(), null }; });
				Assert.AreEqual(2, LightmapSettings.lightmaps.Length);
			}
			finally
			{
				LightmapSettings.lightmaps = before;
				Native.DestroyImmediate(texture);
			}
			Assert.AreEqual(before.Length, LightmapSettings.lightmaps.Length);
		}

		[Test]
		public static void SceneEffectsAnswerWithTheirComponentsDefaults()
		{
			using (Made made = new Made())
			{
				Projector projector = (Projector)made.Create("Projector", "Projector");
				Assert.AreEqual(0.1f, projector.nearClipPlane);
				Assert.AreEqual(100.0f, projector.farClipPlane);
				Assert.AreEqual(60.0f, projector.fieldOfView);
				Assert.AreEqual(10.0f, projector.orthographicSize);
				Assert.IsNull(projector.material);
				projector.nearClipPlane = 2;
				projector.material = null;
				LensFlare flare = (LensFlare)made.Create("Flare", "LensFlare");
				Assert.AreEqual(1.0f, flare.brightness);
				Assert.AreEqual(new Color(1, 1, 1, 0), flare.color);
				Assert.IsNull(flare.flare);
				Skybox skybox = (Skybox)made.Create("Skybox", "Skybox");
				Assert.IsNull(skybox.material);
				Native.DestroyImmediate(projector.gameObject);
				Assert.Throws<NullReferenceException>(delegate { float unused = projector.nearClipPlane; });
			}
		}
	}
}
