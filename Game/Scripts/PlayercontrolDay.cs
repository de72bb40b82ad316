using VorlanEngine;

// The day cycle: the steps the game takes by itself while it drives the
// player (autoPilot). Each day the player walks in, plays the street up to
// the day's end, walks on while the sign sweeps past, the day is counted and
// saved and the shop opens; walking out of the shop darkens the screen, and
// the street is built anew for the next day behind the dark. In the
// demonstration the same step moves the camera and runs the house visits.
public partial class Playercontrol
{
	// The walk-in ends once the player's world x is at or below this.
	internal const float kWalkInEndX = 0.7f;
	// The game walks the player on until it is this far past the marker.
	internal const float kDayEndWalkOn = 2.0f;
	// The last day the count reaches; it stays there.
	const int kLastDay = 99;
	// Where the player and the camera stand (local x) when a day begins.
	internal const float kDayStartPlayerX = 6.09f;
	internal const float kDayStartCameraX = 0.0f;
	// The local height that hides street props and the shop board.
	internal const float kStowedY = -10.0f;
	// The demonstration's camera follows while the player's local x is below
	// this.
	const float kDemoCameraEndX = 0.6f;

	// One frame of the day cycle; exactly one of its steps runs.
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
		{
			LeaveShop();
			return;
		}
		if (!isDemo)
			return;
		if (myTransform.localPosition.x < kDemoCameraEndX && currentWeapon != GameNames.WeaponNameB)
			UpdateCamera();
		if (enteringHouse)
			HouseEnteringStep();
	}

	// The player walks in until it stands in the street, then takes over.
	void WalkIn()
	{
		WalkIn(myTransform, ref moveRightInput, ref autoPilot, ref walkingIn);
	}

	internal static void WalkIn(Transform player, ref int moveRightInput, ref bool autoPilot, ref bool walkingIn)
	{
		if (player.position.x > kWalkInEndX)
		{
			moveRightInput = 1;
			return;
		}
		autoPilot = false;
		walkingIn = false;
	}

	// The day is complete: the player walks on past the marker, then the sign
	// comes; once the sign has crossed the middle of the screen the day is
	// counted and saved, the shop opens and the street is cleared.
	void WalkToDayEnd()
	{
		if (myTransform.position.x > dayEndMarker.position.x - kDayEndWalkOn)
			moveRightInput = 1;
		else
			dayEndSign.gameObject.active = true;
		if (!(dayEndSign.localPosition.x <= 0.0f))
			return;
		dayPhase = 2;
		autoPilot = false;
		if (day < kLastDay)
			day += 1;
		SaveProgress();
		// The line names the day the save now holds: the one that comes next.
		Debug.Log(string.Format(GameNames.LogDayComplete, day));
		ShowShop();
		dayCompleteRenderer.enabled = false;
		for (int i = 0; i < zombies.Length; ++i)
			Object.Destroy(zombies[i]);
		foreach (GameObject prop in GameObject.FindGameObjectsWithTag(GameNames.TagStreetProp))
			SetLocalY(prop.transform, kStowedY);
	}

	// The player leaves the shop: the screen darkens while it walks on past
	// the marker; then the next day is set up behind the dark and the screen
	// clears while the player walks in.
	void LeaveShop()
	{
		// An overlay still clearing from the last morning finishes first and
		// switches itself off; the next frame starts the darkening.
		if (!screenFade.active)
		{
			screenFade.active = true;
			ScreenFade().fadeMode = GameNames.FadeModeDarken;
		}
		if (myTransform.position.x > dayEndMarker.position.x - kDayEndWalkOn)
		{
			moveRightInput = 1;
			return;
		}
		SaveProgress();
		SetLocalX(myTransform, kDayStartPlayerX);
		SetLocalX(cameraTransform, kDayStartCameraX);
		// The old houses are gone once this frame's scripts have run, after
		// the new ones are placed.
		foreach (GameObject house in GameObject.FindGameObjectsWithTag(GameNames.TagHouse))
			Object.Destroy(house);
		SetLocalY(shopBoard, kStowedY);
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

	internal static void SetLocalX(Transform t, float x)
	{
		Vector3 p = t.localPosition;
		p.x = x;
		t.localPosition = p;
	}
}
