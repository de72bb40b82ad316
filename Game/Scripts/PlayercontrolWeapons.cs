using VorlanEngine;
using Array = VorlanScript.Lang.Array;

// The five weapons: firing the selected one (ammunition, cooldown, shell,
// the zombies it hits, the ammunition display and its sound), selecting
// another (its texture, clip set and firing mode, the HUD's icon and the
// switch sound), and the smoke and flash in front of the player that weapon
// D shows.
public partial class Playercontrol
{
	// A shot's reach: nothing this far or farther ahead is hit.
	internal const float kNoTarget = 1000.0f;
	// The lock after a shot without ammunition.
	internal const float kEmptyLock = 3.0f;
	// Where the smoke and flash stand, ahead of the player.
	internal const float kMuzzleFlashAhead = 2.7f;

	// Levels are 1 to 3; the level tables have no other entries.
	internal static bool IsWeaponLevel(int level)
	{
		return level >= 1 && level <= 3;
	}

	// Fires the selected weapon once (the caller keeps to the cooldown).
	// Without ammunition, or at a level the weapon cannot have, the shot is
	// empty: a 3 s lock, the empty sound and the firing clips stopped.
	public void FireWeapon()
	{
		float bestDistance = kNoTarget;
		GameObject target = null;
		float facing = myTransform.localScale.x;
		if (currentWeapon == GameNames.WeaponNameDefault && ammo1 > 0 && IsWeaponLevel(upgradeLevel1))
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
		else if (currentWeapon == GameNames.WeaponNameB && ammo2 > 0 && IsWeaponLevel(upgradeLevel2))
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
		else if (currentWeapon == GameNames.WeaponNameC && ammo3 > 0 && IsWeaponLevel(upgradeLevel3))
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
		else if (currentWeapon == GameNames.WeaponNameD && ammo4 > 0 && IsWeaponLevel(upgradeLevel4))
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
		else if (currentWeapon == GameNames.WeaponNameE && ammo5 > 0 && IsWeaponLevel(upgradeLevel5))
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
				StartFlameLoop(loopSoundE2, burnSound);
			}
			else
			{
				StartFlameLoop(loopSoundE3, shotSoundE3);
			}
		}
		else
		{
			fireCooldown = kEmptyLock;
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
		return NearestTarget(zombies, myTransform, facing, ref bestDistance);
	}

	// The nearest of list ahead of player; as above.
	internal static GameObject NearestTarget(GameObject[] list, Transform player, float facing, ref float bestDistance)
	{
		GameObject target = null;
		for (int i = 0; i < list.Length; ++i)
		{
			GameObject zombie = list[i];
			if (!zombie)
				continue;
			float dx = player.position.x - zombie.transform.position.x;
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
		HitAllWithin(zombies, myTransform, facing, near, far, damage, hitKind, ref firingSlowdown);
	}

	// The same for list and player; slowed is the record's firing slowdown.
	internal static void HitAllWithin(GameObject[] list, Transform player, float facing, float near, float far, int damage, string hitKind,
		ref bool slowed)
	{
		for (int i = 0; i < list.Length; ++i)
		{
			GameObject zombie = list[i];
			if (!zombie)
				continue;
			float ahead = (player.position.x - zombie.transform.position.x) * facing;
			if (ahead > near && ahead < far)
			{
				Hit(zombie, damage, hitKind);
				if (hitKind == GameNames.HitKindE1)
					slowed = true;
			}
		}
	}

	internal static void Hit(GameObject zombie, int damage, string hitKind)
	{
		if (!zombie)
			return;
		((ZombieScript)zombie.GetComponent(GameNames.ZombieComponentName)).TakeDamage(damage, hitKind);
	}

	// The next of two alternating shot sounds, at a random pitch.
	void PlayShotPair(AudioSource first, AudioSource second)
	{
		PlayShotPair(first, second, ref shotSoundToggle);
	}

	// The toggle says which of the two sounds next: 0 the first, 1 the
	// second.
	internal static void PlayShotPair(AudioSource first, AudioSource second, ref int toggle)
	{
		if (toggle == 0)
		{
			first.pitch = Random.Range(0.9f, 1.1f);
			first.Play();
			toggle = 1;
		}
		else
		{
			second.pitch = Random.Range(0.9f, 1.1f);
			second.Play();
			toggle = 0;
		}
	}

	// Weapon E's loop at levels 2 and 3: started with its burst sound when
	// it is not already running.
	internal static void StartFlameLoop(AudioSource loop, AudioSource burst)
	{
		if (loop.isPlaying)
			return;
		loop.Play();
		burst.pitch = Random.Range(0.9f, 1.1f);
		burst.Play();
	}

	// A case from the default weapon's or weapon C's pool of 18, thrown from
	// the gun point + (x × facing, y, z).
	void ThrowSmallShell(float x, float y, float z, float facing)
	{
		int index = shellPoolIndex;
		Transform piece = PlaceShell(GameNames.ShellNameDefault + index, x, y, z, facing);
		shellPoolIndex = NextPoolIndex(index, 18);
		AppendShell(piece, 5.1f, 7.2f, -1.7f, -5.1f, facing);
	}

	// A shell from weapon B's pool of 2.
	void ThrowShellB(float facing)
	{
		int index = shellPoolIndexB;
		Transform piece = PlaceShell(GameNames.ShellNameB + index, 0.8f, 0.18f, 0.1f, facing);
		shellPoolIndexB = NextPoolIndex(index, 2);
		AppendShell(piece, 6.1f, 8.2f, -3.7f, -5.1f, facing);
	}

	Transform PlaceShell(string name, float x, float y, float z, float facing)
	{
		return PlaceShell(debrisPool, gunPoint, name, x, y, z, facing);
	}

	// The piece of pool named name, at the gun point + (x × facing, y, z),
	// unturned.
	internal static Transform PlaceShell(Transform pool, Transform gunPoint, string name, float x, float y, float z, float facing)
	{
		Transform piece = pool.Find(name);
		piece.position = gunPoint.position + new Vector3(x * facing, y, z);
		piece.rotation = Quaternion.identity;
		return piece;
	}

	// The shell leaves backwards, away from the facing, spinning, and
	// bounces where it lands.
	void AppendShell(Transform piece, float speedYA, float speedYB, float spinA, float spinB, float facing)
	{
		AppendShell(debrisPieces1, debrisVelocityX, debrisVelocityY, debrisSpin, debrisKind, piece, speedYA, speedYB, spinA, spinB, facing);
	}

	// The same onto the five parallel Arrays of a player's record.
	internal static void AppendShell(Array pieces, Array velocityX, Array velocityY, Array spins, Array kinds, Transform piece,
		float speedYA, float speedYB, float spinA, float spinB, float facing)
	{
		pieces.Add(piece);
		velocityX.Add(Random.Range(1.7f, 3.7f) * facing);
		velocityY.Add(Random.Range(speedYA, speedYB));
		spins.Add(Random.Range(spinA, spinB) * facing);
		kinds.Add(kKindBounce);
	}

	// The smoke (at smokeScale, on its first frame) and the flash, both
	// opaque, on the ground 2.7 units ahead of the player; the frame update
	// fades and animates them from muzzleFlashTimer.
	public void ShowMuzzleFlash(Vector3 smokeScale)
	{
		muzzleFlashTimer = 0.0f;
		ShowMuzzleFlash(smokeScale, myTransform, smokePuff, smokePuffRenderer, smokeFrame1, muzzleFlash, muzzleFlashRenderer);
	}

	// The smoke puff (first at frame1) and the flash of a player's record,
	// placed ahead of player; the caller starts the record's timer.
	internal static void ShowMuzzleFlash(Vector3 smokeScale, Transform player, Transform smokePuff, Renderer smokePuffRenderer,
		Texture frame1, Transform muzzleFlash, Renderer muzzleFlashRenderer)
	{
		smokePuff.localScale = smokeScale;
		float x = player.position.x + kMuzzleFlashAhead * -player.localScale.x;
		PlaceOnGround(smokePuff, x);
		Material smoke = smokePuffRenderer.material;
		smoke.mainTexture = frame1;
		Color color = smoke.color;
		color.a = 1.0f;
		smoke.color = color;
		PlaceOnGround(muzzleFlash, x);
		Material flash = muzzleFlashRenderer.material;
		color = flash.color;
		color.a = 1.0f;
		flash.color = color;
	}

	internal static void PlaceOnGround(Transform sprite, float x)
	{
		Vector3 place = sprite.position;
		place.x = x;
		sprite.position = place;
		place = sprite.position;
		place.y = 0.0f;
		sprite.position = place;
	}

	// Selects the weapon named by request, or with WeaponCycleRequest the
	// next owned one (after the last owned, the default weapon again). Does
	// nothing at all while the player steps out of a house. A request that
	// selects nothing new still shows the icon, redraws the display, plays
	// the standing clip and (while alive) the switch sound.
	public void SelectWeapon(string request)
	{
		if (myAnimation[GameNames.ClipReappearPrefix + weaponIndex].enabled)
			return;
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
		currentWeaponIcon.localScale = new Vector3(kIconEnlarged, kIconEnlarged, kIconEnlarged);
		shownAmmo = -1;
		ammoEmptyShown = false;
		UpdateAmmoDisplay();
		myAnimation.Play(GameNames.ClipStandPrefix + weaponIndex);
		myAnimation[GameNames.ClipFirePrefix + weaponIndex].enabled = false;
		myAnimation[GameNames.ClipWalkFirePrefix + weaponIndex].enabled = false;
		if (health > 0)
			weaponSwitchSound.Play();
	}

	void ParkIcon(string name)
	{
		ParkIcon(weaponIcons, name);
	}

	internal static void ParkIcon(Transform weaponIcons, string name)
	{
		Transform icon = weaponIcons.Find(name);
		Vector3 place = icon.localPosition;
		place.x = kIconParkedX;
		icon.localPosition = place;
	}

	// The player's texture for the level (1 to 3); any other level keeps
	// the texture it has.
	void SetSkin(int level, Texture level1, Texture level2, Texture level3)
	{
		SetSkin(myRenderer, level, level1, level2, level3);
	}

	internal static void SetSkin(Renderer body, int level, Texture level1, Texture level2, Texture level3)
	{
		if (level == 1)
			body.material.mainTexture = level1;
		else if (level == 2)
			body.material.mainTexture = level2;
		else if (level == 3)
			body.material.mainTexture = level3;
	}

	// The clip set and texture of a weapon whose clips differ by level; at
	// a level outside 1 to 3 both stay as they are.
	void SetIndexAndSkin(int level, int index1, int index2, int index3, Texture level1, Texture level2, Texture level3)
	{
		SetIndexAndSkin(ref weaponIndex, myRenderer, level, index1, index2, index3, level1, level2, level3);
	}

	internal static void SetIndexAndSkin(ref int weaponIndex, Renderer body, int level, int index1, int index2, int index3, Texture level1,
		Texture level2, Texture level3)
	{
		if (level == 1)
			weaponIndex = index1;
		else if (level == 2)
			weaponIndex = index2;
		else if (level == 3)
			weaponIndex = index3;
		SetSkin(body, level, level1, level2, level3);
	}
}
