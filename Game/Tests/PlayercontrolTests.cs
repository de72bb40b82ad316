using System;
using System.Collections;
using VorlanEngine;
using VorlanTests;

// The player script's record, its saved progress and the start of a run,
// each case on the scene's player of the freshly loaded scene with emptied
// preferences.
public static class PlayercontrolTests
{
	public static Playercontrol ScenePlayer()
	{
		GameObject go = GameObject.FindWithTag(GameNames.TagPlayer);
		Assert.IsNotNull(go);
		Playercontrol player = (Playercontrol)go.GetComponent(typeof(Playercontrol));
		Assert.IsNotNull(player);
		return player;
	}

	sealed class PlayerFixture : IDisposable
	{
		public readonly TestScene scene = new TestScene();
		public readonly Playercontrol player;
		public readonly Texture2D[] skins = new Texture2D[3];

		// The scene's own player, set up by its Awake as the level loaded;
		// its first three skins replaced by textures of the test's.
		public PlayerFixture()
		{
			player = ScenePlayer();
			for (int i = 0; i < skins.Length; ++i)
				skins[i] = new Texture2D(4, 4);
			player.skinTexture1 = skins[0];
			player.skinTexture2 = skins[1];
			player.skinTexture3 = skins[2];
		}

		public Texture Skin
		{
			get { return player.myRenderer.material.mainTexture; }
		}

		public void Dispose()
		{
			scene.Dispose();
		}
	}

	// The sixteen saved keys in the order they are written and read.
	static readonly string[] kSavedKeys = {
		GameNames.SaveKeyAmmo1, GameNames.SaveKeyAmmo2, GameNames.SaveKeyAmmo3, GameNames.SaveKeyAmmo4, GameNames.SaveKeyAmmo5,
		GameNames.SaveKeyDay, GameNames.SaveKeyKills, GameNames.SaveKeyMoney, GameNames.SaveKeyHealth, GameNames.SaveKeyMaxHealth,
		GameNames.SaveKeyUpgrade0, GameNames.SaveKeyUpgrade1, GameNames.SaveKeyUpgrade2, GameNames.SaveKeyUpgrade3,
		GameNames.SaveKeyUpgrade4, GameNames.SaveKeyUpgrade5,
	};

	// The player's sixteen saved fields, in the keys' order.
	static int[] SavedFields(Playercontrol p)
	{
		return new[] {
			p.ammo1, p.ammo2, p.ammo3, p.ammo4, p.ammo5, p.day, p.kills, p.money, p.health, p.maxHealth,
			p.upgradeLevel0, p.upgradeLevel1, p.upgradeLevel2, p.upgradeLevel3, p.upgradeLevel4, p.upgradeLevel5,
		};
	}

	static void AssertFields(int[] expected, Playercontrol player, string what)
	{
		int[] fields = SavedFields(player);
		for (int i = 0; i < expected.Length; ++i)
		{
			if (expected[i] != fields[i])
				Assert.Fail(what + ": the field of " + kSavedKeys[i] + " is " + fields[i] + ", expected " + expected[i]);
		}
	}

	static void Write(int[] values)
	{
		for (int i = 0; i < values.Length; ++i)
			PlayerPrefs.SetInt(kSavedKeys[i], values[i]);
	}

	static readonly int[] kNewGame = { 100, 30, 100, 10, 100, 1, 0, 0, 100, 100, 1, 1, 0, 0, 0, 0 };

	static void AssertTable(VorlanScript.Lang.Array table, object[] expected, string name)
	{
		Assert.AreEqual(expected.Length, table.length);
		for (int i = 0; i < expected.Length; ++i)
		{
			if (!expected[i].Equals(table[i]))
				Assert.Fail(name + "[" + i + "] is " + table[i] + " (" + table[i].GetType().Name + "), expected " + expected[i]);
		}
	}

	[Test]
	public static void ANewPlayerHoldsTheDefaultsAndWritesNoKey()
	{
		GameTest.Begin();
		using (PlayerFixture f = new PlayerFixture())
		{
			Playercontrol p = f.player;
			AssertFields(new[] { 100, 50, 250, 50, 100, 1, 0, 0, 100, 100, 3, 1, 1, 1, 1, 1 }, p, "a new player");
			Assert.AreEqual(-1, p.shownMoney);
			Assert.AreEqual(-1, p.shownAmmo);
			Assert.AreEqual(GameNames.WeaponNameDefault, p.currentWeapon);
			Assert.IsTrue(p.walkingIn && p.autoPilot && !p.isPlaying && !p.isDemo && !p.invulnerable, "run flags");
			Assert.AreEqual(10.0f, p.spawnTimerA);
			Assert.AreEqual(4.0f, p.spawnTimerB);
			AssertTable(p.damageTableDefault, new object[] { 1, 3, 5 }, "damageTableDefault");
			AssertTable(p.damageTableB, new object[] { 3, 6, 9 }, "damageTableB");
			AssertTable(p.damageTableC, new object[] { 3, 5, 9 }, "damageTableC");
			AssertTable(p.damageTableD, new object[] { 35, 50, 65 }, "damageTableD");
			AssertTable(p.damageTableE, new object[] { 8, 11, 13 }, "damageTableE");
			AssertTable(p.reachTableE, new object[] { 1.0f, 2.5f, 4.5f }, "reachTableE");
			AssertTable(p.cooldownTableC, new object[] { 0.12f, 0.12f, 0.12f }, "cooldownTableC");
			foreach (VorlanScript.Lang.Array empty in new[] { p.moneyDigits, p.ammoDigits, p.debrisPieces1, p.debrisVelocityX, p.debrisVelocityY, p.debrisSpin, p.debrisKind })
				Assert.AreEqual(0, empty.length);
			// A shot before the first spawn finds no zombie rather than null.
			Assert.IsNotNull(p.zombies);
			Assert.AreEqual(0, p.zombies.Length);
			// Awake cached the player's own parts.
			Assert.AreSame(p.transform, p.myTransform);
			Assert.AreSame(p.transform.Find(GameNames.PlayerBodyName).renderer, p.myRenderer);
			foreach (string key in kSavedKeys)
				Assert.IsFalse(PlayerPrefs.HasKey(key), key + " written by construction");
		}
	}

	[Test]
	public static void SavingAndLoadingGoThroughTheSixteenKeysInOrder()
	{
		GameTest.Begin();
		Assert.AreEqual(kSavedKeys.Length, SavedProgress.Count);
		for (int i = 0; i < kSavedKeys.Length; ++i)
		{
			Assert.AreEqual(kSavedKeys[i], SavedProgress.Key(i));
			Assert.AreEqual(kNewGame[i], SavedProgress.NewGameValue(i));
		}
		using (PlayerFixture f = new PlayerFixture())
		{
			int[] values = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 4, 2, 3, 1, 2, 3 };
			Write(values);
			f.player.LoadProgress();
			AssertFields(values, f.player, "loaded");
			f.player.day = 42;
			f.player.money = 1234;
			f.player.SaveProgress();
			Assert.AreEqual(42, PlayerPrefs.GetInt(GameNames.SaveKeyDay));
			Assert.AreEqual(1234, PlayerPrefs.GetInt(GameNames.SaveKeyMoney));
			Assert.AreEqual(10, PlayerPrefs.GetInt(GameNames.SaveKeyMaxHealth));
			// The best values stay outside the saved run.
			Assert.IsFalse(PlayerPrefs.HasKey(GameNames.SaveKeyBestDay), "the best day written");
			Assert.IsFalse(PlayerPrefs.HasKey(GameNames.SaveKeyBestKills), "the best kills written");
		}
	}

	// A stored value outside its field's range takes the new game's value,
	// with one warning naming the key; values at the ends of a range stay.
	[Test]
	public static void HostileSavedValuesTakeTheNewGamesValues()
	{
		int[] hostile = { -1, 0, 1000, 10000, int.MaxValue, int.MinValue };
		int[] low = { 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0 };
		int[] high = { 999, 999, 999, 999, 999, 99, 9999, 9999, 100, int.MaxValue, 5, 3, 3, 3, 3, 3 };
		int[] middle = { 50, 25, 60, 5, 70, 7, 70, 700, 80, 100, 4, 2, 2, 1, 3, 2 };
		GameTest.Begin();
		using (PlayerFixture f = new PlayerFixture())
		{
			foreach (int[] sound in new[] { low, high })
			{
				Write(sound);
				string log = GameTest.Captured(f.player.LoadProgress);
				Assert.AreEqual("", log);
				AssertFields(sound, f.player, "values at the ends of their ranges");
			}
			for (int key = 0; key < kSavedKeys.Length; ++key)
			{
				foreach (int value in hostile)
				{
					if (value >= low[key] && value <= high[key])
						continue;
					Write(middle);
					PlayerPrefs.SetInt(kSavedKeys[key], value);
					string log = GameTest.Captured(f.player.LoadProgress);
					int[] expected = (int[])middle.Clone();
					expected[key] = kNewGame[key];
					AssertFields(expected, f.player, kSavedKeys[key] + " = " + value);
					string line = string.Format(GameNames.LogSavedValueRefused, kSavedKeys[key], value, low[key], key == 8 ? 100 : high[key], kNewGame[key]);
					Assert.Contains(line, log);
					Assert.AreEqual(log.IndexOf(line), log.LastIndexOf(GameNames.LogSavedValueRefused.Substring(0, 11)));
				}
			}
			// Health above a lower saved maximum is held to that maximum.
			Write(middle);
			PlayerPrefs.SetInt(GameNames.SaveKeyMaxHealth, 60);
			GameTest.Captured(f.player.LoadProgress);
			Assert.AreEqual(60, f.player.health);
		}
	}

	sealed class StartCase
	{
		public string name;
		public int[] saved;       // null: nothing stored
		public bool dayMissing;
		public int[] expected;
		public int skin;          // index of the skin texture
		public bool warns;
	}

	static int[] With(int[] values, int index, int value)
	{
		int[] copy = (int[])values.Clone();
		copy[index] = value;
		return copy;
	}

	static readonly int[] kSaved = { 11, 12, 13, 14, 15, 3, 16, 17, 18, 90, 4, 1, 2, 3, 1, 2 };

	static readonly StartCase[] kStartCases = {
		new StartCase { name = "no saved day", saved = kSaved, dayMissing = true, expected = kNewGame, skin = 0 },
		new StartCase { name = "saved day 0", saved = With(kSaved, 5, 0), expected = kNewGame, skin = 0 },
		new StartCase { name = "saved day 3", saved = kSaved, expected = kSaved, skin = 0 },
		new StartCase { name = "default weapon level 2", saved = With(kSaved, 11, 2), expected = With(kSaved, 11, 2), skin = 1 },
		new StartCase { name = "default weapon level 3", saved = With(kSaved, 11, 3), expected = With(kSaved, 11, 3), skin = 2 },
		new StartCase { name = "default weapon level 0", saved = With(kSaved, 11, 0), expected = kSaved, skin = 0, warns = true },
		new StartCase { name = "default weapon level 7", saved = With(kSaved, 11, 7), expected = kSaved, skin = 0, warns = true },
	};

	[Test]
	public static void ANormalRunStartsFromTheSavedProgressOrANewGame()
	{
		foreach (StartCase c in kStartCases)
		{
			GameTest.Begin();
			using (PlayerFixture f = new PlayerFixture())
			{
				Write(c.saved);
				if (c.dayMissing)
					PlayerPrefs.DeleteKey(GameNames.SaveKeyDay);
				f.player.dayPhase = 3;
				f.player.weaponIndex = 4;
				f.player.currentWeapon = GameNames.WeaponNameC;
				string log = GameTest.Captured(f.player.StartGame);
				AssertFields(c.expected, f.player, c.name);
				if (!object.ReferenceEquals(f.skins[c.skin], f.Skin))
					Assert.Fail(c.name + ": not the skin texture " + (c.skin + 1));
				Assert.IsTrue(f.player.isPlaying && f.player.walkingIn && f.player.autoPilot, c.name + ": run flags");
				Assert.AreEqual(0, f.player.dayPhase);
				Assert.AreEqual(1, f.player.weaponIndex);
				Assert.AreEqual(GameNames.WeaponNameDefault, f.player.currentWeapon);
				Assert.AreEqual(4.0f, f.player.spawnTimerA);
				Assert.AreEqual(6.0f, f.player.spawnTimerB);
				Assert.Contains(string.Format(GameNames.LogRunStartNormal, f.player.day, f.player.money), log);
				Assert.AreEqual(c.warns, log.Contains(GameNames.SaveKeyUpgrade1 + "="));
			}
		}
	}

	[Test]
	public static void TheDemonstrationHasItsOwnValuesAndLeavesTheSavedRunAlone()
	{
		foreach (int[] saved in new[] { kSaved, With(kSaved, 5, 0) })
		{
			GameTest.Begin();
			using (PlayerFixture f = new PlayerFixture())
			{
				Write(saved);
				string file = Native.SyncedPreferencesFile();
				Assert.IsTrue(file.Length != 0, "the preferences are a file");
				byte[] before = System.IO.File.ReadAllBytes(file);
				f.player.isDemo = true;
				f.player.skinTexture1 = f.skins[0];
				string log = GameTest.Captured(f.player.StartGame);
				GameTest.Frames(3);
				Native.SyncedPreferencesFile();
				byte[] after = System.IO.File.ReadAllBytes(file);
				Assert.AreEqual(BitConverter.ToString(before), BitConverter.ToString(after));
				Playercontrol p = f.player;
				Assert.IsTrue(p.isPlaying && p.autoPilot && !p.walkingIn, "run flags");
				Assert.AreEqual(100, p.health);
				Assert.AreEqual(100, p.ammo1);
				Assert.AreEqual(20, p.ammo2);
				Assert.AreEqual(0, p.money);
				Assert.AreEqual(2, p.upgradeLevel0);
				Assert.AreEqual(1, p.upgradeLevel1);
				Assert.AreEqual(1, p.upgradeLevel2);
				Assert.AreSame(f.skins[0], f.Skin);
				Assert.Contains(GameNames.LogRunStartDemo, log);
				for (int i = 0; i < kSavedKeys.Length; ++i)
					Assert.AreEqual(saved[i], PlayerPrefs.GetInt(kSavedKeys[i]));
			}
		}
	}

	[Test]
	public static void TheZombieListIsEmptyWithoutZombies()
	{
		GameTest.Begin();
		using (PlayerFixture f = new PlayerFixture())
		{
			f.player.zombies = null;
			f.player.RefreshZombieList();
			Assert.IsNotNull(f.player.zombies);
			Assert.AreEqual(0, f.player.zombies.Length);
		}
	}

	[Test]
	public static void DestroyAfterWaitsItsDelayExactly()
	{
		GameTest.Begin();
		using (PlayerFixture f = new PlayerFixture())
		{
			GameObject target = f.scene.Create("target");
			f.player.StartCoroutine_Auto(f.player.DestroyAfter(target, 0.5f));
			// Frame lengths that add up exactly.
			foreach (float frame in new[] { 0.25f, 0.125f, 0.0625f })
			{
				GameTest.Frame(frame);
				Assert.IsTrue(Native.IsAlive(target), "destroyed before 0.5 s");
			}
			GameTest.Frame(0.0625f);
			Assert.IsFalse(Native.IsAlive(target), "alive at 0.5 s");
		}
	}

	[Test]
	public static void AFinishedCoroutineStaysFinished()
	{
		GameTest.Begin();
		using (PlayerFixture f = new PlayerFixture())
		{
			GameObject target = f.scene.Create("target");
			Playercontrol p = f.player;
			IEnumerator destroy = p.DestroyAfter(target, 0.0f);
			Assert.IsTrue(destroy.MoveNext(), "no first step");
			Assert.IsTrue(destroy.Current is WaitForSeconds, "the first step waits");
			Assert.IsFalse(destroy.MoveNext(), "a second step");
			Assert.IsNull(destroy.Current);
			Assert.IsFalse(destroy.MoveNext(), "a finished enumerator steps again");
			// A generator makes fresh enumerators.
			IEnumerable routine = new Playercontrol.DestroyAfterRoutine(target, 1.0f);
			IEnumerator first = routine.GetEnumerator();
			Assert.IsTrue(first.MoveNext(), "a fresh enumerator has no first step");
			Assert.IsTrue(routine.GetEnumerator().MoveNext(), "a second enumerator is not fresh");
		}
	}
}
