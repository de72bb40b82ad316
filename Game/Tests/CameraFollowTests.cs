using System;
using VorlanEngine;
using VorlanTests;

// The street camera's follow and the background pieces' wrap on the scene's
// player, each step called after a frame of 1/60 s, so with that frame's
// delta time.
public static class CameraFollowTests
{
	const float kStreetY = 0.8321476f;

	static void Near(float expected, float actual, float tolerance, string what)
	{
		if (!(Math.Abs(expected - actual) <= tolerance))
			Assert.Fail(what + ": " + actual.ToString("R") + ", expected " + expected.ToString("R"));
	}

	static void Follow(Playercontrol p, int frames)
	{
		GameTest.Frames(1);
		Near(GameTest.kFrame, Time.deltaTime, 1e-6f, "delta time between frames");
		for (int i = 0; i < frames; ++i)
			p.UpdateCamera();
	}

	// A case: the player's x and facing, the ends of the street, and where
	// the camera's x settles (its y always at the street's height).
	sealed class Case
	{
		public string name;
		public float playerX;
		public float scaleX;
		public float limitX;
		public float markerX;
		public float expectX;
	}

	static readonly Case[] kCases = {
		new Case { name = "facing forward looks ahead at smaller x", playerX = 0.0f, scaleX = 1.0f, limitX = 10.0f, markerX = -10.0f, expectX = -0.7f },
		new Case { name = "facing back looks ahead at larger x", playerX = 0.0f, scaleX = -1.0f, limitX = 10.0f, markerX = -10.0f, expectX = 0.7f },
		new Case { name = "near the limit stops 3 inside it", playerX = 9.0f, scaleX = -1.0f, limitX = 10.0f, markerX = -10.0f, expectX = 7.0f },
		new Case { name = "near the day's end stops 3 inside it", playerX = -9.5f, scaleX = 1.0f, limitX = 10.0f, markerX = -10.0f, expectX = -7.0f },
		new Case { name = "a street too short takes the limit's side", playerX = 0.0f, scaleX = -1.0f, limitX = 2.0f, markerX = 0.0f, expectX = -1.0f },
	};

	[Test]
	public static void TheCameraSettlesAheadOfThePlayerInsideTheStreet()
	{
		foreach (Case c in kCases)
		{
			GameTest.Begin();
			using (TestScene scene = new TestScene())
			{
				Playercontrol p = PlayercontrolTests.ScenePlayer();
				GameTest.SetX(p.myTransform, c.playerX);
				p.myTransform.localScale = new Vector3(c.scaleX, 1.0f, 1.0f);
				GameTest.SetX(p.streetLimit, c.limitX);
				GameTest.SetX(p.dayEndMarker, c.markerX);
				float z = p.cameraTransform.position.z;
				float lowest = float.MaxValue;
				float highest = float.MinValue;
				for (int i = 0; i < 200; ++i)
				{
					Follow(p, 1);
					lowest = Math.Min(lowest, p.cameraTransform.position.x);
					highest = Math.Max(highest, p.cameraTransform.position.x);
				}
				Vector3 at = p.cameraTransform.position;
				Near(c.expectX, at.x, 1e-4f, c.name + ": x");
				Near(kStreetY, at.y, 1e-4f, c.name + ": y");
				Near(z, at.z, 0.0f, c.name + ": z kept");
				if (c.limitX - c.markerX >= 6.0f)
				{
					Assert.IsTrue(lowest >= c.markerX + 3.0f - 1e-4f && highest <= c.limitX - 3.0f + 1e-4f,
						c.name + ": the camera left the street (" + lowest + " .. " + highest + ")");
				}
			}
		}
	}

	[Test]
	public static void EnteringAHouseTakesTheCameraToTheDoorPastTheEnds()
	{
		GameTest.Begin();
		using (TestScene scene = new TestScene())
		{
			Playercontrol p = PlayercontrolTests.ScenePlayer();
			GameObject door = scene.Create("door");
			door.transform.position = new Vector3(-12.0f, 0.0f, 1.5f);
			GameTest.SetX(p.streetLimit, 10.0f);
			GameTest.SetX(p.dayEndMarker, -10.0f);
			p.enteringHouse = true;
			p.houseDoor = door.transform;
			Follow(p, 200);
			Near(-12.0f, p.cameraTransform.position.x, 1e-4f, "x at the door");
			Near(1.1f, p.cameraTransform.position.y, 1e-4f, "y at the door");
		}
	}

	[Test]
	public static void ALongFrameTakesTheCameraToItsTargetAtOnce()
	{
		GameTest.Begin();
		using (TestScene scene = new TestScene())
		{
			Playercontrol p = PlayercontrolTests.ScenePlayer();
			GameTest.SetX(p.myTransform, 1.0f);
			p.myTransform.localScale = Vector3.one;
			GameTest.SetX(p.streetLimit, 10.0f);
			GameTest.SetX(p.dayEndMarker, -10.0f);
			GameTest.Frame(0.25f);
			p.UpdateCamera();
			Near(0.3f, p.cameraTransform.position.x, 1e-5f, "x after the long frame");
			Near(kStreetY, p.cameraTransform.position.y, 1e-6f, "y after the long frame");
		}
	}

	// Pieces at d from the camera: what one wrap step leaves them at.
	sealed class WrapCase
	{
		public float d1, d2;
		public float after1, after2;
	}

	static readonly WrapCase[] kWrapCases = {
		new WrapCase { d1 = 8.0f, d2 = 0.0f, after1 = -8.0f, after2 = 0.0f },
		new WrapCase { d1 = -8.0f, d2 = 0.0f, after1 = -8.0f, after2 = 0.0f },
		new WrapCase { d1 = -8.5f, d2 = 0.0f, after1 = 7.5f, after2 = 0.0f },
		new WrapCase { d1 = 0.0f, d2 = 8.0f, after1 = 0.0f, after2 = -8.0f },
		new WrapCase { d1 = 0.0f, d2 = -9.0f, after1 = 0.0f, after2 = 7.0f },
		// Both off: only the first piece moves this frame.
		new WrapCase { d1 = 20.0f, d2 = 20.0f, after1 = 4.0f, after2 = 20.0f },
	};

	[Test]
	public static void BackgroundPiecesJumpOneAFrameTowardTheCamera()
	{
		GameTest.Begin();
		using (TestScene scene = new TestScene())
		{
			Playercontrol p = PlayercontrolTests.ScenePlayer();
			float cam = p.cameraTransform.position.x;
			foreach (WrapCase c in kWrapCases)
			{
				GameTest.SetX(p.background1, cam + c.d1);
				GameTest.SetX(p.background2, cam + c.d2);
				p.WrapBackground();
				string name = "pieces at d " + c.d1 + ", " + c.d2;
				Near(c.after1, p.background1.position.x - cam, 1e-4f, name + ": background1");
				Near(c.after2, p.background2.position.x - cam, 1e-4f, name + ": background2");
			}
			// A camera far off brings both pieces back over several frames.
			GameTest.SetX(p.background1, cam + 40.0f);
			GameTest.SetX(p.background2, cam + 56.0f);
			for (int i = 0; i < 8; ++i)
				p.WrapBackground();
			Assert.IsTrue(Math.Abs(p.background1.position.x - cam) <= 8.0f && Math.Abs(p.background2.position.x - cam) <= 8.0f,
				"the pieces came back under the camera");
		}
	}
}
