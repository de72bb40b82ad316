using System;
using System.Collections.Generic;
using VorlanEngine;

namespace VorlanTests
{
	// The screen, quality, GL and graphics bindings: GL's modes, the quality
	// levels' clamp, the screen's fixed answers, the pixel matrix, vertex
	// lights read back from GL, clears, and meshes drawn at once or queued
	// with a property block.
	public static class GraphicsBindingTests
	{
		const string kUnlit =
			"Shader \"Test/UnlitColor\" {\n" +
			"  Properties { _Color (\"Main Color\", Color) = (1,1,1,1) }\n" +
			"  SubShader { Pass { Cull Off Lighting Off Color [_Color] } }\n" +
			"}\n";

		static bool Near(Color a, Color b)
		{
			return Math.Abs(a.r - b.r) < 0.04f && Math.Abs(a.g - b.g) < 0.04f && Math.Abs(a.b - b.b) < 0.04f;
		}

		static Color Pixel(Vector3 world)
		{
			Vector3 screen = Camera.main.INTERNAL_CALL_WorldToScreenPoint(ref world);
			Color c = Native.ReadScreenPixel((int)screen.x, (int)screen.y);
			Assert.IsTrue(c.a >= 0, "the surface was read at " + screen);
			return c;
		}

		[Test]
		public static void GLBeginTakesTrianglesStripsQuadsAndLinesOnly()
		{
			VorlanException raised = Assert.Throws<VorlanException>(delegate { GL.INTERNAL_CALL_Begin(2); });
			Assert.AreEqual("Invalid mode for GL.Begin", raised.Message);
			Color white = Color.white;
			foreach (int mode in new int[] { 1, 4, 5, 7 })
			{
				GL.INTERNAL_CALL_Begin(mode);
				GL.INTERNAL_CALL_Color(ref white);
				GL.INTERNAL_CALL_TexCoord2(0, 0);
				GL.INTERNAL_CALL_MultiTexCoord2(1, 0, 0);
				GL.INTERNAL_CALL_Vertex3(0, 0, 0);
				GL.INTERNAL_CALL_End();
			}
		}

		[Test]
		public static void TheQualityLevelStaysWithinTheSixLevels()
		{
			int before = QualitySettings.currentLevel;
			QualitySettings.currentLevel = 5;
			int lights = QualitySettings.pixelLightCount;
			try
			{
				QualitySettings.INTERNAL_CALL_IncreaseLevel();
				Assert.AreEqual(5, QualitySettings.currentLevel);
				QualitySettings.currentLevel = 0;
				QualitySettings.INTERNAL_CALL_DecreaseLevel();
				Assert.AreEqual(0, QualitySettings.currentLevel);
				QualitySettings.INTERNAL_CALL_IncreaseLevel();
				Assert.AreEqual(1, QualitySettings.currentLevel);
				QualitySettings.currentLevel = 17;
				Assert.AreEqual(5, QualitySettings.currentLevel);
				// The current level's values.
				QualitySettings.pixelLightCount = 3;
				Assert.AreEqual(3, QualitySettings.pixelLightCount);
				Assert.AreEqual(3, Light.pixelLightCount);
			}
			finally
			{
				QualitySettings.currentLevel = 5;
				QualitySettings.pixelLightCount = lights;
				QualitySettings.currentLevel = before;
			}
		}

		[Test]
		public static void TheScreenIsTheDevicesFixedFullScreen()
		{
			Assert.AreEqual(320, Screen.width);
			Assert.AreEqual(480, Screen.height);
			Resolution current = Screen.currentResolution;
			Assert.AreEqual(320, current.width);
			Assert.AreEqual(480, current.height);
			Screen.fullScreen = false;
			Assert.IsTrue(Screen.fullScreen, "still full screen");
			Resolution[] resolutions = Screen.resolutions;
			Assert.IsNotNull(resolutions);
			Assert.AreEqual(0, resolutions.Length);
		}

		// Without a current camera the pixel matrix has nothing to cover: the
		// matrices stay as they are. With one it replaces the model-view.
		[Test]
		public static void LoadPixelMatrixNeedsACurrentCamera()
		{
			Matrix4x4 moved = Matrix4x4.TRS(new Vector3(1, 2, 3), Quaternion.identity, new Vector3(1, 1, 1));
			List<Camera> disabled = new List<Camera>();
			try
			{
				foreach (VorlanEngine.Object found in Native.FindObjectsOfType(typeof(Camera), 1))
				{
					Camera camera = (Camera)found;
					if (Native.GetEnabled(camera))
					{
						Native.SetEnabled(camera, false);
						disabled.Add(camera);
					}
				}
				Assert.IsTrue(disabled.Count > 0, "the scene has a camera");
				GL.modelview = moved;
				GL.INTERNAL_CALL_LoadPixelMatrix();
				Assert.AreEqual(moved, GL.modelview);
			}
			finally
			{
				foreach (Camera camera in disabled)
					Native.SetEnabled(camera, true);
			}
			// A frame makes the last camera rendered the current one.
			Native.RunFrames(1);
			GL.modelview = moved;
			GL.INTERNAL_CALL_LoadPixelMatrix();
			Assert.AreEqual(Matrix4x4.identity, GL.modelview);
		}

		[Test]
		public static void VertexLightsFromScriptsStopAtTheDevicesEightAndHalveTheAmbient()
		{
			Color ambient = RenderSettings.ambientLight;
			List<GameObject> made = new List<GameObject>();
			try
			{
				RenderSettings.ambientLight = new Color(0.4f, 0.6f, 0.8f, 1.0f);
				Light[] lights = new Light[10];
				for (int i = 0; i < lights.Length; ++i)
				{
					GameObject go = Native.CreateGameObject("Vertex Light " + i);
					made.Add(go);
					lights[i] = (Light)Native.AddComponent(go, "Light");
				}
				Graphics.INTERNAL_CALL_SetupVertexLights(lights);
				Assert.AreEqual(8, Native.EnabledGLLights());
				Color halved = Native.GLAmbient();
				Assert.IsTrue(Math.Abs(halved.r - 0.2f) < 1e-5f && Math.Abs(halved.g - 0.3f) < 1e-5f && Math.Abs(halved.b - 0.4f) < 1e-5f && Math.Abs(halved.a - 0.5f) < 1e-5f,
					"halved ambient " + halved);
				// Skipped elements take no light; null lights none.
				Graphics.INTERNAL_CALL_SetupVertexLights(new Light[] { null, lights[0], null });
				Assert.AreEqual(1, Native.EnabledGLLights());
				Graphics.INTERNAL_CALL_SetupVertexLights(null);
				Assert.AreEqual(0, Native.EnabledGLLights());
			}
			finally
			{
				RenderSettings.ambientLight = ambient;
				foreach (GameObject go in made)
					Native.DestroyImmediate(go);
			}
		}

		[Test]
		public static void DrawMeshNowNeedsAMesh()
		{
			Matrix4x4 matrix = Matrix4x4.identity;
			Assert.Throws<NullReferenceException>(delegate { Graphics.INTERNAL_CALL_Internal_DrawMeshNow2(null, ref matrix, 0); });
			Vector3 position = new Vector3(0, 0, 0);
			Quaternion rotation = Quaternion.identity;
			Assert.Throws<NullReferenceException>(delegate { Graphics.INTERNAL_CALL_Internal_DrawMeshNow1(null, ref position, ref rotation, 0); });
		}

		[Test]
		public static void GLClearClearsColourOnlyWhenAsked()
		{
			Vector3 ahead = Camera.main.transform.position + Camera.main.transform.TransformDirection(new Vector3(0, 0, 5));
			Native.RunFrames(1);
			Color before = Pixel(ahead);
			Color red = new Color(1, 0, 0, 1);
			GL.INTERNAL_CALL_Clear(true, false, ref red);
			Assert.IsTrue(Near(before, Pixel(ahead)), "depth only keeps the colour " + before);
			GL.INTERNAL_CALL_Clear(false, true, ref red);
			Assert.IsTrue(Near(red, Pixel(ahead)), "cleared to red: " + Pixel(ahead));
		}

		// A quad 2 units in front of the main camera, facing it, queued with
		// the block (null for none) for the next render of every camera.
		static void QueueQuad(Mesh mesh, Material material, MaterialPropertyBlock block)
		{
			Transform eye = Camera.main.transform;
			Matrix4x4 matrix = Matrix4x4.TRS(eye.position + eye.TransformDirection(new Vector3(0, 0, 2)), eye.rotation, new Vector3(1, 1, 1));
			Graphics.INTERNAL_CALL_Internal_DrawMeshMatrix(mesh, ref matrix, material, 0, null, 0, block, false, false);
		}

		// The queued draw keeps the block's values of the moment of the call,
		// and is drawn once, in the next render. A block its script destroyed
		// before the call is ignored.
		[Test]
		public static void AQueuedMeshIsDrawnOnceWithTheBlockAsItWas()
		{
			Material material = new Material(kUnlit);
			Mesh mesh = new Mesh();
			MaterialPropertyBlock block = new MaterialPropertyBlock();
			MaterialPropertyBlock destroyed = new MaterialPropertyBlock();
			try
			{
				mesh.vertices = new Vector3[] { new Vector3(-0.3f, -0.3f, 0), new Vector3(0.3f, -0.3f, 0), new Vector3(0.3f, 0.3f, 0), new Vector3(-0.3f, 0.3f, 0) };
				mesh.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
				Color blue = new Color(0, 0, 1, 1);
				Color green = new Color(0, 1, 0, 1);
				Color red = new Color(1, 0, 0, 1);
				material.color = blue;
				int colorID = Shader.INTERNAL_CALL_PropertyToID("_Color");
				Vector3 centre = Camera.main.transform.position + Camera.main.transform.TransformDirection(new Vector3(0, 0, 2));

				MaterialPropertyBlock.INTERNAL_CALL_AddColor(block, colorID, ref green);
				QueueQuad(mesh, material, block);
				MaterialPropertyBlock.INTERNAL_CALL_Clear(block);
				MaterialPropertyBlock.INTERNAL_CALL_AddColor(block, colorID, ref red);
				Native.RunFrames(1);
				Assert.IsTrue(Near(green, Pixel(centre)), "the block's colour of the call: " + Pixel(centre));
				Native.RunFrames(1);
				Color after = Pixel(centre);
				Assert.IsTrue(!Near(green, after) && !Near(red, after), "drawn once: " + after);

				MaterialPropertyBlock.INTERNAL_CALL_AddColor(destroyed, colorID, ref red);
				MaterialPropertyBlock.INTERNAL_CALL_DestroyBlock(destroyed);
				material.color = blue;
				QueueQuad(mesh, material, destroyed);
				Native.RunFrames(1);
				Assert.IsTrue(Near(blue, Pixel(centre)), "without the destroyed block: " + Pixel(centre));
			}
			finally
			{
				ShaderTexts.Destroy(material);
				Native.DestroyImmediate(mesh);
			}
		}
	}
}
