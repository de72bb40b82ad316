using System;
using VorlanEngine;
using VorlanTests;

// The day cycle's step on the scene's player: the walk-in, the walk to the
// day's end with the sign, the day's end that opens the shop, the walk out
// of the shop and the reset for the next day, and the demonstration's
// camera. Each case drives the step itself, once per frame.
public static class DayCycleTests
{
	sealed class Fixture : IDisposable
	{
		public readonly TestScene scene = new TestScene();
		public readonly Playercontrol player = PlayercontrolTests.ScenePlayer();
		public readonly FadeOverlay fade;

		public Fixture()
		{
			fade = (FadeOverlay)player.screenFade.GetComponent(typeof(FadeOverlay));
			player.zombies = new GameObject[0];
		}

		public GameObject Tagged(string name, string tag, Vector3 position)
		{
			GameObject go = scene.Create(name);
			go.tag = tag;
			go.transform.localPosition = position;
			return go;
		}

		public void Dispose()
		{
			scene.Dispose();
		}

		// The cycle in that phase, the game driving the player, the walk-in
		// over.
		public void Driven(int phase)
		{
			player.dayPhase = phase;
			player.autoPilot = true;
			player.walkingIn = false;
		}

		public Vector3 Position
		{
			get { return player.myTransform.position; }
			set { player.myTransform.position = value; }
		}

		public float MarkerX
		{
			get { return player.dayEndMarker.position.x; }
		}

		public float SignX
		{
			set
			{
				Vector3 p = player.dayEndSign.localPosition;
				p.x = value;
				player.dayEndSign.localPosition = p;
			}
		}

		// One frame with the day cycle's step run first, as the frame update
		// runs it (while the game drives the player).
		public void Step()
		{
			player.moveRightInput = 0;
			if (player.autoPilot)
				player.UpdateGameState();
			GameTest.Frames(1);
		}
	}

	[Test]
	public static void TheWalkInWalksUntilThePlayerStandsInTheStreet()
	{
		GameTest.Begin();
		using (Fixture f = new Fixture())
		{
			Playercontrol p = f.player;
			p.walkingIn = true;
			p.autoPilot = true;
			// One table: the player's x, whether it walks, whether it keeps
			// the walk-in.
			float[] xs = { 6.09f, 0.70001f, 0.7f, -3.0f };
			bool[] walks = { true, true, false, false };
			for (int i = 0; i < xs.Length; ++i)
			{
				p.walkingIn = true;
				p.autoPilot = true;
				p.moveRightInput = 0;
				f.Position = new Vector3(xs[i], 0.0f, 0.0f);
				p.UpdateGameState();
				Assert.AreEqual(walks[i] ? 1 : 0, p.moveRightInput, "x " + xs[i] + ": walking");
				Assert.AreEqual(walks[i], p.walkingIn, "x " + xs[i] + ": walking in");
				Assert.AreEqual(walks[i], p.autoPilot, "x " + xs[i] + ": driven");
			}
		}
	}

	// The end of a day at its marker, with the player 1 past it (still
	// walking) or 3 past it (the sign runs), and the sign before or past the
	// middle of the screen.
	[Test]
	public static void TheDayEndsWhenTheSignHasCrossed()
	{
		GameTest.Begin();
		using (Fixture f = new Fixture())
		{
			Playercontrol p = f.player;
			f.Driven(1);
			p.day = 4;
			float marker = f.MarkerX;

			f.Position = new Vector3(marker - 1.0f, 0.0f, 0.0f);
			p.UpdateGameState();
			Assert.AreEqual(1, p.moveRightInput, "walks on while less than 2 past the marker");
			Assert.IsFalse(p.dayEndSign.gameObject.active, "the sign waits");

			f.Position = new Vector3(marker - 2.0f, 0.0f, 0.0f);
			p.moveRightInput = 0;
			p.UpdateGameState();
			Assert.AreEqual(0, p.moveRightInput, "stops 2 past the marker");
			Assert.IsTrue(p.dayEndSign.gameObject.active, "the sign runs");
			Assert.AreEqual(1, p.dayPhase, "the sign has not crossed yet");

			// The sign crosses: the day ends.
			GameObject zombie = f.scene.Create("zombie");
			p.zombies = new[] { zombie };
			GameObject prop = f.Tagged("bin", GameNames.TagStreetProp, new Vector3(3.0f, 0.2f, -2.0f));
			p.dayCompleteRenderer.enabled = true;
			f.SignX = 0.0f;
			string log = GameTest.Captured(p.UpdateGameState);
			Assert.AreEqual(2, p.dayPhase);
			Assert.IsFalse(p.autoPilot, "the player has the shop");
			Assert.AreEqual(5, p.day);
			Assert.AreEqual(5, PlayerPrefs.GetInt(GameNames.SaveKeyDay), "saved");
			Assert.IsTrue(log.Contains("game: day complete day=5"), log);
			Assert.AreEqual(new Vector3(marker - 2.0f - 5.0f, 0.1075f, -1.4f), p.shopBoard.position, "the shop opened");
			Assert.AreEqual(marker - 2.0f - 11.0f, f.MarkerX, "the way out of the shop");
			Assert.IsFalse(p.dayCompleteRenderer.enabled, "the card goes");
			Assert.AreEqual(new Vector3(3.0f, -10.0f, -2.0f), prop.transform.localPosition, "the props are put away");
			GameTest.Frames(1);
			Assert.IsFalse(Native.IsAlive(zombie), "the zombies are gone");
		}
	}

	[Test]
	public static void TheLastDayStaysButStillSavesAndOpensTheShop()
	{
		GameTest.Begin();
		using (Fixture f = new Fixture())
		{
			Playercontrol p = f.player;
			f.Driven(1);
			p.day = 99;
			f.Position = new Vector3(f.MarkerX - 2.5f, 0.0f, 0.0f);
			f.SignX = -0.5f;
			p.UpdateGameState();
			Assert.AreEqual(2, p.dayPhase);
			Assert.AreEqual(99, p.day);
			Assert.AreEqual(99, PlayerPrefs.GetInt(GameNames.SaveKeyDay));
			Assert.AreEqual(0.1075f, p.shopBoard.position.y, "the shop opened");
		}
	}

	// A sign already past the middle when the day is complete ends the day
	// on the first frame, which still walks the player.
	[Test]
	public static void ASignAlreadyAcrossEndsTheDayOnItsFirstFrame()
	{
		GameTest.Begin();
		using (Fixture f = new Fixture())
		{
			Playercontrol p = f.player;
			f.Driven(1);
			f.Position = new Vector3(f.MarkerX + 1.5f, 0.0f, 0.0f);
			f.SignX = -3.0f;
			p.moveRightInput = 0;
			p.UpdateGameState();
			Assert.AreEqual(1, p.moveRightInput, "this frame still walks");
			Assert.AreEqual(2, p.dayPhase);
			Assert.IsFalse(p.autoPilot, "the next frames are the player's");
		}
	}

	// Leaving the shop: the screen darkens while the player walks on, then the
	// next day is set up and the screen clears.
	[Test]
	public static void LeavingTheShopDarkensAndSetsUpTheNextDay()
	{
		GameTest.Begin();
		using (Fixture f = new Fixture())
		{
			Playercontrol p = f.player;
			p.day = 6;
			f.Driven(3);
			f.Position = new Vector3(-20.0f, 0.0f, 0.0f);
			p.ShowShop();
			float marker = f.MarkerX;
			Assert.IsFalse(p.screenFade.active, "no fade in the shop");
			f.fade.fadeTimer = 0.25f;
			f.fade.fadeMode = GameNames.FadeModeClear;

			f.Position = new Vector3(marker - 1.9f, 0.0f, 0.0f);
			p.UpdateGameState();
			Assert.IsTrue(p.screenFade.active, "the dark comes");
			Assert.AreEqual(GameNames.FadeModeDarken, f.fade.fadeMode);
			Assert.AreEqual(0.25f, f.fade.fadeTimer, "its timer runs on");
			Assert.AreEqual(1, p.moveRightInput, "walks on");
			Assert.AreEqual(3, p.dayPhase);

			GameObject house = f.Tagged("old house", GameNames.TagHouse, new Vector3(-30.0f, 0.0f, -1.5f));
			Vector3 camera = p.cameraTransform.localPosition;
			p.cameraTransform.localPosition = new Vector3(-22.0f, camera.y, camera.z);
			f.Position = new Vector3(marker - 2.0f, 0.3f, 0.4f);
			p.moveRightInput = 0;
			p.spawnTimerA = -1.0f;
			p.spawnTimerB = -1.0f;
			string log = GameTest.Captured(p.UpdateGameState);
			Assert.AreEqual(0, p.moveRightInput);
			Assert.AreEqual(new Vector3(6.09f, 0.3f, 0.4f), p.myTransform.localPosition, "the player at the day's start");
			Assert.AreEqual(new Vector3(0.0f, camera.y, camera.z), p.cameraTransform.localPosition, "the camera at the day's start");
			Assert.AreEqual(-10.0f, p.shopBoard.localPosition.y, "the board put away");
			Assert.AreEqual(0, p.dayPhase);
			Assert.IsTrue(p.walkingIn && p.autoPilot, "the next day's walk-in");
			Assert.AreEqual(GameNames.FadeModeClear, f.fade.fadeMode);
			Assert.AreEqual(0.0f, f.fade.fadeTimer);
			Assert.IsTrue(p.spawnTimerA >= 3.5f && p.spawnTimerA <= 6.0f, "spawner A in " + p.spawnTimerA);
			Assert.IsTrue(p.spawnTimerB >= 5.0f && p.spawnTimerB <= 7.0f, "spawner B in " + p.spawnTimerB);
			Assert.AreEqual(6, PlayerPrefs.GetInt(GameNames.SaveKeyDay), "saved again with the same day");
			Assert.IsTrue(log.Contains("game: next day day=6"), log);
			GameTest.Frames(1);
			Assert.IsFalse(Native.IsAlive(house), "the old houses are gone");
		}
	}

	// A fade still clearing from the morning when the player leaves the shop
	// finishes, switches itself off, and the next frame darkens.
	[Test]
	public static void AFadeStillClearingFinishesBeforeTheDark()
	{
		GameTest.Begin();
		using (Fixture f = new Fixture())
		{
			Playercontrol p = f.player;
			f.Driven(3);
			f.Position = new Vector3(f.MarkerX + 5.0f, 0.0f, 0.0f);
			Material overlay = p.screenFade.renderer.material;
			overlay.color = new Color(0.0f, 0.0f, 0.0f, 0.1f);
			p.screenFade.active = true;
			f.fade.fadeMode = GameNames.FadeModeClear;
			f.fade.fadeTimer = 1.0f;
			int frames = 0;
			while (p.screenFade.active && frames < 60)
			{
				f.Step();
				++frames;
				if (p.screenFade.active)
					Assert.AreEqual(GameNames.FadeModeClear, f.fade.fadeMode, "still clearing at frame " + frames);
			}
			Assert.IsFalse(p.screenFade.active, "the clearing fade ends");
			Assert.IsTrue(frames > 1, "it took its frames");
			f.Step();
			Assert.IsTrue(p.screenFade.active, "the dark comes the next frame");
			Assert.AreEqual(GameNames.FadeModeDarken, f.fade.fadeMode);
		}
	}

	// In the street and in the shop the step does nothing in normal play; in
	// the demonstration it moves the camera while the player is short of
	// local x 0.6 and not holding weapon B.
	[Test]
	public static void TheStreetAndTheShopAreThePlayersButTheDemonstrationMovesTheCamera()
	{
		GameTest.Begin();
		using (Fixture f = new Fixture())
		{
			Playercontrol p = f.player;
			p.walkingIn = false;
			p.autoPilot = true;
			p.houseDoor = p.myTransform;
			GameTest.Frames(1);
			// x, weapon, demonstration, whether the camera moves.
			object[][] cases = {
				new object[] { 0.59f, GameNames.WeaponNameDefault, false, false },
				new object[] { 0.59f, GameNames.WeaponNameDefault, true, true },
				new object[] { 0.6f, GameNames.WeaponNameDefault, true, false },
				new object[] { -4.0f, GameNames.WeaponNameC, true, true },
				new object[] { -4.0f, GameNames.WeaponNameB, true, false },
			};
			foreach (int phase in new[] { 0, 2 })
			{
				foreach (object[] c in cases)
				{
					p.dayPhase = phase;
					p.isDemo = (bool)c[2];
					p.currentWeapon = (string)c[1];
					f.Position = new Vector3((float)c[0], 0.0f, 0.0f);
					p.cameraTransform.position = new Vector3(8.0f, 0.8321476f, 24.37534f);
					p.moveRightInput = 0;
					p.UpdateGameState();
					string what = "phase " + phase + ", x " + c[0] + ", " + c[1] + (p.isDemo ? ", demonstration" : "");
					Assert.AreEqual((bool)c[3], p.cameraTransform.position.x != 8.0f, what + ": the camera");
					Assert.AreEqual(0, p.moveRightInput, what + ": no walk");
					Assert.AreEqual(phase, p.dayPhase, what + ": the phase");
				}
			}
			p.isDemo = false;
		}
	}

	// The purchases of the shop reach the preferences at the next morning's
	// save, with the day counted at the day's end.
	[Test]
	public static void TheNextMorningsSaveHoldsTheDayAndThePurchases()
	{
		GameTest.Begin();
		using (Fixture f = new Fixture())
		{
			Playercontrol p = f.player;
			p.day = 2;
			p.money = 700;
			p.upgradeLevel0 = 1;
			p.upgradeLevel2 = 0;
			f.Driven(1);
			f.Position = new Vector3(f.MarkerX - 2.0f, 0.0f, 0.0f);
			f.SignX = 0.0f;
			p.UpdateGameState();
			Assert.AreEqual(2, p.dayPhase);
			Assert.AreEqual(0, PlayerPrefs.GetInt(GameNames.SaveKeyUpgrade2), "nothing bought at the day's end");

			p.HandleShopTouch(GameTest.Object(GameNames.ShopButtonB1).transform);
			Assert.AreEqual(1, p.upgradeLevel2);
			f.Driven(3);
			f.Position = new Vector3(f.MarkerX - 2.0f, 0.0f, 0.0f);
			p.UpdateGameState();
			Assert.AreEqual(0, p.dayPhase);
			Assert.AreEqual(3, PlayerPrefs.GetInt(GameNames.SaveKeyDay));
			Assert.AreEqual(200, PlayerPrefs.GetInt(GameNames.SaveKeyMoney));
			Assert.AreEqual(2, PlayerPrefs.GetInt(GameNames.SaveKeyUpgrade0));
			Assert.AreEqual(1, PlayerPrefs.GetInt(GameNames.SaveKeyUpgrade2));
		}
	}

	static string State(Playercontrol p)
	{
		if (p.walkingIn)
			return "walk-in";
		string[] phases = { "street", "day complete", "shop", "leaving" };
		return phases[p.dayPhase];
	}

	// A whole day by the frame update: the walk-in, the street up to the
	// marker (the player put just short of it and walked on by the forward
	// button, held throughout), the day complete, the shop (walked out of),
	// the leaving and the next morning's walk-in. While the game drives
	// the player, a finger on the back button and one on the shop band do
	// nothing.
	[Test]
	public static void ARunGoesThroughADayToTheNextMorning()
	{
		GameTest.Begin();
		using (FrameFixture f = new FrameFixture())
		{
			Playercontrol p = f.player;
			p.StartGame();
			int firstDay = p.day;
			string states = State(p);
			string log = "";
			bool fingersDown = false;
			int savedAtDayEnd = -1;
			for (int frame = 0; frame < 3000; ++frame)
			{
				string before = State(p);
				int money = p.money;
				log += GameTest.Captured(delegate { GameTest.Frames(1); });
				string now = State(p);
				if (now != before)
				{
					states += ", " + now;
					if (now == "street")
					{
						// Just short of the marker, walking on.
						p.myTransform.position = new Vector3(p.dayEndMarker.position.x + 2.5f, 0.0f, 0.0f);
						GameTest.Touch(0, iPhoneTouchPhase.Began, 450.0f, 40.0f);
					}
					if (now == "shop")
						savedAtDayEnd = PlayerPrefs.GetInt(GameNames.SaveKeyDay);
				}
				bool driven = now == "day complete" || now == "leaving";
				if (driven != fingersDown)
				{
					GameTest.Touch(1, driven ? iPhoneTouchPhase.Began : iPhoneTouchPhase.Ended, 40.0f, 40.0f);
					GameTest.Touch(2, driven ? iPhoneTouchPhase.Began : iPhoneTouchPhase.Ended, 240.0f, 180.0f);
					fingersDown = driven;
				}
				if (driven && before == now)
				{
					Assert.AreEqual(0, p.moveLeftInput, now + ": the back button");
					Assert.AreEqual(-4.37f, p.leftButtonVisual.localPosition.y, now + ": the back button's look");
					Assert.AreEqual(money, p.money, now + ": the shop band");
				}
				if (now == "walk-in" && states.EndsWith("leaving, walk-in"))
					break;
			}
			GameTest.Touch(0, iPhoneTouchPhase.Ended, 450.0f, 40.0f);
			Assert.AreEqual("walk-in, street, day complete, shop, leaving, walk-in", states, "the day's states");
			Assert.AreEqual(firstDay + 1, p.day, "the day counted");
			Assert.AreEqual(firstDay + 1, savedAtDayEnd, "saved at the day's end");
			Assert.AreEqual(firstDay + 1, PlayerPrefs.GetInt(GameNames.SaveKeyDay), "saved again at the reset");
			Assert.IsTrue(log.Contains("game: day complete day=" + (firstDay + 1)), log);
			Assert.IsTrue(log.Contains("game: next day day=" + (firstDay + 1)), log);
			Assert.IsFalse(log.Contains("game: shop"), "no shop touch: " + log);
			Assert.IsFalse(log.Contains("Exception"), log);
			Assert.AreEqual(6.09f, p.myTransform.localPosition.x, "the morning's start");
		}
	}

	// The house step of the demonstration, by the length of the first frame
	// of a visit: whether the player reaches the door, is hidden, and the
	// house is searched in that frame.
	sealed class HouseStepCase
	{
		public string what;
		public float frame;
		public bool atDoor;
		public bool moved;
		public bool hidden;
		public bool searched;
	}

	static readonly HouseStepCase[] kHouseStepCases = {
		new HouseStepCase { what = "a frame of 1/60 s", frame = 1.0f / 60.0f, moved = true },
		new HouseStepCase { what = "a frame of 1/14 s", frame = 1.0f / 14.0f, moved = true, atDoor = true },
		new HouseStepCase { what = "a frame of 0.34 s", frame = 0.34f, hidden = true },
		new HouseStepCase { what = "a frame of 1.4 s", frame = 1.4f, hidden = true, searched = true },
	};

	[Test]
	public static void TheDemonstrationsHouseStepByTheLengthOfAFrame()
	{
		foreach (HouseStepCase c in kHouseStepCases)
		{
			GameTest.Begin();
			using (FrameFixture f = new FrameFixture())
			{
				Playercontrol p = f.player;
				p.isDemo = true;
				p.autoPilot = true;
				p.walkingIn = false;
				Vector3 start = p.myTransform.position;
				// One of the street's houses, 3 ahead.
				Vector3 at = new Vector3(start.x - 3.0f, 0.05536f, -1.5624f);
				HouseScript house = (HouseScript)((Transform)VorlanEngine.Object.Instantiate(p.housePrefabs, at, Quaternion.identity)).GetComponent(typeof(HouseScript));
				house.houseName = GameNames.SaveKeyMoney;
				house.houseValue = 30;
				p.houseDoor = house.transform.Find(GameNames.DoorChildName);
				p.houseAnimation = house.animation;
				p.enteringHouse = true;
				p.houseTimer = 0.0f;
				int money = p.money;
				GameTest.Frame(c.frame);
				Vector3 now = p.myTransform.position;
				Vector3 door = p.houseDoor.position;
				if (c.atDoor)
					Assert.IsTrue(Math.Abs(now.x - door.x) < 1e-5f && Math.Abs(now.y - door.y) < 1e-5f && Math.Abs(now.z - door.z) < 1e-5f,
						c.what + ": at the door, but at " + now + " for " + door);
				else if (c.moved)
					Assert.IsTrue(now.x < start.x && now.x > door.x, c.what + ": on the way to the door, at " + now.x);
				else
					Assert.AreEqual(start, now, c.what + ": the walk to the door skipped");
				Assert.AreEqual(!c.hidden, p.myRenderer.enabled, c.what + ": shown");
				Assert.AreEqual(c.searched, house.searched, c.what + ": searched");
				Assert.AreEqual(c.searched ? money + 30 : money, p.money, c.what + ": the loot");
				Assert.AreEqual(c.searched ? 5.0f : c.frame, p.houseTimer, c.what + ": the timer");
				if (!c.searched)
				{
					Native.DestroyImmediate(house.gameObject);
					continue;
				}
				// Searched: the timer counts on from 5, and nothing is
				// searched again.
				house.searched = false;
				float timer = 5.0f;
				for (int i = 0; i < 3; ++i)
				{
					GameTest.Frame(0.25f);
					timer += 0.25f;
				}
				Assert.AreEqual(timer, p.houseTimer, c.what + ": the timer after the search");
				Assert.AreEqual(money + 30, p.money, c.what + ": one search");
				Assert.IsTrue(p.enteringHouse, c.what + ": the visit goes on until the demonstration ends it");
				Native.DestroyImmediate(house.gameObject);
			}
		}
	}
}
