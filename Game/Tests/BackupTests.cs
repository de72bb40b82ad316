using System;
using System.Collections.Generic;
using System.Reflection;
using VorlanEngine;
using VorlanTests;

// The older player script, PlayercontrolBackup: where it differs from
// Playercontrol, on a copy of the scene's player that carries it (its own
// Playercontrol switched off), with the player's values copied into it by
// name; and that nothing of the game carries it.
public static class BackupTests
{
	const float kFrame = GameTest.kFrame;
	static readonly string kBackup = typeof(PlayercontrolBackup).Name;

	// The fields of a script class, public and per instance, in their
	// declaration order.
	static FieldInfo[] Fields(Type type)
	{
		FieldInfo[] fields = type.GetFields(BindingFlags.Public | BindingFlags.Instance);
		Array.Sort(fields, (a, b) => a.MetadataToken.CompareTo(b.MetadataToken));
		return fields;
	}

	// A copy of the scene's player carrying the older script beside its own
	// Playercontrol, which is switched off; the copy's Playercontrol values
	// (after prepare, when given) copied into the older script field by
	// field. The older script waits switched off too: Run lets the engine
	// start it and run its frames.
	sealed class Fixture : IDisposable
	{
		public readonly TestScene scene = new TestScene();
		public readonly GameObject copy;
		public readonly Playercontrol own;
		public readonly PlayercontrolBackup b;

		public Fixture() : this(null)
		{
		}

		public Fixture(Action<Playercontrol> prepare)
		{
			Playercontrol scenePlayer = PlayercontrolTests.ScenePlayer();
			Transform player = scenePlayer.transform;
			copy = ((Transform)VorlanEngine.Object.Instantiate(player, player.position, player.rotation)).gameObject;
			own = (Playercontrol)copy.GetComponent(typeof(Playercontrol));
			own.enabled = false;
			if (prepare != null)
				prepare(own);
			b = (PlayercontrolBackup)Native.AddComponent(copy, kBackup);
			Assert.IsTrue(b != null, "the game's data has no script " + kBackup);
			b.enabled = false;
			foreach (FieldInfo field in Fields(typeof(PlayercontrolBackup)))
				field.SetValue(b, typeof(Playercontrol).GetField(field.Name).GetValue(own));
		}

		// The street after the walk-in, the player's to play.
		public void Street()
		{
			b.walkingIn = false;
			b.autoPilot = false;
			b.dayPhase = 0;
		}

		// Lets the engine start the older script: its Start and its first
		// frame run in the next frame.
		public void Run()
		{
			b.enabled = true;
			Frames(1);
		}

		// Runs frames and fails if one of them logged an exception or an
		// error.
		public void Frames(int count)
		{
			string console = GameTest.Captured(delegate { GameTest.Frames(count); });
			if (console.Contains("Exception") || console.Contains("rror"))
				Assert.Fail("a frame logged: " + console);
		}

		public void Dispose()
		{
			Native.DestroyImmediate(copy);
			scene.Dispose();
		}
	}

	// Playercontrol's fields that the older record lacks.
	static readonly string[] kMissing = {
		"titleScreenObject", "titleFadeObject", "titleScreenManager", "enableOnTitle", "disableOnTitle",
		"gameOverBoardPrefab", "gameOverSound", "touchCamera", "bestDayDisplay",
		"demoOverlay1", "demoOverlay2", "demoOverlay3", "demoOverlay4", "demoOverlay5", "demoOverlay6", "demoOverlay7",
		"invulnerable", "isDemo", "isPlaying",
	};

	// Playercontrol's record without the newer fields, in its order but for
	// autoPilot, which comes before walkingIn and dayPhase.
	[Test]
	public static void TheRecordIsPlayercontrolsWithoutTheNewerFieldsAutoPilotFirst()
	{
		List<string> expected = new List<string>();
		foreach (FieldInfo field in Fields(typeof(Playercontrol)))
		{
			if (Array.IndexOf(kMissing, field.Name) < 0)
				expected.Add(field.Name);
		}
		expected.Remove("autoPilot");
		expected.Insert(expected.IndexOf("walkingIn"), "autoPilot");
		Assert.AreEqual(expected.IndexOf("walkingIn") + 1, expected.IndexOf("dayPhase"));

		List<string> got = new List<string>();
		foreach (FieldInfo field in Fields(typeof(PlayercontrolBackup)))
		{
			got.Add(field.Name);
			Assert.AreEqual(typeof(Playercontrol).GetField(field.Name).FieldType, field.FieldType);
		}
		for (int i = 0; i < Math.Min(expected.Count, got.Count); ++i)
		{
			if (expected[i] != got[i])
				Assert.Fail("field " + i + " is " + got[i] + ", expected " + expected[i]);
		}
		Assert.AreEqual(expected.Count, got.Count);
		foreach (string name in kMissing)
			Assert.IsTrue(typeof(PlayercontrolBackup).GetField(name) == null, kBackup + "." + name);
		// Nothing of the game refers to the older script.
		Assert.IsTrue(typeof(PlayercontrolBackup).BaseType == typeof(MonoBehaviour), "a script of its own");
	}

	// A value of a new script: the same number, text or reference, an Array
	// of the same items, an array of the same length.
	static bool SameValue(object a, object b)
	{
		VorlanScript.Lang.Array list = a as VorlanScript.Lang.Array;
		if (list != null)
		{
			VorlanScript.Lang.Array other = (VorlanScript.Lang.Array)b;
			if (list.length != other.length)
				return false;
			for (int i = 0; i < list.length; ++i)
			{
				if (!list[i].Equals(other[i]))
					return false;
			}
			return true;
		}
		if (a is GameObject[])
			return ((GameObject[])a).Length == ((GameObject[])b).Length;
		if (a is VorlanEngine.Object || b is VorlanEngine.Object)
			return object.ReferenceEquals(a, b);
		return object.Equals(a, b);
	}

	// Both scripts freshly added to the player's copy (each woken, nothing
	// else run): every field of the older one holds Playercontrol's value.
	[Test]
	public static void ANewBackupHoldsPlayercontrolsDefaults()
	{
		GameTest.Begin();
		using (TestScene scene = new TestScene())
		{
			Transform player = PlayercontrolTests.ScenePlayer().transform;
			GameObject copy = ((Transform)VorlanEngine.Object.Instantiate(player, player.position, player.rotation)).gameObject;
			try
			{
				((Behaviour)copy.GetComponent(typeof(Playercontrol))).enabled = false;
				PlayercontrolBackup b = (PlayercontrolBackup)Native.AddComponent(copy, kBackup);
				Playercontrol p = (Playercontrol)Native.AddComponent(copy, typeof(Playercontrol).Name);
				int compared = 0;
				foreach (FieldInfo field in Fields(typeof(PlayercontrolBackup)))
				{
					object older = field.GetValue(b);
					object newer = typeof(Playercontrol).GetField(field.Name).GetValue(p);
					if (!SameValue(newer, older))
						Assert.Fail(field.Name + ": " + older + ", Playercontrol's " + newer);
					++compared;
				}
				Assert.IsTrue(compared > 0, "fields compared");
				Assert.AreEqual(1, b.day);
				Assert.AreEqual(10.0f, b.spawnTimerA);
				Assert.IsTrue(b.walkingIn && b.autoPilot, "a new day's walk-in");
			}
			finally
			{
				Native.DestroyImmediate(copy);
			}
		}
	}

	// Start is a normal run's start at the record's values: first the
	// banner, the displays and the day's houses; the skin only at the
	// default weapon's levels 2 and 3; no death clip let go, nothing loaded,
	// no run value set.
	[Test]
	public static void StartBeginsTheDayAtTheRecordsValues()
	{
		int[] levels = { 1, 2, 3, 4 };
		foreach (int level in levels)
		{
			GameTest.Begin();
			using (Fixture f = new Fixture())
			{
				PlayercontrolBackup b = f.b;
				Texture scenes = new Texture2D(4, 4);
				Texture[] skins = { new Texture2D(4, 4), new Texture2D(4, 4), new Texture2D(4, 4) };
				b.skinTexture1 = skins[0];
				b.skinTexture2 = skins[1];
				b.skinTexture3 = skins[2];
				b.myRenderer.material.mainTexture = scenes;
				b.upgradeLevel1 = level;
				// A saved run that a normal start of Playercontrol would load.
				PlayerPrefs.SetInt(GameNames.SaveKeyDay, 7);
				PlayerPrefs.SetInt(GameNames.SaveKeyMoney, 345);
				b.myAnimation[GameNames.ClipDeath].enabled = true;
				// Run values Playercontrol's start would set.
				b.currentWeapon = GameNames.WeaponNameC;
				b.autoPilot = false;
				b.automaticFire = true;
				b.walkingIn = false;
				b.dayPhase = 2;
				b.speedFactor = 0.3f;
				b.firingSlowdown = true;
				b.spawnTimerA = 1.5f;
				b.spawnTimerB = 2.5f;
				b.weaponIndex = 3;
				b.dayBannerRenderer.enabled = false;
				int houses = GameObject.FindGameObjectsWithTag(GameNames.TagHouse).Length;
				string what = "default weapon level " + level;

				string log = GameTest.Captured(b.Start);
				Assert.IsTrue(b.dayBannerRenderer.enabled, what + ": the banner");
				Assert.AreEqual(b.money, b.shownMoney);
				Assert.AreEqual(b.ammo3, b.shownAmmo);
				Assert.AreEqual(houses + b.housesPerDay, GameObject.FindGameObjectsWithTag(GameNames.TagHouse).Length);
				Texture expected = level == 2 ? skins[1] : level == 3 ? skins[2] : scenes;
				Assert.AreSame(expected, b.myRenderer.material.mainTexture);
				Assert.IsTrue(b.myAnimation[GameNames.ClipDeath].enabled, what + ": the death clip let go");
				Assert.AreEqual(1, b.day);
				Assert.AreEqual(0, b.money);
				Assert.AreEqual(GameNames.WeaponNameC, b.currentWeapon);
				Assert.IsTrue(!b.autoPilot && b.automaticFire && !b.walkingIn && b.firingSlowdown, what + ": run flags set");
				Assert.AreEqual(2, b.dayPhase);
				Assert.AreEqual(0.3f, b.speedFactor);
				Assert.AreEqual(1.5f, b.spawnTimerA);
				Assert.AreEqual(2.5f, b.spawnTimerB);
				Assert.AreEqual(3, b.weaponIndex);
				Assert.Contains(string.Format(GameNames.LogRunStartNormal, 1, 0), log);
			}
		}
	}

	// The key DebugKeyFlash shows the muzzle flash at 1.4 in the frame it
	// goes down, whatever the run's state; held on, it shows nothing more.
	[Test]
	public static void TheFlashKeyShowsTheMuzzleFlashAtOnePointFour()
	{
		foreach (int health in new[] { 100, 0 })
		{
			GameTest.Begin();
			using (Fixture f = new Fixture())
			{
				PlayercontrolBackup b = f.b;
				f.Street();
				b.health = health;
				f.Run();
				string what = "health " + health;
				Assert.AreEqual(-1.0f, b.muzzleFlashTimer);
				try
				{
					Assert.IsTrue(Native.SetKeyHeld(GameNames.DebugKeyFlash, true), "no key " + GameNames.DebugKeyFlash);
					f.Frames(1);
					// The frame's last step has grown the puff by the frame.
					GameTest.AreNear(1.4f + kFrame, b.smokePuff.localScale.x, 1e-5f, what + ": the puff's scale");
					GameTest.AreNear(1.4f + kFrame, b.smokePuff.localScale.y, 1e-5f, what + ": the puff's scale");
					GameTest.AreNear(b.myTransform.position.x - 2.7f, b.smokePuff.position.x, 1e-4f, what + ": the puff ahead");
					Assert.AreEqual(0.0f, b.muzzleFlash.position.y);
					Assert.IsTrue(b.muzzleFlashTimer >= 0.0f, what + ": the flash runs");
					f.Frames(1);
					GameTest.AreNear(1.4f + 2.0f * kFrame, b.smokePuff.localScale.x, 1e-5f, what + ": held, the puff grows on");
				}
				finally
				{
					Native.SetKeyHeld(GameNames.DebugKeyFlash, false);
				}
			}
		}
	}

	// No run gate: the touch phase runs in every frame, while Playercontrol
	// would wait for a run.
	[Test]
	public static void TheTouchPhaseRunsWithoutARun()
	{
		GameTest.Begin();
		using (Fixture f = new Fixture())
		{
			PlayercontrolBackup b = f.b;
			Assert.IsFalse(f.own.isPlaying, "the scene is at no run");
			f.Street();
			f.Run();
			float x = b.myTransform.position.x;
			GameTest.Touch(0, iPhoneTouchPhase.Began, 450.0f, 40.0f);
			f.Frames(1);
			Assert.AreEqual(1, b.moveRightInput);
			Assert.AreEqual(-2.37f, b.rightButtonVisual.localPosition.y);
			Assert.IsTrue(b.myTransform.position.x < x, "walked forward");
			GameTest.Touch(0, iPhoneTouchPhase.Ended, 450.0f, 40.0f);
			f.Frames(2);
			Assert.AreEqual(0, b.moveRightInput);
			Assert.AreEqual(-4.37f, b.rightButtonVisual.localPosition.y);
		}
	}

	// A touch's ray goes through the scene's main camera, here a camera of
	// the test's high above the street: a house there, in the house band, is
	// entered; the shop's board there, in the shop band, takes the touch.
	[Test]
	public static void TouchRaysGoThroughTheMainCamera()
	{
		foreach (bool shop in new[] { false, true })
		{
			GameTest.Begin();
			using (Fixture f = new Fixture())
			{
				PlayercontrolBackup b = f.b;
				f.Street();
				f.Run();
				Vector3 up = new Vector3(0.0f, 100.0f, 0.0f);
				Camera street = f.own.touchCamera;
				street.gameObject.tag = "Untagged";
				GameObject high = f.scene.Create("high camera");
				Camera camera = (Camera)Native.AddComponent(high, "Camera");
				camera.fieldOfView = street.fieldOfView;
				camera.nearClipPlane = street.nearClipPlane;
				camera.farClipPlane = street.farClipPlane;
				high.transform.position = street.transform.position + up;
				high.transform.rotation = street.transform.rotation;
				high.tag = "MainCamera";
				Assert.IsTrue(Camera.main == camera, "the test's camera is the main one");

				Vector3 target;
				HouseScript house = null;
				if (shop)
				{
					b.dayPhase = 2;
					b.ShowShop();
					b.shopBoard.position += up;
					target = GameTest.Object(GameNames.ShopButtonDefault2).transform.position;
				}
				else
				{
					Vector3 at = new Vector3(street.transform.position.x - 0.5f, 0.05536f, -1.5624f) + up;
					house = (HouseScript)((Transform)VorlanEngine.Object.Instantiate(b.housePrefabs, at, Quaternion.identity)).GetComponent(typeof(HouseScript));
					target = at + new Vector3(0.0f, 1.0f, 0.0f);
				}
				Vector3 screen = camera.INTERNAL_CALL_WorldToScreenPoint(ref target);
				bool inBand = shop ? screen.y > 120.0f && screen.y < 240.0f : screen.x >= 120.0f && screen.x <= 280.0f && screen.y >= 100.0f && screen.y <= 215.0f;
				Assert.IsTrue(inBand, "the target in its band: " + screen.x + ", " + screen.y);
				RaycastHit hit;
				Assert.IsFalse(Physics.Raycast(street.ScreenPointToRay(screen), out hit, 100.0f) && hit.point.y > 50.0f, "the street camera sees it");
				GameTest.Touch(0, iPhoneTouchPhase.Began, screen.x, screen.y);
				string log = GameTest.Captured(delegate { GameTest.Frames(1); });
				if (shop)
				{
					Assert.Contains(string.Format(GameNames.LogShopRefused, GameNames.ShopButtonDefault2), log);
				}
				else
				{
					Assert.IsTrue(b.enteringHouse, "the house above was not entered at " + screen.x + ", " + screen.y);
					Assert.AreSame(house.animation, b.houseAnimation);
					Native.DestroyImmediate(house.gameObject);
				}
			}
		}
	}

	// Which frames wrap the background and run the spawners: a piece far
	// ahead of the camera jumps back or stays, the spawners' timers count
	// down or stay.
	sealed class GateCase
	{
		public string name;
		public int health;
		public int dayPhase;
		public bool wraps;
		public bool spawns;
	}

	static readonly GateCase[] kGateCases = {
		new GateCase { name = "the street", health = 100, dayPhase = 0, wraps = true, spawns = true },
		new GateCase { name = "the day's end", health = 100, dayPhase = 1 },
		new GateCase { name = "the shop", health = 100, dayPhase = 2, wraps = true },
		new GateCase { name = "leaving the shop", health = 100, dayPhase = 3 },
		new GateCase { name = "dead in the street", health = 0, dayPhase = 0 },
		new GateCase { name = "dead in the shop", health = 0, dayPhase = 2, wraps = true },
	};

	[Test]
	public static void TheBackgroundAndTheSpawnersRunInTheStreetAlive()
	{
		foreach (GateCase c in kGateCases)
		{
			GameTest.Begin();
			using (Fixture f = new Fixture())
			{
				PlayercontrolBackup b = f.b;
				f.Street();
				b.health = c.health;
				b.dayPhase = c.dayPhase;
				f.Run();
				float far = b.cameraTransform.position.x + 20.0f;
				Vector3 at = b.background1.position;
				at.x = far;
				b.background1.position = at;
				b.spawnTimerA = 5.0f;
				b.spawnTimerB = 5.0f;
				f.Frames(1);
				float moved = b.background1.position.x - far;
				Assert.IsTrue(moved == (c.wraps ? -16.0f : 0.0f), c.name + ": the piece moved by " + moved);
				float timer = c.spawns ? 5.0f - kFrame : 5.0f;
				GameTest.AreNear(timer, b.spawnTimerA, 1e-5f, c.name + ": spawner A");
				GameTest.AreNear(timer, b.spawnTimerB, 1e-5f, c.name + ": spawner B");
			}
		}
	}

	// The day cycle's step driven by hand, as the frame runs it while the
	// game drives the player.
	static void Driven(PlayercontrolBackup b, int phase)
	{
		b.dayPhase = phase;
		b.autoPilot = true;
		b.walkingIn = false;
	}

	// The day's end opens the shop but neither counts nor saves the day.
	[Test]
	public static void TheDaysEndCountsNothing()
	{
		GameTest.Begin();
		using (Fixture f = new Fixture())
		{
			PlayercontrolBackup b = f.b;
			Driven(b, 1);
			b.day = 4;
			GameTest.SetX(b.myTransform, b.dayEndMarker.position.x - 2.5f);
			Vector3 sign = b.dayEndSign.localPosition;
			sign.x = -0.5f;
			b.dayEndSign.localPosition = sign;
			string log = GameTest.Captured(b.UpdateGameState);
			Assert.AreEqual(2, b.dayPhase);
			Assert.IsFalse(b.autoPilot, "the player has the shop");
			Assert.AreEqual(4, b.day);
			Assert.IsFalse(PlayerPrefs.HasKey(GameNames.SaveKeyDay), "saved at the day's end");
			Assert.Contains(string.Format(GameNames.LogDayComplete, 4), log);
			Assert.AreEqual(0.1075f, b.shopBoard.position.y);
		}
	}

	// Leaving the shop counts the day, past the last day Playercontrol
	// counts to, and saves it.
	[Test]
	public static void TheNextMorningCountsTheDayWithoutALimit()
	{
		foreach (int day in new[] { 5, 99, 120 })
		{
			GameTest.Begin();
			using (Fixture f = new Fixture())
			{
				PlayercontrolBackup b = f.b;
				Driven(b, 3);
				b.day = day;
				GameTest.SetX(b.myTransform, -20.0f);
				b.ShowShop();
				GameTest.SetX(b.myTransform, b.dayEndMarker.position.x - 2.0f);
				string log = GameTest.Captured(b.UpdateGameState);
				Assert.AreEqual(0, b.dayPhase);
				Assert.IsTrue(b.walkingIn, "the next walk-in");
				Assert.AreEqual(day + 1, b.day);
				Assert.AreEqual(day + 1, PlayerPrefs.GetInt(GameNames.SaveKeyDay));
				Assert.Contains(string.Format(GameNames.LogNextDay, day + 1), log);
			}
		}
	}

	// Neither the walk-in nor the day's end nor the shop's exit: the step
	// does nothing, a house visit included.
	[Test]
	public static void OutsideItsThreeStepsTheDayCycleDoesNothing()
	{
		GameTest.Begin();
		using (Fixture f = new Fixture())
		{
			PlayercontrolBackup b = f.b;
			Driven(b, 0);
			b.enteringHouse = true;
			b.houseDoor = f.scene.Create("door").transform;
			b.houseTimer = 0.5f;
			Vector3 camera = b.cameraTransform.position;
			Vector3 player = b.myTransform.position;
			b.UpdateGameState();
			Assert.AreEqual(0.5f, b.houseTimer);
			Assert.AreEqual(camera, b.cameraTransform.position);
			Assert.AreEqual(player, b.myTransform.position);
			Assert.AreEqual(0, b.moveRightInput);
		}
	}

	// The engine's own key among the preferences (the quality level).
	const string kEngineKey = "VorlanGraphicsQuality";

	// The fatal bite erases every preference, the engine's own too; the
	// death clip plays on its layer alone and from where it stands; the
	// player's own sound plays on; no game over follows. A bite always
	// counts: there is no invulnerability.
	[Test]
	public static void ADeathErasesEveryPreferenceAndEndsNothing()
	{
		GameTest.Begin();
		int quality = QualitySettings.currentLevel;
		try
		{
			using (Fixture f = new Fixture(p => p.invulnerable = true))
			{
				PlayercontrolBackup b = f.b;
				// A change of the level is kept under the engine's key.
				QualitySettings.currentLevel = quality == 1 ? 2 : 1;
				Assert.IsTrue(PlayerPrefs.HasKey(kEngineKey), "the engine keeps its key");
				PlayerPrefs.SetInt(GameNames.SaveKeyDay, 4);
				PlayerPrefs.SetInt(GameNames.SaveKeyBestDay, 9);
				PlayerPrefs.SetInt(GameNames.SaveKeyBestKills, 12);
				b.health = 3;
				b.day = 5;
				b.kills = 7;
				string walk = GameNames.ClipWalkPrefix + b.weaponIndex;
				b.myAnimation.Play(walk);
				AnimationState death = b.myAnimation[GameNames.ClipDeath];
				death.normalizedTime = 0.5f;
				AudioSource own = b.audio;
				own.Play();
				string log = GameTest.Captured(delegate { b.TakeDamage(5); });
				Assert.AreEqual(-2, b.health);
				Assert.Contains(string.Format(GameNames.LogPlayerDied, 5, 7), log);
				foreach (string key in new[] { GameNames.SaveKeyDay, GameNames.SaveKeyBestDay, GameNames.SaveKeyBestKills, kEngineKey })
					Assert.IsFalse(PlayerPrefs.HasKey(key), key + " kept");
				Assert.AreSame(b.deadSkinTexture, b.myRenderer.material.mainTexture);
				Assert.IsTrue(death.enabled, "the death clip plays");
				Assert.AreEqual(0.5f, death.normalizedTime);
				Assert.IsTrue(b.myAnimation[walk].enabled, "the walk on its own layer stopped");
				Assert.IsTrue(b.deathSound.isPlaying, "the death sound");
				Assert.IsTrue(own.isPlaying, "the player's own sound stopped");
				Assert.AreEqual(0, Native.ActiveCoroutines(b));

				b.enabled = true;
				log = GameTest.Captured(delegate { GameTest.Frames(480); });
				Assert.IsFalse(log.Contains(GameNames.LogBackToTitle), "back to the title");
				Assert.IsFalse(f.own.titleScreenObject.active, "the title came back");
				Assert.IsTrue(GameObject.Find("Game Over Board(Clone)") == null, "a game-over board");
				Assert.AreEqual(-2, b.health);
			}
		}
		finally
		{
			QualitySettings.currentLevel = quality;
		}
	}

	// A weapon change goes through while the player steps out of a house,
	// and the switch sounds with the player dead.
	[Test]
	public static void AWeaponChangeHasNoGuardAndAlwaysSounds()
	{
		foreach (bool dead in new[] { false, true })
		{
			GameTest.Begin();
			using (Fixture f = new Fixture())
			{
				PlayercontrolBackup b = f.b;
				string what = dead ? "dead" : "stepping out of a house";
				b.upgradeLevel0 = 2;
				b.upgradeLevel2 = 1;
				if (dead)
					b.health = 0;
				else
					b.myAnimation[GameNames.ClipReappearPrefix + b.weaponIndex].enabled = true;
				b.weaponSwitchSound.Stop();
				b.SelectWeapon(GameNames.WeaponCycleRequest);
				Assert.AreEqual(GameNames.WeaponNameB, b.currentWeapon);
				Assert.AreEqual(2, b.weaponIndex);
				Assert.IsTrue(b.weaponSwitchSound.isPlaying, what + ": the switch sound");
			}
		}
	}

	// The older banner stays up 4 s, where Playercontrol's goes after 3 s.
	[Test]
	public static void TheDayBannerHidesAfterFourSeconds()
	{
		GameTest.Begin();
		using (Fixture f = new Fixture())
		{
			PlayercontrolBackup b = f.b;
			b.ShowDayBanner();
			Assert.IsTrue(b.dayBannerRenderer.enabled, "shown");
			GameTest.Frame(3.05f);
			Assert.IsTrue(b.dayBannerRenderer.enabled, "hidden after 3.05 s");
			GameTest.Frame(0.9f);
			Assert.IsTrue(b.dayBannerRenderer.enabled, "hidden after 3.95 s");
			GameTest.Frame(0.1f);
			Assert.IsFalse(b.dayBannerRenderer.enabled, "shown after 4.05 s");
		}
	}

	// The shop knows no invulnerability: a button the money does not reach
	// is refused, whatever the player's own script says.
	[Test]
	public static void TheShopGivesNoMoneyToAnInvulnerablePlayer()
	{
		GameTest.Begin();
		using (Fixture f = new Fixture(p => p.invulnerable = true))
		{
			PlayercontrolBackup b = f.b;
			b.money = 0;
			b.upgradeLevel0 = 2;
			b.upgradeLevel2 = 1;
			b.UpdateShopDisplay();
			Transform button = GameTest.Object(GameNames.ShopButtonB2).transform;
			string log = GameTest.Captured(() => b.HandleShopTouch(button));
			Assert.AreEqual(0, b.money);
			Assert.AreEqual(1, b.upgradeLevel2);
			Assert.IsTrue(b.refusedSound.isPlaying, "the refusal");
			Assert.Contains(string.Format(GameNames.LogShopRefused, GameNames.ShopButtonB2), log);
		}
	}

	// The sixteen saved fields of either script, in the keys' order.
	static readonly string[] kSavedFields = {
		"ammo1", "ammo2", "ammo3", "ammo4", "ammo5", "day", "kills", "money", "health", "maxHealth",
		"upgradeLevel0", "upgradeLevel1", "upgradeLevel2", "upgradeLevel3", "upgradeLevel4", "upgradeLevel5",
	};

	// Two records of distinct values where the ranges allow, the upgrade
	// levels equal in different places, so that two fields swapped show in
	// one of them.
	static readonly int[][] kSavedRecords = {
		new[] { 11, 12, 13, 14, 15, 6, 70, 800, 90, 120, 4, 2, 3, 1, 2, 3 },
		new[] { 201, 202, 203, 204, 205, 9, 72, 803, 97, 140, 5, 3, 0, 1, 2, 3 },
	};

	static void SetSaved(object script, int[] values)
	{
		for (int i = 0; i < kSavedFields.Length; ++i)
			script.GetType().GetField(kSavedFields[i]).SetValue(script, values[i]);
	}

	static string Saved(object script)
	{
		string[] values = new string[kSavedFields.Length];
		for (int i = 0; i < kSavedFields.Length; ++i)
			values[i] = kSavedFields[i] + "=" + script.GetType().GetField(kSavedFields[i]).GetValue(script);
		return string.Join(",", values);
	}

	// The older script saves and loads under Playercontrol's keys in
	// Playercontrol's order: each loads what the other saved.
	[Test]
	public static void EachScriptLoadsWhatTheOtherSaved()
	{
		foreach (int[] values in kSavedRecords)
		{
			foreach (bool backupSaves in new[] { true, false })
			{
				GameTest.Begin();
				using (Fixture f = new Fixture())
				{
					MonoBehaviour saver = backupSaves ? (MonoBehaviour)f.b : f.own;
					MonoBehaviour loader = backupSaves ? (MonoBehaviour)f.own : f.b;
					SetSaved(saver, values);
					if (backupSaves)
						f.b.SaveProgress();
					else
						f.own.SaveProgress();
					for (int i = 0; i < values.Length; ++i)
						Assert.AreEqual(values[i], PlayerPrefs.GetInt(SavedProgress.Key(i)));
					if (backupSaves)
						f.own.LoadProgress();
					else
						f.b.LoadProgress();
					Assert.AreEqual(Saved(saver), Saved(loader));
				}
			}
		}
	}

	// Whether any game object that the engine holds carries the older
	// script.
	static string Carriers()
	{
		string found = "";
		foreach (VorlanEngine.Object o in Native.FindObjectsOfType(typeof(GameObject), 2))
		{
			GameObject go = (GameObject)o;
			if (Native.IsAlive(go) && go.GetComponent(typeof(PlayercontrolBackup)) != null)
				found += " " + go.name;
		}
		return found;
	}

	// Its death would erase the engine's own preferences: no object of the
	// game's levels, no prefab the scenes or the scripts hold and no
	// resource carries the older script.
	[Test]
	public static void NothingOfTheGameCarriesTheBackup()
	{
		GameTest.Begin();
		Resources.LoadAll("", typeof(GameObject));
		int objects = Native.FindObjectsOfType(typeof(GameObject), 2).Length;
		Assert.IsTrue(objects > 100, "the scene and its prefabs: " + objects);
		Assert.AreEqual("", Carriers());
		Assert.AreEqual(0, Native.FindObjectsOfType(typeof(PlayercontrolBackup), 2).Length);
		// The older menu, the game's other level.
		Application.LoadLevel(1);
		Native.RunFrames(1);
		Assert.AreEqual("", Carriers());
		GameTest.Begin();
	}
}
