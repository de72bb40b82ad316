using System.Collections;
using VorlanEngine;

// The player's set-up, the start of a run and the saved progress; the list of
// live zombies and timed destruction, which other scripts share.
public partial class Playercontrol
{
	// Caches the player's own components once, when the scene loads (its
	// transform, its animation and the renderer of its body) and sets up its
	// clips.
	public void Awake()
	{
		myTransform = transform;
		myAnimation = animation;
		myRenderer = transform.Find(GameNames.PlayerBodyName).renderer;
		SetUpClips(transform, animation);
	}

	// The player's clips (on clips, the animation of player): the firing
	// clips above the walk and stand loops, the hit flinches added on top,
	// the reappearance above those and the death, held at its end, above
	// everything. Firing while walking moves the upper body from the spine
	// up, firing while standing only the gun arm.
	internal static void SetUpClips(Transform player, Animation clips)
	{
		for (int k = 1; k <= 6; ++k)
			clips[GameNames.ClipWalkFirePrefix + k].layer = 2;
		for (int k = 1; k <= 6; ++k)
			clips[GameNames.ClipFirePrefix + k].layer = 2;
		for (int k = 1; k <= 6; ++k)
		{
			clips[GameNames.ClipWalkPrefix + k].layer = 1;
			clips[GameNames.ClipWalkPrefix + k].wrapMode = WrapModeLoop;
		}
		for (int k = 1; k <= 6; ++k)
		{
			clips[GameNames.ClipStandPrefix + k].layer = 1;
			clips[GameNames.ClipStandPrefix + k].wrapMode = WrapModeLoop;
		}
		for (int k = 1; k <= 6; ++k)
		{
			clips[GameNames.ClipHitPrefix + k].layer = 3;
			clips[GameNames.ClipHitPrefix + k].blendMode = BlendModeAdditive;
		}
		Transform spine = player.Find(GameNames.MixBoneA);
		for (int k = 1; k <= 6; ++k)
			clips[GameNames.ClipWalkFirePrefix + k].AddMixingTransform(spine);
		Transform gunArm = player.Find(GameNames.MixBoneB);
		for (int k = 1; k <= 6; ++k)
			clips[GameNames.ClipFirePrefix + k].AddMixingTransform(gunArm);
		for (int k = 1; k <= 6; ++k)
			clips[GameNames.ClipReappearPrefix + k].layer = 4;
		clips[GameNames.ClipDeath].layer = 5;
		clips[GameNames.ClipDeath].wrapMode = WrapModeClampForever;
	}

	// The engine's wrap and blend modes the set-up uses.
	internal const int WrapModeLoop = 2;
	internal const int WrapModeClampForever = 8;
	internal const int BlendModeAdditive = 1;

	// Starts a run after the title screen: a normal run from the saved
	// progress (or the new game's values when nothing is saved), or the
	// demonstration with its fixed values, which loads and saves nothing.
	public void StartGame()
	{
		ForgetClipStates();
		// A death clip held at its end after the last run lets go.
		animation[GameNames.ClipDeath].enabled = false;
		if (!isDemo)
		{
			if (PlayerPrefs.GetInt(GameNames.SaveKeyDay) != 0)
				LoadProgress();
			else
				SavedProgress.SetNewGame(this);
			Texture skin = skinTexture1;
			if (upgradeLevel1 == 2)
				skin = skinTexture2;
			else if (upgradeLevel1 == 3)
				skin = skinTexture3;
			myRenderer.material.mainTexture = skin;
			isPlaying = true;
			ShowDayBanner();
			UpdateMoneyDisplay();
			UpdateAmmoDisplay();
			SpawnHouses();
			currentWeapon = GameNames.WeaponNameDefault;
			autoPilot = true;
			automaticFire = false;
			walkingIn = true;
			dayPhase = 0;
			speedFactor = 1.0f;
			firingSlowdown = false;
			spawnTimerA = 4.0f;
			spawnTimerB = 6.0f;
			weaponIndex = 1;
			Debug.Log(string.Format(GameNames.LogRunStartNormal, day, money));
			return;
		}

		weaponIndex = 1;
		health = 100;
		ammo1 = 100;
		ammo2 = 20;
		money = 0;
		currentWeapon = GameNames.WeaponNameDefault;
		upgradeLevel0 = 2;
		upgradeLevel1 = 1;
		upgradeLevel2 = 1;
		autoPilot = true;
		automaticFire = false;
		walkingIn = false;
		dayPhase = 0;
		speedFactor = 1.0f;
		firingSlowdown = false;
		isPlaying = true;
		UpdateMoneyDisplay();
		UpdateAmmoDisplay();
		myRenderer.material.mainTexture = skinTexture1;
		SpawnDemoHouses();
		Debug.Log(GameNames.LogRunStartDemo);
		StartCoroutine_Auto(RunDemo());
	}

	// Writes the sixteen progress keys, in their order.
	public void SaveProgress()
	{
		SavedProgress.Save(this);
	}

	// Reads the sixteen progress keys, in their order; a value outside its
	// field's range takes the new game's value, with a warning naming the
	// key.
	public void LoadProgress()
	{
		SavedProgress.Load(this);
	}

	// Every active game object tagged as a zombie (an empty array when there
	// is none).
	public void RefreshZombieList()
	{
		zombies = GameObject.FindGameObjectsWithTag(GameNames.TagZombie);
	}

	// Destroys target after delay seconds; the caller starts the returned
	// coroutine on the player.
	public IEnumerator DestroyAfter(GameObject target, float delay)
	{
		return new DestroyAfterRoutine(target, delay).GetEnumerator();
	}
}
