using System;
using VorlanEngine;

namespace VorlanTests
{
	// Shaders whose pass is handed to a script object: the script's calls
	// around a draw, and a script class that cannot be made.
	public static class ScriptPassTests
	{
		// A quad 2 units in front of the main camera, facing it, drawn with
		// the material.
		static GameObject MakeQuad(Material material, Mesh mesh)
		{
			Transform eye = Camera.main.transform;
			GameObject go = Native.CreateGameObject("Script Pass Quad");
			go.transform.position = eye.position + eye.TransformDirection(new Vector3(0, 0, 2));
			go.transform.rotation = eye.rotation;
			mesh.vertices = new Vector3[] { new Vector3(-0.3f, -0.3f, 0), new Vector3(0.3f, -0.3f, 0), new Vector3(0.3f, 0.3f, 0), new Vector3(-0.3f, 0.3f, 0) };
			mesh.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
			((MeshFilter)Native.AddComponent(go, "MeshFilter")).sharedMesh = mesh;
			((Renderer)Native.AddComponent(go, "MeshRenderer")).sharedMaterial = material;
			return go;
		}

		static Color CentrePixel()
		{
			Vector3 centre = Camera.main.transform.position + Camera.main.transform.TransformDirection(new Vector3(0, 0, 2));
			Vector3 screen = Camera.main.INTERNAL_CALL_WorldToScreenPoint(ref centre);
			return Native.ReadScreenPixel((int)screen.x, (int)screen.y);
		}

		// The class has no "OnIsSupported": the pass is supported. Each draw
		// applies it with the material and the renderer in the script's
		// fields and cleans it up before the next pass (which draws green);
		// the script hears of the renderer's visibility. A script object
		// destroyed meanwhile is made again.
		[Test]
		public static void TheScriptAppliesThePassOncePerDrawAndCleansUpBeforeTheNext()
		{
			Native.RegisterScript("ScriptPassRecorder");
			ScriptPassRecorder.log = "";
			Material material = new Material(
				"Shader \"Test/ScriptPass\" { SubShader {\n" +
				"  ScriptPass { ScriptName \"ScriptPassRecorder\" }\n" +
				"  Pass { Cull Off Lighting Off Color (0,1,0,1) }\n" +
				"} }\n");
			Mesh mesh = new Mesh();
			GameObject quad = MakeQuad(material, mesh);
			try
			{
				Native.RunFrames(1);
				Assert.AreEqual("visible apply cleanup ", ScriptPassRecorder.log);
				Assert.AreEqual(material, ScriptPassRecorder.appliedMaterial);
				Assert.AreEqual(quad.renderer, ScriptPassRecorder.appliedRenderer);
				Color pixel = CentrePixel();
				Assert.IsTrue(pixel.g > 0.9f && pixel.r < 0.1f, "the second pass drew: " + pixel);
				Native.RunFrames(1);
				Assert.AreEqual("visible apply cleanup apply cleanup ", ScriptPassRecorder.log);
				// The script object destroyed (as unloading unused objects
				// would): the pass makes a new one at its next call.
				ScriptPassRecorder first = ScriptPassRecorder.applying;
				Native.DestroyImmediate(first);
				Native.RunFrames(1);
				Assert.AreEqual("visible apply cleanup apply cleanup apply cleanup ", ScriptPassRecorder.log);
				Assert.IsTrue(Native.IsAlive(ScriptPassRecorder.applying) && ScriptPassRecorder.applying != first, "a new script object");
				Native.DestroyImmediate(quad);
				Assert.AreEqual("visible apply cleanup apply cleanup apply cleanup invisible ", ScriptPassRecorder.log);
			}
			finally
			{
				if (Native.IsAlive(quad))
					Native.DestroyImmediate(quad);
				ShaderTexts.Destroy(material);
				Native.DestroyImmediate(mesh);
			}
		}

		[Test]
		public static void AScriptClassThatCannotBeMadeLeavesTheSubshaderToItsFallback()
		{
			Native.BeginConsoleCapture();
			Material material = new Material(
				"Shader \"Test/MissingScript\" {\n" +
				"  SubShader { ScriptPass { ScriptName \"NoSuchPassScript\" } Pass { Cull Off Lighting Off Color (0,1,0,1) } }\n" +
				"  SubShader { Pass { Cull Off Lighting Off Color (1,0,0,1) } }\n" +
				"}\n");
			Assert.Contains("Instance of NoSuchPassScript couldn't be created", Native.EndConsoleCapture());
			Mesh mesh = new Mesh();
			GameObject quad = MakeQuad(material, mesh);
			try
			{
				Native.RunFrames(1);
				Color pixel = CentrePixel();
				Assert.IsTrue(pixel.r > 0.9f && pixel.g < 0.1f, "the fallback subshader drew: " + pixel);
			}
			finally
			{
				Native.DestroyImmediate(quad);
				ShaderTexts.Destroy(material);
				Native.DestroyImmediate(mesh);
			}
		}
	}
}
