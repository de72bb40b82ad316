using System;
using VorlanEngine;
using VorlanTests;

// A bite, the health bar, the death with its game-over board and the way
// back to the title, on the scene's player.
public static class DeathTests
{
	const string kBoard = "Game Over Board(Clone)";

	static Playercontrol Player()
	{
		GameTest.Begin();
		return PlayercontrolTests.ScenePlayer();
	}

	static AnimationState HitClip(Playercontrol p)
	{
		return p.myAnimation[GameNames.ClipHitPrefix + p.weaponIndex];
	}

	static void ExpectGrown(Playercontrol p, int before, int by)
	{
		Assert.AreEqual(before + by, p.debrisPieces1.length);
		Assert.AreEqual(before + by, p.debrisVelocityX.length);
		Assert.AreEqual(before + by, p.debrisVelocityY.length);
		Assert.AreEqual(before + by, p.debrisSpin.length);
		Assert.AreEqual(before + by, p.debrisKind.length);
	}

	[Test]
	public static void ABiteHurtsInTurnFlinchesAndThrowsTwoPieces()
	{
		Playercontrol p = Player();
		int before = p.debrisPieces1.length;
		p.TakeDamage(5);
		Assert.AreEqual(95, p.health);
		Assert.IsTrue(p.hurtSound1.isPlaying, "the first hurt sound");
		Assert.IsFalse(p.hurtSound2.isPlaying, "the second hurt sound with the first");
		Assert.IsTrue(p.hurtSound1.pitch >= 0.9f && p.hurtSound1.pitch <= 1.1f, "the pitch " + p.hurtSound1.pitch);
		Assert.AreEqual(1, p.hurtSoundToggle);
		Assert.IsTrue(HitClip(p).enabled, "the hurt clip plays");
		ExpectGrown(p, before, 2);
		for (int k = 0; k < 2; ++k)
		{
			Transform piece = (Transform)p.debrisPieces1[before + k];
			Assert.AreEqual(GameNames.DebrisName1 + (k + 1), piece.name);
			Assert.AreSame(p.debrisPool, piece.parent);
			Assert.AreEqual(777, (int)p.debrisSpin[before + k]);
			Assert.AreEqual(4, (int)p.debrisKind[before + k]);
			float vy = (float)p.debrisVelocityY[before + k];
			Assert.IsTrue(vy >= 6.1f && vy <= 12.2f, "the piece's rise " + vy);
			float dy = piece.position.y - p.myTransform.position.y;
			Assert.IsTrue(dy >= 0.3f && dy <= 1.0f, "the piece above the player by " + dy);
		}
		Assert.AreEqual(3, p.poolIndex1);

		// The clip plays on; the next bite starts it again and plays the
		// other sound.
		GameTest.Frames(6);
		Assert.IsTrue(HitClip(p).normalizedTime > 0.0f, "the hurt clip does not advance");
		p.TakeDamage(5);
		Assert.AreEqual(90, p.health);
		Assert.IsTrue(p.hurtSound2.isPlaying, "the second hurt sound");
		Assert.AreEqual(0, p.hurtSoundToggle);
		GameTest.AreNear(0.0f, HitClip(p).normalizedTime, 1e-6f, "the hurt clip starts again");
		Assert.AreEqual(5, p.poolIndex1);
	}

	[Test]
	public static void TheBloodPoolWrapsAndAnInvulnerablePlayerStillFlinches()
	{
		Playercontrol p = Player();
		p.poolIndex1 = 15;
		p.invulnerable = true;
		int before = p.debrisPieces1.length;
		p.TakeDamage(500);
		Assert.AreEqual(100, p.health);
		Assert.IsTrue(p.hurtSound1.isPlaying, "no hurt sound");
		Assert.IsTrue(HitClip(p).enabled, "no hurt clip");
		Assert.AreEqual(GameNames.DebrisName1 + 15, ((Transform)p.debrisPieces1[before]).name);
		Assert.AreEqual(GameNames.DebrisName1 + 1, ((Transform)p.debrisPieces1[before + 1]).name);
		Assert.AreEqual(2, p.poolIndex1);
		Assert.IsFalse(p.myAnimation[GameNames.ClipDeath].enabled, "an invulnerable player died");
	}

	sealed class Death
	{
		public string name;
		public int health;
		public int bite;
		public int day;
		public int kills;
		public int storedDay; // -1: no key
		public int storedKills;
		public bool demo;
		public int bestDay; // -1: no key
		public int bestKills;
		public int dayKey; // what the day key holds after
	}

	static readonly Death[] kDeaths = {
		new Death { name = "to exactly 0, beating nothing stored", health = 5, bite = 5, day = 3, kills = 40, storedDay = -1, storedKills = -1,
			bestDay = 3, bestKills = 40, dayKey = 0 },
		new Death { name = "to -3, not beating 5 and 40", health = 2, bite = 5, day = 3, kills = 40, storedDay = 5, storedKills = 40,
			bestDay = 5, bestKills = 40, dayKey = 0 },
		new Death { name = "no kills over nothing stored", health = 5, bite = 10, day = 3, kills = 0, storedDay = -1, storedKills = -1,
			bestDay = 3, bestKills = -1, dayKey = 0 },
		new Death { name = "in the demonstration, which saves nothing", health = 5, bite = 5, day = 3, kills = 40, storedDay = -1, storedKills = -1,
			demo = true, bestDay = -1, bestKills = -1, dayKey = 4 },
	};

	static void ExpectKey(string key, int expected, string what)
	{
		if (expected < 0)
			Assert.IsFalse(PlayerPrefs.HasKey(key), what + ": " + key + " written");
		else
			Assert.AreEqual(expected, PlayerPrefs.GetInt(key));
	}

	[Test]
	public static void ADeathKeepsTheBestValuesAndStartsTheGameOver()
	{
		foreach (Death c in kDeaths)
		{
			Playercontrol p = Player();
			PlayerPrefs.SetInt(GameNames.SaveKeyDay, 4);
			if (c.storedDay >= 0)
				PlayerPrefs.SetInt(GameNames.SaveKeyBestDay, c.storedDay);
			if (c.storedKills >= 0)
				PlayerPrefs.SetInt(GameNames.SaveKeyBestKills, c.storedKills);
			p.health = c.health;
			p.day = c.day;
			p.kills = c.kills;
			p.isDemo = c.demo;
			string log = GameTest.Captured(delegate { p.TakeDamage(c.bite); });
			Assert.AreEqual(c.health - c.bite, p.health);
			Assert.Contains("game: player died day=" + c.day + " kills=" + c.kills, log);
			ExpectKey(GameNames.SaveKeyDay, c.dayKey, c.name);
			ExpectKey(GameNames.SaveKeyBestDay, c.bestDay, c.name);
			ExpectKey(GameNames.SaveKeyBestKills, c.bestKills, c.name);
			Assert.AreSame(p.deadSkinTexture, p.myRenderer.material.mainTexture);
			Assert.IsTrue(p.myAnimation[GameNames.ClipDeath].enabled, c.name + ": no death clip");
			Assert.IsFalse(HitClip(p).enabled, c.name + ": the hurt clip with the death");
			Assert.IsTrue(p.deathSound.isPlaying, c.name + ": no death sound");
			// The board follows 1.4 s later.
			float seconds = GameTest.FramesUntil(delegate { return GameObject.Find(kBoard) != null; }, 120);
			GameTest.AreNear(1.4f, seconds, 1.5f * GameTest.kFrame, c.name + ": the board's time");
		}
	}

	// A player without a source of its own still reaches the game over.
	[Test]
	public static void WithoutItsOwnSourceTheDeathStillEndsTheRun()
	{
		Playercontrol p = Player();
		VorlanEngine.Object.Destroy(p.audio);
		GameTest.Frames(1);
		Assert.IsTrue(p.audio == null, "the source is still there");
		p.health = 1;
		p.TakeDamage(5);
		float seconds = GameTest.FramesUntil(delegate { return GameObject.Find(kBoard) != null; }, 120);
		Assert.IsTrue(seconds > 0.0f, "no board without the player's source");
	}

	// The bar's x and the panel's flicker, one UpdateHealthBar a frame.
	[Test]
	public static void TheBarShowsTheHealthAtOnceAndFlickersForSixTenths()
	{
		Playercontrol p = Player();
		Assert.AreEqual(3.5f, p.healthBarPanel.localPosition.y);
		Assert.AreEqual(1.867f, p.healthBarFill.localPosition.y);
		p.health = 80;
		p.UpdateHealthBar();
		Assert.AreEqual(0.8f, p.healthBarFill.localScale.x);
		Assert.AreEqual(0.8f, p.healthBarPanel.localScale.x);
		Assert.AreEqual(1.0f, p.healthBarFill.localScale.y);
		Assert.AreEqual(80, p.shownHealth);
		float y = p.healthBarPanel.localPosition.y;
		Assert.AreEqual(1.867f, y);
		int flickers = 1;
		for (int frame = 0; frame < 60; ++frame)
		{
			GameTest.Frames(1);
			p.UpdateHealthBar();
			float next = p.healthBarPanel.localPosition.y;
			if (next == y)
				break;
			Assert.AreEqual(y == 3.5f ? 1.867f : 3.5f, next);
			y = next;
			++flickers;
		}
		// 0.6 s of 1/60 s frames, then it rests.
		Assert.IsTrue(flickers >= 36 && flickers <= 37, flickers + " flickering frames");
		Assert.AreEqual(3.5f, p.healthBarPanel.localPosition.y);
		GameTest.Frames(1);
		p.UpdateHealthBar();
		Assert.AreEqual(3.5f, p.healthBarPanel.localPosition.y);

		// A panel elsewhere waits for the flicker's end, then rests.
		p.healthBarPanel.localPosition = new Vector3(p.healthBarPanel.localPosition.x, 2.0f, p.healthBarPanel.localPosition.z);
		p.health = 70;
		p.UpdateHealthBar();
		for (int frame = 0; frame < 30; ++frame)
		{
			GameTest.Frames(1);
			p.UpdateHealthBar();
			Assert.AreEqual(2.0f, p.healthBarPanel.localPosition.y);
		}
		for (int frame = 0; frame < 10; ++frame)
		{
			GameTest.Frames(1);
			p.UpdateHealthBar();
		}
		Assert.AreEqual(3.5f, p.healthBarPanel.localPosition.y);
	}

	// The bar's length stays between nothing and full, whatever the health
	// and the maximum.
	[Test]
	public static void TheBarIsHeldBetweenEmptyAndFull()
	{
		int[,] cases = { { -3, 100, 0 }, { 150, 100, 1 }, { 50, 0, 1 }, { 0, 0, 0 }, { -5, 0, 0 }, { 25, 100, -1 } };
		Playercontrol p = Player();
		for (int i = 0; i < cases.GetLength(0); ++i)
		{
			p.health = cases[i, 0];
			p.maxHealth = cases[i, 1];
			p.shownHealth = 12345;
			p.UpdateHealthBar();
			float expected = cases[i, 2] < 0 ? 0.25f : cases[i, 2];
			string what = "health " + cases[i, 0] + " of " + cases[i, 1];
			Assert.IsFalse(float.IsNaN(p.healthBarFill.localScale.x), what + ": no number");
			GameTest.AreNear(expected, p.healthBarFill.localScale.x, 0.0f, what + ", the fill");
			GameTest.AreNear(expected, p.healthBarPanel.localScale.x, 0.0f, what + ", the panel");
		}
	}

	static Transform Slot(Transform board, string name)
	{
		Transform slot = board.Find(name);
		Assert.IsTrue(slot != null, "the board has no " + name);
		return slot;
	}

	static string Held(Transform slot)
	{
		string held = "";
		foreach (Transform child in slot)
			held += child.name;
		return held;
	}

	// From the fatal bite: the board at 1.4 s with the day and the kills,
	// the darkening at 2.4 s, the title at 7.4 s, with the scene put back as
	// the title needs it and the run's counters left alone.
	[Test]
	public static void TheGameOverShowsTheBoardDarkensAndReturnsToTheTitle()
	{
		Playercontrol p = Player();
		p.StartGame();
		GameTest.Frames(2);
		using (TestScene scene = new TestScene())
		{
			GameObject prop = scene.Create("a street prop");
			prop.tag = GameNames.TagStreetProp;
			prop.transform.localPosition = new Vector3(3.0f, 0.0f, -1.0f);
			Assert.IsTrue(GameObject.FindGameObjectsWithTag(GameNames.TagHouse).Length > 0, "the run has no house");
			p.day = 12;
			p.kills = 345;
			p.money = 77;
			p.health = 3;
			p.loopSoundE2.Play();
			p.idleSoundE1.Play();
			p.TakeDamage(5);

			float board = GameTest.FramesUntil(delegate { return GameObject.Find(kBoard) != null; }, 120);
			GameTest.AreNear(1.4f, board, 1.5f * GameTest.kFrame, "the board's time");
			Transform copy = GameObject.Find(kBoard).transform;
			GameTest.AreNear(p.cameraTransform.position.z - 19.0f, copy.position.z, 1e-4f, "the board's distance");
			Assert.IsTrue(p.gameOverSound.isPlaying, "no game-over sound");
			string[,] slots = {
				{ GameNames.GameOverDaySlotName + 1, "1" }, { GameNames.GameOverDaySlotName + 2, "2" },
				{ GameNames.GameOverKillSlotName + 1, "3" }, { GameNames.GameOverKillSlotName + 2, "4" },
				{ GameNames.GameOverKillSlotName + 3, "5" }, { GameNames.GameOverKillSlotName + 4, "" },
			};
			for (int i = 0; i < slots.GetLength(0); ++i)
			{
				Transform slot = Slot(copy, slots[i, 0]);
				string expected = slots[i, 1] == "" ? "" : "digit" + slots[i, 1] + "(Clone)";
				Assert.AreEqual(expected, Held(slot));
				foreach (Transform digit in slot)
				{
					Assert.AreEqual(new Vector3(0.33f, 0.33f, 0.33f), digit.localScale);
					Assert.AreEqual(new Vector3(0.0f, 0.0f, 0.0f), digit.localPosition);
				}
			}

			float darken = GameTest.FramesUntil(delegate { return p.screenFade.active; }, 120);
			GameTest.AreNear(1.0f, darken, 1.5f * GameTest.kFrame, "the darkening after the board");
			FadeOverlay fade = (FadeOverlay)p.screenFade.GetComponent(typeof(FadeOverlay));
			Assert.AreEqual(GameNames.FadeModeDarken, fade.fadeMode);

			// The digits outlive their 4 s; the return comes 5 s after the
			// darkening.
			float back = -1.0f;
			string log = GameTest.Captured(delegate {
				back = GameTest.FramesUntil(delegate {
					if (p.isPlaying)
						Assert.AreEqual("digit3(Clone)", Held(Slot(copy, GameNames.GameOverKillSlotName + 1)));
					return !p.isPlaying;
				}, 400);
			});
			GameTest.AreNear(5.0f, back, 1.5f * GameTest.kFrame, "the return after the darkening");
			Assert.Contains("game: back to title", log);

			Assert.AreEqual(new Vector3(6.093491f, 0.0f, 0.0f), p.myTransform.position);
			Assert.AreEqual(new Vector3(0.0f, 0.8321476f, 24.37534f), p.cameraTransform.position);
			Assert.IsFalse(p.cameraTransform.gameObject.active, "the street camera is on at the title");
			Assert.AreEqual(-10.0f, prop.transform.localPosition.y);
			Assert.AreEqual(3.0f, prop.transform.localPosition.x);
			Assert.IsTrue(p.titleScreenObject.active, "the title is off");
			Assert.AreEqual(0.0f, p.titleScreenManager.titleTimer);
			Assert.IsTrue(p.enableOnTitle.enabled, "the title's light is off");
			Assert.IsFalse(p.disableOnTitle.enabled, "the HUD's camera is on");
			Assert.IsFalse(p.screenFade.active, "the screen fade is on");
			Assert.AreEqual(0.0f, p.screenFade.renderer.material.color.a);
			Assert.IsTrue(p.titleFadeObject.active, "the title's fade is off");
			FadeOverlay titleFade = (FadeOverlay)p.titleFadeObject.GetComponent(typeof(FadeOverlay));
			Assert.AreEqual(GameNames.FadeModeClear, titleFade.fadeMode);
			Assert.AreEqual(GameNames.WeaponNameDefault, p.currentWeapon);
			Assert.IsFalse(p.loopSoundE2.isPlaying || p.idleSoundE1.isPlaying, "weapon E sounds on over the title");
			Assert.AreEqual(-2, p.health);
			Assert.AreEqual(12, p.day);
			Assert.AreEqual(345, p.kills);
			Assert.AreEqual(77, p.money);
			GameTest.Frames(1);
			Assert.AreEqual(0, GameObject.FindGameObjectsWithTag(GameNames.TagHouse).Length);
			Assert.IsTrue(GameObject.Find(kBoard) == null, "the board stands on into the next run");
		}
	}

	// The return to the title, behind the dark screen, collects the whole
	// managed heap: what a run leaves there does not pile up run after run.
	[Test]
	public static void TheReturnToTheTitleCollectsTheManagedHeap()
	{
		Playercontrol p = Player();
		p.StartGame();
		GameTest.Frames(2);
		int before = GC.CollectionCount(GC.MaxGeneration);
		p.ReturnToTitle();
		Assert.IsTrue(GC.CollectionCount(GC.MaxGeneration) > before, "no full collection at the return to the title");
	}
}
