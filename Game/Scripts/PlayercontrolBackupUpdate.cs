using VorlanEngine;

// The older player's frame (Playercontrol's frame step for step, without
// its run gate and demonstration branch), its touch phase with rays through
// the main camera, its day cycle and its camera and background.
public partial class PlayercontrolBackup
{
	// The muzzle flash that the key DebugKeyFlash shows, by its scale.
	const float kDebugFlashScale = 1.4f;

	// The states of the clips that frames read or set, kept between frames
	// for Playercontrol's helpers (CachedClipState). This record has one
	// run, from Start, and neither deactivates its object nor changes its
	// clips, so they are never forgotten.
	readonly CachedClipState fireClipState = new CachedClipState();
	readonly CachedClipState walkFireClipState = new CachedClipState();
	readonly CachedClipState reappearClipState = new CachedClipState();
	readonly CachedClipState hitClipState = new CachedClipState();
	readonly CachedClipState effectE3ClipState = new CachedClipState();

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
		Playercontrol.FadeFireClip(myAnimation, fireClipState,
			Playercontrol.WeaponClip(Playercontrol.kFireClips, GameNames.ClipFirePrefix, weaponIndex));
		Playercontrol.FadeFireClip(myAnimation, walkFireClipState,
			Playercontrol.WeaponClip(Playercontrol.kWalkFireClips, GameNames.ClipWalkFirePrefix, weaponIndex));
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

	void WalkingStep()
	{
		Playercontrol.WalkingStep(myTransform, myAnimation, streetLimit, walkSpeed * speedFactor * Time.deltaTime, moveRightInput, moveLeftInput,
			weaponIndex);
	}

	void FiringStep()
	{
		if (Playercontrol.StartShot(ref fireInput, fireCooldown, automaticFire, moveLeftInput, moveRightInput, myAnimation, weaponIndex))
			FireWeapon();
	}

	void EaseIcons()
	{
		Playercontrol.EaseIcons(currentWeaponIcon, dayPhase, shopIcon1, shopIcon2, shopIcon3, shopIcon4, shopIcon5, shopIcon6);
	}

	void FlickerSkinC3()
	{
		Playercontrol.FlickerSkinC3(currentWeapon, upgradeLevel3, health, myRenderer, shotSoundC3, skinTextureC3, skinTextureC3Flash);
	}

	void ParkEffectE3()
	{
		Playercontrol.ParkEffectE3(effectE3, effectE3Animation, effectE3ClipState);
	}

	void KeepIdleSoundE1()
	{
		Playercontrol.KeepIdleSoundE1(currentWeapon, upgradeLevel5, idleSoundE1);
	}

	// Reaching the day's end marker, as Playercontrol's but in every street.
	void DayEndTrigger()
	{
		Playercontrol.DayEndTrigger(myTransform, dayEndMarker, true, ref autoPilot, ref dayPhase, dayCompleteRenderer, dayCompleteAnimation);
	}

	void AnimateMuzzleFlash()
	{
		Playercontrol.AnimateMuzzleFlash(ref muzzleFlashTimer, smokeFrameRate, smokePuff, smokePuffRenderer, muzzleFlash, muzzleFlashRenderer,
			smokeFrame1, smokeFrame2, smokeFrame3, smokeFrame4, smokeFrame5);
	}

	void TouchPhase()
	{
		Playercontrol.ReleaseInputs(ref moveRightInput, ref moveLeftInput, ref fireInput, ref switchInput, rightButtonVisual, leftButtonVisual);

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

		Playercontrol.ReleaseUnseenControls(seen, ref fireInput, ref switchInput, ref houseTouchLatch, ref shopTouchLatch, loopSoundE2,
			loopEndSoundE2, loopSoundE3, loopEndSoundE3);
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
				Playercontrol.PressSwitch(ref switchInput);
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

	void SetSpeedFactor()
	{
		Playercontrol.SetSpeedFactor(ref speedFactor, ref firingSlowdown, fireCooldown, myAnimation, hitClipState, weaponIndex);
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

	void GoIntoHouse()
	{
		Playercontrol.GoIntoHouse(houseAnimation, houseDoor, doorSound, ref enteringHouse, ref houseTimer, myTransform, myAnimation, weaponIndex);
	}

	// One frame inside a house visit, as Playercontrol's.
	void HouseEnteringStep()
	{
		HouseScript house = Playercontrol.HouseVisitStep(ref houseTimer, myTransform, myRenderer, myAnimation, reappearClipState, weaponIndex,
			houseDoor, houseAnimation);
		if (house != null)
			SearchHouse(house);
	}

	int HouseTouches()
	{
		return Playercontrol.HouseTouches(ref switchInput, ref houseTouchLatch, ref enteringHouse, houseAnimation, doorSound, myTransform, myRenderer,
			myAnimation, weaponIndex);
	}

	void ComeOutOfHouse()
	{
		enteringHouse = false;
		Playercontrol.ComeOutOfHouse(houseAnimation, doorSound, myTransform, myRenderer, myAnimation, weaponIndex);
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

	void WalkIn()
	{
		Playercontrol.WalkIn(myTransform, ref moveRightInput, ref autoPilot, ref walkingIn);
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

	public void UpdateCamera()
	{
		Playercontrol.UpdateCamera(cameraTransform, myTransform, enteringHouse, houseDoor, streetLimit, dayEndMarker);
	}

	public void WrapBackground()
	{
		Playercontrol.WrapBackground(cameraTransform, background1, background2);
	}
}
