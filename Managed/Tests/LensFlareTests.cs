using System;
using VorlanEngine;

namespace VorlanTests
{
	// Lens flares from scripts: a LensFlare keeps its flare, brightness and
	// colour, and the colour reaches what is drawn at its next move.
	public static class LensFlareTests
	{
		[Test]
		public static void ALensFlareKeepsWhatIsSet()
		{
			Flare flare = (Flare)Resources.Load("testflare", typeof(Flare));
			Assert.IsNotNull(flare);
			GameObject go = Native.CreateGameObject("Flare");
			try
			{
				LensFlare lensFlare = (LensFlare)Native.AddComponent(go, "LensFlare");
				Assert.IsNull(lensFlare.flare);
				lensFlare.flare = flare;
				Assert.AreEqual(flare, lensFlare.flare);
				lensFlare.brightness = 0.5f;
				Assert.AreEqual(0.5f, lensFlare.brightness);
				lensFlare.color = new Color(1, 0.5f, 0.25f, 1);
				Assert.AreEqual(new Color(1, 0.5f, 0.25f, 1), lensFlare.color);
				lensFlare.flare = null;
				Assert.IsNull(lensFlare.flare);
			}
			finally
			{
				Native.DestroyImmediate(go);
			}
		}

		static void ExpectColour(float r, float g, float b, Color actual, string what)
		{
			if (Math.Abs(actual.r - r) > 0.04f || Math.Abs(actual.g - g) > 0.04f || Math.Abs(actual.b - b) > 0.04f)
				Assert.Fail(what + ": expected (" + r + ", " + g + ", " + b + "), got " + actual);
		}

		// What changes a flare that has faded in, each case at a height of
		// its own: the colour shows after the flare's next move, not before;
		// a box collider between the camera and the flare hides it (the flare
		// fades out, half as fast as it came, and the centre goes dark).
		sealed class FadedInCase
		{
			public float height;
			public Action<TestScene, LensFlare, float> change;
		}

		static readonly FadedInCase[] fadedInCases = {
			new FadedInCase { height = 500, change = (scene, lensFlare, height) => {
				lensFlare.color = new Color(1, 0, 0, 1);
				Native.RunFrames(1);
				ExpectColour(1, 1, 1, Native.ReadScreenPixel(160, 240), "before the move");
				lensFlare.gameObject.transform.position = new Vector3(2, height + 3, 11);
				Native.RunFrames(1);
				ExpectColour(1, 0, 0, Native.ReadScreenPixel(160, 240), "after the move");
			} },
			new FadedInCase { height = 600, change = (scene, lensFlare, height) => {
				GameObject wall = scene.Create("Wall");
				wall.transform.position = new Vector3(1, height + 1.5f, 5);
				wall.transform.localScale = new Vector3(4, 4, 0.5f);
				Native.AddComponent(wall, "BoxCollider");
				Native.RunFrames(45);
				ExpectColour(0, 0, 0, Native.ReadScreenPixel(160, 240), "behind the wall");
			} },
		};

		// A camera of its own, far above the scene, drawing after the main
		// camera over black with a flare layer; the test data's flare ahead
		// of it shows its first image (white) in the flare's colour at the
		// screen centre once faded in.
		[Test]
		public static void WhatChangesAFlareThatHasFadedIn()
		{
			Flare flare = (Flare)Resources.Load("testflare", typeof(Flare));
			foreach (FadedInCase c in fadedInCases)
			{
				using (TestScene scene = new TestScene())
				{
					GameObject cameraObject = scene.Create("Flare camera");
					GameObject flareObject = scene.Create("Flare");
					cameraObject.transform.position = new Vector3(0, c.height, 0);
					Camera camera = (Camera)Native.AddComponent(cameraObject, "Camera");
					camera.depth = 50;
					camera.cullingMask = 0;
					camera.clearFlags = 2;
					camera.backgroundColor = Color.black;
					Native.AddComponent(cameraObject, "FlareLayer");
					flareObject.transform.position = new Vector3(2, c.height + 3, 10);
					LensFlare lensFlare = (LensFlare)Native.AddComponent(flareObject, "LensFlare");
					lensFlare.color = Color.white;
					lensFlare.flare = flare;
					Native.RunFrames(30);
					ExpectColour(1, 1, 1, Native.ReadScreenPixel(160, 240), "faded in at height " + c.height);
					c.change(scene, lensFlare, c.height);
				}
			}
		}
	}
}
