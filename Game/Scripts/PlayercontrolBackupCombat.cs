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
		GameObject[] list = zombies;
		GameObject target = null;
		for (int i = 0; i < list.Length; ++i)
		{
			GameObject zombie = list[i];
			if (!zombie)
				continue;
			float dx = myTransform.position.x - zombie.transform.position.x;
			if (dx * facing > 0.0f && dx * facing < bestDistance)
			{
				target = zombie;
				bestDistance = Mathf.Abs(dx);
			}
		}
		return target;
	}

	// Hits every zombie whose distance ahead lies strictly between near and
	// far, each once, in the order of the list the scan starts with (a kill
	// replaces the player's list but not the one being walked). Weapon E at
	// level 1 slows the player with each hit.
	void HitAllWithin(float facing, float near, float far, int damage, string hitKind)
	{
		GameObject[] list = zombies;
		for (int i = 0; i < list.Length; ++i)
		{
			GameObject zombie = list[i];
			if (!zombie)
				continue;
			float ahead = (myTransform.position.x - zombie.transform.position.x) * facing;
			if (ahead > near && ahead < far)
			{
				Hit(zombie, damage, hitKind);
				if (hitKind == GameNames.HitKindE1)
					firingSlowdown = true;
			}
		}
	}

	void Hit(GameObject zombie, int damage, string hitKind)
	{
		if (!zombie)
			return;
		((ZombieScript)zombie.GetComponent(GameNames.ZombieComponentName)).TakeDamage(damage, hitKind);
	}

	// The next of two alternating shot sounds, at a random pitch.
	void PlayShotPair(AudioSource first, AudioSource second)
	{
		if (shotSoundToggle == 0)
		{
			first.pitch = Random.Range(0.9f, 1.1f);
			first.Play();
			shotSoundToggle = 1;
		}
		else
		{
			second.pitch = Random.Range(0.9f, 1.1f);
			second.Play();
			shotSoundToggle = 0;
		}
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
		Transform piece = debrisPool.Find(name);
		piece.position = gunPoint.position + new Vector3(x * facing, y, z);
		piece.rotation = Quaternion.identity;
		return piece;
	}

	// The shell leaves backwards, away from the facing, spinning, and
	// bounces where it lands.
	void AppendShell(Transform piece, float speedYA, float speedYB, float spinA, float spinB, float facing)
	{
		debrisPieces1.Add(piece);
		debrisVelocityX.Add(Random.Range(1.7f, 3.7f) * facing);
		debrisVelocityY.Add(Random.Range(speedYA, speedYB));
		debrisSpin.Add(Random.Range(spinA, spinB) * facing);
		debrisKind.Add(Playercontrol.kKindBounce);
	}

	// The smoke (at smokeScale, on its first frame) and the flash, both
	// opaque, on the ground 2.7 units ahead of the player; the frame update
	// fades and animates them from muzzleFlashTimer.
	public void ShowMuzzleFlash(Vector3 smokeScale)
	{
		muzzleFlashTimer = 0.0f;
		smokePuff.localScale = smokeScale;
		float x = myTransform.position.x + Playercontrol.kMuzzleFlashAhead * -myTransform.localScale.x;
		Playercontrol.PlaceOnGround(smokePuff, x);
		Material smoke = smokePuffRenderer.material;
		smoke.mainTexture = smokeFrame1;
		Color color = smoke.color;
		color.a = 1.0f;
		smoke.color = color;
		Playercontrol.PlaceOnGround(muzzleFlash, x);
		Material flash = muzzleFlashRenderer.material;
		color = flash.color;
		color.a = 1.0f;
		flash.color = color;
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
		Transform icon = weaponIcons.Find(name);
		Vector3 place = icon.localPosition;
		place.x = Playercontrol.kIconParkedX;
		icon.localPosition = place;
	}

	// The player's texture for the level (1 to 3); any other level keeps
	// the texture it has.
	void SetSkin(int level, Texture level1, Texture level2, Texture level3)
	{
		if (level == 1)
			myRenderer.material.mainTexture = level1;
		else if (level == 2)
			myRenderer.material.mainTexture = level2;
		else if (level == 3)
			myRenderer.material.mainTexture = level3;
	}

	// The clip set and texture of a weapon whose clips differ by level; at
	// a level outside 1 to 3 both stay as they are.
	void SetIndexAndSkin(int level, int index1, int index2, int index3, Texture level1, Texture level2, Texture level3)
	{
		if (level == 1)
			weaponIndex = index1;
		else if (level == 2)
			weaponIndex = index2;
		else if (level == 3)
			weaponIndex = index3;
		SetSkin(level, level1, level2, level3);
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

	// Moves every piece in flight by one frame: along its speed, turning by
	// its spin or with its flight, falling, and at the ground bouncing,
	// leaving a mark or leaving the flight. The length is read afresh at
	// each step; after a retirement the scan goes on with the next index,
	// so the entry that moved into the retired one's place waits a frame.
	// An entry whose piece no longer exists is retired (and reported once)
	// instead of stopping the scan at it for good.
	public void UpdateDebris()
	{
		float dt = Time.deltaTime;
		for (int i = 0; i < debrisPieces1.length; ++i)
		{
			int kind = (int)debrisKind[i];
			Transform piece = (Transform)debrisPieces1[i];
			float vx = System.Convert.ToSingle(debrisVelocityX[i]);
			float vy = System.Convert.ToSingle(debrisVelocityY[i]);
			float spin = System.Convert.ToSingle(debrisSpin[i]);
			if (!piece)
			{
				ReportDebrisFault(GameNames.LogDebrisPieceGone);
				RemoveDebrisEntry(i);
				continue;
			}
			piece.Translate(vx * dt, vy * dt, 0.0f, Space.World);
			if (spin != Playercontrol.kFollowFlight)
			{
				piece.Rotate(0.0f, 0.0f, spin * 360.0f * dt);
			}
			else
			{
				Vector3 angles = piece.localEulerAngles;
				if (vx > 0.0f)
					angles.z = Mathf.Clamp(vy + 10.0f, 0.0f, 20.0f) / 2.0f * 18.0f + 180.0f;
				else
					angles.z = Mathf.Clamp(vy - 10.0f, -20.0f, 0.0f) / 2.0f * -18.0f;
				piece.localEulerAngles = angles;
			}
			debrisVelocityY[i] = vy - Playercontrol.kDebrisGravity * dt;
			float y = piece.position.y;
			if (y > Playercontrol.kDebrisGround)
				continue;
			if (kind == Playercontrol.kKindBounce)
			{
				if (vy >= Playercontrol.kRestingSpeed)
				{
					RetireDebris(i, piece);
				}
				else
				{
					Vector3 landed = piece.position;
					landed.y = Playercontrol.kDebrisGround;
					piece.position = landed;
					debrisVelocityY[i] = vy * -0.5f;
				}
			}
			else if (kind == Playercontrol.kKindMark1 || kind == Playercontrol.kKindMark2 || kind == Playercontrol.kKindMark3)
			{
				LeaveMark(kind, piece);
				RetireDebris(i, piece);
			}
			else if (kind == Playercontrol.kKindVanish)
			{
				RetireDebris(i, piece);
			}
		}
	}

	// Puts the next mark of the kind's pool on the ground under the piece,
	// lying flat a little nearer the camera. A mark missing from the pool is
	// reported once and its turn passes.
	void LeaveMark(int kind, Transform piece)
	{
		string prefix = GameNames.MarkName3;
		int index = markPoolIndex3;
		int size = 15;
		if (kind == Playercontrol.kKindMark1)
		{
			prefix = GameNames.MarkName1;
			index = markPoolIndex1;
			size = 5;
		}
		else if (kind == Playercontrol.kKindMark2)
		{
			prefix = GameNames.MarkName2;
			index = markPoolIndex2;
			size = 5;
		}
		string name = prefix + index;
		Transform mark = debrisPool.Find(name);
		if (mark)
		{
			mark.position = piece.position;
			Vector3 place = mark.position;
			place.y = Playercontrol.kMarkY;
			mark.position = place;
			place = mark.position;
			place.z += Playercontrol.kMarkRaiseZ;
			mark.position = place;
			mark.rotation = Quaternion.identity;
		}
		else
		{
			ReportDebrisFault(string.Format(GameNames.LogDebrisMarkMissing, name));
		}
		index = Playercontrol.NextPoolIndex(index, size);
		if (kind == Playercontrol.kKindMark1)
			markPoolIndex1 = index;
		else if (kind == Playercontrol.kKindMark2)
			markPoolIndex2 = index;
		else
			markPoolIndex3 = index;
	}

	// Parks the piece below the street and removes entry i from the five
	// Arrays.
	void RetireDebris(int i, Transform piece)
	{
		Vector3 parked = piece.position;
		parked.y = Playercontrol.kDebrisParkedY;
		piece.position = parked;
		RemoveDebrisEntry(i);
	}

	void RemoveDebrisEntry(int i)
	{
		debrisPieces1.RemoveAt(i);
		debrisVelocityX.RemoveAt(i);
		debrisVelocityY.RemoveAt(i);
		debrisSpin.RemoveAt(i);
		debrisKind.RemoveAt(i);
	}

	void ReportDebrisFault(string line)
	{
		if (reportedDebrisFaults.Contains(line))
			return;
		reportedDebrisFaults.Add(line);
		Debug.LogWarning(line);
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
		if (hurtSoundToggle == 0)
		{
			hurtSoundToggle = 1;
			hurtSound1.pitch = Random.Range(0.9f, 1.1f);
			hurtSound1.Play();
		}
		else
		{
			hurtSound2.pitch = Random.Range(0.9f, 1.1f);
			hurtSound2.Play();
			hurtSoundToggle = 0;
		}

		if (health > 0)
		{
			string hit = GameNames.ClipHitPrefix + weaponIndex;
			myAnimation[hit].normalizedTime = 0.0f;
			myAnimation.Play(hit, 0);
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

	// The next blood piece of the pool, thrown up from the player; it
	// follows its flight and leaves a stain where it lands.
	void ThrowHurtPiece()
	{
		Transform piece = debrisPool.Find(GameNames.DebrisName1 + poolIndex1);
		float dx = Random.Range(-0.1f, 0.1f);
		float dy = Random.Range(0.3f, 1.0f);
		piece.position = myTransform.position + new Vector3(dx, dy, 0.0f);
		Vector3 angles = piece.localEulerAngles;
		angles.z = Random.Range(0.0f, 360.0f);
		piece.localEulerAngles = angles;
		float s = Random.Range(0.6f, 1.7f);
		piece.localScale = new Vector3(s, s, s);
		poolIndex1 = Playercontrol.NextPoolIndex(poolIndex1, Playercontrol.kDebrisPool1Size);
		debrisPieces1.Add(piece);
		debrisVelocityX.Add(Random.Range(-4.2f, 4.2f));
		debrisVelocityY.Add(Random.Range(6.1f, 12.2f));
		debrisSpin.Add(Playercontrol.kFollowFlight);
		debrisKind.Add(Playercontrol.kKindMark3);
	}

	// Keeps both bars at health / maxHealth (held to 0..1: a health below
	// 0 or a maxHealth of 0 would mirror the bar or make it no number), and
	// flickers the panel for 0.6 s after every change of health.
	public void UpdateHealthBar()
	{
		if (health != shownHealth)
		{
			float r = (float)health / (float)maxHealth;
			if (!(r >= 0.0f))
				r = 0.0f;
			else if (r > 1.0f)
				r = 1.0f;
			Vector3 scale = healthBarFill.localScale;
			scale.x = r;
			healthBarFill.localScale = scale;
			scale = healthBarPanel.localScale;
			scale.x = r;
			healthBarPanel.localScale = scale;
			shownHealth = health;
			healthBarShake = Playercontrol.kHealthBarShakeLength;
		}
		Vector3 place = healthBarPanel.localPosition;
		if (healthBarShake > 0.0f)
		{
			healthBarShake -= Time.deltaTime;
			if (place.y == Playercontrol.kHealthBarRestY)
				place.y = Playercontrol.kHealthBarFlashY;
			else if (place.y == Playercontrol.kHealthBarFlashY)
				place.y = Playercontrol.kHealthBarRestY;
			else
				return;
			healthBarPanel.localPosition = place;
		}
		else if (place.y != Playercontrol.kHealthBarRestY)
		{
			place.y = Playercontrol.kHealthBarRestY;
			healthBarPanel.localPosition = place;
		}
	}
}
