using System;
using VorlanEngine;
using VorlanTests;

// The touch phase on the scene's player: the screen's regions, the house
// band's rays, and a visit to a house from the touch that goes in to the
// touch that comes out.
public static class TouchTests
{
	const float kFrame = GameTest.kFrame;

	// Touches held for a frame, with the player facing one way in one phase
	// of the day, and the controls they leave set.
	sealed class RegionCase
	{
		public string name;
		public float[] points;
		public float facing = 1.0f;
		public int dayPhase;
		public int moveRight, moveLeft, fire, change, houseLatch, shopLatch;
	}

	static RegionCase Case(string name, float x, float y)
	{
		return new RegionCase { name = name, points = new[] { x, y } };
	}

	static readonly RegionCase[] kRegions = {
		Case("between the walk-back and fire buttons", 90.0f, 40.0f),
		Case("between the fire and walk buttons", 390.0f, 40.0f),
		new RegionCase { name = "walk forward", points = new[] { 450.0f, 40.0f }, moveRight = 1 },
		new RegionCase { name = "walk forward at its corner", points = new[] { 400.0f, 80.0f }, moveRight = 1 },
		new RegionCase { name = "walk back", points = new[] { 40.0f, 40.0f }, moveLeft = 1 },
		new RegionCase { name = "both walk buttons", points = new[] { 450.0f, 40.0f, 40.0f, 40.0f }, moveRight = 1, moveLeft = 1 },
		new RegionCase { name = "switch", points = new[] { 40.0f, 260.0f }, change = 2 },
		new RegionCase { name = "fire", points = new[] { 100.0f, 80.0f }, fire = 2 },
		new RegionCase { name = "fire, far end", points = new[] { 380.0f, 0.0f }, fire = 2 },
		Case("above the fire bar", 240.0f, 81.0f),
		new RegionCase { name = "house band, forward, left edge", points = new[] { 120.0f, 100.0f }, houseLatch = 1 },
		new RegionCase { name = "house band, forward, right edge", points = new[] { 280.0f, 215.0f }, houseLatch = 1 },
		Case("left of the forward house band", 119.0f, 160.0f),
		Case("right of the forward house band", 281.0f, 160.0f),
		Case("above the house band", 240.0f, 216.0f),
		new RegionCase { name = "house band, back, left edge", points = new[] { 200.0f, 160.0f }, facing = -1.0f, houseLatch = 1 },
		new RegionCase { name = "house band, back, right edge", points = new[] { 360.0f, 160.0f }, facing = -1.0f, houseLatch = 1 },
		new RegionCase { name = "left of the back house band", points = new[] { 199.0f, 160.0f }, facing = -1.0f },
		new RegionCase { name = "shop band", points = new[] { 240.0f, 121.0f }, dayPhase = 1, shopLatch = 1 },
		new RegionCase { name = "shop band, top", points = new[] { 240.0f, 239.0f }, dayPhase = 2, shopLatch = 1 },
		new RegionCase { name = "shop band's lower edge", points = new[] { 240.0f, 120.0f }, dayPhase = 1 },
		new RegionCase { name = "shop band's upper edge", points = new[] { 240.0f, 240.0f }, dayPhase = 1 },
		new RegionCase { name = "house band during the shop", points = new[] { 240.0f, 110.0f }, dayPhase = 1 },
		new RegionCase { name = "switch during the shop", points = new[] { 0.0f, 320.0f }, dayPhase = 3, change = 2 },
	};

	[Test]
	public static void EachRegionTakesItsTouches()
	{
		foreach (RegionCase c in kRegions)
		{
			GameTest.Begin();
			using (FrameFixture f = new FrameFixture())
			{
				Playercontrol p = f.player;
				p.dayPhase = c.dayPhase;
				p.myTransform.localScale = new Vector3(c.facing, 1.0f, 1.0f);
				// The shop's stand-in buys nothing and the day's later steps do
				// not run: the game does not drive the player here.
				float x = p.myTransform.position.x;
				for (int i = 0; i < c.points.Length; i += 2)
					GameTest.Touch(i, iPhoneTouchPhase.Began, c.points[i], c.points[i + 1]);
				f.Frames(1);
				int[] got = { p.moveRightInput, p.moveLeftInput, p.fireInput, p.switchInput, p.houseTouchLatch, p.shopTouchLatch };
				int[] expected = { c.moveRight, c.moveLeft, c.fire, c.change, c.houseLatch, c.shopLatch };
				string[] names = { "moveRightInput", "moveLeftInput", "fireInput", "switchInput", "houseTouchLatch", "shopTouchLatch" };
				for (int i = 0; i < got.Length; ++i)
				{
					if (got[i] != expected[i])
						Assert.Fail(c.name + ": " + names[i] + " is " + got[i] + ", expected " + expected[i]);
				}
				Assert.IsTrue(p.rightButtonVisual.localPosition.y == (c.moveRight == 1 ? -2.37f : -4.37f), c.name + ": forward button at " + p.rightButtonVisual.localPosition.y);
				Assert.IsTrue(p.leftButtonVisual.localPosition.y == (c.moveLeft == 1 ? -2.37f : -4.37f), c.name + ": back button at " + p.leftButtonVisual.localPosition.y);
				Assert.IsFalse(p.enteringHouse, c.name + ": went into a house");
				if (c.moveRight == c.moveLeft)
					Assert.IsTrue(p.myTransform.position.x == x, c.name + ": the player moved");

				// Let go: everything is released in the first frame without
				// the touches, the visuals back at rest.
				for (int i = 0; i < c.points.Length; i += 2)
					GameTest.Touch(i, iPhoneTouchPhase.Ended, c.points[i], c.points[i + 1]);
				f.Frames(2);
				Assert.IsTrue(p.moveRightInput == 0 && p.moveLeftInput == 0 && p.fireInput == 0 && p.switchInput == 0
					&& p.houseTouchLatch == 0 && p.shopTouchLatch == 0, c.name + ": released");
				Assert.AreEqual(-4.37f, p.rightButtonVisual.localPosition.y);
			}
		}
	}

	[Test]
	public static void WhileTheDoorClipPlaysTheFireButtonIsNotThere()
	{
		GameTest.Begin();
		using (FrameFixture f = new FrameFixture())
		{
			Playercontrol p = f.player;
			p.fireInput = 2;
			p.loopSoundE2.Play();
			Assert.IsTrue(p.loopSoundE2.isPlaying, "the loop plays");
			p.myAnimation.Play(GameNames.ClipReappearPrefix + p.weaponIndex);
			f.Press(0, 240.0f, 40.0f);
			Assert.AreEqual(0, p.fireInput);
			Assert.IsFalse(p.loopSoundE2.isPlaying, "the loop stops");
			Assert.IsTrue(p.loopEndSoundE2.isPlaying, "its end plays");
		}
	}

	[Test]
	public static void WhileTheGameDrivesThePlayerTouchesAreIgnored()
	{
		foreach (bool dead in new[] { false, true })
		{
			GameTest.Begin();
			using (FrameFixture f = new FrameFixture())
			{
				Playercontrol p = f.player;
				if (dead)
					p.health = 0;
				else
					p.autoPilot = true;
				p.speedFactor = 0.5f;
				p.fireInput = 1;
				p.switchInput = 1;
				p.houseTouchLatch = 1;
				p.loopSoundE3.Play();
				GameTest.Touch(0, iPhoneTouchPhase.Began, 450.0f, 40.0f);
				GameTest.Touch(1, iPhoneTouchPhase.Began, 240.0f, 40.0f);
				GameTest.Touch(2, iPhoneTouchPhase.Began, 40.0f, 260.0f);
				f.Frames(1);
				string what = dead ? "dead" : "driven";
				Assert.IsTrue(p.moveRightInput == 0 && p.fireInput == 0 && p.switchInput == 0 && p.houseTouchLatch == 0, what + ": released");
				Assert.AreEqual(-4.37f, p.rightButtonVisual.localPosition.y);
				Assert.AreEqual(0.5f, p.speedFactor);
				Assert.IsFalse(p.loopSoundE3.isPlaying, what + ": the loop stops");
				Assert.IsTrue(p.loopEndSoundE3.isPlaying, what + ": its end plays");
			}
		}
	}

	// The speed factor after the touches: slowed by a shot, less by a hit.
	[Test]
	public static void TheWalkSlowsAfterAShotAndWhileHit()
	{
		GameTest.Begin();
		using (FrameFixture f = new FrameFixture())
		{
			Playercontrol p = f.player;
			p.firingSlowdown = true;
			p.fireCooldown = 0.05f;
			f.Frames(1);
			Assert.AreEqual(0.3f, p.speedFactor);
			Assert.IsTrue(p.firingSlowdown, "kept while the cooldown runs");
			f.Frames(5);
			Assert.IsFalse(p.firingSlowdown, "over with the cooldown");
			p.myAnimation.Play(GameNames.ClipHitPrefix + p.weaponIndex);
			f.Frames(1);
			Assert.AreEqual(0.5f, p.speedFactor);
			f.Frames(60);
			Assert.AreEqual(1.0f, p.speedFactor);
			// Walking at the slowed pace.
			p.firingSlowdown = true;
			p.fireCooldown = 1.0f;
			float x = p.myTransform.position.x;
			f.Press(0, 450.0f, 40.0f);
			GameTest.AreNear(-1.8f * 0.3f * kFrame, p.myTransform.position.x - x, 1e-5f, "a slowed step");
		}
	}

	// The touch phase moves the camera, before the frame's walk: it settles
	// ahead of the player in the facing direction; while the game drives
	// the player it stays.
	[Test]
	public static void TheCameraFollowsThePlayerWhileTheTouchesAreRead()
	{
		GameTest.Begin();
		using (FrameFixture f = new FrameFixture())
		{
			Playercontrol p = f.player;
			f.Frames(240);
			GameTest.AreNear(p.myTransform.position.x - 0.7f, p.cameraTransform.position.x, 1e-4f, "camera x facing forward");
			GameTest.AreNear(0.8321476f, p.cameraTransform.position.y, 1e-6f, "camera y");
			f.Press(0, 40.0f, 40.0f);
			f.Frames(29);
			f.Lift(0, 40.0f, 40.0f);
			f.Frames(240);
			GameTest.AreNear(p.myTransform.position.x + 0.7f, p.cameraTransform.position.x, 1e-4f, "camera x facing back");
			p.autoPilot = true;
			GameTest.SetX(p.myTransform, p.myTransform.position.x - 3.0f);
			float x = p.cameraTransform.position.x;
			f.Frames(30);
			Assert.AreEqual(x, p.cameraTransform.position.x);
		}
	}

	// One of the street's houses (the scene's first house prefab) just
	// ahead of the player, where the camera looks, as a money house, and the
	// screen point of its front.
	sealed class Visit : IDisposable
	{
		public readonly FrameFixture f = new FrameFixture();
		public readonly Playercontrol p;
		public readonly HouseScript house;
		public readonly Transform door;
		public readonly Vector2 front;
		public readonly int moneyBefore;

		public Visit()
		{
			p = f.player;
			// The camera where it settles behind the player facing forward.
			Vector3 cam = p.cameraTransform.position;
			cam.x = p.myTransform.position.x - 0.7f;
			p.cameraTransform.position = cam;
			Vector3 at = new Vector3(cam.x - 0.5f, 0.05536f, -1.5624f);
			house = (HouseScript)((Transform)VorlanEngine.Object.Instantiate(p.housePrefabs, at, Quaternion.identity)).GetComponent(typeof(HouseScript));
			house.houseName = GameNames.SaveKeyMoney;
			house.houseValue = 40;
			door = house.transform.Find(GameNames.DoorChildName);
			front = f.ScreenPoint(house.transform.position + new Vector3(0.0f, 1.0f, 0.0f));
			Assert.IsTrue(front.x >= 120.0f && front.x <= 280.0f && front.y >= 100.0f && front.y <= 215.0f,
				"the house's front in the house band: " + front.x + ", " + front.y);
			moneyBefore = p.money;
		}

		public Texture Sign
		{
			get { return house.transform.Find(GameNames.SearchedChildName).renderer.material.mainTexture; }
		}

		public void Dispose()
		{
			Native.DestroyImmediate(house.gameObject);
			f.Dispose();
		}
	}

	[Test]
	public static void AVisitWalksToTheDoorHidesSearchesOnceAndLeavesOnAFreshTouch()
	{
		GameTest.Begin();
		using (Visit v = new Visit())
		{
			Playercontrol p = v.p;
			FrameFixture f = v.f;
			Texture plain = v.Sign;
			f.Press(0, v.front.x, v.front.y);
			Assert.IsTrue(p.enteringHouse, "went in");
			Assert.IsTrue(p.houseDoor == v.door, "houseDoor is the house's door");
			Assert.IsTrue(p.houseAnimation == v.house.animation, "houseAnimation is the house's");
			Assert.IsTrue(p.houseAnimation[GameNames.ClipHouseDoor].enabled, "the door swings");
			Assert.IsTrue(p.doorSound.isPlaying, "the door sounds");
			Assert.IsTrue(f.State(GameNames.ClipReappearPrefix).enabled, "the player's door clip plays");
			Assert.AreEqual(0.0f, p.houseTimer);
			Assert.AreEqual(1.0f, p.myTransform.localScale.x);
			Assert.AreEqual(1, p.houseTouchLatch);

			// The finger stays down: it walks to the door by 0.33 s, then is
			// hidden, standing, and the camera goes to the door.
			float walked = GameTest.FramesUntil(delegate { return p.houseTimer > 0.33f; }, 60);
			GameTest.AreNear(0.33f + kFrame, walked, kFrame, "inside after");
			Assert.IsFalse(p.myRenderer.enabled, "hidden inside");
			Vector3 at = p.myTransform.position;
			Vector3 to = v.door.position;
			Assert.IsTrue(Math.Abs(at.x - to.x) < 0.01f && Math.Abs(at.y - to.y) < 0.01f && Math.Abs(at.z - to.z) < 0.01f,
				"at the door: " + at.x + ", " + at.y + ", " + at.z);
			Assert.IsFalse(f.State(GameNames.ClipReappearPrefix).enabled, "the door clip is off");
			Assert.IsTrue(f.State(GameNames.ClipStandPrefix).enabled, "standing inside");
			Assert.IsFalse(v.house.searched, "not searched yet");

			// Searched once, at 1.4 s.
			float before = p.houseTimer;
			for (int frame = 0; frame < 120 && !v.house.searched; ++frame)
			{
				before = p.houseTimer;
				f.Frames(1);
			}
			Assert.IsTrue(v.house.searched, "searched");
			Assert.IsTrue(before < 1.4f && before + kFrame >= 1.4f - 1e-5f, "searched in the frame that reached 1.4 s, from " + before);
			Assert.AreEqual(5.0f, p.houseTimer);
			Assert.IsTrue(v.Sign == v.house.houseTexture, "the sign shows the house's texture");
			Assert.IsFalse(plain == v.house.houseTexture, "the texture changed");
			Assert.AreEqual(v.moneyBefore + 40, p.money);
			Assert.IsTrue((bool)p.lootPopup, "the loot rises");
			Assert.IsTrue(p.rewardSound.isPlaying, "the reward sounds");
			f.Frames(60);
			Assert.AreEqual(v.moneyBefore + 40, p.money);
			GameTest.AreNear(6.0f, p.houseTimer, 0.01f, "the timer runs on from the mark");
			Assert.IsTrue(p.enteringHouse, "still inside while the finger stays down");
			GameTest.AreNear(v.door.position.x, p.cameraTransform.position.x, 1e-3f, "camera at the door");
			GameTest.AreNear(1.1f, p.cameraTransform.position.y, 1e-3f, "camera's height at the door");

			// Out: the finger lifts, then a fresh touch anywhere but the
			// switch corner.
			f.Lift(0, v.front.x, v.front.y);
			f.Frames(2);
			Assert.IsTrue(p.enteringHouse, "lifting does not leave");
			f.Press(1, 40.0f, 260.0f);
			Assert.IsTrue(p.enteringHouse, "the switch corner does not leave");
			Assert.AreEqual(1, p.switchInput == 2 ? 1 : 0);
			f.Lift(1, 40.0f, 260.0f);
			p.myTransform.localScale = new Vector3(-1.0f, 1.0f, 1.0f);
			p.doorSound.Stop();
			f.Press(2, 450.0f, 300.0f);
			Assert.IsFalse(p.enteringHouse, "out");
			Assert.IsTrue(p.myRenderer.enabled, "shown");
			Assert.AreEqual(1.0f, p.myTransform.localScale.x);
			Assert.IsTrue(f.State(GameNames.ClipReappearPrefix).enabled, "the door clip plays");
			Assert.IsTrue(p.houseAnimation[GameNames.ClipHouseDoor].enabled, "the door swings");
			Assert.IsTrue(p.doorSound.isPlaying, "the door sounds");
			Assert.AreEqual(v.moneyBefore + 40, p.money);
		}
	}

	[Test]
	public static void LeavingBeforeTheSearchFindsNothing()
	{
		GameTest.Begin();
		using (Visit v = new Visit())
		{
			Playercontrol p = v.p;
			FrameFixture f = v.f;
			Texture plain = v.Sign;
			f.Press(0, v.front.x, v.front.y);
			f.Lift(0, v.front.x, v.front.y);
			f.Frames(30);
			f.Press(1, v.front.x, v.front.y);
			Assert.IsFalse(p.enteringHouse, "out");
			float timer = p.houseTimer;
			Assert.IsTrue(timer < 1.4f, "left at " + timer);
			f.Lift(1, v.front.x, v.front.y);
			f.Frames(120);
			Assert.IsFalse(v.house.searched, "searched");
			Assert.IsTrue(v.Sign == plain, "the sign kept its texture");
			Assert.AreEqual(v.moneyBefore, p.money);
			Assert.AreEqual(timer, p.houseTimer);
			// The lifted finger's frame counted as a touch of the band: a new
			// one goes in again, from a timer of 0.
			f.Press(2, v.front.x, v.front.y);
			Assert.IsTrue(p.enteringHouse, "in again");
			Assert.AreEqual(0.0f, p.houseTimer);
		}
	}

	// A ray of the house band that hits something other than a house: the
	// touch is used up, and the house of the last visit stays the player's.
	[Test]
	public static void AHouseTouchOnAnythingElseIsIgnored()
	{
		GameTest.Begin();
		using (Visit v = new Visit())
		{
			Playercontrol p = v.p;
			FrameFixture f = v.f;
			p.houseDoor = v.door;
			p.houseAnimation = v.house.animation;
			Vector3 cam = p.cameraTransform.position;
			GameObject crate = f.Crate(cam.x - 0.5f);
			Vector2 at = f.ScreenPoint(crate.transform.position);
			Assert.IsTrue(at.x >= 120.0f && at.x <= 280.0f && at.y >= 100.0f && at.y <= 215.0f, "the crate in the house band: " + at.x + ", " + at.y);
			RaycastHit hit;
			Ray ray = p.touchCamera.ScreenPointToRay(new Vector3(at.x, at.y, 0.0f));
			Assert.IsTrue(Physics.Raycast(ray, out hit, 100.0f) && hit.transform == crate.transform, "the crate is hit first");
			f.Press(0, at.x, at.y);
			Assert.IsFalse(p.enteringHouse, "went in");
			Assert.AreEqual(1, p.houseTouchLatch);
			Assert.IsTrue(p.houseDoor == v.door, "houseDoor kept");
			Assert.IsTrue(p.houseAnimation == v.house.animation, "houseAnimation kept");
			// The same finger held over the house: the latch holds it back.
			GameTest.Touch(0, iPhoneTouchPhase.Moved, v.front.x, v.front.y);
			f.Frames(1);
			Assert.IsFalse(p.enteringHouse, "a held finger went in");
		}
	}
}
