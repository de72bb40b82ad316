using System;
using VorlanEngine;
using VorlanTests;

// Shots on the scene's zombies (copies of the zombie prefab with their own
// script): the hit kind each weapon and level hands a zombie, seen in the
// zombie's reaction; a zombie killed during a scan; the debris each kind of
// kill throws from the zombie.
public static class WeaponKillTests
{
	// A zombie of the scene's prefab that far ahead of the player, with that
	// much health, knowing its distance to the player as its frame update
	// would.
	static ZombieScript Zombie(Playercontrol p, float ahead, int health)
	{
		Vector3 at = new Vector3(p.myTransform.position.x - ahead * p.myTransform.localScale.x, 0.0f, 0.0f);
		GameObject go = ((Transform)VorlanEngine.Object.Instantiate(p.zombiePrefab, at, Quaternion.identity)).gameObject;
		ZombieScript zombie = (ZombieScript)go.GetComponent(GameNames.ZombieComponentName);
		Assert.IsNotNull(zombie);
		zombie.health = health;
		zombie.distanceToPlayer = p.myTransform.position.x - go.transform.position.x;
		return zombie;
	}

	static void Targets(Playercontrol p, params ZombieScript[] zombies)
	{
		GameObject[] list = new GameObject[zombies.Length];
		for (int i = 0; i < zombies.Length; ++i)
			list[i] = zombies[i].gameObject;
		p.zombies = list;
	}

	static void Select(Playercontrol p, string weapon, int level)
	{
		p.currentWeapon = weapon;
		if (weapon == GameNames.WeaponNameDefault) p.upgradeLevel1 = level;
		else if (weapon == GameNames.WeaponNameB) p.upgradeLevel2 = level;
		else if (weapon == GameNames.WeaponNameC) p.upgradeLevel3 = level;
		else if (weapon == GameNames.WeaponNameD) p.upgradeLevel4 = level;
		else p.upgradeLevel5 = level;
	}

	static bool Playing(ZombieScript z, string clip)
	{
		AnimationState state = z.myAnimation[clip];
		return state != null && state.enabled;
	}

	// The hit kind a living zombie reacted to: the kind's own reaction.
	static string Reaction(ZombieScript z)
	{
		if (z.effectTimerB > 0.0f)
			return GameNames.HitKindE;
		if (z.effectTimerA > 0.0f)
			return GameNames.HitKindD;
		if (Playing(z, GameNames.ZombieClipStagger))
			return GameNames.HitKindC;
		if (z.knockback != ZombieScript.NoKnockback)
			return GameNames.HitKindB;
		foreach (string hit in new[] { GameNames.ClipHit1, GameNames.ClipHit2, GameNames.ClipHit3, GameNames.ClipHit4 })
		{
			if (Playing(z, hit))
				return GameNames.HitKindA;
		}
		return "none";
	}

	[Test]
	public static void EachWeaponAndLevelHandsItsHitKind()
	{
		object[][] cases = {
			// weapon, level, distance ahead, the hit kind
			new object[] { GameNames.WeaponNameDefault, 1, 1.0f, GameNames.HitKindShot },
			new object[] { GameNames.WeaponNameDefault, 3, 1.0f, GameNames.HitKindShot },
			new object[] { GameNames.WeaponNameB, 2, 1.0f, GameNames.HitKindShot },
			new object[] { GameNames.WeaponNameC, 3, 1.0f, GameNames.HitKindShot },
			new object[] { GameNames.WeaponNameD, 1, 2.0f, GameNames.WeaponNameD },
			new object[] { GameNames.WeaponNameD, 3, 1.0f, GameNames.WeaponNameD },
			new object[] { GameNames.WeaponNameE, 1, 0.5f, GameNames.HitKindE1 },
			new object[] { GameNames.WeaponNameE, 2, 0.5f, GameNames.ClipFirePrefix },
			new object[] { GameNames.WeaponNameE, 3, 0.5f, GameNames.ClipEffectE3 },
		};
		foreach (object[] c in cases)
		{
			GameTest.Begin();
			Playercontrol p = PlayercontrolTests.ScenePlayer();
			Select(p, (string)c[0], (int)c[1]);
			ZombieScript zombie = Zombie(p, (float)c[2], 1000);
			Targets(p, zombie);
			p.FireWeapon();
			string what = c[0] + " level " + c[1];
			Assert.IsTrue(zombie.health < 1000, what + ": no hit");
			Assert.AreEqual((string)c[3], Reaction(zombie));
		}
	}

	// A kill in the middle of a band or reach scan replaces the player's
	// list; the scan goes on over the list it started with, and every other
	// zombie is hit once.
	[Test]
	public static void AZombieKilledDuringAScanLeavesTheOthersHitOnce()
	{
		object[][] cases = {
			// weapon, level, damage
			new object[] { GameNames.WeaponNameD, 3, 65 },
			new object[] { GameNames.WeaponNameE, 3, 13 },
		};
		foreach (object[] c in cases)
		{
			GameTest.Begin();
			Playercontrol p = PlayercontrolTests.ScenePlayer();
			Select(p, (string)c[0], (int)c[1]);
			ZombieScript first = Zombie(p, 1.0f, 1000);
			ZombieScript killed = Zombie(p, 2.0f, 1);
			ZombieScript last = Zombie(p, 3.0f, 1000);
			Targets(p, first, killed, last);
			p.FireWeapon();
			int damage = (int)c[2];
			Assert.AreEqual(1000 - damage, first.health);
			Assert.AreEqual(1 - damage, killed.health);
			Assert.AreEqual(1000 - damage, last.health);
			Assert.AreEqual(-1, Array.IndexOf(p.zombies, killed.gameObject));
			Assert.AreEqual(GameNames.TagDeadZombie, killed.gameObject.tag);
		}
	}

	// Every piece of entries from..from+count-1 stands within the jitter of
	// the point.
	static void AllNear(Playercontrol p, int from, int count, Vector3 point, float jitterX, float jitterY, string what)
	{
		Assert.AreEqual(from + count, p.debrisPieces1.length);
		for (int i = from; i < from + count; ++i)
		{
			Vector3 at = ((Transform)p.debrisPieces1[i]).position;
			if (Math.Abs(at.x - point.x) > jitterX + 1e-4f || Math.Abs(at.y - point.y) > jitterY + 1e-4f || Math.Abs(at.z - point.z) > 1e-4f)
				Assert.Fail(what + ": piece " + i + " at " + at + ", thrown from " + point);
		}
	}

	static float SpeedX(Playercontrol p, int i)
	{
		return Convert.ToSingle(p.debrisVelocityX[i]);
	}

	// Each kind of kill throws its spawner's pieces from the zombie: a shot
	// nine from 1.2 above it; weapon D twelve from 0.6 above, pushed by the
	// distance; weapon E's first level either ten from 0.6 above, pushed by
	// the zombie's facing, or nine from beside it 0.44 s later.
	[Test]
	public static void EachKindOfKillThrowsItsSpawnersPieces()
	{
		GameTest.Begin();
		Playercontrol p = PlayercontrolTests.ScenePlayer();
		ZombieScript zombie = Zombie(p, 1.0f, 1);
		Targets(p, zombie);
		p.FireWeapon();
		// The case first, then the kill's nine.
		AllNear(p, 1, 9, zombie.transform.position + new Vector3(0.0f, 1.2f, 0.0f), 0.1f, 0.1f, "a shot's kill");

		GameTest.Begin();
		p = PlayercontrolTests.ScenePlayer();
		Select(p, GameNames.WeaponNameD, 1);
		zombie = Zombie(p, 2.0f, 1);
		Targets(p, zombie);
		p.FireWeapon();
		AllNear(p, 0, 12, zombie.transform.position + new Vector3(0.0f, 0.6f, 0.0f), 0.1f, 0.1f, "weapon D's kill");
		// Pushed by (2 - 2.7) x -1 x 5 = 3.5: the first bone from 3.7.
		float push = (Math.Abs(zombie.distanceToPlayer) - 2.7f) * -p.myTransform.localScale.x * 5.0f;
		GameTest.AreNear(3.5f, push, 1e-4f, "the push");
		Assert.IsTrue(SpeedX(p, 2) >= 0.2f + push - 1e-4f && SpeedX(p, 2) <= 3.2f + push + 1e-4f, "the first bone's speed " + SpeedX(p, 2));

		bool thrownAtOnce = false;
		bool thrownLater = false;
		for (int seed = 1; seed <= 40 && !(thrownAtOnce && thrownLater); ++seed)
		{
			GameTest.Begin();
			p = PlayercontrolTests.ScenePlayer();
			Select(p, GameNames.WeaponNameE, 1);
			zombie = Zombie(p, 0.5f, 1);
			Targets(p, zombie);
			VorlanEngine.Random.seed = seed;
			p.FireWeapon();
			float facing = zombie.transform.localScale.x;
			Vector3 at = zombie.transform.position;
			if (p.debrisPieces1.length > 0)
			{
				thrownAtOnce = true;
				AllNear(p, 0, 10, at + new Vector3(0.0f, 0.6f, 0.0f), 0.2f, 0.4f, "weapon E's kill at once");
				Assert.IsTrue(SpeedX(p, 2) >= 0.2f + facing * 3.3f - 1e-4f && SpeedX(p, 2) <= 3.2f + facing * 3.3f + 1e-4f, "pushed by the facing");
				continue;
			}
			thrownLater = true;
			GameTest.Frame(0.2f);
			GameTest.Frame(0.2f);
			Assert.AreEqual(0, p.debrisPieces1.length);
			GameTest.Frame(0.05f);
			AllNear(p, 0, 9, at + new Vector3(facing * 1.4f, 0.2f, 0.0f), 0.1f, 0.1f, "weapon E's kill 0.44 s later");
		}
		Assert.IsTrue(thrownAtOnce && thrownLater, "both of weapon E's kills");
	}
}
