using System;
using VorlanEngine;
using VorlanTests;

// The game's scene as it loads: the street camera and the HUD's camera, where
// their views fall, the backgrounds and markers, the day-end sign and the
// screen fade.
public static class GameSceneTests
{
	static Camera HudCamera()
	{
		return GameTest.Object(SceneNames.HudCamera).camera;
	}

	static float Dot(Vector3 a, Vector3 b)
	{
		return a.x * b.x + a.y * b.y + a.z * b.z;
	}

	[Test]
	public static void TheSceneLoadsWithoutAnError()
	{
		string log = GameTest.Captured(GameTest.Begin);
		Assert.IsFalse(log.Contains("Exception"), "a script threw: " + log);
		Assert.IsFalse(log.Contains("rror"), "an error was logged: " + log);
	}

	[Test]
	public static void TheStreetCameraAndTheHudCameraSeeTheSameView()
	{
		GameTest.Begin();
		Camera street = Camera.main;
		Assert.IsNotNull(street);
		Assert.AreEqual(SceneNames.StreetCamera, street.name);
		Assert.AreEqual(new Vector3(0.0f, 0.8321476f, 24.37534f), street.transform.position);
		// It looks toward -z; screen right is world -x.
		Vector3 forward = street.transform.TransformDirection(new Vector3(0.0f, 0.0f, 1.0f));
		Vector3 right = street.transform.TransformDirection(new Vector3(1.0f, 0.0f, 0.0f));
		GameTest.AreNear(-1.0f, forward.z, 1e-6f, "forward z");
		GameTest.AreNear(-1.0f, right.x, 1e-6f, "right x");
		GameTest.AreNear(13.1f, street.fieldOfView, 1e-5f, "field of view");
		Assert.IsNotNull(street.GetComponent(typeof(AudioListener)));

		Camera hud = HudCamera();
		Assert.AreSame(street.transform, hud.transform.parent);
		Assert.AreEqual(new Vector3(0.0f, 0.0f, 0.0f), hud.transform.localPosition);
		GameTest.AreNear(13.1f, hud.fieldOfView, 1e-5f, "HUD field of view");
		Assert.IsTrue(hud.depth > street.depth, "the HUD is drawn after the street");
		Assert.AreEqual(3, hud.clearFlags);
		int hudLayer = 1 << LayerMask.INTERNAL_CALL_NameToLayer(GameNames.LayerHUD);
		Assert.AreEqual(hudLayer, hud.cullingMask);
		Assert.AreEqual(0, street.cullingMask & hudLayer);
		// Until the title exists, both are on at load.
		Assert.IsTrue(street.enabled && street.gameObject.active, "the street camera is off");
		Assert.IsTrue(hud.enabled && hud.gameObject.active, "the HUD camera is off");
	}

	sealed class Projection
	{
		public string name;
		public bool hud;      // a point of the HUD root, else of the world
		public Vector3 point;
		public float x;       // expected screen point; NaN: not checked
		public float y;
		public bool onScreen;
	}

	static readonly Projection[] kProjections = {
		new Projection { name = "world origin", point = new Vector3(0.0f, 0.0f, 0.0f), x = 240.0f, y = 112.0f, onScreen = true },
		// 8.4 x 5.6 units of the street plane z 0 fill the 480 x 320 screen.
		new Projection { name = "street right edge", point = new Vector3(-4.2f, 0.8321476f, 0.0f), x = 480.0f, y = 160.0f, onScreen = true },
		new Projection { name = "street top edge", point = new Vector3(0.0f, 0.8321476f + 2.8f, 0.0f), x = 240.0f, y = 320.0f, onScreen = true },
		new Projection { name = "HUD button row", hud = true, point = new Vector3(0.0f, -2.37f, 0.0f), x = float.NaN, y = 24.5f, onScreen = true },
		new Projection { name = "HUD parked above", hud = true, point = new Vector3(0.0f, 3.0f, 0.0f), x = float.NaN, y = float.NaN, onScreen = false },
		new Projection { name = "HUD parked below", hud = true, point = new Vector3(0.0f, -4.37f, 0.0f), x = float.NaN, y = float.NaN, onScreen = false },
		new Projection { name = "HUD parked right", hud = true, point = new Vector3(9.0f, 0.0f, 0.0f), x = float.NaN, y = float.NaN, onScreen = false },
	};

	[Test]
	public static void PointsOfTheStreetAndTheHudLandWhereTheGameExpects()
	{
		GameTest.Begin();
		Transform hudRoot = GameTest.Object(SceneNames.HudRoot).transform;
		Assert.AreSame(HudCamera().transform, hudRoot.parent);
		Assert.AreEqual(new Vector3(0.0f, 0.0f, 24.37534f), hudRoot.localPosition);
		foreach (Projection p in kProjections)
		{
			Vector3 local = p.point;
			Vector3 world = p.hud ? hudRoot.INTERNAL_CALL_TransformPoint(ref local) : p.point;
			Vector3 screen = GameTest.OnScreen(p.hud ? HudCamera() : Camera.main, world);
			if (!float.IsNaN(p.x))
				GameTest.AreNear(p.x, screen.x, 1.0f, p.name + ", x");
			if (!float.IsNaN(p.y))
				GameTest.AreNear(p.y, screen.y, 1.0f, p.name + ", y");
			// Within a pixel of the screen's edges (the edge points land on
			// them give or take rounding).
			bool onScreen = screen.x >= -1.0f && screen.x <= 481.0f && screen.y >= -1.0f && screen.y <= 321.0f && screen.z > 0.0f;
			Assert.IsTrue(p.onScreen == onScreen, p.name + " at " + screen + (p.onScreen ? " is off screen" : " is on screen"));
		}
	}

	[Test]
	public static void BackgroundsAndStreetMarkersStandWhereTheWrapExpects()
	{
		GameTest.Begin();
		Transform first = GameTest.Object(SceneNames.Background1).transform;
		Transform second = GameTest.Object(SceneNames.Background2).transform;
		Assert.AreEqual(0.0f, first.position.x);
		Assert.AreEqual(8.0f, second.position.x);
		foreach (Transform piece in new[] { first, second })
		{
			// 16 units wide, behind the houses' fronts at z 0.
			Bounds bounds = piece.renderer.bounds;
			GameTest.AreNear(8.0f, bounds.m_Extents.x, 1e-4f, piece.name + " half width");
			Assert.IsTrue(bounds.m_Center.z < -3.0f, piece.name + " stands in front of the houses");
		}
		foreach (string marker in new[] { SceneNames.StreetLimit, SceneNames.DayEndMarker })
		{
			GameObject go = GameTest.Object(marker);
			Assert.IsNull(go.transform.parent);
			Assert.AreEqual(1, Native.GetComponents(go, typeof(Component)).Length);
		}
	}

	[Test]
	public static void TheDayEndSignSweepsAcrossTheScreenOnce()
	{
		GameTest.Begin();
		GameObject sign = GameTest.Object(SceneNames.DayEndSign);
		Transform hudRoot = GameTest.Object(SceneNames.HudRoot).transform;
		Assert.AreSame(hudRoot, sign.transform.parent);
		Assert.IsFalse(sign.active, "the sign is on at load");
		Assert.AreEqual(10.8f, sign.transform.localPosition.x);
		Assert.IsNotNull(sign.GetComponent(typeof(ScrollingObject)));
		// Its own x axis points toward decreasing x of the HUD root, or it
		// would never arrive; its card faces the camera.
		Vector3 signX = sign.transform.TransformDirection(new Vector3(1.0f, 0.0f, 0.0f));
		Assert.IsTrue(Dot(signX, hudRoot.TransformDirection(new Vector3(1.0f, 0.0f, 0.0f))) < -0.999f, "the sign's x runs the wrong way");
		Transform card = sign.transform.Find(SceneNames.DayEndSignCard);
		Vector3 cardFront = card.TransformDirection(new Vector3(0.0f, 0.0f, -1.0f));
		Assert.IsTrue(Dot(cardFront, Camera.main.transform.TransformDirection(new Vector3(0.0f, 0.0f, 1.0f))) < -0.999f, "the card does not face the camera");

		sign.active = true;
		float crossed = GameTest.FramesUntil(() => sign.transform.localPosition.x <= 0.0f, 60);
		Assert.IsTrue(crossed > 0.0f && crossed <= 0.42f, "crossed local x 0 after " + crossed + " s");
		float off = GameTest.FramesUntil(() => !sign.active, 120);
		Assert.IsTrue(off > 0.0f, "the sign never switched off");
		GameTest.AreNear(0.85f, crossed + off, 0.03f, "seconds until the sign is off");
		Assert.AreEqual(10.8f, sign.transform.localPosition.x);
	}

	[Test]
	public static void TheScreenFadeCoversTheWholeView()
	{
		GameTest.Begin();
		GameObject screenFade = GameTest.Object(SceneNames.ScreenFade);
		Color clear = Native.ReadScreenPixel(240, 160);
		Assert.IsTrue(clear.r + clear.g + clear.b > 0.05f, "the street is drawn black");
		FadeOverlay fade = (FadeOverlay)screenFade.GetComponent(typeof(FadeOverlay));
		fade.fadeMode = GameNames.FadeModeDarken;
		screenFade.active = true;
		GameTest.Frames(80);
		int[][] points = { new[] { 0, 0 }, new[] { 479, 0 }, new[] { 0, 319 }, new[] { 479, 319 }, new[] { 240, 160 }, new[] { 240, 20 } };
		foreach (int[] point in points)
		{
			Color pixel = Native.ReadScreenPixel(point[0], point[1]);
			Assert.AreEqual(1.0f, pixel.a);
			Assert.IsTrue(pixel.r + pixel.g + pixel.b == 0.0f, "pixel (" + point[0] + ", " + point[1] + ") is not black: " + pixel);
		}
	}
}
