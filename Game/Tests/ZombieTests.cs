using System;
using VorlanEngine;
using VorlanTests;

// One zombie, a copy of the scene's prefab, against the scene's player moved
// to the origin: walking, biting, the hit reactions and the deaths.
public static class ZombieTests
{
	// The zombie prefab's copy at x (y and z as the spawners place them),
	// facing left, with the spawners' stats; its Start has run after
	// Frame().
	sealed class Fixture : IDisposable
	{
		public readonly Playercontrol player;
		public ZombieScript zombie;
		public GameObject body;

		public Fixture()
		{
			GameTest.Begin();
			player = PlayercontrolTests.ScenePlayer();
			player.transform.position = new Vector3(0.0f, 0.0f, 0.0f);
			player.transform.localScale = new Vector3(1.0f, 1.0f, 1.0f);
			player.kills = 5;
			player.money = 100;
		}

		public ZombieScript Spawn(float x)
		{
			Transform copy = (Transform)VorlanEngine.Object.Instantiate(player.zombiePrefab, new Vector3(x, -0.015f, 0.17f), Quaternion.identity);
			zombie = (ZombieScript)copy.GetComponent(GameNames.ZombieComponentName);
			Assert.IsTrue(zombie != null, "the copy's script");
			body = copy.gameObject;
			zombie.speed = 0.9f;
			zombie.health = 10;
			zombie.reward = 30;
			zombie.attackDamage = 5;
			player.RefreshZombieList();
			return zombie;
		}

		public float X
		{
			get { return zombie.transform.position.x; }
		}

		public Texture Body
		{
			get { return zombie.bodyRenderer.material.mainTexture; }
		}

		public bool Playing(string clip)
		{
			return zombie.animation.INTERNAL_CALL_IsPlaying(clip);
		}

		public bool Listed
		{
			get { return Array.IndexOf(player.zombies, body) >= 0; }
		}

		public bool Alive
		{
			get { return Native.IsAlive(body); }
		}

		public void Dispose()
		{
			if (body != null && Native.IsAlive(body))
				Native.DestroyImmediate(body);
		}
	}

	// Where the zombie stands (the player at 0), whether it bites in its next
	// frame, and the facing it takes.
	static readonly object[][] kReachCases = {
		new object[] { -0.5f, true, -1.0f },
		new object[] { -0.5001f, false, -1.0f },
		new object[] { 0.5f, true, 1.0f },
		new object[] { 0.5001f, false, 1.0f },
		new object[] { 0.0f, true, 1.0f },
	};

	[Test]
	public static void ItBitesWithinHalfAUnitAndWalksBeyond()
	{
		foreach (object[] c in kReachCases)
		{
			using (Fixture f = new Fixture())
			{
				float x = (float)c[0];
				string name = "at " + x.ToString("R");
				f.Spawn(x);
				GameTest.Frame(0.1f);
				Assert.AreEqual((float)c[2], f.zombie.transform.localScale.x, name + ": facing");
				if ((bool)c[1])
				{
					Assert.AreEqual(0.15f, f.zombie.attackTimer, name + ": the bite's timer");
					Assert.AreEqual(1.0f, f.zombie.animation[GameNames.ZombieClipAttack].weight, name + ": the bite's weight");
					Assert.AreEqual(x, f.X, name + ": stands");
				}
				else
				{
					Assert.AreEqual(0.0f, f.zombie.attackTimer, name + ": no bite");
					GameTest.AreNear(x - 0.09f * (float)c[2], f.X, 1e-5f, name + ": walks toward the player");
					Assert.IsTrue(f.Playing(GameNames.ZombieClipWalk), name + ": the walk plays");
				}
			}
		}
	}

	[Test]
	public static void BitesComeAtTheAttackInterval()
	{
		using (Fixture f = new Fixture())
		{
			f.Spawn(-0.3f);
			GameTest.Frame(0.1f);
			Assert.AreEqual(0.15f, f.zombie.attackTimer);
			GameTest.Frame(0.1f);
			GameTest.AreNear(0.05f, f.zombie.attackTimer, 1e-6f, "counting down, no bite");
			// Counted out and bitten again in the same frame.
			GameTest.Frame(0.1f);
			Assert.AreEqual(0.15f, f.zombie.attackTimer, "the next bite");
		}
	}

	// Player's state that leaves it out of reach: no bite, no turning; the
	// zombie walks on the way it faces, past the player.
	static readonly object[][] kOutOfReach = {
		new object[] { "entering a house", true, 0 },
		new object[] { "the day is over", false, 1 },
	};

	[Test]
	public static void NoBiteWhileThePlayerIsInAHouseOrTheDayIsOver()
	{
		foreach (object[] c in kOutOfReach)
		{
			using (Fixture f = new Fixture())
			{
				f.player.enteringHouse = (bool)c[1];
				f.player.dayPhase = (int)c[2];
				f.Spawn(0.2f);
				GameTest.Frame(0.1f);
				GameTest.Frame(0.1f);
				Assert.AreEqual(0.0f, f.zombie.attackTimer, (string)c[0] + ": no bite");
				Assert.AreEqual(1.0f, f.zombie.transform.localScale.x, (string)c[0] + ": keeps facing left");
				GameTest.AreNear(0.2f - 2 * 0.09f, f.X, 1e-5f, (string)c[0] + ": walks on past the player");
			}
		}
	}

	[Test]
	public static void FarAwayItLeavesTheStreetAndTheList()
	{
		using (Fixture f = new Fixture())
		{
			f.Spawn(-7.5f);
			Assert.IsTrue(f.Listed, "listed");
			GameTest.Frame(0.1f);
			Assert.IsFalse(f.Alive, "destroyed");
		}
	}

	[Test]
	public static void TheSpawnedSpeedSetsTheWalksPace()
	{
		using (Fixture f = new Fixture())
		{
			f.Spawn(-3.0f);
			f.zombie.speed = 1.6f;
			GameTest.Frame(0.1f);
			Assert.AreEqual(2.0f, f.zombie.animation[GameNames.ZombieClipWalk].speed);
		}
	}

	[Test]
	public static void EmergingEndsAtNinetyHundredthsOfTheClip()
	{
		using (Fixture f = new Fixture())
		{
			f.Spawn(-2.0f);
			f.zombie.animation.Play(GameNames.ClipEmerge);
			f.zombie.emerging = true;
			AnimationState emerge = f.zombie.animation[GameNames.ZombieClipEmerge];
			float seconds = GameTest.FramesUntil(() => !f.zombie.emerging, 200);
			GameTest.AreNear(0.9f * emerge.length, seconds, 2.5f * GameTest.kFrame, "emerged");
			Assert.IsTrue(emerge.normalizedTime >= 0.9f, "at " + emerge.normalizedTime);
			Assert.AreEqual(-2.0f, f.X, "it stood while emerging");
			GameTest.Frame(0.1f);
			Assert.IsTrue(f.X > -2.0f, "then walks");
		}
	}

	// The hit reactions, health staying above 0.
	[Test]
	public static void EachHitKindHasItsReaction()
	{
		using (Fixture f = new Fixture())
		{
			f.Spawn(-3.0f);
			GameTest.Frame(0.1f);
			f.zombie.TakeDamage(1, GameNames.HitKindA);
			int jolts = 0;
			for (int n = 1; n <= 4; ++n)
				jolts += f.Playing(GameNames.ClipHitPrefix + n) ? 1 : 0;
			Assert.AreEqual(1, jolts, "one upper-body jolt");
			Assert.AreEqual(9, f.zombie.health);
		}
		using (Fixture f = new Fixture())
		{
			f.Spawn(-3.0f);
			GameTest.Frame(0.1f);
			f.zombie.TakeDamage(1, GameNames.HitKindB);
			Assert.IsTrue(f.zombie.knockback >= 7.0f && f.zombie.knockback <= 10.0f, "thrown up at " + f.zombie.knockback);
			Assert.AreEqual((Math.Abs(f.zombie.distanceToPlayer) - 2.2f) * -1.0f * 3.5f, f.zombie.knockbackScale);
		}
		using (Fixture f = new Fixture())
		{
			f.Spawn(-3.0f);
			GameTest.Frame(0.1f);
			f.zombie.TakeDamage(1, GameNames.HitKindC);
			Assert.IsTrue(f.Playing(GameNames.ZombieClipStagger), "staggers");
			float x = f.X;
			GameTest.Frame(0.1f);
			Assert.AreEqual(x, f.X, "stands while staggering");
		}
		using (Fixture f = new Fixture())
		{
			f.Spawn(-3.0f);
			GameTest.Frame(0.1f);
			f.zombie.TakeDamage(1, GameNames.HitKindD);
			Assert.AreEqual(2.0f, f.zombie.effectTimerA);
			Assert.IsTrue(f.Playing(GameNames.ZombieClipEffectA), "convulses");
			Assert.AreSame(f.zombie.hitTextureA, f.Body);
		}
		using (Fixture f = new Fixture())
		{
			f.Spawn(-3.0f);
			GameTest.Frame(0.1f);
			f.zombie.TakeDamage(1, GameNames.HitKindE);
			Assert.AreEqual(2.0f, f.zombie.effectTimerB);
			Assert.IsTrue(f.Playing(GameNames.ZombieClipEffectB), "flails");
			Assert.AreSame(f.zombie.hitTextureB, f.Body);
			GameTest.Frame(0.1f);
			Assert.AreSame(f.zombie.normalTexture, f.Body, "flickers");
			GameTest.Frame(0.1f);
			Assert.AreSame(f.zombie.hitTextureB, f.Body, "flickers back");
		}
	}

	// During both effects the zombie stands and does not bite, within reach
	// and beyond; once the effect runs out it goes on.
	[Test]
	public static void DuringTheEffectsItNeitherWalksNorBites()
	{
		foreach (string kind in new[] { GameNames.HitKindD, GameNames.HitKindE })
		{
			foreach (float x in new[] { -0.3f, -3.0f })
			{
				using (Fixture f = new Fixture())
				{
					string name = kind + " at " + x;
					f.Spawn(x);
					f.zombie.TakeDamage(1, kind);
					for (int i = 0; i < 19; ++i)
						GameTest.Frame(0.1f);
					Assert.AreEqual(x, f.X, name + ": stands");
					Assert.AreEqual(0.0f, f.zombie.attackTimer, name + ": no bite");
					GameTest.Frame(0.1f);
					GameTest.Frame(0.1f);
					Assert.IsTrue(f.X != x || f.zombie.attackTimer > 0.0f, name + ": goes on");
					Assert.AreSame(f.zombie.normalTexture, f.Body, name + ": its own skin again");
				}
			}
		}
	}

	[Test]
	public static void ASecondKnockBackRestartsTheFlightAndItLandsOnTheRoad()
	{
		using (Fixture f = new Fixture())
		{
			f.Spawn(-3.0f);
			GameTest.Frame(0.1f);
			f.zombie.TakeDamage(1, GameNames.HitKindB);
			for (int i = 0; i < 3; ++i)
				GameTest.Frame(0.1f);
			Assert.IsTrue(f.zombie.knockback < 7.0f && f.zombie.knockback != ZombieScript.NoKnockback, "in flight at " + f.zombie.knockback);
			float y = f.zombie.transform.position.y;
			Assert.IsTrue(y > 0.0f, "above the road");
			f.zombie.TakeDamage(1, GameNames.HitKindB);
			Assert.IsTrue(f.zombie.knockback >= 7.0f && f.zombie.knockback <= 10.0f, "restarted at " + f.zombie.knockback);
			float landed = GameTest.FramesUntil(() => f.zombie.knockback == ZombieScript.NoKnockback, 120);
			Assert.IsTrue(landed > 0.0f, "lands");
			Assert.AreEqual(-0.015f, f.zombie.transform.localPosition.y);
			Assert.AreEqual(8, f.zombie.health);
		}
	}

	// A seed whose first integer draw below 2 is want.
	static int SeedDrawing(int want)
	{
		for (int seed = 1; ; ++seed)
		{
			VorlanEngine.Random.seed = seed;
			if (VorlanEngine.Random.Range(0, 2) == want)
				return seed;
		}
	}

	// A kill by each kind: the death's clip, skin and sound, and when the
	// body goes: 0 at once, otherwise after that many seconds (-1: the body
	// lies 2.5 s).
	sealed class Death
	{
		public string kind;
		public int branch = -1;
		public string clip;
		public Func<ZombieScript, Texture> texture;
		public Func<Playercontrol, AudioSource> sound;
		public float gone;
	}

	static readonly Death[] kDeaths = {
		new Death { kind = GameNames.HitKindA, clip = GameNames.ZombieClipDeathA, texture = z => z.deathTexture, gone = 2.5f },
		new Death { kind = GameNames.HitKindB, sound = p => p.splatSound, gone = 0.0f },
		new Death { kind = GameNames.HitKindC, branch = 0, clip = GameNames.ZombieClipDeathC, sound = p => p.splatSound, gone = 0.1f },
		new Death { kind = GameNames.HitKindC, branch = 1, clip = GameNames.ZombieClipDeathD, sound = p => p.zombieDeathSound, gone = 2.5f },
		new Death { kind = GameNames.HitKindD, clip = GameNames.ZombieClipDeathBurn, texture = z => z.burntTextureA, sound = p => p.burnSound, gone = 2.5f },
		new Death { kind = GameNames.HitKindE, clip = GameNames.ZombieClipDeathBurn, texture = z => z.burntTextureB, sound = p => p.burnSound, gone = 2.5f },
		new Death { kind = GameNames.TagHouse, gone = 2.5f },
	};

	static readonly string[] kDeathClips = {
		GameNames.ZombieClipDeathA, GameNames.ZombieClipDeathB, GameNames.ZombieClipDeathC, GameNames.ZombieClipDeathD, GameNames.ZombieClipDeathBurn,
	};

	[Test]
	public static void EachKindKillsInItsOwnWayAndPays()
	{
		foreach (Death d in kDeaths)
		{
			using (Fixture f = new Fixture())
			{
				string name = d.kind + (d.branch >= 0 ? " " + d.branch : "");
				f.Spawn(-3.0f);
				GameTest.Frame(0.1f);
				Texture before = f.Body;
				if (d.branch >= 0)
					VorlanEngine.Random.seed = SeedDrawing(d.branch);
				string log = GameTest.Captured(() => f.zombie.TakeDamage(10, d.kind));
				Assert.AreEqual(130, f.player.money, name + ": paid");
				Assert.AreEqual(6, f.player.kills, name + ": counted");
				Assert.Contains(string.Format(GameNames.LogZombieKilled, d.kind, 30, 6), log);
				Assert.AreEqual(GameNames.TagDeadZombie, f.zombie.gameObject.tag, name + ": retagged");
				Assert.IsFalse(f.Listed, name + ": out of the list");
				if (d.clip != null)
					Assert.IsTrue(f.Playing(d.clip), name + ": " + d.clip + " plays");
				foreach (string death in kDeathClips)
				{
					if (death != d.clip)
						Assert.IsFalse(f.Playing(death), name + ": not " + death);
				}
				if (d.texture != null)
					Assert.AreSame(d.texture(f.zombie), f.Body, name + ": skin");
				else if (d.kind != GameNames.HitKindB)
					Assert.AreSame(before, f.Body, name + ": skin kept");
				if (d.sound != null)
					Assert.IsTrue(d.sound(f.player).isPlaying, name + ": sound");

				if (d.gone == 0.0f)
				{
					GameTest.Frames(1);
					Assert.IsFalse(f.Alive, name + ": gone at once");
					continue;
				}
				GameTest.Frame(d.gone - 0.05f);
				Assert.IsTrue(f.Alive, name + ": still there");
				GameTest.Frame(0.1f);
				if (f.Alive)
					GameTest.Frames(1);
				Assert.IsFalse(f.Alive, name + ": gone after " + d.gone + " s");
			}
		}
	}

	[Test]
	public static void TheSlumpingDeathBleedsOnceMoreAfterAMoment()
	{
		using (Fixture f = new Fixture())
		{
			f.Spawn(-3.0f);
			GameTest.Frame(0.1f);
			VorlanEngine.Random.seed = SeedDrawing(1);
			f.zombie.TakeDamage(10, GameNames.HitKindC);
			Assert.AreSame(f.zombie.normalTexture, f.Body);
			Assert.IsFalse(f.player.splatSound.isPlaying, "no splat yet");
			GameTest.Frame(0.4f);
			Assert.AreSame(f.zombie.normalTexture, f.Body, "before 0.44 s");
			GameTest.Frame(0.1f);
			Assert.AreSame(f.zombie.deathTexture, f.Body, "after 0.44 s");
			Assert.IsTrue(f.player.splatSound.isPlaying, "splat");
		}
	}

	[Test]
	public static void AKillAtTheCountsLimitPaysButDoesNotCount()
	{
		using (Fixture f = new Fixture())
		{
			f.player.kills = 9999;
			f.Spawn(-3.0f);
			GameTest.Frame(0.1f);
			f.zombie.TakeDamage(10, GameNames.HitKindA);
			Assert.AreEqual(130, f.player.money);
			Assert.AreEqual(9999, f.player.kills);
		}
	}

	// A hit that leaves health at exactly 0 kills; hits on the body lying
	// dead pay and count nothing more.
	[Test]
	public static void ADeadZombieIgnoresFurtherHits()
	{
		using (Fixture f = new Fixture())
		{
			f.Spawn(-3.0f);
			GameTest.Frame(0.1f);
			f.zombie.TakeDamage(10, GameNames.HitKindA);
			Assert.AreEqual(0, f.zombie.health);
			Assert.AreEqual(130, f.player.money);
			f.zombie.TakeDamage(10, GameNames.HitKindA);
			f.zombie.TakeDamage(3, GameNames.HitKindE);
			Assert.AreEqual(130, f.player.money, "paid once");
			Assert.AreEqual(6, f.player.kills, "counted once");
			Assert.AreEqual(0, f.zombie.health);
			Assert.AreSame(f.zombie.deathTexture, f.Body);
		}
	}

	[Test]
	public static void ZombiesFeedOnTheFallenPlayer()
	{
		using (Fixture f = new Fixture())
		{
			f.Spawn(-0.3f);
			f.player.health = 0;
			GameTest.Frame(0.1f);
			Assert.IsTrue(f.Playing(GameNames.ZombieClipPlayerDown), "feeds");
			Assert.AreEqual(0.0f, f.zombie.attackTimer, "no bite");
			Assert.AreEqual(-0.3f, f.X, "stays");
		}
	}
}
