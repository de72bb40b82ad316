using VorlanEngine;

// The older player's frame (Playercontrol's frame step for step, without
// its run gate and demonstration branch), its touch phase with rays through
// the main camera, its day cycle and its camera and background.
public partial class PlayercontrolBackup
{
	// The muzzle flash that the key DebugKeyFlash shows, by its scale.
	const float kDebugFlashScale = 1.4f;

	// Every frame, from the first: a press of DebugKeyFlash shows the muzzle
	// flash; the touch phase always runs.
	public void Update()
	{
		if (Input.GetKeyDown(GameNames.DebugKeyFlash))
			ShowMuzzleFlash(new Vector3(kDebugFlashScale, kDebugFlashScale, kDebugFlashScale));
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
		FadeFireClip(GameNames.ClipFirePrefix + weaponIndex);
		FadeFireClip(GameNames.ClipWalkFirePrefix + weaponIndex);
		if (fireCooldown > 0.0f)
			fireCooldown -= Time.deltaTime;
		UpdateDebris();
		UpdateLootPopup();
		UpdateHealthBar();
		if (health > 0 && dayPhase == 0)
		{
			WrapBackground();
			UpdateZombieSpawnerA();
			UpdateZombieSpawnerB();
		}
		else if (dayPhase == 2)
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
			myAnimation.CrossFade(GameNames.ClipWalkPrefix + weaponIndex, Playercontrol.kCrossFadeLength);
		}
		else if (moveLeftInput == 1 && moveRightInput == 0)
		{
			myTransform.Translate(step, 0.0f, 0.0f);
			if (myTransform.localScale.x != -1.0f)
				SetFacing(-1.0f);
			myAnimation.CrossFade(GameNames.ClipWalkPrefix + weaponIndex, Playercontrol.kCrossFadeLength);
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
			myAnimation.CrossFade(GameNames.ClipStandPrefix + weaponIndex, Playercontrol.kCrossFadeLength);
		}
	}

	// Faces forward (+1) or back (-1), keeping the scale's y and z.
	void SetFacing(float facing)
	{
		Vector3 scale = myTransform.localScale;
		scale.x = facing;
		myTransform.localScale = scale;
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
	void FadeFireClip(string clip)
	{
		AnimationState state = myAnimation[clip];
		if (state.normalizedTime >= Playercontrol.kFireClipFadeFrom)
			state.weight = Mathf.Max(0.0f, state.weight - Playercontrol.kFireClipFadeRate * Time.deltaTime);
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
		icon.localScale = Vector3.Lerp(icon.localScale, Vector3.one, Playercontrol.kIconEaseRate * Time.deltaTime);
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
		if (!effectE3Animation[GameNames.ClipEffectE3].enabled && effectE3.localPosition.y != Playercontrol.kEffectE3ParkedY)
			Playercontrol.SetLocalY(effectE3, Playercontrol.kEffectE3ParkedY);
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
	// of the shop ends the day.
	void DayEndTrigger()
	{
		if (!(myTransform.position.x < dayEndMarker.position.x + Playercontrol.kDayEndReach))
			return;
		if (dayPhase == 0)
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
		flashColor.a = Mathf.Lerp(flashColor.a, 0.0f, Playercontrol.kMuzzleFlashFadeRate * dt);
		flash.color = flashColor;
		if (flash.color.a <= Playercontrol.kMuzzleFlashGoneAlpha)
			Playercontrol.SetLocalY(muzzleFlash, Playercontrol.kMuzzleFlashParkedY);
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
			Playercontrol.SetLocalY(smokePuff, Playercontrol.kSmokePuffParkedY);
		}

		frame = puff.mainTexture;
		if (frame == smokeFrame4 || frame == smokeFrame5)
		{
			Color puffColor = puff.color;
			puffColor.a -= Playercontrol.kSmokeFadeRate * dt;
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

	void TouchPhase()
	{
		moveRightInput = 0;
		moveLeftInput = 0;
		Playercontrol.SetLocalY(rightButtonVisual, Playercontrol.kButtonRestY);
		Playercontrol.SetLocalY(leftButtonVisual, Playercontrol.kButtonRestY);
		if (fireInput != 2)
			fireInput = 0;
		if (switchInput != 2)
			switchInput = 0;

		int seen = 0;
		if (enteringHouse)
		{
			HouseEnteringStep();
			UpdateCamera();
			seen = HouseTouches();
		}
		else if (health > 0 && !autoPilot)
		{
			UpdateCamera();
			seen = StreetTouches();
			SetSpeedFactor();
		}

		if ((seen & Playercontrol.kSeenFire) == 0)
		{
			fireInput = 0;
			if (loopSoundE2.isPlaying)
			{
				loopSoundE2.Stop();
				loopEndSoundE2.Play();
			}
			else if (loopSoundE3.isPlaying)
			{
				loopSoundE3.Stop();
				loopEndSoundE3.Play();
			}
		}
		if ((seen & Playercontrol.kSeenSwitch) == 0)
			switchInput = 0;
		if ((seen & Playercontrol.kSeenHouse) == 0)
			houseTouchLatch = 0;
		if ((seen & Playercontrol.kSeenShop) == 0)
			shopTouchLatch = 0;
	}

	void PressSwitch()
	{
		if (switchInput != 2)
			switchInput = 1;
	}

	// Each touch goes to the first control whose region holds it; the count
	// is read again before each touch. The house band lies ahead of the
	// player, so it follows the facing.
	int StreetTouches()
	{
		int seen = 0;
		float facing = myTransform.localScale.x;
		for (int i = 0; i < iPhoneInput.touchCount; ++i)
		{
			Vector2 p = iPhoneInput.GetTouch(i).position;
			if (p.x >= 400.0f && p.y <= 80.0f)
			{
				moveRightInput = 1;
				Playercontrol.SetLocalY(rightButtonVisual, Playercontrol.kButtonHeldY);
			}
			else if (p.x <= 80.0f && p.y <= 80.0f)
			{
				moveLeftInput = 1;
				Playercontrol.SetLocalY(leftButtonVisual, Playercontrol.kButtonHeldY);
			}
			else if (Playercontrol.InSwitchCorner(p))
			{
				PressSwitch();
				seen |= Playercontrol.kSeenSwitch;
			}
			else if (dayPhase > 0 && p.y > 120.0f && p.y < 240.0f)
			{
				RaycastHit hit;
				if (shopTouchLatch == 0 && CastTouch(p, out hit))
					HandleShopTouch(hit.transform);
				shopTouchLatch = 1;
				seen |= Playercontrol.kSeenShop;
			}
			else if (p.x >= 160.0f - 40.0f * facing && p.x <= 320.0f - 40.0f * facing && p.y >= 100.0f && p.y <= 215.0f && dayPhase == 0)
			{
				RaycastHit hit;
				if (houseTouchLatch == 0 && CastTouch(p, out hit))
					EnterHouse(hit.transform);
				houseTouchLatch = 1;
				seen |= Playercontrol.kSeenHouse;
			}
			else if (p.x >= 100.0f && p.x <= 380.0f && p.y <= 80.0f)
			{
				// While the door clip plays the fire button is not there.
				if (!myAnimation[GameNames.ClipReappearPrefix + weaponIndex].enabled)
				{
					if (fireInput != 2)
						fireInput = 1;
					seen |= Playercontrol.kSeenFire;
				}
			}
		}
		return seen;
	}

	// The closest collider the ray through the main camera hits, on every
	// layer but the one that ignores rays.
	bool CastTouch(Vector2 p, out RaycastHit hit)
	{
		Ray ray = Camera.main.ScreenPointToRay(new Vector3(p.x, p.y, 0.0f));
		return Physics.Raycast(ray, out hit, Playercontrol.kTouchRayLength);
	}

	// Slowed right after some shots, slowed less while flinching from a
	// hit; the slowdown lasts as long as the weapon's cooldown.
	void SetSpeedFactor()
	{
		if (firingSlowdown)
			speedFactor = 0.3f;
		else if (myAnimation[GameNames.ClipHitPrefix + weaponIndex].enabled)
			speedFactor = 0.5f;
		else
			speedFactor = 1.0f;
		if (!(fireCooldown > 0.0f))
			firingSlowdown = false;
	}

	// Goes into the house whose collider the ray hit: its door swings, the
	// player turns to the door and plays its door clip. A hit on anything
	// that is not a house (a street prop, a zombie) is ignored, and a house
	// being visited stays the one it was.
	void EnterHouse(Transform house)
	{
		if (!house.GetComponent(typeof(HouseScript)))
			return;
		houseDoor = house.Find(GameNames.DoorChildName);
		houseAnimation = house.animation;
		GoIntoHouse();
	}

	// The door of houseAnimation's house swings, the player turns to
	// houseDoor and plays its door clip.
	void GoIntoHouse()
	{
		houseAnimation[GameNames.ClipHouseDoor].normalizedTime = 0.0f;
		houseAnimation.Play(GameNames.ClipHouseDoor);
		enteringHouse = true;
		doorSound.Play();
		houseTimer = 0.0f;
		myAnimation.Play(GameNames.ClipReappearPrefix + weaponIndex);
		SetFacing(houseDoor.position.x > myTransform.position.x ? -1.0f : 1.0f);
	}

	// One frame inside a house visit: the player walks to the door, then is
	// hidden standing; once, a while after the touch, the house is searched
	// and shows its searched sign. A touch ends the visit.
	void HouseEnteringStep()
	{
		float dt = Time.deltaTime;
		houseTimer += dt;
		if (houseTimer <= Playercontrol.kHouseWalkTime)
		{
			myTransform.position = Vector3.Lerp(myTransform.position, houseDoor.position, Playercontrol.kHouseApproachRate * dt);
		}
		else
		{
			myRenderer.enabled = false;
			myAnimation.Play(GameNames.ClipStandPrefix + weaponIndex);
			myAnimation[GameNames.ClipReappearPrefix + weaponIndex].enabled = false;
		}
		if (houseTimer >= Playercontrol.kHouseSearchTime && houseTimer < Playercontrol.kHouseSearchedMark)
		{
			houseTimer = Playercontrol.kHouseSearchedMark;
			HouseScript house = (HouseScript)houseAnimation.GetComponent(typeof(HouseScript));
			houseAnimation.transform.Find(GameNames.SearchedChildName).renderer.material.mainTexture = house.houseTexture;
			SearchHouse(house);
		}
	}

	// Inside a house only the switch corner keeps its meaning; any other
	// touch, once the touch that went in has let go, brings the player out.
	int HouseTouches()
	{
		int seen = 0;
		for (int i = 0; i < iPhoneInput.touchCount; ++i)
		{
			Vector2 p = iPhoneInput.GetTouch(i).position;
			if (Playercontrol.InSwitchCorner(p))
			{
				PressSwitch();
				seen |= Playercontrol.kSeenSwitch;
				continue;
			}
			seen |= Playercontrol.kSeenHouse;
			if (houseTouchLatch == 0)
				LeaveHouse();
		}
		return seen;
	}

	void LeaveHouse()
	{
		houseTouchLatch = 1;
		ComeOutOfHouse();
	}

	// The player comes out of the house facing forward, its door swinging
	// again.
	void ComeOutOfHouse()
	{
		enteringHouse = false;
		houseAnimation[GameNames.ClipHouseDoor].normalizedTime = 0.0f;
		houseAnimation.Play(GameNames.ClipHouseDoor);
		doorSound.Play();
		myRenderer.enabled = true;
		SetFacing(1.0f);
		AnimationState reappear = myAnimation[GameNames.ClipReappearPrefix + weaponIndex];
		reappear.enabled = true;
		reappear.normalizedTime = 0.0f;
		myAnimation.Play(GameNames.ClipReappearPrefix + weaponIndex);
	}

	// One frame of the day cycle; at most one of its steps runs.
	public void UpdateGameState()
	{
		if (walkingIn)
		{
			WalkIn();
			return;
		}
		if (dayPhase == 1)
		{
			WalkToDayEnd();
			return;
		}
		if (dayPhase == 3)
			LeaveShop();
	}

	// The player walks in until it stands in the street, then takes over.
	void WalkIn()
	{
		if (myTransform.position.x > Playercontrol.kWalkInEndX)
		{
			moveRightInput = 1;
			return;
		}
		autoPilot = false;
		walkingIn = false;
	}

	// The day is complete: the player walks on past the marker, then the sign
	// comes; once the sign has crossed the middle of the screen the shop
	// opens and the street is cleared. The day is counted later, at the
	// reset.
	void WalkToDayEnd()
	{
		if (myTransform.position.x > dayEndMarker.position.x - Playercontrol.kDayEndWalkOn)
			moveRightInput = 1;
		else
			dayEndSign.gameObject.active = true;
		if (!(dayEndSign.localPosition.x <= 0.0f))
			return;
		dayPhase = 2;
		autoPilot = false;
		Debug.Log(string.Format(GameNames.LogDayComplete, day));
		ShowShop();
		dayCompleteRenderer.enabled = false;
		for (int i = 0; i < zombies.Length; ++i)
			Object.Destroy(zombies[i]);
		foreach (GameObject prop in GameObject.FindGameObjectsWithTag(GameNames.TagStreetProp))
			Playercontrol.SetLocalY(prop.transform, Playercontrol.kStowedY);
	}

	// The player leaves the shop: the screen darkens while it walks on past
	// the marker; then the day is counted (without a limit) and saved, the
	// next day is set up behind the dark and the screen clears while the
	// player walks in.
	void LeaveShop()
	{
		// An overlay still clearing from the last morning finishes first and
		// switches itself off; the next frame starts the darkening.
		if (!screenFade.active)
		{
			screenFade.active = true;
			ScreenFade().fadeMode = GameNames.FadeModeDarken;
		}
		if (myTransform.position.x > dayEndMarker.position.x - Playercontrol.kDayEndWalkOn)
		{
			moveRightInput = 1;
			return;
		}
		day += 1;
		SaveProgress();
		Playercontrol.SetLocalX(myTransform, Playercontrol.kDayStartPlayerX);
		Playercontrol.SetLocalX(cameraTransform, Playercontrol.kDayStartCameraX);
		// The old houses are gone once this frame's scripts have run, after
		// the new ones are placed.
		foreach (GameObject house in GameObject.FindGameObjectsWithTag(GameNames.TagHouse))
			Object.Destroy(house);
		Playercontrol.SetLocalY(shopBoard, Playercontrol.kStowedY);
		ShowDayBanner();
		SpawnHouses();
		dayPhase = 0;
		walkingIn = true;
		FadeOverlay fade = ScreenFade();
		fade.fadeMode = GameNames.FadeModeClear;
		fade.fadeTimer = 0.0f;
		spawnTimerA = Random.Range(3.5f, 6.0f);
		spawnTimerB = Random.Range(5.0f, 7.0f);
		Debug.Log(string.Format(GameNames.LogNextDay, day));
	}

	FadeOverlay ScreenFade()
	{
		return (FadeOverlay)screenFade.GetComponent(typeof(FadeOverlay));
	}

	// Eases the camera toward the door of the house being entered, or toward
	// a point ahead of the player kept inside the day's street.
	public void UpdateCamera()
	{
		float t = Playercontrol.kCameraRate * Time.deltaTime;
		if (enteringHouse)
		{
			SetCameraX(Mathf.Lerp(cameraTransform.position.x, houseDoor.position.x, t));
			SetCameraY(Mathf.Lerp(cameraTransform.position.y, Playercontrol.kCameraDoorY, t));
			return;
		}
		float lookAhead = myTransform.localScale.x == 1.0f ? -Playercontrol.kCameraLookAhead : Playercontrol.kCameraLookAhead;
		SetCameraX(Mathf.Lerp(cameraTransform.position.x, myTransform.position.x + lookAhead, t));
		SetCameraY(Mathf.Lerp(cameraTransform.position.y, Playercontrol.kCameraStreetY, t));
		// Only one end is applied a frame, so a street shorter than the two
		// margins takes the camera to the limit's side when it is beyond it.
		if (cameraTransform.position.x > streetLimit.position.x - Playercontrol.kCameraMargin)
			SetCameraX(streetLimit.position.x - Playercontrol.kCameraMargin);
		else if (cameraTransform.position.x < dayEndMarker.position.x + Playercontrol.kCameraMargin)
			SetCameraX(dayEndMarker.position.x + Playercontrol.kCameraMargin);
	}

	// Moves at most one background piece a frame, the first piece first, by
	// the pair's span toward the camera once it is the reach or more ahead of
	// it or beyond the reach behind it.
	public void WrapBackground()
	{
		if (!WrapPiece(background1))
			WrapPiece(background2);
	}

	bool WrapPiece(Transform piece)
	{
		float d = piece.position.x - cameraTransform.position.x;
		if (d >= Playercontrol.kBackgroundReach)
			Playercontrol.ShiftX(piece, -Playercontrol.kBackgroundSpan);
		else if (d < -Playercontrol.kBackgroundReach)
			Playercontrol.ShiftX(piece, Playercontrol.kBackgroundSpan);
		else
			return false;
		return true;
	}

	void SetCameraX(float x)
	{
		Vector3 p = cameraTransform.position;
		p.x = x;
		cameraTransform.position = p;
	}

	void SetCameraY(float y)
	{
		Vector3 p = cameraTransform.position;
		p.y = y;
		cameraTransform.position = p;
	}
}
