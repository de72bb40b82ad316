using System;
using System.Collections.Generic;
using VorlanEngine;
using VorlanTests;

// The two spawners on the scene's player (at the origin) with the scene's
// zombie prefab: timers, placement, the zombies' stats by day and the order
// of the draws.
public static class ZombieSpawnerTests
{
	static void InRange(float low, float high, float value, string what)
	{
		Assert.IsTrue(value >= low && value <= high, what + ": " + value.ToString("R") + " is outside " + low + ".." + high);
	}

	sealed class Fixture : IDisposable
	{
		public readonly Playercontrol player;

		public Fixture()
		{
			GameTest.Begin();
			player = PlayercontrolTests.ScenePlayer();
			player.transform.position = new Vector3(0.0f, 0.0f, 0.0f);
		}

		// Sets the frame time the spawners read: a frame of that length.
		public void FrameTime(float seconds)
		{
			GameTest.Frame(seconds);
		}

		// Fires spawner A or B once (its timer run out) and returns the new
		// zombie (the one the list gained).
		public ZombieScript Fire(bool a)
		{
			HashSet<GameObject> before = new HashSet<GameObject>(Live());
			if (a)
			{
				player.spawnTimerA = 0.0f;
				player.UpdateZombieSpawnerA();
			}
			else
			{
				player.spawnTimerB = 0.0f;
				player.UpdateZombieSpawnerB();
			}
			foreach (GameObject go in player.zombies)
			{
				if (!before.Contains(go))
					return (ZombieScript)go.GetComponent(typeof(ZombieScript));
			}
			Assert.Fail("no new zombie in the player's list");
			return null;
		}

		public GameObject[] Live()
		{
			return GameObject.FindGameObjectsWithTag(GameNames.TagZombie);
		}

		public void Clear()
		{
			foreach (GameObject go in Live())
				Native.DestroyImmediate(go);
			player.RefreshZombieList();
		}

		public void Dispose()
		{
			Clear();
		}
	}

	// Day, spawner A's and B's new intervals.
	static readonly object[][] kIntervals = {
		new object[] { 1, 7.6f, 9.5f, 4.94f, 6.175f },
		new object[] { 10, 4.0f, 5.0f, 2.6f, 3.25f },
		new object[] { 19, 0.5f, 0.5f, 0.5f, 0.5f },
		new object[] { 40, 0.5f, 0.5f, 0.5f, 0.5f },
	};

	[Test]
	public static void NewIntervalsShortenWithTheDays()
	{
		using (Fixture f = new Fixture())
		{
			f.FrameTime(0.01f);
			foreach (object[] c in kIntervals)
			{
				f.player.day = (int)c[0];
				float lowA = float.MaxValue, highA = 0.0f, lowB = float.MaxValue, highB = 0.0f;
				for (int i = 0; i < 30; ++i)
				{
					f.Fire(true);
					lowA = Math.Min(lowA, f.player.spawnTimerA);
					highA = Math.Max(highA, f.player.spawnTimerA);
					f.Fire(false);
					lowB = Math.Min(lowB, f.player.spawnTimerB);
					highB = Math.Max(highB, f.player.spawnTimerB);
					f.Clear();
				}
				string day = "day " + c[0];
				InRange((float)c[1], (float)c[2], lowA, day + " A");
				InRange((float)c[1], (float)c[2], highA, day + " A");
				InRange((float)c[3], (float)c[4], lowB, day + " B");
				InRange((float)c[3], (float)c[4], highB, day + " B");
				Assert.IsTrue(highA - lowA < 0.01f || (float)c[2] - (float)c[1] > 0.1f, day + ": A spreads only when its range does");
			}
		}
	}

	[Test]
	public static void TimersCountDownThreeTimesAsFastWhileEnteringAHouse()
	{
		using (Fixture f = new Fixture())
		{
			f.FrameTime(0.1f);
			foreach (bool entering in new[] { false, true })
			{
				f.player.enteringHouse = entering;
				f.player.spawnTimerA = 2.0f;
				f.player.spawnTimerB = 3.0f;
				f.player.UpdateZombieSpawnerA();
				f.player.UpdateZombieSpawnerB();
				float step = entering ? 0.3f : 0.1f;
				GameTest.AreNear(2.0f - step, f.player.spawnTimerA, 1e-6f, "A, entering " + entering);
				GameTest.AreNear(3.0f - step, f.player.spawnTimerB, 1e-6f, "B, entering " + entering);
				Assert.AreEqual(0, f.Live().Length, "nothing spawned");
			}
		}
	}

	// The Part's draw order replayed: r, for an emerging zombie its distance
	// and the pitch, then speed, reward, health and the interval's offset.
	sealed class Replay
	{
		public bool emerging;
		public float x;
		public float pitch;
		public float speed;
		public int reward;
		public int health;
		public float timer;
	}

	static Replay Expected(Playercontrol p, bool a, int seed)
	{
		VorlanEngine.Random.seed = seed;
		Replay e = new Replay();
		float side = a ? -1.0f : 1.0f;
		e.emerging = !(VorlanEngine.Random.Range(0.0f, 1.0f) > p.emergeChance);
		e.x = 4.5f * side;
		if (e.emerging)
		{
			e.x = VorlanEngine.Random.Range(1.2f, 3.5f) * side;
			e.pitch = VorlanEngine.Random.Range(0.9f, 1.2f);
		}
		e.speed = (p.zombieSpeedBase + p.day * p.zombieSpeedPerDay) * VorlanEngine.Random.Range(1.0f - p.zombieSpeedJitter, 1.0f + p.zombieSpeedJitter);
		int rb = Mathf.Clamp(p.zombieRewardBase + p.day * p.zombieRewardPerDay, 1, 40);
		e.reward = rb + Mathf.RoundToInt(VorlanEngine.Random.Range(-rb * p.zombieRewardJitter, rb * p.zombieRewardJitter));
		float h = p.zombieHealthBase + p.day * p.zombieHealthPerDay;
		e.health = (int)(h + (float)Mathf.RoundToInt(VorlanEngine.Random.Range(-h * p.zombieHealthJitter, h * p.zombieHealthJitter)));
		float t = Mathf.Clamp(p.spawnIntervalBase - p.day * p.spawnIntervalPerDay, p.spawnIntervalMin, p.spawnIntervalBase + p.spawnIntervalBase * p.spawnIntervalJitter);
		float j = VorlanEngine.Random.Range(-t * p.spawnIntervalJitter, 0.0f);
		e.timer = Mathf.Clamp(a ? t + j : (t + j) * p.spawnIntervalFactorB, p.spawnIntervalMin, p.spawnIntervalBase);
		return e;
	}

	// For several seeds, both spawners on days 1 and 7: the zombie's place,
	// facing and stats and the new timer equal the replay, whatever the
	// timer's overshoot (from 0.1 in a frame of 0.2 s).
	[Test]
	public static void AfterTheSeedEverythingEqualsAReplayOfTheDraws()
	{
		using (Fixture f = new Fixture())
		{
			f.FrameTime(0.2f);
			int emerged = 0;
			for (int i = 1; i <= 12; ++i)
			{
				int seed = i * 104729 + 17;
				foreach (int day in new[] { 1, 7 })
				{
					foreach (bool a in new[] { true, false })
					{
						string name = (a ? "A" : "B") + " seed " + seed + " day " + day;
						f.player.day = day;
						Replay e = Expected(f.player, a, seed);
						VorlanEngine.Random.seed = seed;
						if (a)
						{
							f.player.spawnTimerA = 0.1f;
							f.player.UpdateZombieSpawnerA();
						}
						else
						{
							f.player.spawnTimerB = 0.1f;
							f.player.UpdateZombieSpawnerB();
						}
						Assert.AreEqual(1, f.player.zombies.Length, name + ": listed");
						ZombieScript z = (ZombieScript)f.player.zombies[0].GetComponent(typeof(ZombieScript));
						Transform t = z.transform;
						Assert.AreEqual(new Vector3(e.x, -0.015f, 0.17f), t.position, name + ": place");
						float facing = e.emerging && !a ? 1.0f : -1.0f;
						Assert.AreEqual(facing, t.localScale.x, name + ": facing");
						Assert.AreEqual(e.emerging, z.emerging, name + ": emerging");
						Assert.AreEqual(e.speed, z.speed, name + ": speed");
						Assert.AreEqual(e.reward, z.reward, name + ": reward");
						Assert.AreEqual(e.health, z.health, name + ": health");
						Assert.AreEqual(e.timer, a ? f.player.spawnTimerA : f.player.spawnTimerB, name + ": timer");
						if (e.emerging)
						{
							++emerged;
							Assert.AreEqual(e.pitch, f.player.zombieSpawnSound.pitch, name + ": the sound's pitch");
							Assert.IsTrue(f.player.zombieSpawnSound.isPlaying, name + ": the sound plays");
							Assert.IsTrue(z.animation.INTERNAL_CALL_IsPlaying(GameNames.ClipEmerge), name + ": the emerge clip plays");
						}
						f.Clear();
					}
				}
			}
			Assert.IsTrue(emerged > 4 && emerged < 44, "both kinds came: " + emerged + " of 48 emerged");
		}
	}

	// Rewards, health, attack and speed with the defaults, by day, over many
	// zombies: the lowest and highest seen lie in the range.
	static readonly object[][] kStats = {
		// day, reward low, high, attack, speed low, high
		new object[] { 1, 14, 26, 5, 0.712f, 1.068f },
		new object[] { 2, 17, 33, 5, 0.784f, 1.176f },
		new object[] { 3, 21, 39, 6, 0.856f, 1.284f },
		new object[] { 5, 28, 52, 6, 1.0f, 1.5f },
		new object[] { 7, 28, 52, 6, 1.144f, 1.716f },
		new object[] { 8, 28, 52, 7, 1.216f, 1.824f },
		new object[] { 12, 28, 52, 7, 1.504f, 2.256f },
		new object[] { 13, 28, 52, 8, 1.576f, 2.364f },
		new object[] { 17, 28, 52, 8, 1.864f, 2.796f },
	};

	[Test]
	public static void StatsGrowWithTheDay()
	{
		using (Fixture f = new Fixture())
		{
			f.FrameTime(0.01f);
			foreach (object[] c in kStats)
			{
				f.player.day = (int)c[0];
				string day = "day " + c[0];
				for (int i = 0; i < 20; ++i)
				{
					ZombieScript z = f.Fire(i % 2 == 0);
					Assert.IsTrue(z.reward >= (int)c[1] && z.reward <= (int)c[2], day + ": reward " + z.reward);
					Assert.IsTrue(z.health >= 8 && z.health <= 12, day + ": health " + z.health);
					Assert.AreEqual((int)c[3], z.attackDamage, day + ": attack");
					InRange((float)c[4] - 1e-5f, (float)c[5] + 1e-5f, z.speed, day + ": speed");
					Assert.AreEqual(0.15f, z.attackInterval, day + ": the prefab's attack interval");
					f.Clear();
				}
			}
		}
	}

	// A walking zombie 4.5 units off on the spawner's side, facing -1 from
	// both; an emerging one 1.2 to 3.5 off, facing -1 from A and +1 from B,
	// with the dust at its feet (0.07 nearer the camera), gone after 3 s.
	[Test]
	public static void WalkingAndEmergingZombiesArePlacedByTheirSpawner()
	{
		using (Fixture f = new Fixture())
		{
			f.FrameTime(0.01f);
			f.player.emergeChance = -1.0f;
			ZombieScript a = f.Fire(true);
			ZombieScript b = f.Fire(false);
			Assert.AreEqual(new Vector3(-4.5f, -0.015f, 0.17f), a.transform.position, "A walking");
			Assert.AreEqual(new Vector3(4.5f, -0.015f, 0.17f), b.transform.position, "B walking");
			Assert.AreEqual(-1.0f, a.transform.localScale.x, "A walking faces");
			Assert.AreEqual(-1.0f, b.transform.localScale.x, "B walking faces away from the player");
			Assert.IsFalse(a.emerging || b.emerging, "walking");
			f.Clear();

			f.player.emergeChance = 2.0f;
			Transform[] dustBefore = Dust();
			a = f.Fire(true);
			b = f.Fire(false);
			InRange(-3.5f, -1.2f, a.transform.position.x, "A emerging");
			InRange(1.2f, 3.5f, b.transform.position.x, "B emerging");
			Assert.AreEqual(-1.0f, a.transform.localScale.x, "A emerging faces");
			Assert.AreEqual(1.0f, b.transform.localScale.x, "B emerging faces");
			Assert.IsTrue(a.emerging && b.emerging, "emerging");
			Transform[] dust = Dust();
			Assert.AreEqual(dustBefore.Length + 2, dust.Length, "one dust burst each");
			bool foundA = false;
			foreach (Transform d in dust)
				foundA = foundA || d.position.Equals(a.transform.position + new Vector3(0.0f, 0.0f, 0.07f));
			Assert.IsTrue(foundA, "A's dust at its feet");
			GameTest.Frame(2.9f);
			Assert.AreEqual(dustBefore.Length + 2, Dust().Length, "the dust at 2.9 s");
			GameTest.Frame(0.2f);
			GameTest.Frames(1);
			Assert.AreEqual(dustBefore.Length, Dust().Length, "the dust gone after 3 s");
		}
	}

	static Transform[] Dust()
	{
		List<Transform> found = new List<Transform>();
		Playercontrol p = PlayercontrolTests.ScenePlayer();
		foreach (VorlanEngine.Object o in Native.FindObjectsOfType(typeof(GameObject), 2))
		{
			GameObject go = (GameObject)o;
			if (Native.IsAlive(go) && go.name.StartsWith(p.spawnEffectPrefab.name) && go.transform != p.spawnEffectPrefab)
				found.Add(go.transform);
		}
		return found.ToArray();
	}

	// A fires before B in a frame of a run when both run out: A's zombie is
	// made first and each spawner refreshes the list. Outside a run, or with
	// the day over, the timers stand still.
	[Test]
	public static void BothCanFireInOneFrameAFirst()
	{
		using (Fixture f = new Fixture())
		{
			f.player.spawnTimerA = 0.005f;
			f.player.spawnTimerB = 0.001f;
			GameTest.Frame(0.01f);
			Assert.AreEqual(0.005f, f.player.spawnTimerA, "no run: A stands");
			Assert.AreEqual(0, f.Live().Length, "no run: nothing spawned");

			f.player.isPlaying = true;
			f.player.autoPilot = false;
			f.player.dayPhase = 1;
			GameTest.Frame(0.01f);
			Assert.AreEqual(0.005f, f.player.spawnTimerA, "day over: A stands");
			Assert.AreEqual(0.001f, f.player.spawnTimerB, "day over: B stands");

			f.player.dayPhase = 0;
			string log = GameTest.Captured(() => GameTest.Frame(0.01f));
			Assert.AreEqual(2, f.Live().Length, "both fired");
			string prefix = GameNames.LogZombieSpawned.Substring(0, GameNames.LogZombieSpawned.IndexOf('{'));
			int a = log.IndexOf(prefix + GameNames.SpawnerNameA + " ");
			int b = log.IndexOf(prefix + GameNames.SpawnerNameB + " ");
			Assert.IsTrue(a >= 0 && b > a, "A's line, then B's: " + log);
			Assert.IsTrue(f.player.spawnTimerA >= 7.6f && f.player.spawnTimerB >= 4.94f, "both drew their next interval");
			f.player.isPlaying = false;
		}
	}

	// A frame of the street against our golden picture: an emerging zombie
	// from spawner A, 0.9 s after it was sent, half out of the ground (the
	// road in front hides the rest of it) in its burst of dust and clods
	// (VORLAN_REGENERATE_GOLDEN=1 writes it anew).
	const string kEmergingGolden = "Game/Tests/ZombieEmerging.golden.png";

	[Test]
	public static void AnEmergingZombieClimbsOutOfTheRoadInItsDust()
	{
		using (Fixture f = new Fixture())
		{
			f.player.transform.position = new Vector3(2.5f, 0.0f, 0.0f);
			f.player.emergeChance = 2.0f;
			f.FrameTime(GameTest.kFrame);
			ZombieScript z = f.Fire(true);
			InRange(-1.0f, 1.3f, z.transform.position.x, "on screen");
			GameTest.Frames(54);
			Assert.IsTrue(z.emerging, "still climbing out");
			GameTest.MatchesGolden(kEmergingGolden, "vorlan-zombie-emerging");
		}
	}
}
