using System;
using VorlanEngine;

namespace VorlanTests
{
	// What scripts change through the rendering bindings reaches the frame:
	// pixels of the headless surface after the player drew the first scene.
	public static class FirstScenePixelTests
	{
		// Unlit, both sides drawn: the pixel is the colour itself.
		const string kUnlit =
			"Shader \"Test/Unlit\" {\n" +
			"  Properties { _Color (\"Main Color\", Color) = (1,1,1,1) }\n" +
			"  SubShader { Pass { Cull Off Lighting Off Color [_Color] } }\n" +
			"}\n";

		static Color Pixel(Vector3 screen)
		{
			Color c = Native.ReadScreenPixel((int)screen.x, (int)screen.y);
			Assert.IsTrue(c.a >= 0, "the surface was read at " + screen);
			return c;
		}

		static Vector3 ScreenPoint(Vector3 world)
		{
			return Camera.main.INTERNAL_CALL_WorldToScreenPoint(ref world);
		}

		// The middle house's walls (the house at x = 0).
		static Renderer MiddleHouseWalls()
		{
			Transform street = GameObject.Find("Street").transform;
			foreach (Transform child in street)
			{
				if (child.name == "House" && Math.Abs(child.position.x) < 0.01f)
					return child.Find("Walls").renderer;
			}
			Assert.Fail("no middle house");
			return null;
		}

		[Test]
		public static void AScriptsMaterialColourAndLightIntensityShowInTheFrame()
		{
			Renderer walls = MiddleHouseWalls();
			Light sun = GameObject.Find("Sun").light;
			Material shared = walls.sharedMaterial;
			float sunIntensity = sun.intensity;
			// A point of the walls' front, beside the door and above the player.
			Vector3 screen = ScreenPoint(walls.transform.position + new Vector3(1.2f, 0.7f, -2.05f));
			Native.RunFrames(1);
			Color before = Pixel(screen);

			Native.RegisterScript("SceneTinter");
			GameObject go = Native.CreateGameObject("Tinter");
			try
			{
				SceneTinter.target = walls;
				SceneTinter.color = new Color(0, 0, 1, 1);
				SceneTinter.lamp = sun;
				SceneTinter.intensity = sunIntensity;
				SceneTinter.updates = 0;
				Native.AddComponent(go, "SceneTinter");
				Native.RunFrames(1);
				Assert.AreEqual(1, SceneTinter.updates);
				Color blue = Pixel(screen);
				Assert.IsTrue(before.r > 0.1f && before.g > 0.1f, "the walls before: " + before);
				Assert.IsTrue(blue.r < 0.04f && blue.g < 0.04f && blue.b > 0.1f, "blue walls: " + blue);

				SceneTinter.intensity = 0;
				Native.RunFrames(1);
				Color dark = Pixel(screen);
				Assert.AreEqual(0.0f, sun.intensity);
				Assert.IsTrue(dark.b < blue.b - 0.08f, "without the sun " + dark + " is darker than " + blue);
				Assert.IsTrue(dark.r < 0.04f && dark.g < 0.04f, "still blue: " + dark);
			}
			finally
			{
				SceneTinter.target = null;
				SceneTinter.lamp = null;
				Native.DestroyImmediate(go);
				Material instance = walls.sharedMaterial;
				walls.sharedMaterial = shared;
				if (instance != shared)
					Native.DestroyImmediate(instance);
				sun.intensity = sunIntensity;
			}
			Native.RunFrames(1);
			Color restored = Pixel(screen);
			Assert.IsTrue(Math.Abs(restored.r - before.r) < 0.02f && Math.Abs(restored.b - before.b) < 0.02f, "restored " + restored + " like " + before);
		}

		[Test]
		public static void AMeshEditedFromAScriptIsDrawnAsEdited()
		{
			Camera camera = Camera.main;
			GameObject go = Native.CreateGameObject("Edited Quad");
			Material green = new Material(kUnlit);
			Mesh mesh = new Mesh();
			try
			{
				// Two units in front of the camera, facing it.
				go.transform.position = camera.transform.position + camera.transform.TransformDirection(new Vector3(0, 0, 2));
				go.transform.rotation = camera.transform.rotation;
				green.color = new Color(0, 1, 0, 1);
				mesh.vertices = new Vector3[] { new Vector3(-0.2f, -0.2f, 0), new Vector3(0.2f, -0.2f, 0), new Vector3(0.2f, 0.2f, 0), new Vector3(-0.2f, 0.2f, 0) };
				mesh.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
				MeshFilter filter = (MeshFilter)Native.AddComponent(go, "MeshFilter");
				Renderer renderer = (Renderer)Native.AddComponent(go, "MeshRenderer");
				filter.sharedMesh = mesh;
				renderer.sharedMaterial = green;
				Vector3 centre = ScreenPoint(go.transform.position);
				Vector3 side = new Vector3(0.6f, 0, 0);
				Vector3 right = ScreenPoint(go.transform.INTERNAL_CALL_TransformPoint(ref side));
				Native.RunFrames(1);
				Assert.AreEqual(new Color(0, 1, 0, 1), Pixel(centre));
				Assert.IsTrue(Pixel(right).g < 0.9f || Pixel(right).r > 0.1f, "right of the quad is not the quad");

				// The quad moves right by 0.6: what was drawn at the centre is
				// not any more, and the new place is.
				Vector3[] vertices = mesh.vertices;
				for (int i = 0; i < vertices.Length; ++i)
					vertices[i].x += 0.6f;
				mesh.vertices = vertices;
				Native.RunFrames(1);
				Assert.AreEqual(new Color(0, 1, 0, 1), Pixel(right));
				Color old = Pixel(centre);
				Assert.IsTrue(old.r > 0.01f || old.b > 0.01f || old.g < 0.9f, "the old place shows the scene again: " + old);

				// New colours for the same triangles: a material colour change
				// through the mesh's renderer.
				renderer.material.color = new Color(1, 0, 1, 1);
				Native.RunFrames(1);
				Assert.AreEqual(new Color(1, 0, 1, 1), Pixel(right));
			}
			finally
			{
				Native.DestroyImmediate(go);
				ShaderTexts.Destroy(green);
				Native.DestroyImmediate(mesh);
			}
		}
	}
}
