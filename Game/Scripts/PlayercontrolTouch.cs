using VorlanEngine;

// The touch phase of the player's frame: the on-screen buttons, the rays
// into the street for houses and shop items, and going into and out of a
// house. Touches are points of the 480 x 320 landscape screen, origin at
// the bottom-left corner; only their positions count, so a held finger acts
// again every frame and the latches make one action of a press.
public partial class Playercontrol
{
	// The controls whose region a touch of this frame lay in.
	internal const int kSeenFire = 1;
	internal const int kSeenSwitch = 2;
	internal const int kSeenHouse = 4;
	internal const int kSeenShop = 8;

	// Where the walk buttons' visuals rest, and where they go while held.
	internal const float kButtonRestY = -4.37f;
	internal const float kButtonHeldY = -2.37f;
	// How far a touch's ray reaches into the street.
	internal const float kTouchRayLength = 100.0f;

	// The house sequence: the player walks to the door for this long, then
	// is inside; the search comes once this long after the touch, and marks
	// itself done by setting the timer to the mark.
	internal const float kHouseWalkTime = 0.33f;
	internal const float kHouseApproachRate = 14.0f;
	internal const float kHouseSearchTime = 1.4f;
	internal const float kHouseSearchedMark = 5.0f;

	void TouchPhase()
	{
		ReleaseInputs(ref moveRightInput, ref moveLeftInput, ref fireInput, ref switchInput, rightButtonVisual, leftButtonVisual);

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

		ReleaseUnseenControls(seen, ref fireInput, ref switchInput, ref houseTouchLatch, ref shopTouchLatch, loopSoundE2, loopEndSoundE2, loopSoundE3,
			loopEndSoundE3);
	}

	// The start of a record's touch phase: the walk flags and buttons let
	// go, a fire or switch press not held over from an earlier frame too.
	internal static void ReleaseInputs(ref int moveRightInput, ref int moveLeftInput, ref int fireInput, ref int switchInput,
		Transform rightButtonVisual, Transform leftButtonVisual)
	{
		moveRightInput = 0;
		moveLeftInput = 0;
		SetLocalY(rightButtonVisual, kButtonRestY);
		SetLocalY(leftButtonVisual, kButtonRestY);
		if (fireInput != 2)
			fireInput = 0;
		if (switchInput != 2)
			switchInput = 0;
	}

	// The end of a record's touch phase: each control that no touch of
	// this frame lay in (seen) lets go; the fire button's release ends weapon
	// E's running loop with its closing sound.
	internal static void ReleaseUnseenControls(int seen, ref int fireInput, ref int switchInput, ref int houseTouchLatch, ref int shopTouchLatch,
		AudioSource loopSoundE2, AudioSource loopEndSoundE2, AudioSource loopSoundE3, AudioSource loopEndSoundE3)
	{
		if ((seen & kSeenFire) == 0)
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
		if ((seen & kSeenSwitch) == 0)
			switchInput = 0;
		if ((seen & kSeenHouse) == 0)
			houseTouchLatch = 0;
		if ((seen & kSeenShop) == 0)
			shopTouchLatch = 0;
	}

	internal static bool InSwitchCorner(Vector2 p)
	{
		return p.x <= 80.0f && p.y >= 240.0f;
	}

	internal static void PressSwitch(ref int switchInput)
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
				SetLocalY(rightButtonVisual, kButtonHeldY);
			}
			else if (p.x <= 80.0f && p.y <= 80.0f)
			{
				moveLeftInput = 1;
				SetLocalY(leftButtonVisual, kButtonHeldY);
			}
			else if (InSwitchCorner(p))
			{
				PressSwitch(ref switchInput);
				seen |= kSeenSwitch;
			}
			else if (dayPhase > 0 && p.y > 120.0f && p.y < 240.0f)
			{
				RaycastHit hit;
				if (shopTouchLatch == 0 && CastTouch(p, out hit))
					HandleShopTouch(hit.transform);
				shopTouchLatch = 1;
				seen |= kSeenShop;
			}
			else if (p.x >= 160.0f - 40.0f * facing && p.x <= 320.0f - 40.0f * facing && p.y >= 100.0f && p.y <= 215.0f && dayPhase == 0)
			{
				RaycastHit hit;
				if (houseTouchLatch == 0 && CastTouch(p, out hit))
					EnterHouse(hit.transform);
				houseTouchLatch = 1;
				seen |= kSeenHouse;
			}
			else if (p.x >= 100.0f && p.x <= 380.0f && p.y <= 80.0f)
			{
				// While the door clip plays the fire button is not there.
				if (!reappearClipState.Of(myAnimation, WeaponClip(kReappearClips, GameNames.ClipReappearPrefix, weaponIndex)).enabled)
				{
					if (fireInput != 2)
						fireInput = 1;
					seen |= kSeenFire;
				}
			}
		}
		return seen;
	}

	// The closest collider the touch's ray hits, on every layer but the one
	// that ignores rays.
	bool CastTouch(Vector2 p, out RaycastHit hit)
	{
		Ray ray = touchCamera.ScreenPointToRay(new Vector3(p.x, p.y, 0.0f));
		return Physics.Raycast(ray, out hit, kTouchRayLength);
	}

	// Slowed right after some shots, slowed less while flinching from a
	// hit; the slowdown lasts as long as the weapon's cooldown.
	void SetSpeedFactor()
	{
		SetSpeedFactor(ref speedFactor, ref firingSlowdown, fireCooldown, myAnimation, hitClipState, weaponIndex);
	}

	// The same for a record's clips, the state of its hit clip kept in
	// hitClip.
	internal static void SetSpeedFactor(ref float speedFactor, ref bool firingSlowdown, float fireCooldown, Animation clips, CachedClipState hitClip,
		int weaponIndex)
	{
		if (firingSlowdown)
			speedFactor = 0.3f;
		else if (hitClip.Of(clips, WeaponClip(kHitClips, GameNames.ClipHitPrefix, weaponIndex)).enabled)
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
	// houseDoor and plays its door clip (a touch on a house, and the
	// demonstration).
	void GoIntoHouse()
	{
		GoIntoHouse(houseAnimation, houseDoor, doorSound, ref enteringHouse, ref houseTimer, myTransform, myAnimation, weaponIndex);
	}

	// The same for a player's record: the house's animation and door, the
	// door's sound, the visit's flag and timer, player and its clips.
	internal static void GoIntoHouse(Animation houseAnimation, Transform houseDoor, AudioSource doorSound, ref bool enteringHouse,
		ref float houseTimer, Transform player, Animation clips, int weaponIndex)
	{
		houseAnimation[GameNames.ClipHouseDoor].normalizedTime = 0.0f;
		houseAnimation.Play(GameNames.ClipHouseDoor);
		enteringHouse = true;
		doorSound.Play();
		houseTimer = 0.0f;
		clips.Play(GameNames.ClipReappearPrefix + weaponIndex);
		SetScaleX(player, houseDoor.position.x > player.position.x ? -1.0f : 1.0f);
	}

	// One frame inside a house visit: the player walks to the door, then is
	// hidden standing; once, a while after the touch, the house is searched
	// and shows its searched sign. The visit itself is ended by whoever
	// started it.
	public void HouseEnteringStep()
	{
		HouseScript house = HouseVisitStep(ref houseTimer, myTransform, myRenderer, myAnimation, reappearClipState, weaponIndex, houseDoor,
			houseAnimation);
		if (house != null)
			SearchHouse(house);
	}

	// The same for a player's record, up to the search: the house due to be
	// searched this frame (its searched sign already shown), or null. The
	// state of the record's door clip is kept in reappearClip.
	internal static HouseScript HouseVisitStep(ref float houseTimer, Transform player, Renderer body, Animation clips,
		CachedClipState reappearClip, int weaponIndex, Transform houseDoor, Animation houseAnimation)
	{
		float dt = Time.deltaTime;
		houseTimer += dt;
		if (houseTimer <= kHouseWalkTime)
		{
			player.position = Vector3.Lerp(player.position, houseDoor.position, kHouseApproachRate * dt);
		}
		else
		{
			body.enabled = false;
			clips.Play(WeaponClip(kStandClips, GameNames.ClipStandPrefix, weaponIndex));
			reappearClip.Of(clips, WeaponClip(kReappearClips, GameNames.ClipReappearPrefix, weaponIndex)).enabled = false;
		}
		if (!(houseTimer >= kHouseSearchTime && houseTimer < kHouseSearchedMark))
			return null;
		houseTimer = kHouseSearchedMark;
		HouseScript house = (HouseScript)houseAnimation.GetComponent(typeof(HouseScript));
		houseAnimation.transform.Find(GameNames.SearchedChildName).renderer.material.mainTexture = house.houseTexture;
		return house;
	}

	// Inside a house only the switch corner keeps its meaning; any other
	// touch, once the touch that went in has let go, brings the player out.
	int HouseTouches()
	{
		return HouseTouches(ref switchInput, ref houseTouchLatch, ref enteringHouse, houseAnimation, doorSound, myTransform, myRenderer, myAnimation,
			weaponIndex);
	}

	// The same for a player's record: its switch flag, its house latch, its
	// visit's flag and what coming out of the house moves.
	internal static int HouseTouches(ref int switchInput, ref int houseTouchLatch, ref bool enteringHouse, Animation houseAnimation,
		AudioSource doorSound, Transform player, Renderer body, Animation clips, int weaponIndex)
	{
		int seen = 0;
		for (int i = 0; i < iPhoneInput.touchCount; ++i)
		{
			Vector2 p = iPhoneInput.GetTouch(i).position;
			if (InSwitchCorner(p))
			{
				PressSwitch(ref switchInput);
				seen |= kSeenSwitch;
				continue;
			}
			seen |= kSeenHouse;
			if (houseTouchLatch == 0)
			{
				houseTouchLatch = 1;
				enteringHouse = false;
				ComeOutOfHouse(houseAnimation, doorSound, player, body, clips, weaponIndex);
			}
		}
		return seen;
	}

	// The player comes out of the house facing forward, its door swinging
	// again (a touch inside, and the demonstration).
	void ComeOutOfHouse()
	{
		enteringHouse = false;
		ComeOutOfHouse(houseAnimation, doorSound, myTransform, myRenderer, myAnimation, weaponIndex);
	}

	// The same for a player's record once its visit's flag is down.
	internal static void ComeOutOfHouse(Animation houseAnimation, AudioSource doorSound, Transform player, Renderer body, Animation clips,
		int weaponIndex)
	{
		houseAnimation[GameNames.ClipHouseDoor].normalizedTime = 0.0f;
		houseAnimation.Play(GameNames.ClipHouseDoor);
		doorSound.Play();
		body.enabled = true;
		SetScaleX(player, 1.0f);
		AnimationState reappear = clips[GameNames.ClipReappearPrefix + weaponIndex];
		reappear.enabled = true;
		reappear.normalizedTime = 0.0f;
		clips.Play(GameNames.ClipReappearPrefix + weaponIndex);
	}
}
