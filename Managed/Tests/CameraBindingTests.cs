using System;
using System.Collections.Generic;
using VorlanEngine;

namespace VorlanTests
{
	// The camera bindings as scripts reach them: conversions, the settings
	// that drive the projection, the layer distances, the frustum planes,
	// Camera.main and the calls that take no camera.
	public static class CameraBindingTests
	{
		// Cameras on new game objects; the test destroys what it made.
		sealed class Cameras : IDisposable
		{
			readonly List<GameObject> made = new List<GameObject>();

			public Camera Create(string name)
			{
				GameObject go = Native.CreateGameObject(name);
				made.Add(go);
				return (Camera)Native.AddComponent(go, "Camera");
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

		static void Same(Vector3 expected, Vector3 actual, string what)
		{
			if (expected.x != actual.x || expected.y != actual.y || expected.z != actual.z)
				Assert.Fail(what + ": expected " + expected + ", got " + actual);
		}

		static void Near(float expected, float actual, string what)
		{
			if (Math.Abs(expected - actual) > 0.0001f)
				Assert.Fail(what + ": expected " + expected + ", got " + actual);
		}

		[Test]
		public static void ScreenPointToRayFromAScriptEqualsTheNativeResult()
		{
			using (Cameras cameras = new Cameras())
			{
				Camera moved = cameras.Create("Moved camera");
				moved.transform.position = new Vector3(3, -2, 7);
				moved.transform.rotation = Quaternion.Euler(10, 35, -5);
				moved.fieldOfView = 42;
				Camera[] subjects = { Camera.main, moved };
				Vector3[] points = { new Vector3(0, 0, 0), new Vector3(160, 240, 5), new Vector3(319.5f, 479.5f, 0), new Vector3(-40, 700, -3) };
				foreach (Camera camera in subjects)
				{
					Assert.IsNotNull(camera);
					foreach (Vector3 point in points)
					{
						Ray script = camera.ScreenPointToRay(point);
						Ray native = Native.ScreenPointToRay(camera, point.x, point.y);
						Same(native.origin, script.origin, camera.name + " origin at " + point);
						Same(native.direction, script.direction, camera.name + " direction at " + point);
					}
				}
				// The ray through the centre of the moved camera runs along its
				// forward axis.
				Ray centre = moved.ScreenPointToRay(new Vector3(160, 240, 0));
				Vector3 forward = moved.transform.TransformDirection(new Vector3(0, 0, 1));
				Vector3 d = centre.direction;
				Near(1, d.x * forward.x + d.y * forward.y + d.z * forward.z, "centre ray along forward");
			}
		}

		[Test]
		public static void TheLayerCullDistancesAreExactly32Floats()
		{
			using (Cameras cameras = new Cameras())
			{
				Camera camera = cameras.Create("Layers");
				Assert.AreEqual(32, camera.layerCullDistances.Length);
				float[] distances = new float[32];
				for (int i = 0; i < distances.Length; ++i)
					distances[i] = i * 10;
				camera.layerCullDistances = distances;
				foreach (int length in new int[] { 0, 31, 33 })
				{
					VorlanException raised = Assert.Throws<VorlanException>(delegate { camera.layerCullDistances = new float[length]; });
					Assert.AreEqual(" Array needs to contain exactly 32 floats for layerCullDistances.", raised.Message);
				}
				NullReferenceException none = Assert.Throws<NullReferenceException>(delegate { camera.layerCullDistances = null; });
				Assert.AreEqual(new NullReferenceException(string.Empty).Message, none.Message);
				float[] kept = camera.layerCullDistances;
				for (int i = 0; i < kept.Length; ++i)
					Assert.AreEqual(i * 10.0f, kept[i]);
			}
		}

		[Test]
		public static void SettersDriveTheProjectionUntilScriptsSetItThemselves()
		{
			using (Cameras cameras = new Cameras())
			{
				Camera camera = cameras.Create("Projection");
				Assert.AreEqual(0.0f, camera.projectionMatrix.m33);
				camera.orthographic = true;
				Assert.AreEqual(1.0f, camera.projectionMatrix.m33);
				camera.orthographic = false;

				Matrix4x4 set = Matrix4x4.identity;
				set.m00 = 3;
				camera.projectionMatrix = set;
				camera.fieldOfView = 20;
				Assert.AreEqual(3.0f, camera.projectionMatrix.m00);
				camera.INTERNAL_CALL_ResetProjectionMatrix();
				float narrow = camera.projectionMatrix.m11;
				camera.fieldOfView = 90;
				Near(1.0f, camera.projectionMatrix.m11, "cot(45 degrees)");
				Assert.IsTrue(narrow > camera.projectionMatrix.m11, "a narrower view magnifies");

				camera.aspect = 2;
				Assert.AreEqual(2.0f, camera.aspect);
				camera.rect = new Rect(0, 0, 0.5f, 1);
				Assert.AreEqual(2.0f, camera.aspect);
				camera.INTERNAL_CALL_ResetAspect();
				Near(camera.pixelWidth / camera.pixelHeight, camera.aspect, "aspect of the pixel viewport");
				Assert.AreEqual(Camera.INTERNAL_CALL_GetScreenWidth() / 2, camera.pixelWidth);
				Assert.AreEqual(Camera.INTERNAL_CALL_GetScreenHeight(), camera.pixelHeight);
			}
		}

		[Test]
		public static void ExtractingPlanesNeedsRoomForSixAndTheyCullBoxes()
		{
			Camera camera = Camera.main;
			Matrix4x4 worldToClip = camera.projectionMatrix * camera.worldToCameraMatrix;
			VorlanException raised = Assert.Throws<VorlanException>(delegate { GeometryUtility.INTERNAL_CALL_Internal_ExtractPlanes(new Plane[5], ref worldToClip); });
			Assert.AreEqual("The planes array must hold at least 6 planes.", raised.Message);
			Assert.Throws<NullReferenceException>(delegate { GeometryUtility.INTERNAL_CALL_Internal_ExtractPlanes(null, ref worldToClip); });

			// Seven elements: the six planes land in the first six.
			Plane[] planes = new Plane[7];
			planes[6] = new Plane(new Vector3(1, 2, 3), 4);
			GeometryUtility.INTERNAL_CALL_Internal_ExtractPlanes(planes, ref worldToClip);
			Assert.AreEqual(4.0f, planes[6].distance);
			Plane[] six = new Plane[6];
			Array.Copy(planes, six, 6);
			Vector3 position = camera.transform.position;
			Vector3 forward = camera.transform.TransformDirection(new Vector3(0, 0, 1));
			Bounds ahead = new Bounds();
			ahead.m_Center = position + forward * 10;
			ahead.m_Extents = new Vector3(0.5f, 0.5f, 0.5f);
			Bounds behind = ahead;
			behind.m_Center = position + forward * -10;
			Assert.IsTrue(GeometryUtility.INTERNAL_CALL_TestPlanesAABB(six, ref ahead), "a box ahead");
			Assert.IsFalse(GeometryUtility.INTERNAL_CALL_TestPlanesAABB(six, ref behind), "a box behind");
			// No plane tests nothing.
			Assert.IsTrue(GeometryUtility.INTERNAL_CALL_TestPlanesAABB(new Plane[0], ref behind), "no planes");
		}

		[Test]
		public static void TheMainCameraIsTheFirstEnabledTaggedOne()
		{
			Camera scene = Camera.main;
			Assert.IsNotNull(scene);
			Assert.AreEqual("MainCamera", scene.gameObject.tag);
			using (Cameras cameras = new Cameras())
			{
				Camera second = cameras.Create("Second main camera");
				second.gameObject.tag = "MainCamera";
				try
				{
					scene.enabled = false;
					Assert.AreEqual(second, Camera.main);
					second.enabled = false;
					Assert.IsNull(Camera.main);
				}
				finally
				{
					scene.enabled = true;
				}
				Assert.AreEqual(scene, Camera.main);
			}
		}

		[Test]
		public static void CallsWithoutACameraAnswerForTheScreenAndTheCurrentTarget()
		{
			Camera.INTERNAL_CALL_SetupCurrent(null);
			Assert.IsNull(Camera.current);
			Assert.IsNull(RenderTexture.active);
			Camera[] all = Camera.allCameras;
			Assert.IsTrue(Array.IndexOf(all, Camera.main) >= 0, "the main camera is among all cameras");
			// A render into a missing cube map is refused before the camera is
			// looked at.
			Native.BeginConsoleCapture();
			bool rendered = Camera.main.INTERNAL_CALL_Internal_RenderToCubemapTexture(null, 63);
			Assert.Contains("Cubemap must not be null", Native.EndConsoleCapture());
			Assert.IsFalse(rendered, "cube map render");
		}

		[Test]
		public static void ADestroyedCameraRaisesAnEmptyNullReference()
		{
			Camera camera;
			using (Cameras cameras = new Cameras())
				camera = cameras.Create("Gone");
			Action[] calls = {
				delegate { float unused = camera.fieldOfView; },
				delegate { camera.ScreenPointToRay(new Vector3(1, 2, 3)); },
				delegate { camera.layerCullDistances = new float[32]; },
				delegate { camera.INTERNAL_CALL_Render(); },
			};
			foreach (Action call in calls)
			{
				NullReferenceException raised = Assert.Throws<NullReferenceException>(call);
				Assert.AreEqual(new NullReferenceException(string.Empty).Message, raised.Message);
			}
		}
	}
}
