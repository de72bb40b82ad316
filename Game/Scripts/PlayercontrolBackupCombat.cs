using System.Collections.Generic;
using VorlanEngine;

// The older player's weapons (firing, selection without a guard, the muzzle
// flash), its debris, its zombie spawners, and a bite and its death, which
// erases every preference and ends nothing.
public partial class PlayercontrolBackup
{
	// What has been reported missing from the pool, each reported once.
	readonly List<string> reportedDebrisFaults = new List<string>();

	// Fires the selected weapon once (the caller keeps to the cooldown).
	// Without ammunition, or at a level the weapon cannot have, the shot is
	// empty: a 3 s lock, the empty sound and the firing clips stopped.
	public void FireWeapon()
	{
		float bestDistance = Playercontrol.kNoTarget;
		GameObject target = null;
		float facing = myTransform.localScale.x;
		if (currentWeapon == GameNames.WeaponNameDefault && ammo1 > 0 && Playercontrol.IsWeaponLevel(upgradeLevel1))
		{
			ammo1 -= 1;
			fireCooldown = 0.18f;
			ThrowSmallShell(0.3f, 0.18f, -0.1f, facing);
			target = NearestTarget(facing, ref bestDistance);
			if (target)
				Hit(target, (int)damageTableDefault[upgradeLevel1 - 1], GameNames.HitKindShot);
			UpdateAmmoDisplay();
			if (upgradeLevel1 == 3)
				PlayShotPair(shotSoundDefaultUpgraded1, shotSoundDefaultUpgraded2);
			else
				PlayShotPair(shotSoundDefault1, shotSoundDefault2);
		}
		else if (currentWeapon == GameNames.WeaponNameB && ammo2 > 0 && Playercontrol.IsWeaponLevel(upgradeLevel2))
		{
			ammo2 -= 1;
			fireCooldown = 0.4f;
			ThrowShellB(facing);
			target = NearestTarget(facing, ref bestDistance);
			if (target)
			{
				int baseDamage = (int)damageTableB[upgradeLevel2 - 1];
				// Five less for each unit of distance, never below 1.
				int damage = Mathf.Clamp(baseDamage * 5 - Mathf.RoundToInt(bestDistance * 5.0f), 1, 100);
				Hit(target, damage, GameNames.HitKindShot);
			}
			UpdateAmmoDisplay();
			if (Random.Range(0, 2) == 0)
				shotSoundB1.Play();
			else
				shotSoundB2.Play();
		}
		else if (currentWeapon == GameNames.WeaponNameC && ammo3 > 0 && Playercontrol.IsWeaponLevel(upgradeLevel3))
		{
			ammo3 -= 1;
			fireCooldown = System.Convert.ToSingle(cooldownTableC[upgradeLevel3 - 1]);
			if (upgradeLevel3 == 1)
				ThrowSmallShell(0.3f, 0.18f, -0.1f, facing);
			else
				ThrowSmallShell(0.9f, 0.0f, 0.1f, facing);
			target = NearestTarget(facing, ref bestDistance);
			if (target)
				Hit(target, (int)damageTableC[upgradeLevel3 - 1], GameNames.HitKindShot);
			UpdateAmmoDisplay();
			if (upgradeLevel3 == 3)
			{
				shotSoundC3.pitch = Random.Range(0.9f, 1.1f);
				shotSoundC3.Play();
			}
			else
			{
				PlayShotPair(shotSoundC1, shotSoundC2);
			}
		}
		else if (currentWeapon == GameNames.WeaponNameD && ammo4 > 0 && Playercontrol.IsWeaponLevel(upgradeLevel4))
		{
			ammo4 -= 1;
			fireCooldown = 0.55f;
			if (upgradeLevel4 == 1)
				ShowMuzzleFlash(new Vector3(1.5f, 1.5f, 1.5f));
			else if (upgradeLevel4 == 2)
				ShowMuzzleFlash(new Vector3(2.1f, 2.1f, 2.1f));
			else if (upgradeLevel4 == 3)
				ShowMuzzleFlash(new Vector3(2.7f, 2.7f, 2.7f));
			// Every zombie in a band ahead that widens with the level.
			float level = upgradeLevel4;
			HitAllWithin(facing, 2.6f - 0.8f * level, 2.7f + 0.8f * level, (int)damageTableD[upgradeLevel4 - 1], GameNames.WeaponNameD);
			UpdateAmmoDisplay();
			shotSoundD.pitch = Random.Range(0.9f, 1.1f);
			shotSoundD.Play();
		}
		else if (currentWeapon == GameNames.WeaponNameE && ammo5 > 0 && Playercontrol.IsWeaponLevel(upgradeLevel5))
		{
			ammo5 -= 1;
			fireCooldown = 0.1f;
			float reach = System.Convert.ToSingle(reachTableE[upgradeLevel5 - 1]);
			string hitKind = GameNames.ClipEffectE3;
			if (upgradeLevel5 == 1)
				hitKind = GameNames.HitKindE1;
			else if (upgradeLevel5 == 2)
				hitKind = GameNames.ClipFirePrefix;
			// Every zombie from just ahead to the reach.
			HitAllWithin(facing, 0.0f, reach, (int)damageTableE[upgradeLevel5 - 1], hitKind);
			if (upgradeLevel5 == 3)
			{
				effectE3.position = gunPoint.position;
				Vector3 scale = effectE3.localScale;
				scale.x = facing;
				effectE3.localScale = scale;
				if (effectE3Animation[GameNames.ClipEffectE3].enabled)
					effectE3Animation[GameNames.ClipEffectE3].normalizedTime = 0.1f;
				else
					effectE3Animation.Play();
			}
			UpdateAmmoDisplay();
			if (upgradeLevel5 == 1)
			{
				shotSoundE1.volume = Random.Range(0.6f, 0.8f);
				shotSoundE1.pitch = Random.Range(1.0f, 1.1f);
				shotSoundE1.Play();
			}
			else if (upgradeLevel5 == 2)
			{
				Playercontrol.StartFlameLoop(loopSoundE2, burnSound);
			}
			else
			{
				Playercontrol.StartFlameLoop(loopSoundE3, shotSoundE3);
			}
		}
		else
		{
			fireCooldown = Playercontrol.kEmptyLock;
			emptyWeaponSound.Play();
			myAnimation[GameNames.ClipFirePrefix + weaponIndex].enabled = false;
			myAnimation[GameNames.ClipWalkFirePrefix + weaponIndex].enabled = false;
		}
	}

	// The nearest zombie ahead of the player (facing: the player's x scale)
	// closer than bestDistance, which becomes its distance; of two at the
	// same distance the earlier in the list. The list the scan starts with
	// is the one it walks, whatever a hit does to the player's list.
	GameObject NearestTarget(float facing, ref float bestDistance)
	{
		return Playercontrol.NearestTarget(zombies, myTransform, facing, ref bestDistance);
	}

	// Hits every zombie whose distance ahead lies strictly between near and
	// far, each once, in the order of the list the scan starts with (a kill
	// replaces the player's list but not the one being walked). Weapon E at
	// level 1 slows the player with each hit.
	void HitAllWithin(float facing, float near, float far, int damage, string hitKind)
	{
		Playercontrol.HitAllWithin(zombies, myTransform, facing, near, far, damage, hitKind, ref firingSlowdown);
	}

	void Hit(GameObject zombie, int damage, string hitKind)
	{
		Playercontrol.Hit(zombie, damage, hitKind);
	}

	void PlayShotPair(AudioSource first, AudioSource second)
	{
		Playercontrol.PlayShotPair(first, second, ref shotSoundToggle);
	}

	// A case from the default weapon's or weapon C's pool of 18, thrown from
	// the gun point + (x × facing, y, z).
	void ThrowSmallShell(float x, float y, float z, float facing)
	{
		int index = shellPoolIndex;
		Transform piece = PlaceShell(GameNames.ShellNameDefault + index, x, y, z, facing);
		shellPoolIndex = Playercontrol.NextPoolIndex(index, 18);
		AppendShell(piece, 5.1f, 7.2f, -1.7f, -5.1f, facing);
	}

	// A shell from weapon B's pool of 2.
	void ThrowShellB(float facing)
	{
		int index = shellPoolIndexB;
		Transform piece = PlaceShell(GameNames.ShellNameB + index, 0.8f, 0.18f, 0.1f, facing);
		shellPoolIndexB = Playercontrol.NextPoolIndex(index, 2);
		AppendShell(piece, 6.1f, 8.2f, -3.7f, -5.1f, facing);
	}

	Transform PlaceShell(string name, float x, float y, float z, float facing)
	{
		return Playercontrol.PlaceShell(debrisPool, gunPoint, name, x, y, z, facing);
	}

	// The shell leaves backwards, away from the facing, spinning, and
	// bounces where it lands.
	void AppendShell(Transform piece, float speedYA, float speedYB, float spinA, float spinB, float facing)
	{
		Playercontrol.AppendShell(debrisPieces1, debrisVelocityX, debrisVelocityY, debrisSpin, debrisKind, piece, speedYA, speedYB, spinA, spinB,
			facing);
	}

	public void ShowMuzzleFlash(Vector3 smokeScale)
	{
		muzzleFlashTimer = 0.0f;
		Playercontrol.ShowMuzzleFlash(smokeScale, myTransform, smokePuff, smokePuffRenderer, smokeFrame1, muzzleFlash, muzzleFlashRenderer);
	}

	// Selects the weapon named by request, or with WeaponCycleRequest the
	// next owned one (after the last owned, the default weapon again), also
	// while the player steps out of a house. A request that selects nothing
	// new still shows the icon, redraws the display, plays the standing clip
	// and the switch sound, which sounds dead or alive.
	public void SelectWeapon(string request)
	{
		if (loopSoundE2.isPlaying)
		{
			loopSoundE2.Stop();
			loopEndSoundE2.Play();
		}
		if (upgradeLevel0 > 1)
		{
			fireCooldown = 0.0f;
			shotSoundToggle = 0;
			ParkIcon(currentWeapon + GameNames.DigitChar0);
			ParkIcon(currentWeapon + GameNames.DigitChar1);
		}

		bool cycle = request == GameNames.WeaponCycleRequest;
		string current = currentWeapon;
		if ((current == GameNames.WeaponNameDefault && upgradeLevel0 >= 2 && cycle) || request == GameNames.WeaponNameB)
		{
			currentWeapon = GameNames.WeaponNameB;
			if (upgradeLevel2 == 1 || upgradeLevel2 == 2)
				automaticFire = false;
			else if (upgradeLevel2 == 3)
				automaticFire = true;
			weaponIndex = 2;
			SetSkin(upgradeLevel2, skinTextureB1, skinTextureB2, skinTextureB3);
		}
		else if ((current == GameNames.WeaponNameB && upgradeLevel0 >= 3 && cycle) || request == GameNames.WeaponNameC)
		{
			currentWeapon = GameNames.WeaponNameC;
			automaticFire = true;
			SetIndexAndSkin(upgradeLevel3, 1, 2, 3, skinTextureC1, skinTextureC2, skinTextureC3);
		}
		else if ((current == GameNames.WeaponNameC && upgradeLevel0 >= 4 && cycle) || request == GameNames.WeaponNameD)
		{
			currentWeapon = GameNames.WeaponNameD;
			automaticFire = false;
			SetIndexAndSkin(upgradeLevel4, 2, 5, 5, skinTextureD1, skinTextureD2, skinTextureD3);
		}
		else if ((current == GameNames.WeaponNameD && upgradeLevel0 == 5 && cycle) || request == GameNames.WeaponNameE)
		{
			currentWeapon = GameNames.WeaponNameE;
			automaticFire = true;
			SetIndexAndSkin(upgradeLevel5, 4, 6, 6, skinTextureE1, skinTextureE2, skinTextureE3);
		}
		else if ((current == GameNames.WeaponNameB && upgradeLevel0 <= 2) || (current == GameNames.WeaponNameC && upgradeLevel0 <= 3)
			|| (current == GameNames.WeaponNameD && upgradeLevel0 <= 4) || current == GameNames.WeaponNameE
			|| request == GameNames.WeaponNameDefault)
		{
			currentWeapon = GameNames.WeaponNameDefault;
			automaticFire = false;
			weaponIndex = 1;
			SetSkin(upgradeLevel1, skinTexture1, skinTexture2, skinTexture3);
		}

		currentWeaponIcon = weaponIcons.Find(currentWeapon + GameNames.DigitChar0);
		currentWeaponIcon.position = weaponIcons.Find(GameNames.IconSlotName).position;
		currentWeaponIcon.localScale = new Vector3(Playercontrol.kIconEnlarged, Playercontrol.kIconEnlarged, Playercontrol.kIconEnlarged);
		shownAmmo = -1;
		ammoEmptyShown = false;
		UpdateAmmoDisplay();
		myAnimation.Play(GameNames.ClipStandPrefix + weaponIndex);
		myAnimation[GameNames.ClipFirePrefix + weaponIndex].enabled = false;
		myAnimation[GameNames.ClipWalkFirePrefix + weaponIndex].enabled = false;
		weaponSwitchSound.Play();
	}

	void ParkIcon(string name)
	{
		Playercontrol.ParkIcon(weaponIcons, name);
	}

	void SetSkin(int level, Texture level1, Texture level2, Texture level3)
	{
		Playercontrol.SetSkin(myRenderer, level, level1, level2, level3);
	}

	void SetIndexAndSkin(int level, int index1, int index2, int index3, Texture level1, Texture level2, Texture level3)
	{
		Playercontrol.SetIndexAndSkin(ref weaponIndex, myRenderer, level, index1, index2, index3, level1, level2, level3);
	}

	// Nine pieces: a head, two bones, four drops, a limb and ribs, with one
	// of the two debris sounds.
	public void SpawnDebrisA(Vector3 position, float baseSpeedX)
	{
		int sound = Random.Range(0, 2);
		if (sound == 0)
			debrisSound1.Play();
		else if (sound == 1)
			debrisSound2.Play();
		ThrowDebris(Playercontrol.kDebrisA, position, baseSpeedX, 0.1f, 0.1f);
	}

	// Twelve pieces, flying higher: every pool, the guts among them.
	public void SpawnDebrisB(Vector3 position, float baseSpeedX)
	{
		ThrowDebris(Playercontrol.kDebrisB, position, baseSpeedX, 0.1f, 0.1f);
	}

	// Ten pieces from a wider spot, thrown low.
	public void SpawnDebrisD(Vector3 position, float baseSpeedX)
	{
		ThrowDebris(Playercontrol.kDebrisD, position, baseSpeedX, 0.2f, 0.4f);
	}

	// Throws the rows' pieces in order. Each piece draws, in this order, its
	// offset x and y, its angle, its scale, its x and y speeds and its spin.
	void ThrowDebris(Playercontrol.DebrisRow[] rows, Vector3 position, float baseSpeedX, float jitterX, float jitterY)
	{
		foreach (Playercontrol.DebrisRow row in rows)
		{
			for (int n = 0; n < row.count; ++n)
			{
				int index = DebrisPoolIndex(row.pool);
				Transform piece = debrisPool.Find(Playercontrol.DebrisPrefix(row.pool) + index);
				float jx = Random.Range(-jitterX, jitterX);
				float jy = Random.Range(-jitterY, jitterY);
				piece.position = position + new Vector3(jx, jy, 0.0f);
				Vector3 angles = piece.localEulerAngles;
				angles.z = Random.Range(0.0f, 360.0f);
				piece.localEulerAngles = angles;
				float scale = Random.Range(row.scaleA, row.scaleB);
				piece.localScale = new Vector3(scale, scale, scale);
				SetDebrisPoolIndex(row.pool, Playercontrol.NextPoolIndex(index, row.pool == Playercontrol.kPoolBlood ? Playercontrol.kDebrisPool1Size : Playercontrol.kDebrisPoolSize));
				debrisPieces1.Add(piece);
				debrisVelocityX.Add(Random.Range(row.speedXA, row.speedXB) + baseSpeedX);
				debrisVelocityY.Add(Random.Range(row.speedYA, row.speedYB));
				if (row.followsFlight)
					debrisSpin.Add(Playercontrol.kFollowFlight);
				else
					debrisSpin.Add(Random.Range(row.spinA, row.spinB));
				debrisKind.Add(row.kind);
			}
		}
	}

	int DebrisPoolIndex(int pool)
	{
		switch (pool)
		{
		case Playercontrol.kPoolBlood: return poolIndex1;
		case Playercontrol.kPoolHead: return poolIndex2;
		case Playercontrol.kPoolBone: return poolIndex3;
		case Playercontrol.kPoolLimb: return poolIndex4;
		case Playercontrol.kPoolRibs: return poolIndex5;
		default: return poolIndex6;
		}
	}

	void SetDebrisPoolIndex(int pool, int index)
	{
		switch (pool)
		{
		case Playercontrol.kPoolBlood: poolIndex1 = index; break;
		case Playercontrol.kPoolHead: poolIndex2 = index; break;
		case Playercontrol.kPoolBone: poolIndex3 = index; break;
		case Playercontrol.kPoolLimb: poolIndex4 = index; break;
		case Playercontrol.kPoolRibs: poolIndex5 = index; break;
		default: poolIndex6 = index; break;
		}
	}

	// Moves every piece in flight by one frame, as Playercontrol does.
	public void UpdateDebris()
	{
		Playercontrol.UpdateDebris(debrisPieces1, debrisVelocityX, debrisVelocityY, debrisSpin, debrisKind, debrisPool,
			ref markPoolIndex1, ref markPoolIndex2, ref markPoolIndex3, reportedDebrisFaults);
	}

	public void UpdateZombieSpawnerA()
	{
		spawnTimerA = RunZombieSpawner(spawnTimerA, -1.0f, -1.0f, 1.0f, GameNames.SpawnerNameA);
	}

	public void UpdateZombieSpawnerB()
	{
		spawnTimerB = RunZombieSpawner(spawnTimerB, 1.0f, 1.0f, spawnIntervalFactorB, GameNames.SpawnerNameB);
	}

	// One frame of a spawner whose timer is timer; its zombies come on side
	// (-1 or +1 along x), an emerging one with the x scale emergingScale,
	// and its new intervals are scaled by intervalFactor. The timer's new
	// value: counted down, or, when it ran out, the next interval (an
	// overshoot below 0 is dropped). The draws of a firing come in this
	// order: emerging or not, for an emerging zombie its distance and the
	// sound's pitch, the speed, the reward, the health, the interval.
	float RunZombieSpawner(float timer, float side, float emergingScale, float intervalFactor, string spawnerName)
	{
		timer -= enteringHouse ? Time.deltaTime * houseSpawnSpeedup : Time.deltaTime;
		if (timer > 0.0f)
			return timer;

		bool emerge = !(Random.Range(0.0f, 1.0f) > emergeChance);
		Transform zombie;
		ZombieScript script;
		if (!emerge)
		{
			zombie = (Transform)Instantiate(zombiePrefab, myTransform.position + new Vector3(4.5f * side, -0.015f, 0.17f), Quaternion.identity);
			Playercontrol.SetScaleX(zombie, -1.0f);
			script = (ZombieScript)zombie.GetComponent(GameNames.ZombieComponentName);
			script.emerging = false;
		}
		else
		{
			float distance = Random.Range(1.2f, 3.5f);
			zombie = (Transform)Instantiate(zombiePrefab, myTransform.position + new Vector3(distance * side, -0.015f, 0.17f), Quaternion.identity);
			Playercontrol.SetScaleX(zombie, emergingScale);
			zombie.gameObject.animation.Play(GameNames.ClipEmerge);
			script = (ZombieScript)zombie.GetComponent(GameNames.ZombieComponentName);
			script.emerging = true;
			Transform effect = (Transform)Instantiate(spawnEffectPrefab, zombie.position + new Vector3(0.0f, 0.0f, 0.07f), Quaternion.identity);
			StartCoroutine_Auto(DestroyAfter(effect.gameObject, 3.0f));
			zombieSpawnSound.pitch = Random.Range(0.9f, 1.2f);
			zombieSpawnSound.Play();
		}

		script.speed = (zombieSpeedBase + day * zombieSpeedPerDay) * Random.Range(1.0f - zombieSpeedJitter, 1.0f + zombieSpeedJitter);
		int rewardBase = Mathf.Clamp(zombieRewardBase + day * zombieRewardPerDay, 1, 40);
		script.reward = rewardBase + Mathf.RoundToInt(Random.Range(-rewardBase * zombieRewardJitter, rewardBase * zombieRewardJitter));
		float healthBase = zombieHealthBase + day * zombieHealthPerDay;
		script.health = (int)(healthBase + (float)Mathf.RoundToInt(Random.Range(-healthBase * zombieHealthJitter, healthBase * zombieHealthJitter)));
		script.attackDamage = zombieDamageBase + Mathf.RoundToInt(day * zombieDamagePerDay);
		Debug.Log(string.Format(GameNames.LogZombieSpawned, spawnerName, emerge ? GameNames.SpawnEmerging : GameNames.SpawnWalking, script.health));

		float interval = Mathf.Clamp(spawnIntervalBase - day * spawnIntervalPerDay, spawnIntervalMin, spawnIntervalBase + spawnIntervalBase * spawnIntervalJitter);
		float jitter = Random.Range(-interval * spawnIntervalJitter, 0.0f);
		timer = Mathf.Clamp((interval + jitter) * intervalFactor, spawnIntervalMin, spawnIntervalBase);
		RefreshZombieList();
		return timer;
	}

	// A bite of amount: health falls, one of the two hurt sounds plays in
	// turn, and the player flinches with two flying pieces or, at 0 health or
	// below, dies: every preference is erased (the saved run, the best values
	// and the engine's own keys with them), a burst of debris flies, the dead
	// skin, clip and sound. Nothing follows: the player lies in the street.
	public void TakeDamage(int amount)
	{
		health -= amount;
		Playercontrol.Flinch(ref hurtSoundToggle, hurtSound1, hurtSound2, health, myAnimation, weaponIndex);
		if (health > 0)
		{
			ThrowHurtPiece();
			ThrowHurtPiece();
			return;
		}

		Debug.Log(string.Format(GameNames.LogPlayerDied, day, kills));
		PlayerPrefs.DeleteAll();
		SpawnDebrisA(myTransform.position + new Vector3(0.0f, Playercontrol.kDeathBurstHeight, 0.0f), 0.0f);
		myRenderer.material.mainTexture = deadSkinTexture;
		myAnimation.Play(GameNames.ClipDeath, 0);
		deathSound.Play();
	}

	void ThrowHurtPiece()
	{
		Playercontrol.ThrowHurtPiece(myTransform, debrisPool, ref poolIndex1, debrisPieces1, debrisVelocityX, debrisVelocityY, debrisSpin, debrisKind);
	}

	public void UpdateHealthBar()
	{
		Playercontrol.UpdateHealthBar(health, maxHealth, ref shownHealth, ref healthBarShake, healthBarFill, healthBarPanel);
	}
}
