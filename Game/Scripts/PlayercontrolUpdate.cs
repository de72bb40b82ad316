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
	internal static readonly string[] kFireClips = WeaponClipNames(GameNames.ClipFirePrefix);
	internal static readonly string[] kWalkFireClips = WeaponClipNames(GameNames.ClipWalkFirePrefix);
	internal static readonly string[] kWalkClips = WeaponClipNames(GameNames.ClipWalkPrefix);
	internal static readonly string[] kStandClips = WeaponClipNames(GameNames.ClipStandPrefix);
	internal static readonly string[] kReappearClips = WeaponClipNames(GameNames.ClipReappearPrefix);
	internal static readonly string[] kHitClips = WeaponClipNames(GameNames.ClipHitPrefix);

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
	internal static string WeaponClip(string[] names, string prefix, int number)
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
		FadeFireClip(myAnimation, fireClipState, WeaponClip(kFireClips, GameNames.ClipFirePrefix, weaponIndex));
		FadeFireClip(myAnimation, walkFireClipState, WeaponClip(kWalkFireClips, GameNames.ClipWalkFirePrefix, weaponIndex));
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
		WalkingStep(myTransform, myAnimation, streetLimit, walkSpeed * speedFactor * Time.deltaTime, moveRightInput, moveLeftInput, weaponIndex);
	}

	// The same for player and its clips, by step units.
	internal static void WalkingStep(Transform player, Animation clips, Transform streetLimit, float step, int moveRightInput, int moveLeftInput,
		int weaponIndex)
	{
		if (moveRightInput == 1 && moveLeftInput == 0)
		{
			player.Translate(-step, 0.0f, 0.0f);
			if (player.localScale.x != 1.0f)
				SetScaleX(player, 1.0f);
			clips.CrossFade(WeaponClip(kWalkClips, GameNames.ClipWalkPrefix, weaponIndex), kCrossFadeLength);
		}
		else if (moveLeftInput == 1 && moveRightInput == 0)
		{
			player.Translate(step, 0.0f, 0.0f);
			if (player.localScale.x != -1.0f)
				SetScaleX(player, -1.0f);
			clips.CrossFade(WeaponClip(kWalkClips, GameNames.ClipWalkPrefix, weaponIndex), kCrossFadeLength);
			Vector3 at = player.position;
			float limit = streetLimit.position.x;
			if (at.x > limit)
			{
				at.x = limit;
				player.position = at;
			}
		}
		else
		{
			clips.CrossFade(WeaponClip(kStandClips, GameNames.ClipStandPrefix, weaponIndex), kCrossFadeLength);
		}
	}

	// Takes a due shot with the standing or the walking fire clip. Without
	// automatic fire the press is used up until the button is let go.
	void FiringStep()
	{
		if (StartShot(ref fireInput, fireCooldown, automaticFire, moveLeftInput, moveRightInput, myAnimation, weaponIndex))
			FireWeapon();
	}

	// The clip of a record's due shot, started; whether a shot is due (the
	// caller then fires).
	internal static bool StartShot(ref int fireInput, float fireCooldown, bool automaticFire, int moveLeftInput, int moveRightInput, Animation clips,
		int weaponIndex)
	{
		if (fireInput != 1 || fireCooldown > 0.0f)
			return false;
		bool walking = (moveLeftInput == 1) != (moveRightInput == 1);
		string prefix = walking ? GameNames.ClipWalkFirePrefix : GameNames.ClipFirePrefix;
		if (!automaticFire)
			fireInput = 2;
		AnimationState shot = clips[prefix + weaponIndex];
		shot.normalizedTime = 0.0f;
		shot.weight = 1.0f;
		clips.Play(prefix + weaponIndex);
		return true;
	}

	// Fades a fire clip out over its second half. The weight stops at 0: a
	// clip longer than the fade would otherwise blend in with a negative
	// weight.
	// The state of clip on clips is kept in cached, the record's own.
	internal static void FadeFireClip(Animation clips, CachedClipState cached, string clip)
	{
		AnimationState state = cached.Of(clips, clip);
		if (state.normalizedTime >= kFireClipFadeFrom)
			state.weight = Mathf.Max(0.0f, state.weight - kFireClipFadeRate * Time.deltaTime);
	}

	// The selected weapon's icon, and during the end of the day the shop's
	// icons, ease back to their size after a pop.
	void EaseIcons()
	{
		EaseIcons(currentWeaponIcon, dayPhase, shopIcon1, shopIcon2, shopIcon3, shopIcon4, shopIcon5, shopIcon6);
	}

	internal static void EaseIcons(Transform currentWeaponIcon, int dayPhase, Transform shopIcon1, Transform shopIcon2, Transform shopIcon3,
		Transform shopIcon4, Transform shopIcon5, Transform shopIcon6)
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

	static void EaseToUnitScale(Transform icon)
	{
		icon.localScale = Vector3.Lerp(icon.localScale, Vector3.one, kIconEaseRate * Time.deltaTime);
	}

	// Weapon C at its third level: the player's skin alternates with its
	// flash every frame while the shot sounds, and rests on the plain skin
	// after.
	void FlickerSkinC3()
	{
		FlickerSkinC3(currentWeapon, upgradeLevel3, health, myRenderer, shotSoundC3, skinTextureC3, skinTextureC3Flash);
	}

	internal static void FlickerSkinC3(string currentWeapon, int upgradeLevel3, int health, Renderer body, AudioSource shotSoundC3,
		Texture skinTextureC3, Texture skinTextureC3Flash)
	{
		if (currentWeapon != GameNames.WeaponNameC || upgradeLevel3 != 3)
			return;
		Material skin = body.material;
		if (shotSoundC3.isPlaying && health > 0)
			skin.mainTexture = skin.mainTexture == skinTextureC3 ? skinTextureC3Flash : skinTextureC3;
		else if (skin.mainTexture == skinTextureC3Flash)
			skin.mainTexture = skinTextureC3;
	}

	// Weapon E's third-level flame goes back out of sight once its clip has
	// stopped.
	void ParkEffectE3()
	{
		ParkEffectE3(effectE3, effectE3Animation, effectE3ClipState);
	}

	// The same for a record's effect, its clip's state kept in effectE3Clip.
	internal static void ParkEffectE3(Transform effectE3, Animation effectE3Animation, CachedClipState effectE3Clip)
	{
		if (!effectE3Clip.Of(effectE3Animation, GameNames.ClipEffectE3).enabled && effectE3.localPosition.y != kEffectE3ParkedY)
			SetLocalY(effectE3, kEffectE3ParkedY);
	}

	// Weapon E at its first level hums while it is selected.
	void KeepIdleSoundE1()
	{
		KeepIdleSoundE1(currentWeapon, upgradeLevel5, idleSoundE1);
	}

	internal static void KeepIdleSoundE1(string currentWeapon, int upgradeLevel5, AudioSource idleSoundE1)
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
		DayEndTrigger(myTransform, dayEndMarker, !isDemo, ref autoPilot, ref dayPhase, dayCompleteRenderer, dayCompleteAnimation);
	}

	// The same for a player's record; only a street whose day may end
	// (dayMayEnd) hands the player to the day cycle.
	internal static void DayEndTrigger(Transform player, Transform dayEndMarker, bool dayMayEnd, ref bool autoPilot, ref int dayPhase,
		Renderer dayCompleteRenderer, Animation dayCompleteAnimation)
	{
		if (!(player.position.x < dayEndMarker.position.x + kDayEndReach))
			return;
		if (dayPhase == 0 && dayMayEnd)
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
		AnimateMuzzleFlash(ref muzzleFlashTimer, smokeFrameRate, smokePuff, smokePuffRenderer, muzzleFlash, muzzleFlashRenderer, smokeFrame1, smokeFrame2,
			smokeFrame3, smokeFrame4, smokeFrame5);
	}

	// The same for a player's record: its timer (below 0 when no flash is
	// on), the smoke's frame rate, puff and flash, and the smoke's five
	// frames.
	internal static void AnimateMuzzleFlash(ref float muzzleFlashTimer, float smokeFrameRate, Transform smokePuff, Renderer smokePuffRenderer,
		Transform muzzleFlash, Renderer muzzleFlashRenderer, Texture smokeFrame1, Texture smokeFrame2, Texture smokeFrame3, Texture smokeFrame4,
		Texture smokeFrame5)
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
			StepSmokeFrame(ref muzzleFlashTimer, puff, 1.2f, smokeFrame2);
		else if (frame == smokeFrame2)
			StepSmokeFrame(ref muzzleFlashTimer, puff, 1.6f, smokeFrame3);
		else if (frame == smokeFrame3)
			StepSmokeFrame(ref muzzleFlashTimer, puff, 1.2f, smokeFrame4);
		else if (frame == smokeFrame4)
			StepSmokeFrame(ref muzzleFlashTimer, puff, 2.4f, smokeFrame5);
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

	static void StepSmokeFrame(ref float muzzleFlashTimer, Material puff, float after, Texture next)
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
