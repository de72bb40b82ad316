using VorlanEngine;

// The player's frame: the touch phase, the steps the game drives, walking,
// the weapon switch and firing with their clips, the per-frame steps of the
// other parts of a run, the small effects, the end of the day and the smoke
// puff, in that order.
public partial class Playercontrol
{
	internal const float kCrossFadeLength = 0.15f;
	// A fire clip past this fraction of its length fades out at this rate
	// (weight per second), and never below nothing.
	internal const float kFireClipFadeFrom = 0.5f;
	internal const float kFireClipFadeRate = 10.0f;
	internal const float kIconEaseRate = 9.0f;
	// Where the hidden effects wait, by their local y.
	internal const float kEffectE3ParkedY = -15.0f;
	internal const float kMuzzleFlashParkedY = -10.0f;
	internal const float kSmokePuffParkedY = -5.0f;
	// The flash counts as faded out at this alpha or less.
	internal const float kMuzzleFlashGoneAlpha = 0.02f;
	internal const float kMuzzleFlashFadeRate = 10.0f;
	internal const float kSmokeFadeRate = 1.6f;
	// The day ends once the player is less than this ahead of the marker.
	internal const float kDayEndReach = 2.0f;

	// The names of the weapon clips that frames play or read, prefix and
	// weapon number, made once for the numbers 0 to 6 (WeaponClip): building
	// them every frame would leave garbage behind each frame.
	static readonly string[] kFireClips = WeaponClipNames(GameNames.ClipFirePrefix);
	static readonly string[] kWalkFireClips = WeaponClipNames(GameNames.ClipWalkFirePrefix);
	static readonly string[] kWalkClips = WeaponClipNames(GameNames.ClipWalkPrefix);
	static readonly string[] kStandClips = WeaponClipNames(GameNames.ClipStandPrefix);
	static readonly string[] kReappearClips = WeaponClipNames(GameNames.ClipReappearPrefix);
	static readonly string[] kHitClips = WeaponClipNames(GameNames.ClipHitPrefix);

	// The states of the clips that frames read or set, kept between frames
	// (CachedClipState); forgotten at the start of every run.
	readonly CachedClipState fireClipState = new CachedClipState();
	readonly CachedClipState walkFireClipState = new CachedClipState();
	readonly CachedClipState reappearClipState = new CachedClipState();
	readonly CachedClipState hitClipState = new CachedClipState();
	readonly CachedClipState effectE3ClipState = new CachedClipState();

	static string[] WeaponClipNames(string prefix)
	{
		string[] names = new string[7];
		for (int number = 0; number < names.Length; ++number)
			names[number] = prefix + number;
		return names;
	}

	// prefix + number, the name made once when the table holds it.
	static string WeaponClip(string[] names, string prefix, int number)
	{
		return number >= 0 && number < names.Length ? names[number] : prefix + number;
	}

	void ForgetClipStates()
	{
		fireClipState.Forget();
		walkFireClipState.Forget();
		reappearClipState.Forget();
		hitClipState.Forget();
		effectE3ClipState.Forget();
	}

	public void Update()
	{
		if (!isPlaying)
			return;
		if (!isDemo)
			TouchPhase();
		if (autoPilot)
			UpdateGameState();
		WalkingStep();
		if (switchInput == 1)
		{
			switchInput = 2;
			SelectWeapon(GameNames.WeaponCycleRequest);
		}
		FiringStep();
		FadeFireClip(fireClipState, WeaponClip(kFireClips, GameNames.ClipFirePrefix, weaponIndex));
		FadeFireClip(walkFireClipState, WeaponClip(kWalkFireClips, GameNames.ClipWalkFirePrefix, weaponIndex));
		if (fireCooldown > 0.0f)
			fireCooldown -= Time.deltaTime;
		UpdateDebris();
		UpdateLootPopup();
		UpdateHealthBar();
		if (health > 0 && dayPhase == 0 && !isDemo)
		{
			WrapBackground();
			UpdateZombieSpawnerA();
			UpdateZombieSpawnerB();
		}
		else if (dayPhase == 2 || isDemo)
		{
			WrapBackground();
		}
		EaseIcons();
		FlickerSkinC3();
		ParkEffectE3();
		KeepIdleSoundE1();
		DayEndTrigger();
		AnimateMuzzleFlash();
	}

	// Walks forward (toward smaller x) or back on exactly one held walk
	// flag, turning to face that way; stands otherwise. Walking back stops
	// at the street's limit in the same frame.
	void WalkingStep()
	{
		float step = walkSpeed * speedFactor * Time.deltaTime;
		if (moveRightInput == 1 && moveLeftInput == 0)
		{
			myTransform.Translate(-step, 0.0f, 0.0f);
			if (myTransform.localScale.x != 1.0f)
				SetFacing(1.0f);
			myAnimation.CrossFade(WeaponClip(kWalkClips, GameNames.ClipWalkPrefix, weaponIndex), kCrossFadeLength);
		}
		else if (moveLeftInput == 1 && moveRightInput == 0)
		{
			myTransform.Translate(step, 0.0f, 0.0f);
			if (myTransform.localScale.x != -1.0f)
				SetFacing(-1.0f);
			myAnimation.CrossFade(WeaponClip(kWalkClips, GameNames.ClipWalkPrefix, weaponIndex), kCrossFadeLength);
			Vector3 at = myTransform.position;
			float limit = streetLimit.position.x;
			if (at.x > limit)
			{
				at.x = limit;
				myTransform.position = at;
			}
		}
		else
		{
			myAnimation.CrossFade(WeaponClip(kStandClips, GameNames.ClipStandPrefix, weaponIndex), kCrossFadeLength);
		}
	}

	// Faces forward (+1) or back (-1), keeping the scale's y and z.
	void SetFacing(float facing)
	{
		SetScaleX(myTransform, facing);
	}

	// Takes a due shot with the standing or the walking fire clip. Without
	// automatic fire the press is used up until the button is let go.
	void FiringStep()
	{
		if (fireInput != 1 || fireCooldown > 0.0f)
			return;
		bool walking = (moveLeftInput == 1) != (moveRightInput == 1);
		string prefix = walking ? GameNames.ClipWalkFirePrefix : GameNames.ClipFirePrefix;
		if (!automaticFire)
			fireInput = 2;
		AnimationState shot = myAnimation[prefix + weaponIndex];
		shot.normalizedTime = 0.0f;
		shot.weight = 1.0f;
		myAnimation.Play(prefix + weaponIndex);
		FireWeapon();
	}

	// Fades a fire clip out over its second half. The weight stops at 0: a
	// clip longer than the fade would otherwise blend in with a negative
	// weight.
	void FadeFireClip(CachedClipState cached, string clip)
	{
		AnimationState state = cached.Of(myAnimation, clip);
		if (state.normalizedTime >= kFireClipFadeFrom)
			state.weight = Mathf.Max(0.0f, state.weight - kFireClipFadeRate * Time.deltaTime);
	}

	// The selected weapon's icon, and during the end of the day the shop's
	// icons, ease back to their size after a pop.
	void EaseIcons()
	{
		if (currentWeaponIcon && currentWeaponIcon.localScale.x > 1.0f)
			EaseToUnitScale(currentWeaponIcon);
		if (dayPhase > 0)
		{
			EaseToUnitScale(shopIcon1);
			EaseToUnitScale(shopIcon2);
			EaseToUnitScale(shopIcon3);
			EaseToUnitScale(shopIcon4);
			EaseToUnitScale(shopIcon5);
			EaseToUnitScale(shopIcon6);
		}
	}

	void EaseToUnitScale(Transform icon)
	{
		icon.localScale = Vector3.Lerp(icon.localScale, Vector3.one, kIconEaseRate * Time.deltaTime);
	}

	// Weapon C at its third level: the player's skin alternates with its
	// flash every frame while the shot sounds, and rests on the plain skin
	// after.
	void FlickerSkinC3()
	{
		if (currentWeapon != GameNames.WeaponNameC || upgradeLevel3 != 3)
			return;
		Material skin = myRenderer.material;
		if (shotSoundC3.isPlaying && health > 0)
			skin.mainTexture = skin.mainTexture == skinTextureC3 ? skinTextureC3Flash : skinTextureC3;
		else if (skin.mainTexture == skinTextureC3Flash)
			skin.mainTexture = skinTextureC3;
	}

	// Weapon E's third-level flame goes back out of sight once its clip has
	// stopped.
	void ParkEffectE3()
	{
		if (!effectE3ClipState.Of(effectE3Animation, GameNames.ClipEffectE3).enabled && effectE3.localPosition.y != kEffectE3ParkedY)
			SetLocalY(effectE3, kEffectE3ParkedY);
	}

	// Weapon E at its first level hums while it is selected.
	void KeepIdleSoundE1()
	{
		if (currentWeapon == GameNames.WeaponNameE && upgradeLevel5 == 1)
		{
			if (!idleSoundE1.isPlaying)
				idleSoundE1.Play();
		}
		else if (idleSoundE1.isPlaying)
		{
			idleSoundE1.Stop();
		}
	}

	// Reaching the day's end marker in the street hands the player to the
	// day cycle with the day-complete card; reaching it again on the way out
	// of the shop ends the day. Never in the demonstration.
	void DayEndTrigger()
	{
		if (!(myTransform.position.x < dayEndMarker.position.x + kDayEndReach))
			return;
		if (dayPhase == 0 && !isDemo)
		{
			autoPilot = true;
			dayPhase = 1;
			dayCompleteRenderer.enabled = true;
			dayCompleteAnimation.Play();
		}
		else if (dayPhase == 2)
		{
			autoPilot = true;
			dayPhase = 3;
		}
	}

	// After a flash: the flash fades out and is parked, while the smoke puff
	// grows through its five frames, the last two fading and rising, and is
	// parked after the fifth.
	void AnimateMuzzleFlash()
	{
		if (!(muzzleFlashTimer >= 0.0f))
			return;
		float dt = Time.deltaTime;
		smokePuff.localScale += new Vector3(dt, dt, dt);
		Material flash = muzzleFlashRenderer.material;
		Color flashColor = flash.color;
		flashColor.a = Mathf.Lerp(flashColor.a, 0.0f, kMuzzleFlashFadeRate * dt);
		flash.color = flashColor;
		if (flash.color.a <= kMuzzleFlashGoneAlpha)
			SetLocalY(muzzleFlash, kMuzzleFlashParkedY);
		muzzleFlashTimer += smokeFrameRate * dt;

		Material puff = smokePuffRenderer.material;
		Texture frame = puff.mainTexture;
		if (frame == smokeFrame1)
			StepSmokeFrame(puff, 1.2f, smokeFrame2);
		else if (frame == smokeFrame2)
			StepSmokeFrame(puff, 1.6f, smokeFrame3);
		else if (frame == smokeFrame3)
			StepSmokeFrame(puff, 1.2f, smokeFrame4);
		else if (frame == smokeFrame4)
			StepSmokeFrame(puff, 2.4f, smokeFrame5);
		else if (frame == smokeFrame5 && muzzleFlashTimer >= 2.2f)
		{
			puff.mainTexture = smokeFrame1;
			muzzleFlashTimer = -1.0f;
			SetLocalY(smokePuff, kSmokePuffParkedY);
		}

		frame = puff.mainTexture;
		if (frame == smokeFrame4 || frame == smokeFrame5)
		{
			Color puffColor = puff.color;
			puffColor.a -= kSmokeFadeRate * dt;
			puff.color = puffColor;
			Vector3 at = smokePuff.localPosition;
			at.y += dt;
			smokePuff.localPosition = at;
		}
	}

	void StepSmokeFrame(Material puff, float after, Texture next)
	{
		if (muzzleFlashTimer < after)
			return;
		puff.mainTexture = next;
		muzzleFlashTimer = 0.0f;
	}

	internal static void SetLocalY(Transform t, float y)
	{
		Vector3 at = t.localPosition;
		at.y = y;
		t.localPosition = at;
	}
}
