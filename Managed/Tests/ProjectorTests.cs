using System;
using VorlanEngine;

namespace VorlanTests
{
	// Projectors from scripts: every property kept as set, and the
	// visibility messages of a receiver that only the projector draws.
	public static class ProjectorTests
	{
		const string kUnlit =
			"Shader \"Test/Unlit\" {\n" +
			"  SubShader { Pass { Cull Off Lighting Off Color (1,1,1,1) } }\n" +
			"}\n";

		[Test]
		public static void EveryPropertyIsKeptAsSet()
		{
			GameObject go = Native.CreateGameObject("Projector");
			Material material = new Material(kUnlit);
			try
			{
				Projector projector = (Projector)Native.AddComponent(go, "Projector");
				projector.nearClipPlane = 0.5f;
				projector.farClipPlane = 40.0f;
				projector.fieldOfView = 30.0f;
				projector.aspectRatio = 2.0f;
				projector.orthographic = true;
				projector.orthographicSize = 3.0f;
				projector.ignoreLayers = 0x300;
				Assert.AreEqual(0.5f, projector.nearClipPlane);
				Assert.AreEqual(40.0f, projector.farClipPlane);
				Assert.AreEqual(30.0f, projector.fieldOfView);
				Assert.AreEqual(2.0f, projector.aspectRatio);
				Assert.IsTrue(projector.orthographic, "orthographic");
				Assert.AreEqual(3.0f, projector.orthographicSize);
				Assert.AreEqual(0x300, projector.ignoreLayers);
				// Stored as given, even where the projector then draws nothing.
				projector.farClipPlane = -1.0f;
				Assert.AreEqual(-1.0f, projector.farClipPlane);

				projector.material = material;
				Assert.AreEqual(material, projector.material);
				projector.material = null;
				Assert.IsNull(projector.material);
				projector.material = material;
				ShaderTexts.Destroy(material);
				Assert.IsNull(projector.material);
			}
			finally
			{
				Native.DestroyImmediate(go);
			}
		}

		// A quad receiver 3 units in front of the main camera on a layer the
		// camera does not render, with the VisibilityLogger script, and an
		// orthographic projector 1 unit in front of the camera, looking the
		// same way. Returns what one frame logged.
		static string RenderReceiverOnlyTheProjectorDraws(bool destroyWhenVisible)
		{
			Camera camera = Camera.main;
			int mask = camera.cullingMask;
			GameObject receiver = Native.CreateGameObject("Receiver");
			GameObject source = Native.CreateGameObject("Projector");
			Material white = new Material(kUnlit);
			Material cookie = new Material(kUnlit);
			Mesh mesh = new Mesh();
			try
			{
				camera.cullingMask = mask & ~(1 << 30);
				receiver.layer = 30;
				receiver.transform.position = camera.transform.position + camera.transform.TransformDirection(new Vector3(0, 0, 3));
				receiver.transform.rotation = camera.transform.rotation;
				mesh.vertices = new Vector3[] { new Vector3(-1, -1, 0), new Vector3(1, -1, 0), new Vector3(1, 1, 0), new Vector3(-1, 1, 0) };
				mesh.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
				((MeshFilter)Native.AddComponent(receiver, "MeshFilter")).sharedMesh = mesh;
				((Renderer)Native.AddComponent(receiver, "MeshRenderer")).sharedMaterial = white;
				Native.RegisterScript("VisibilityLogger");
				VisibilityLogger.destroyWhenVisible = destroyWhenVisible;
				Native.AddComponent(receiver, "VisibilityLogger");

				source.transform.position = camera.transform.position + camera.transform.TransformDirection(new Vector3(0, 0, 1));
				source.transform.rotation = camera.transform.rotation;
				Projector projector = (Projector)Native.AddComponent(source, "Projector");
				projector.orthographic = true;
				projector.orthographicSize = 1.0f;
				projector.material = cookie;

				Native.BeginConsoleCapture();
				Native.RunFrames(1);
				return Native.EndConsoleCapture();
			}
			finally
			{
				VisibilityLogger.destroyWhenVisible = false;
				camera.cullingMask = mask;
				Native.DestroyImmediate(receiver);
				Native.DestroyImmediate(source);
				ShaderTexts.Destroy(white);
				ShaderTexts.Destroy(cookie);
				Native.DestroyImmediate(mesh);
			}
		}

		[Test]
		public static void AReceiverNoCameraSeesBecomesVisibleForTheProjectorsDrawOnly()
		{
			string log = RenderReceiverOnlyTheProjectorDraws(false);
			int visible = log.IndexOf("Receiver became visible");
			int invisible = log.IndexOf("Receiver became invisible");
			Assert.IsTrue(visible >= 0, "visible: " + log);
			Assert.IsTrue(invisible > visible, "then invisible: " + log);
			Assert.IsTrue(visible == log.LastIndexOf("Receiver became visible"), "once: " + log);
		}

		[Test]
		public static void AScriptMayDestroyTheReceiverWhenItBecomesVisible()
		{
			string log = RenderReceiverOnlyTheProjectorDraws(true);
			Assert.Contains("Receiver became visible", log);
			// Its removal may tell it that it became invisible; the projector's
			// release of the slot tells it nothing more.
			int invisible = log.IndexOf("Receiver became invisible");
			Assert.IsTrue(invisible == log.LastIndexOf("Receiver became invisible"), "at most once: " + log);
		}
	}
}
