using System;
using System.Collections.Generic;
using VorlanEngine;
using VorlanTests;

// The five weapons on the scene's player: a shot's ammunition, cooldown,
// shell, targets, damage and sound, the empty shot, the weapon switch and
// selection, and the smoke and flash of weapon D. Zombies are placed by the
// tests at chosen distances ahead of the player (the scene's zombie prefab
// when it has one, else a bare object with the zombie script), strong
// enough that no shot kills them.
public static class WeaponTests
{
	const int kStrong = 1000;

	sealed class Fixture : IDisposable
	{
		public readonly TestScene scene = new TestScene();
		public readonly Playercontrol p = PlayercontrolTests.ScenePlayer();
		readonly List<GameObject> made = new List<GameObject>();

		// The effects and HUD icons the shots and switches use, stood in
		// for where the scene has none of its own.
		public Fixture()
		{
			// Whole distances from a whole x stay exact.
			p.myTransform.position = new Vector3(2.0f, 0.0f, 0.0f);
			if (!p.smokePuff)
			{
				p.smokePuff = Copy(GameNames.DebrisName2 + 1);
				p.smokePuffRenderer = p.smokePuff.renderer;
				p.muzzleFlash = Copy(GameNames.DebrisName2 + 2);
				p.muzzleFlashRenderer = p.muzzleFlash.renderer;
			}
			if (!p.smokeFrame1)
				p.smokeFrame1 = new Texture2D(4, 4);
			if (!p.effectE3)
			{
				GameObject effect = scene.Create("effect E3");
				Animation animation = (Animation)Native.AddComponent(effect, "Animation");
				AnimationClip clip = new AnimationClip();
				clip.name = GameNames.ClipEffectE3;
				AnimationCurve curve = new AnimationCurve();
				curve.INTERNAL_CALL_AddKey(0.0f, -15.0f);
				curve.INTERNAL_CALL_AddKey(0.8f, -15.0f);
				clip.INTERNAL_CALL_SetCurve("", typeof(Transform), "m_LocalPosition.z", curve);
				animation.INTERNAL_CALL_AddClip(clip, clip.name, int.MinValue, int.MaxValue, false);
				animation.clip = clip;
				p.effectE3 = effect.transform;
				p.effectE3Animation = animation;
			}
			foreach (string weapon in kWeapons)
			{
				Icon(weapon + GameNames.DigitChar0);
				Icon(weapon + GameNames.DigitChar1);
			}
			Icon(GameNames.IconSlotName).localPosition = new Vector3(-3.4f, 2.3f, 0.0f);
		}

		Transform Copy(string piece)
		{
			Transform copy = (Transform)VorlanEngine.Object.Instantiate(p.debrisPool.Find(piece), new Vector3(0.0f, -10.0f, 0.0f), Quaternion.identity);
			made.Add(copy.gameObject);
			return copy;
		}

		// The HUD's child of that name, made when the scene lacks it.
		public Transform Icon(string name)
		{
			Transform icon = p.weaponIcons.Find(name);
			if (icon)
				return icon;
			GameObject go = scene.Create(name);
			Native.SetParent(go, p.weaponIcons.gameObject);
			go.transform.localPosition = new Vector3(0.0f, 0.0f, 0.0f);
			return go.transform;
		}

		public float Facing
		{
			get { return p.myTransform.localScale.x; }
			set { p.myTransform.localScale = new Vector3(value, 1.0f, 1.0f); }
		}

		// A zombie that far ahead of the player (negative: behind).
		public ZombieScript Zombie(float ahead)
		{
			Vector3 at = new Vector3(p.myTransform.position.x - ahead * Facing, 0.0f, 0.0f);
			GameObject go;
			if (p.zombiePrefab)
			{
				go = ((Transform)VorlanEngine.Object.Instantiate(p.zombiePrefab, at, Quaternion.identity)).gameObject;
				made.Add(go);
			}
			else
			{
				go = scene.Create("zombie");
				go.transform.position = at;
			}
			ZombieScript zombie = (ZombieScript)go.GetComponent(GameNames.ZombieComponentName);
			if (zombie == null)
				zombie = scene.Add<ZombieScript>(go);
			zombie.health = kStrong;
			return zombie;
		}

		// Zombies at those distances ahead, as the player's list in that order.
		public ZombieScript[] Zombies(float[] ahead)
		{
			ZombieScript[] zombies = new ZombieScript[ahead.Length];
			GameObject[] list = new GameObject[ahead.Length];
			for (int i = 0; i < ahead.Length; ++i)
			{
				zombies[i] = Zombie(ahead[i]);
				list[i] = zombies[i].gameObject;
			}
			p.zombies = list;
			return zombies;
		}

		public void Select(string weapon, int level)
		{
			p.currentWeapon = weapon;
			SetLevel(weapon, level);
		}

		public void SetLevel(string weapon, int level)
		{
			switch (Array.IndexOf(kWeapons, weapon))
			{
			case 0: p.upgradeLevel1 = level; break;
			case 1: p.upgradeLevel2 = level; break;
			case 2: p.upgradeLevel3 = level; break;
			case 3: p.upgradeLevel4 = level; break;
			default: p.upgradeLevel5 = level; break;
			}
		}

		public int Ammo(string weapon)
		{
			int[] ammo = { p.ammo1, p.ammo2, p.ammo3, p.ammo4, p.ammo5 };
			return ammo[Array.IndexOf(kWeapons, weapon)];
		}

		public void Dispose()
		{
			foreach (GameObject go in made)
			{
				if (Native.IsAlive(go))
					Native.DestroyImmediate(go);
			}
			scene.Dispose();
		}
	}

	static readonly string[] kWeapons = {
		GameNames.WeaponNameDefault, GameNames.WeaponNameB, GameNames.WeaponNameC, GameNames.WeaponNameD, GameNames.WeaponNameE,
	};

	// One shot: the weapon and its level, the zombies' distances ahead and
	// the damage each takes (0: missed), whether the player is slowed.
	sealed class Shot
	{
		public string what;
		public string weapon;
		public int level;
		public float facing = 1.0f;
		public float[] ahead = new float[0];
		public int[] damage = new int[0];
		public bool slowed;
	}

	static Shot S(string what, string weapon, int level, float[] ahead, int[] damage)
	{
		return new Shot { what = what, weapon = weapon, level = level, ahead = ahead, damage = damage };
	}

	static float[] At(params float[] ahead)
	{
		return ahead;
	}

	static int[] Takes(params int[] damage)
	{
		return damage;
	}

	const string D = GameNames.WeaponNameDefault;
	const string B = GameNames.WeaponNameB;
	const string C = GameNames.WeaponNameC;
	const string W4 = GameNames.WeaponNameD;
	const string E = GameNames.WeaponNameE;

	static readonly Shot[] kShots = {
		// No zombie: every weapon still spends, cools down, throws its shell
		// and sounds.
		S("default, nobody", D, 1, At(), Takes()),
		S("default 3, nobody", D, 3, At(), Takes()),
		S("B, nobody", B, 1, At(), Takes()),
		S("C, nobody", C, 1, At(), Takes()),
		S("C 3, nobody", C, 3, At(), Takes()),
		S("D, nobody", W4, 1, At(), Takes()),
		S("E, nobody", E, 1, At(), Takes()),
		S("E 2, nobody", E, 2, At(), Takes()),
		S("E 3, nobody", E, 3, At(), Takes()),
		// At the player's x or behind: never hit.
		S("default, level and behind", D, 1, At(0.0f, -0.5f), Takes(0, 0)),
		S("B, level and behind", B, 1, At(0.0f, -1.0f), Takes(0, 0)),
		S("C, level and behind", C, 2, At(0.0f, -0.1f), Takes(0, 0)),
		S("D 3, level and behind", W4, 3, At(0.0f, -0.5f), Takes(0, 0)),
		S("E 3, level and behind", E, 3, At(0.0f, -0.3f), Takes(0, 0)),
		// The nearest ahead; of two as near, the earlier in the list.
		S("default 2, nearest", D, 2, At(3.0f, 1.0f, 2.0f), Takes(0, 3, 0)),
		S("default, equal", D, 1, At(1.5f, 1.5f), Takes(1, 0)),
		S("B 2, equal", B, 2, At(2.0f, 2.0f), Takes(20, 0)),
		S("C 2, equal", C, 2, At(1.0f, 1.0f), Takes(5, 0)),
		S("C 3", C, 3, At(4.0f), Takes(9)),
		// B: 5 less for each unit, at least 1; halves round to even.
		S("B at 2", B, 1, At(2.0f), Takes(5)),
		S("B at 3", B, 1, At(3.0f), Takes(1)),
		S("B at 3.5", B, 1, At(3.5f), Takes(1)),
		S("B 3 at 0.5", B, 3, At(0.5f), Takes(43)),
		// D: everyone in the band, strictly inside.
		S("D band", W4, 1, At(2.0f, 1.5f, 3.6f, 3.4f), Takes(35, 0, 0, 35)),
		S("D 2 band", W4, 2, At(1.1f, 4.2f, 0.9f, 4.4f), Takes(50, 50, 0, 0)),
		S("D 3 band", W4, 3, At(0.25f, 5.05f, 0.15f, 5.15f), Takes(65, 65, 0, 0)),
		// E: everyone within its reach; level 1 slows the player.
		new Shot { what = "E reach", weapon = E, level = 1, ahead = At(0.9f, 0.5f, 1.1f), damage = Takes(8, 8, 0), slowed = true },
		S("E 2 reach", E, 2, At(2.4f, 2.6f), Takes(11, 0)),
		S("E 3 reach", E, 3, At(4.4f, 4.6f), Takes(13, 0)),
		// Facing back (+x): ahead is the other way.
		new Shot { what = "default facing back", weapon = D, level = 1, facing = -1.0f, ahead = At(-1.0f, 1.0f), damage = Takes(0, 1) },
		new Shot { what = "D facing back", weapon = W4, level = 1, facing = -1.0f, ahead = At(2.0f, -2.0f), damage = Takes(35, 0) },
	};

	static float Cooldown(string weapon)
	{
		float[] cooldowns = { 0.18f, 0.4f, 0.12f, 0.55f, 0.1f };
		return cooldowns[Array.IndexOf(kWeapons, weapon)];
	}

	// The sources a shot of that weapon and level plays (the first time,
	// with the alternation at its start).
	static AudioSource[] Sounds(Playercontrol p, string weapon, int level)
	{
		if (weapon == D)
			return new[] { level == 3 ? p.shotSoundDefaultUpgraded1 : p.shotSoundDefault1 };
		if (weapon == C)
			return new[] { level == 3 ? p.shotSoundC3 : p.shotSoundC1 };
		if (weapon == W4)
			return new[] { p.shotSoundD };
		if (weapon == E)
		{
			if (level == 1)
				return new[] { p.shotSoundE1 };
			return level == 2 ? new[] { p.loopSoundE2, p.burnSound } : new[] { p.loopSoundE3, p.shotSoundE3 };
		}
		return new AudioSource[0];
	}

	[Test]
	public static void EachShotSpendsCoolsThrowsHitsAndSounds()
	{
		foreach (Shot shot in kShots)
		{
			GameTest.Begin();
			using (Fixture f = new Fixture())
			{
				Playercontrol p = f.p;
				f.Facing = shot.facing;
				f.Select(shot.weapon, shot.level);
				ZombieScript[] zombies = f.Zombies(shot.ahead);
				int ammo = f.Ammo(shot.weapon);
				p.FireWeapon();
				string what = shot.what;
				Assert.AreEqual(ammo - 1, f.Ammo(shot.weapon));
				// The display shows what is left.
				Assert.AreEqual(ammo - 1, p.shownAmmo);
				Assert.AreEqual(Cooldown(shot.weapon), p.fireCooldown);
				bool shell = shot.weapon == D || shot.weapon == B || shot.weapon == C;
				Assert.IsTrue(p.debrisPieces1.length == (shell ? 1 : 0), what + ": shells " + p.debrisPieces1.length);
				for (int i = 0; i < zombies.Length; ++i)
				{
					if (kStrong - zombies[i].health != shot.damage[i])
						Assert.Fail(what + ": zombie " + i + " took " + (kStrong - zombies[i].health) + ", expected " + shot.damage[i]);
				}
				Assert.IsTrue(p.firingSlowdown == shot.slowed, what + ": slowed " + p.firingSlowdown);
				foreach (AudioSource sound in Sounds(p, shot.weapon, shot.level))
					Assert.IsTrue(sound.isPlaying, what + ": " + sound.gameObject.name + " silent");
				if (shot.weapon == B)
					Assert.IsTrue(p.shotSoundB1.isPlaying != p.shotSoundB2.isPlaying, what + ": one of B's two sounds");
			}
		}
	}

	// A shell of each kind leaves the gun point backward (away from the
	// facing), from its offset, and bounces.
	[Test]
	public static void ShellsLeaveTheGunBackward()
	{
		object[][] cases = {
			// weapon, level, prefix, offset x, y, z, y speed range, spin range
			new object[] { D, 1, GameNames.ShellNameDefault, 0.3f, 0.18f, -0.1f, 5.1f, 7.2f, -5.1f, -1.7f },
			new object[] { B, 2, GameNames.ShellNameB, 0.8f, 0.18f, 0.1f, 6.1f, 8.2f, -5.1f, -3.7f },
			new object[] { C, 1, GameNames.ShellNameDefault, 0.3f, 0.18f, -0.1f, 5.1f, 7.2f, -5.1f, -1.7f },
			new object[] { C, 2, GameNames.ShellNameDefault, 0.9f, 0.0f, 0.1f, 5.1f, 7.2f, -5.1f, -1.7f },
		};
		foreach (object[] c in cases)
		{
			foreach (float facing in new[] { 1.0f, -1.0f })
			{
				GameTest.Begin();
				using (Fixture f = new Fixture())
				{
					Playercontrol p = f.p;
					f.Facing = facing;
					f.Select((string)c[0], (int)c[1]);
					p.FireWeapon();
					string what = c[0] + " " + c[1] + " facing " + facing;
					Transform shell = (Transform)p.debrisPieces1[0];
					Assert.AreEqual((string)c[2] + 1, shell.name);
					Vector3 expected = p.gunPoint.position + new Vector3((float)c[3] * facing, (float)c[4], (float)c[5]);
					GameTest.AreNear(expected.x, shell.position.x, 1e-5f, what + " x");
					GameTest.AreNear(expected.y, shell.position.y, 1e-5f, what + " y");
					GameTest.AreNear(expected.z, shell.position.z, 1e-5f, what + " z");
					GameTest.AreNear(1.0f, Math.Abs(shell.rotation.w), 1e-5f, what + ": unturned");
					float vx = Convert.ToSingle(p.debrisVelocityX[0]) * facing;
					float vy = Convert.ToSingle(p.debrisVelocityY[0]);
					float spin = Convert.ToSingle(p.debrisSpin[0]) * facing;
					Assert.IsTrue(vx >= 1.7f && vx <= 3.7f, what + ": x speed " + vx);
					Assert.IsTrue(vy >= (float)c[6] && vy <= (float)c[7], what + ": y speed " + vy);
					Assert.IsTrue(spin >= (float)c[8] && spin <= (float)c[9], what + ": spin " + spin);
					Assert.AreEqual(1, p.debrisKind[0]);
				}
			}
		}
	}

	// The 19th case of the default weapon takes the first again, and so
	// does weapon B's third shell.
	[Test]
	public static void ShellPoolsComeRound()
	{
		GameTest.Begin();
		using (Fixture f = new Fixture())
		{
			Playercontrol p = f.p;
			for (int shot = 1; shot <= 19; ++shot)
			{
				// C shares the default weapon's cases.
				f.Select(shot % 2 == 0 ? C : D, 1);
				p.FireWeapon();
				Assert.AreEqual(GameNames.ShellNameDefault + (shot == 19 ? 1 : shot), ((Transform)p.debrisPieces1[shot - 1]).name);
			}
			Assert.AreEqual(2, p.shellPoolIndex);
			f.Select(B, 1);
			for (int shot = 1; shot <= 3; ++shot)
				p.FireWeapon();
			Assert.AreEqual(GameNames.ShellNameB + 1, ((Transform)p.debrisPieces1[21]).name);
			Assert.AreEqual(2, p.shellPoolIndexB);
		}
	}

	// Alternating pairs: the first, then the second, each at a pitch from
	// 0.9 to 1.1; a switch starts the pair over.
	[Test]
	public static void PairedShotSoundsAlternate()
	{
		GameTest.Begin();
		using (Fixture f = new Fixture())
		{
			Playercontrol p = f.p;
			p.FireWeapon();
			Assert.IsTrue(p.shotSoundDefault1.isPlaying && !p.shotSoundDefault2.isPlaying, "first of the pair");
			Assert.AreEqual(1, p.shotSoundToggle);
			p.FireWeapon();
			Assert.IsTrue(p.shotSoundDefault2.isPlaying, "second of the pair");
			Assert.AreEqual(0, p.shotSoundToggle);
			foreach (AudioSource sound in new[] { p.shotSoundDefault1, p.shotSoundDefault2 })
				Assert.IsTrue(sound.pitch >= 0.9f && sound.pitch <= 1.1f, "pitch " + sound.pitch);
			p.FireWeapon();
			Assert.AreEqual(1, p.shotSoundToggle);
			p.SelectWeapon(GameNames.WeaponCycleRequest);
			Assert.AreEqual(0, p.shotSoundToggle);
		}
	}

	// Weapon E's loops start once a burst, with their burst sound; at level
	// 1 the shot's volume and pitch are drawn.
	[Test]
	public static void WeaponELoopsStartOnce()
	{
		object[][] cases = { new object[] { 2, "E2" }, new object[] { 3, "E3" } };
		foreach (object[] c in cases)
		{
			GameTest.Begin();
			using (Fixture f = new Fixture())
			{
				Playercontrol p = f.p;
				f.Select(E, (int)c[0]);
				AudioSource loop = (int)c[0] == 2 ? p.loopSoundE2 : p.loopSoundE3;
				AudioSource burst = (int)c[0] == 2 ? p.burnSound : p.shotSoundE3;
				p.FireWeapon();
				Assert.IsTrue(loop.isPlaying && burst.isPlaying, c[1] + ": loop and burst");
				burst.Stop();
				p.FireWeapon();
				Assert.IsTrue(loop.isPlaying && !burst.isPlaying, c[1] + ": the burst again while the loop runs");
			}
		}
		GameTest.Begin();
		using (Fixture f = new Fixture())
		{
			f.Select(E, 1);
			f.p.FireWeapon();
			Assert.IsTrue(f.p.shotSoundE1.volume >= 0.6f && f.p.shotSoundE1.volume <= 0.8f, "volume " + f.p.shotSoundE1.volume);
			Assert.IsTrue(f.p.shotSoundE1.pitch >= 1.0f && f.p.shotSoundE1.pitch <= 1.1f, "pitch " + f.p.shotSoundE1.pitch);
		}
	}

	// Weapon E at level 3 puts its effect on the gun point, facing with the
	// player; a running effect is rewound to a tenth, a stopped one played.
	[Test]
	public static void WeaponEAtLevelThreeShowsItsEffect()
	{
		GameTest.Begin();
		using (Fixture f = new Fixture())
		{
			Playercontrol p = f.p;
			f.Facing = -1.0f;
			f.Select(E, 3);
			Vector3 scale = p.effectE3.localScale;
			p.FireWeapon();
			Vector3 gun = p.gunPoint.position;
			GameTest.AreNear(gun.x, p.effectE3.position.x, 1e-5f, "effect x");
			GameTest.AreNear(gun.y, p.effectE3.position.y, 1e-5f, "effect y");
			Assert.AreEqual(-1.0f, p.effectE3.localScale.x);
			Assert.AreEqual(scale.y, p.effectE3.localScale.y);
			AnimationState state = p.effectE3Animation[GameNames.ClipEffectE3];
			Assert.IsTrue(state.enabled, "the effect plays");
			state.normalizedTime = 0.5f;
			p.FireWeapon();
			GameTest.AreNear(0.1f, state.normalizedTime, 1e-6f, "rewound");
		}
	}

	// Light the frame gained at the screen points of the world points
	// (summed red, green and blue), one value a point.
	static float[] Read(Camera camera, Vector3[] points)
	{
		float[] light = new float[points.Length];
		for (int i = 0; i < points.Length; ++i)
		{
			Vector3 s = GameTest.OnScreen(camera, points[i]);
			Color c = Native.ReadScreenPixel((int)Math.Round(s.x), (int)Math.Round(s.y));
			light[i] = c.r + c.g + c.b;
		}
		return light;
	}

	// Weapon E's flame at level 3 is drawn on the side the player faces, in
	// either facing: the tongue's centre lies ahead of the player, and with
	// the flame out at its full reach the street is lit ahead of the gun,
	// most near the gun (the tongue's root), and not behind it.
	[Test]
	public static void WeaponEsFlameIsDrawnOnTheSideThePlayerFaces()
	{
		const int kSteps = 40;
		foreach (float facing in new[] { 1.0f, -1.0f })
		{
			GameTest.Begin();
			using (Fixture f = new Fixture())
			{
				Playercontrol p = f.p;
				string what = "facing " + facing;
				f.Facing = facing;
				f.Select(E, 3);
				GameTest.Frames(60);
				// Points along the gun's height, 0.1 to 4.0 units ahead of
				// the gun (the player's forward is -x at facing 1), then as
				// far behind it.
				Vector3 gun = p.gunPoint.position;
				Vector3[] ahead = new Vector3[kSteps];
				Vector3[] behind = new Vector3[kSteps];
				for (int i = 0; i < kSteps; ++i)
				{
					float d = 0.1f * (i + 1);
					ahead[i] = new Vector3(gun.x - d * facing, gun.y, gun.z);
					behind[i] = new Vector3(gun.x + d * facing, gun.y, gun.z);
				}
				Camera camera = Camera.main;
				float[] aheadBefore = Read(camera, ahead);
				float[] behindBefore = Read(camera, behind);

				p.FireWeapon();
				AnimationState state = p.effectE3Animation[GameNames.ClipEffectE3];
				Assert.IsTrue(state.enabled, what + ": the flame plays");
				state.time = 0.4f;
				state.speed = 0.0f;
				GameTest.Frames(1);
				Transform tongue = p.effectE3.GetChild(0);
				float centre = (p.myTransform.position.x - tongue.position.x) * facing;
				Assert.IsTrue(centre > 1.5f, what + ": the tongue's centre lies " + centre + " ahead of the player");

				float[] aheadAfter = Read(camera, ahead);
				float[] behindAfter = Read(camera, behind);
				float litAhead = 0.0f, litBehind = 0.0f, nearGun = 0.0f, nearTip = 0.0f;
				for (int i = 0; i < kSteps; ++i)
				{
					float gained = aheadAfter[i] - aheadBefore[i];
					litAhead += gained;
					litBehind += Math.Abs(behindAfter[i] - behindBefore[i]);
					if (i < 10)
						nearGun += gained;
					else if (i >= kSteps - 10)
						nearTip += gained;
				}
				Assert.IsTrue(litAhead > 10.0f, what + ": the street ahead gained " + litAhead + " of light");
				Assert.IsTrue(litBehind < 0.1f * litAhead, what + ": the street behind changed by " + litBehind + " against " + litAhead + " ahead");
				Assert.IsTrue(nearGun > nearTip, what + ": the flame is lit " + nearGun + " near the gun and " + nearTip + " near its tip");
			}
		}
	}

	// Weapon D's smoke and flash: on the ground 2.7 ahead, the smoke at its
	// level's scale on its first frame, both opaque, their clock at 0.
	[Test]
	public static void WeaponDShowsSmokeAndFlashAhead()
	{
		float[] scales = { 1.5f, 2.1f, 2.7f };
		for (int level = 1; level <= 3; ++level)
		{
			foreach (float facing in new[] { 1.0f, -1.0f })
			{
				GameTest.Begin();
				using (Fixture f = new Fixture())
				{
					Playercontrol p = f.p;
					f.Facing = facing;
					f.Select(W4, level);
					p.smokePuff.position = new Vector3(0.0f, -10.0f, 0.4f);
					p.muzzleFlash.position = new Vector3(0.0f, -10.0f, 0.6f);
					p.smokePuffRenderer.material.color = new Color(0.2f, 0.3f, 0.4f, 0.0f);
					p.muzzleFlashTimer = -1.0f;
					p.FireWeapon();
					string what = "level " + level + " facing " + facing;
					float x = p.myTransform.position.x - 2.7f * facing;
					Assert.AreEqual(0.0f, p.muzzleFlashTimer);
					GameTest.AreNear(x, p.smokePuff.position.x, 1e-5f, what + ": smoke x");
					Assert.AreEqual(0.0f, p.smokePuff.position.y);
					GameTest.AreNear(0.4f, p.smokePuff.position.z, 1e-6f, what + ": smoke z");
					GameTest.AreNear(x, p.muzzleFlash.position.x, 1e-5f, what + ": flash x");
					Assert.AreEqual(0.0f, p.muzzleFlash.position.y);
					GameTest.AreNear(scales[level - 1], p.smokePuff.localScale.x, 0.0f, what + ": smoke scale");
					Assert.AreSame(p.smokeFrame1, p.smokePuffRenderer.material.mainTexture);
					Color smoke = p.smokePuffRenderer.material.color;
					Assert.IsTrue(smoke.a == 1.0f && Math.Abs(smoke.r - 0.2f) < 1e-6f && Math.Abs(smoke.b - 0.4f) < 1e-6f, what + ": smoke colour " + smoke);
					Assert.AreEqual(1.0f, p.muzzleFlashRenderer.material.color.a);
				}
			}
		}
	}

	// Without ammunition, or at a level the weapon cannot have (a damaged
	// save), the shot is empty: a 3 s lock, the empty sound, the firing
	// clips stopped, nothing spent, thrown or hit.
	[Test]
	public static void AnEmptyShotLocksTheTriggerForThreeSeconds()
	{
		object[][] cases = {
			// weapon, level, ammunition
			new object[] { D, 1, 0 }, new object[] { B, 3, 0 }, new object[] { E, 2, 0 },
			new object[] { E, 0, 100 }, new object[] { D, 4, 100 }, new object[] { B, 0, 50 }, new object[] { W4, -1, 50 },
		};
		foreach (object[] c in cases)
		{
			GameTest.Begin();
			using (Fixture f = new Fixture())
			{
				Playercontrol p = f.p;
				string weapon = (string)c[0];
				f.Select(weapon, (int)c[1]);
				p.ammo1 = p.ammo2 = p.ammo3 = p.ammo4 = p.ammo5 = (int)c[2];
				ZombieScript zombie = f.Zombies(At(1.0f))[0];
				p.myAnimation[GameNames.ClipFirePrefix + p.weaponIndex].enabled = true;
				p.myAnimation[GameNames.ClipWalkFirePrefix + p.weaponIndex].enabled = true;
				p.shownAmmo = 7;
				p.FireWeapon();
				string what = weapon + " level " + c[1] + " ammunition " + c[2];
				Assert.AreEqual(3.0f, p.fireCooldown);
				Assert.AreEqual((int)c[2], f.Ammo(weapon));
				Assert.IsTrue(p.emptyWeaponSound.isPlaying, what + ": the empty sound");
				Assert.IsFalse(p.myAnimation[GameNames.ClipFirePrefix + p.weaponIndex].enabled, what + ": fire clip");
				Assert.IsFalse(p.myAnimation[GameNames.ClipWalkFirePrefix + p.weaponIndex].enabled, what + ": walk-fire clip");
				Assert.AreEqual(0, p.debrisPieces1.length);
				Assert.AreEqual(kStrong, zombie.health);
				Assert.AreEqual(7, p.shownAmmo);
			}
		}
	}

	// A switch with two or more weapons owned ends the lock of an empty
	// shot; with one weapon the switch changes nothing but the lock stays.
	[Test]
	public static void ASwitchEndsTheLockOnlyWithTwoWeapons()
	{
		foreach (int owned in new[] { 2, 1 })
		{
			GameTest.Begin();
			using (Fixture f = new Fixture())
			{
				Playercontrol p = f.p;
				p.upgradeLevel0 = owned;
				p.ammo1 = 0;
				p.FireWeapon();
				Assert.AreEqual(3.0f, p.fireCooldown);
				p.SelectWeapon(GameNames.WeaponCycleRequest);
				Assert.AreEqual(owned == 2 ? 0.0f : 3.0f, p.fireCooldown);
				Assert.AreEqual(owned == 2 ? B : D, p.currentWeapon);
			}
		}
	}

	// The switch button's cycle over the weapons owned, from each weapon:
	// the next owned one, or the default weapon after the last.
	[Test]
	public static void TheCycleStepsThroughTheWeaponsOwned()
	{
		string[][] cases = {
			// weapons owned, then the weapons the cycle goes through
			new[] { "3", D, B, C, D },
			new[] { "5", D, B, C, W4, E, D },
			new[] { "4", W4, D },
			new[] { "2", C, D },
			new[] { "1", D, D },
		};
		foreach (string[] c in cases)
		{
			GameTest.Begin();
			using (Fixture f = new Fixture())
			{
				Playercontrol p = f.p;
				p.upgradeLevel0 = int.Parse(c[0]);
				p.currentWeapon = c[1];
				for (int i = 2; i < c.Length; ++i)
				{
					p.SelectWeapon(GameNames.WeaponCycleRequest);
					Assert.AreEqual(c[i], p.currentWeapon);
				}
			}
		}
	}

	// Each weapon at each level: its clip set, texture and firing mode;
	// a named request selects it whatever the weapons owned.
	[Test]
	public static void SelectingAWeaponSetsItsClipsTextureAndFiring()
	{
		object[][] cases = {
			// weapon, level, index, the player's texture field, automatic
			new object[] { D, 1, 1, "skinTexture1", false }, new object[] { D, 2, 1, "skinTexture2", false }, new object[] { D, 3, 1, "skinTexture3", false },
			new object[] { B, 1, 2, "skinTextureB1", false }, new object[] { B, 2, 2, "skinTextureB2", false }, new object[] { B, 3, 2, "skinTextureB3", true },
			new object[] { C, 1, 1, "skinTextureC1", true }, new object[] { C, 2, 2, "skinTextureC2", true }, new object[] { C, 3, 3, "skinTextureC3", true },
			new object[] { W4, 1, 2, "skinTextureD1", false }, new object[] { W4, 2, 5, "skinTextureD2", false }, new object[] { W4, 3, 5, "skinTextureD3", false },
			new object[] { E, 1, 4, "skinTextureE1", true }, new object[] { E, 2, 6, "skinTextureE2", true }, new object[] { E, 3, 6, "skinTextureE3", true },
		};
		foreach (object[] c in cases)
		{
			GameTest.Begin();
			using (Fixture f = new Fixture())
			{
				Playercontrol p = f.p;
				string weapon = (string)c[0];
				p.upgradeLevel0 = 1;
				f.SetLevel(weapon, (int)c[1]);
				p.automaticFire = !(bool)c[4];
				p.SelectWeapon(weapon);
				string what = weapon + " level " + c[1];
				Assert.AreEqual(weapon, p.currentWeapon);
				Assert.AreEqual((int)c[2], p.weaponIndex);
				Assert.IsTrue(p.automaticFire == (bool)c[4], what + ": automatic");
				Texture skin = (Texture)typeof(Playercontrol).GetField((string)c[3]).GetValue(p);
				Assert.AreSame(skin, p.myRenderer.material.mainTexture);
				Assert.IsTrue(p.myAnimation[GameNames.ClipStandPrefix + p.weaponIndex].enabled, what + ": standing clip");
			}
		}
	}

	// After any switch: the weapon's icon on the slot at 1.3, the old
	// weapon's icons parked at x 9, the display reset, the fire clips off,
	// the switch sound; the loop of weapon E at level 2 ends with its end
	// sound.
	[Test]
	public static void ASwitchMovesTheIconsAndSounds()
	{
		GameTest.Begin();
		using (Fixture f = new Fixture())
		{
			Playercontrol p = f.p;
			Transform normal = f.Icon(D + GameNames.DigitChar0);
			Transform empty = f.Icon(D + GameNames.DigitChar1);
			normal.localPosition = new Vector3(-3.4f, 2.3f, 0.5f);
			empty.localPosition = new Vector3(1.0f, 2.0f, 0.25f);
			p.myAnimation[GameNames.ClipFire2].enabled = true;
			p.ammoEmptyShown = true;
			p.loopSoundE2.Play();
			p.SelectWeapon(B);
			Assert.AreEqual(new Vector3(9.0f, 2.3f, 0.5f), normal.localPosition);
			Assert.AreEqual(new Vector3(9.0f, 2.0f, 0.25f), empty.localPosition);
			Transform icon = f.Icon(B + GameNames.DigitChar0);
			Assert.AreSame(icon, p.currentWeaponIcon);
			Vector3 slot = f.Icon(GameNames.IconSlotName).position;
			GameTest.AreNear(slot.x, icon.position.x, 1e-5f, "icon x");
			GameTest.AreNear(slot.y, icon.position.y, 1e-5f, "icon y");
			Assert.AreEqual(new Vector3(1.3f, 1.3f, 1.3f), icon.localScale);
			Assert.IsFalse(p.ammoEmptyShown, "the empty icon's flag");
			Assert.AreEqual(p.ammo2, p.shownAmmo);
			Assert.IsFalse(p.myAnimation[GameNames.ClipFire2].enabled, "the fire clip");
			Assert.IsTrue(p.weaponSwitchSound.isPlaying, "the switch sound");
			Assert.IsFalse(p.loopSoundE2.isPlaying, "weapon E's loop");
			Assert.IsTrue(p.loopEndSoundE2.isPlaying, "the loop's end");
		}
	}

	// While the player steps out of a house nothing changes at all; at
	// health 0 the weapon changes without a sound.
	[Test]
	public static void NoSwitchWhileReappearingAndASilentOneWhenDead()
	{
		GameTest.Begin();
		using (Fixture f = new Fixture())
		{
			Playercontrol p = f.p;
			p.fireCooldown = 3.0f;
			p.myAnimation[GameNames.ClipReappear1].enabled = true;
			p.loopSoundE2.Play();
			p.SelectWeapon(GameNames.WeaponCycleRequest);
			Assert.AreEqual(D, p.currentWeapon);
			Assert.AreEqual(3.0f, p.fireCooldown);
			Assert.IsTrue(p.loopSoundE2.isPlaying, "weapon E's loop");
			Assert.IsFalse(p.weaponSwitchSound.isPlaying, "the switch sound");
			Assert.IsFalse(p.currentWeaponIcon == f.Icon(D + GameNames.DigitChar0), "the icon moved");
		}
		GameTest.Begin();
		using (Fixture f = new Fixture())
		{
			f.p.health = 0;
			f.p.SelectWeapon(B);
			Assert.AreEqual(B, f.p.currentWeapon);
			Assert.IsFalse(f.p.weaponSwitchSound.isPlaying, "the switch sound at health 0");
		}
	}
}
