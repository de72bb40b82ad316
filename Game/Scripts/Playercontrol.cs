using VorlanEngine;
using Array = VorlanScript.Lang.Array;

// The player character's script: the whole state of a run, the cached
// components of the player object, the scene objects, prefabs, textures and
// sounds the game drives, and the tuning of the spawners, the houses and the
// shop. This file holds the record (fields in their stored order: every
// object reference, then every value), its defaults and the timed
// destruction's coroutine; the methods, with the other coroutines, are
// split over the files named Playercontrol*.cs, by what they do. The
// constants, tables and static helpers that the older copy of the script
// (PlayercontrolBackup) shares are internal: a helper takes the fields it
// works on as arguments (by ref where it changes them), so that either
// record can pass its own.
public partial class Playercontrol : MonoBehaviour
{
	// Title screen, HUD, fades.
	public GameObject titleScreenObject;
	public GameObject titleFadeObject;
	public TitleScreenManager titleScreenManager;
	// Every live zombie (RefreshZombieList).
	public GameObject[] zombies = new GameObject[0];
	public Array moneyDigits = new Array();
	public Transform moneySymbol;
	public Transform healthBarFill;
	public Transform healthBarPanel;
	public Transform dayEndSign;
	public GameObject screenFade;

	// The player's textures by weapon and level.
	public Texture skinTexture1;
	public Texture skinTexture2;
	public Texture skinTexture3;
	public Texture skinTextureB1;
	public Texture skinTextureB2;
	public Texture skinTextureB3;
	public Texture skinTextureC1;
	public Texture skinTextureC2;
	public Texture skinTextureC3;
	public Texture skinTextureC3Flash;
	public Texture skinTextureD1;
	public Texture skinTextureD2;
	public Texture skinTextureD3;
	public Texture skinTextureE1;
	public Texture skinTextureE2;
	public Texture skinTextureE3;
	public Texture deadSkinTexture;

	// Prefabs, shop and house objects.
	public Transform gameOverBoardPrefab;
	public Transform zombiePrefab;
	public Transform shopBoard;
	public Transform houseDoor;
	public Animation houseAnimation;
	public Array ammoDigits = new Array();
	public Transform currentWeaponIcon;

	// Weapon tables, indexed by the weapon's level - 1, and the selected
	// weapon.
	public Array damageTableDefault = new Array(1, 3, 5);
	public Array damageTableB = new Array(3, 6, 9);
	public Array damageTableC = new Array(3, 5, 9);
	public Array damageTableD = new Array(35, 50, 65);
	public Array damageTableE = new Array(8, 11, 13);
	public Array reachTableE = new Array(1.0f, 2.5f, 4.5f);
	public Array cooldownTableC = new Array(0.12f, 0.12f, 0.12f);
	public string currentWeapon = GameNames.WeaponNameDefault;
	public Transform gunPoint;

	// Own components (cached by Awake) and cameras.
	public Transform myTransform;
	public Animation myAnimation;
	public Renderer myRenderer;
	public Transform cameraTransform;
	public Camera touchCamera;

	// HUD controls and weapon effects.
	public Transform weaponIcons;
	public Transform rightButtonVisual;
	public Transform leftButtonVisual;
	public Transform smokePuff;
	public Transform muzzleFlash;
	public Renderer muzzleFlashRenderer;
	public Renderer smokePuffRenderer;
	public Texture smokeFrame1;
	public Texture smokeFrame2;
	public Texture smokeFrame3;
	public Texture smokeFrame4;
	public Texture smokeFrame5;
	public Transform effectE3;
	public Animation effectE3Animation;

	// The debris pool and its flying pieces: five parallel Arrays.
	public Transform debrisPool;
	public Array debrisPieces1 = new Array();
	public Array debrisVelocityX = new Array();
	public Array debrisVelocityY = new Array();
	public Array debrisSpin = new Array();
	public Array debrisKind = new Array();

	// Shop icons, rows 1 to 6.
	public Transform shopIcon1;
	public Transform shopIcon2;
	public Transform shopIcon3;
	public Transform shopIcon4;
	public Transform shopIcon5;
	public Transform shopIcon6;

	// Sounds.
	public AudioSource weaponSwitchSound;
	public AudioSource shotSoundB1;
	public AudioSource shotSoundB2;
	public AudioSource shotSoundDefault1;
	public AudioSource shotSoundDefault2;
	public AudioSource shotSoundDefaultUpgraded1;
	public AudioSource shotSoundDefaultUpgraded2;
	public AudioSource shotSoundC1;
	public AudioSource shotSoundC2;
	public AudioSource emptyWeaponSound;
	public AudioSource debrisSound1;
	public AudioSource debrisSound2;
	public AudioSource doorSound;
	public AudioSource rewardSound;
	public AudioSource deathSound;
	public AudioSource refusedSound;
	public AudioSource hurtSound1;
	public AudioSource hurtSound2;
	public AudioSource shotSoundC3;
	public AudioSource shotSoundD;
	public AudioSource splatSound;
	public AudioSource zombieSpawnSound;
	public AudioSource idleSoundE1;
	public AudioSource shotSoundE1;
	public AudioSource zombieDeathSound;
	public AudioSource loopEndSoundE2;
	public AudioSource loopSoundE2;
	public AudioSource burnSound;
	public AudioSource loopEndSoundE3;
	public AudioSource loopSoundE3;
	public AudioSource shotSoundE3;
	public AudioSource gameOverSound;

	// Title, day displays, backgrounds, loot, houses, street markers,
	// demonstration.
	public Behaviour enableOnTitle;
	public Behaviour disableOnTitle;
	public Renderer dayCompleteRenderer;
	public Animation dayCompleteAnimation;
	public GameObject dayBanner;
	public Renderer dayBannerRenderer;
	public Transform digitPrefab0;
	public Transform digitPrefab1;
	public Transform digitPrefab2;
	public Transform digitPrefab3;
	public Transform digitPrefab4;
	public Transform digitPrefab5;
	public Transform digitPrefab6;
	public Transform digitPrefab7;
	public Transform digitPrefab8;
	public Transform digitPrefab9;
	public Transform spawnEffectPrefab;
	public Transform background1;
	public Transform background2;
	public Transform lootPrefabMoney;
	public Transform lootPrefabAmmo1Small;
	public Transform lootPrefabAmmo1Medium;
	public Transform lootPrefabAmmo1Large;
	public Transform lootPrefabAmmo2Small;
	public Transform lootPrefabAmmo2Medium;
	public Transform lootPrefabAmmo2Large;
	public Transform lootPrefabAmmo3Small;
	public Transform lootPrefabAmmo3Medium;
	public Transform lootPrefabAmmo3Large;
	public Transform lootPrefabAmmo4Small;
	public Transform lootPrefabAmmo4Medium;
	public Transform lootPrefabAmmo4Large;
	public Transform lootPrefabAmmo5Small;
	public Transform lootPrefabAmmo5Medium;
	public Transform lootPrefabAmmo5Large;
	public Transform lootPopup;
	public Transform housePrefabs;
	public Transform housePrefab2;
	public Transform housePrefab3;
	public Transform housePrefab4;
	public Transform streetLimit;
	public Transform dayEndMarker;
	public Transform lastHouse;
	public Transform chosenHousePrefab;
	public Transform bestDayDisplay;
	public Transform demoOverlay1;
	public Transform demoOverlay2;
	public Transform demoOverlay3;
	public Transform demoOverlay4;
	public Transform demoOverlay5;
	public Transform demoOverlay6;
	public Transform demoOverlay7;

	// Run mode and progress. Only the scene turns invulnerable on.
	public bool invulnerable = false;
	public bool isDemo = false;
	public int day = 1;
	public int kills = 0;

	// Spawner tuning.
	public float spawnIntervalFactorB = 0.65f;
	public float houseSpawnSpeedup = 3.0f;
	public float emergeChance = 0.5f;
	public float spawnIntervalBase = 10.0f;
	public float spawnIntervalMin = 0.5f;
	public float spawnIntervalPerDay = 0.5f;
	public float spawnIntervalJitter = 0.2f;
	public float zombieSpeedBase = 0.8f;
	public float zombieSpeedPerDay = 0.09f;
	public float zombieSpeedJitter = 0.2f;
	public int zombieRewardBase = 15;
	public int zombieRewardPerDay = 5;
	public float zombieRewardJitter = 0.3f;
	public int zombieHealthBase = 10;
	public float zombieHealthPerDay = 0.0f;
	public float zombieHealthJitter = 0.2f;
	public int zombieDamageBase = 5;
	public float zombieDamagePerDay = 0.2f;
	public float spawnTimerA = 10.0f;
	public float spawnTimerB = 4.0f;

	// Money and health; -1 in a shown value forces a redraw.
	public int money = 0;
	public int shownMoney = -1;
	public int health = 100;
	public int maxHealth = 100;
	public int shownHealth = 100;
	public float healthBarShake = 0.0f;

	// Input, walking and houses.
	public int moveRightInput = 0;
	public int moveLeftInput = 0;
	public int fireInput = 0;
	public int switchInput = 0;
	public int houseTouchLatch = 0;
	public int shopTouchLatch = 0;
	public bool enteringHouse = false;
	public float houseTimer = 0.0f;
	public float walkSpeed = 1.8f;
	public float speedFactor = 1.0f;
	public bool firingSlowdown = false;
	public bool ammoEmptyShown = false;
	public int shownAmmo = -1;

	// Ammunition and upgrade levels (saved).
	public int ammo1 = 100;
	public int ammo2 = 50;
	public int ammo3 = 250;
	public int ammo4 = 50;
	public int ammo5 = 100;
	public int upgradeLevel0 = 3;
	public int upgradeLevel1 = 1;
	public int upgradeLevel2 = 1;
	public int upgradeLevel3 = 1;
	public int upgradeLevel4 = 1;
	public int upgradeLevel5 = 1;

	// Weapon state.
	public int weaponIndex = 1;
	public float fireCooldown = 0.0f;
	public bool automaticFire = false;
	public float muzzleFlashTimer = -1.0f;
	public float smokeFrameRate = 9.0f;
	public int shellPoolIndex = 1;
	public int shellPoolIndexB = 1;

	// Debris pool indexes: the next piece of each kind, 1 up to the pool's
	// size.
	public int poolIndex1 = 1;
	public int poolIndex2 = 1;
	public int poolIndex3 = 1;
	public int markPoolIndex1 = 1;
	public int markPoolIndex3 = 1;
	public int poolIndex6 = 1;
	public int markPoolIndex2 = 1;
	public int poolIndex4 = 1;
	public int poolIndex5 = 1;

	// Sound alternation and run phase.
	public int shotSoundToggle = 0;
	public int hurtSoundToggle = 0;
	public bool isPlaying = false;
	public bool walkingIn = true;
	public int dayPhase = 0;
	public bool autoPilot = true;

	// House tuning.
	public int moneyHouseChance = 50;
	public int moneyLootBase = 30;
	public int moneyLootPerDay = 3;
	public float moneyLootSpread = 0.2f;
	public int largeLootChance = 15;
	public int mediumLootChance = 50;
	public float lootChancePerDay = 1.3f;
	public float houseGapMin = 12.0f;
	public float houseGapMax = 15.0f;
	public int housesPerDay = 1;

	// Shop prices, by row and purchase.
	public int price1 = 500;
	public int price2 = 800;
	public int price3 = 500;
	public int price4 = 1000;
	public int price5 = 1500;
	public int price6 = 500;
	public int price7 = 1000;
	public int price8 = 1500;
	public int price9 = 500;
	public int price10 = 1000;
	public int price11 = 1500;
	public int price12 = 500;
	public int price13 = 1000;
	public int price14 = 1500;
	public int price15 = 750;

	public void Main()
	{
	}

	// Waits delay seconds, then destroys the target.
	public sealed class DestroyAfterRoutine : ScriptRoutine
	{
		readonly GameObject target;
		readonly float delay;

		public DestroyAfterRoutine(GameObject target, float delay)
		{
			this.target = target;
			this.delay = delay;
		}

		protected override bool Step(int point)
		{
			if (point == 0)
				return Yield(new WaitForSeconds(delay), 2);
			Destroy(target);
			return false;
		}
	}
}
