// Every text the game's scripts compare, look up or store, defined once. The
// scripts use these names and no string literal of their own; the data
// builder reads the same constants (through the managed runtime) to name the
// scene's objects, clips, tags, layers and levels, so a text the scripts
// expect and the one the data holds cannot differ.
//
// Where two roles must share one text, one constant is defined as the other.
// A clip name built at run time from a prefix and a number has its whole
// names defined from the prefix, so the two spellings cannot drift; every
// prefix ends in a non-digit so that the number stays readable.
public static class GameNames
{
	// The one-character texts of the decimal digits, compared with the
	// characters of a number's decimal text.
	public const string DigitChar0 = "0";
	public const string DigitChar1 = "1";
	public const string DigitChar2 = "2";
	public const string DigitChar3 = "3";
	public const string DigitChar4 = "4";
	public const string DigitChar5 = "5";
	public const string DigitChar6 = "6";
	public const string DigitChar7 = "7";
	public const string DigitChar8 = "8";
	public const string DigitChar9 = "9";

	// Preference keys of the saved run, in the order they are saved. The
	// ammunition keys end in a letter: three of them also begin the names of
	// ammunition houses, which a grade digit follows.
	public const string SaveKeyAmmo1 = "ammoA";
	public const string SaveKeyAmmo2 = "ammoB";
	public const string SaveKeyAmmo3 = "ammoC";
	public const string SaveKeyAmmo4 = "ammoD";
	public const string SaveKeyAmmo5 = "ammoE";
	public const string SaveKeyDay = "day";
	public const string SaveKeyKills = "kills";
	// Also the name of a money house and the name prefix of the money digits.
	public const string SaveKeyMoney = "money";
	public const string SaveKeyHealth = "health";
	public const string SaveKeyMaxHealth = "maxHealth";
	public const string SaveKeyUpgrade0 = "upgrade0";
	public const string SaveKeyUpgrade1 = "upgrade1";
	public const string SaveKeyUpgrade2 = "upgrade2";
	public const string SaveKeyUpgrade3 = "upgrade3";
	public const string SaveKeyUpgrade4 = "upgrade4";
	public const string SaveKeyUpgrade5 = "upgrade5";
	// The best day reached and the most kills of one run.
	public const string SaveKeyBestDay = "bestDay";
	public const string SaveKeyBestKills = "bestKills";

	// The five weapons' names (the selected one is the player's current
	// weapon; each also begins the names of the weapon's two HUD icons) and
	// the request for the next owned weapon.
	public const string WeaponNameDefault = "pistol";
	public const string WeaponNameB = "shotgun";
	public const string WeaponNameC = "rifle";
	public const string WeaponNameD = "cannon";
	public const string WeaponNameE = "flamer";
	public const string WeaponCycleRequest = "next";

	// Ammunition kinds of a house's loot (kinds 1, 4 and 5 use their save
	// keys), each followed by a grade digit.
	public const string HouseKindAmmo2 = "shells";
	public const string HouseKindAmmo3 = "cartridges";

	// The player's clips: a prefix followed by the weapon index 1 to 6.
	public const string ClipStandPrefix = "stand";
	public const string ClipWalkPrefix = "walk";
	public const string ClipFirePrefix = "fire";
	public const string ClipWalkFirePrefix = "walkfire";
	public const string ClipHitPrefix = "hit";
	public const string ClipReappearPrefix = "reappear";
	public const string ClipStand1 = ClipStandPrefix + DigitChar1;
	public const string ClipStand2 = ClipStandPrefix + DigitChar2;
	public const string ClipStand3 = ClipStandPrefix + DigitChar3;
	public const string ClipStand4 = ClipStandPrefix + DigitChar4;
	public const string ClipStand5 = ClipStandPrefix + DigitChar5;
	public const string ClipStand6 = ClipStandPrefix + DigitChar6;
	public const string ClipWalk1 = ClipWalkPrefix + DigitChar1;
	public const string ClipWalk2 = ClipWalkPrefix + DigitChar2;
	public const string ClipWalk3 = ClipWalkPrefix + DigitChar3;
	public const string ClipWalk4 = ClipWalkPrefix + DigitChar4;
	public const string ClipWalk5 = ClipWalkPrefix + DigitChar5;
	public const string ClipWalk6 = ClipWalkPrefix + DigitChar6;
	public const string ClipFire1 = ClipFirePrefix + DigitChar1;
	public const string ClipFire2 = ClipFirePrefix + DigitChar2;
	public const string ClipFire3 = ClipFirePrefix + DigitChar3;
	public const string ClipFire4 = ClipFirePrefix + DigitChar4;
	public const string ClipFire5 = ClipFirePrefix + DigitChar5;
	public const string ClipFire6 = ClipFirePrefix + DigitChar6;
	public const string ClipWalkFire1 = ClipWalkFirePrefix + DigitChar1;
	public const string ClipWalkFire2 = ClipWalkFirePrefix + DigitChar2;
	public const string ClipWalkFire3 = ClipWalkFirePrefix + DigitChar3;
	public const string ClipWalkFire4 = ClipWalkFirePrefix + DigitChar4;
	public const string ClipWalkFire5 = ClipWalkFirePrefix + DigitChar5;
	public const string ClipWalkFire6 = ClipWalkFirePrefix + DigitChar6;
	// The hit clips 1 to 4 serve the zombies' hit reactions too.
	public const string ClipHit1 = ClipHitPrefix + DigitChar1;
	public const string ClipHit2 = ClipHitPrefix + DigitChar2;
	public const string ClipHit3 = ClipHitPrefix + DigitChar3;
	public const string ClipHit4 = ClipHitPrefix + DigitChar4;
	public const string ClipHit5 = ClipHitPrefix + DigitChar5;
	public const string ClipHit6 = ClipHitPrefix + DigitChar6;
	public const string ClipReappear1 = ClipReappearPrefix + DigitChar1;
	public const string ClipReappear2 = ClipReappearPrefix + DigitChar2;
	public const string ClipReappear3 = ClipReappearPrefix + DigitChar3;
	public const string ClipReappear4 = ClipReappearPrefix + DigitChar4;
	public const string ClipReappear5 = ClipReappearPrefix + DigitChar5;
	public const string ClipReappear6 = ClipReappearPrefix + DigitChar6;
	public const string ClipDeath = "death";
	// Partial-body twitches that the player's and the zombies' animations
	// both have.
	public const string ClipPartA = "twitchArmLeft";
	public const string ClipPartB = "twitchArmRight";
	public const string ClipPartC = "twitchHead";
	public const string ClipPartD = "twitchJaw";

	// Other clips: weapon E's level-3 effect, a zombie climbing out of the
	// road, the house door, the title's animations (the day banner's clip
	// shares its name with the title's "saved" clip).
	public const string ClipEffectE3 = "flameTongue";
	public const string ClipEmerge = "emerge";
	public const string ClipHouseDoor = "doorSwing";
	public const string TitleClipIntro = "intro";
	public const string TitleClipIdle = "idle";
	public const string TitleClipMenu = "menu";
	public const string TitleClipNoSave = "noSave";
	public const string TitleClipSaved = "appear";
	public const string TitleClipOff = "off";
	public const string ClipAppear = TitleClipSaved;

	// Hit kinds that a shot hands a zombie; three of them are the texts of
	// a weapon name and two clips.
	public const string HitKindShot = "bullet";
	public const string HitKindE1 = "zap";
	public const string HitKindA = HitKindShot;
	public const string HitKindB = WeaponNameD;
	public const string HitKindC = HitKindE1;
	public const string HitKindD = ClipFirePrefix;
	public const string HitKindE = ClipEffectE3;

	// The zombie: its clips, its body child and its bones (child paths).
	public const string ZombieClipWalk = "shamble";
	public const string ZombieClipEmerge = ClipEmerge;
	public const string ZombieClipAttack = "bite";
	public const string ZombieClipStagger = "stagger";
	public const string ZombieClipEffectA = "convulse";
	public const string ZombieClipEffectB = "flail";
	public const string ZombieClipDeathA = "fallBack";
	public const string ZombieClipDeathB = "fallForward";
	public const string ZombieClipDeathC = "beheaded";
	public const string ZombieClipDeathD = "slump";
	public const string ZombieClipDeathBurn = "crumple";
	public const string ZombieClipPlayerDown = "feed";
	public const string ZombieChildBody = "zombieBody";
	public const string ZombieBone1 = "Hips/Spine/Chest/LeftArm/LeftForearm";
	public const string ZombieBone2 = "Hips/Spine/Chest/RightArm/RightForearm";
	public const string ZombieBone3 = "Hips/Spine/Chest/Neck/Head";
	public const string ZombieBone4 = "Hips/Spine/Chest/Neck/Head/Jaw";
	public const string ZombieBone5 = "Hips/Spine";
	public const string ZombieBone6 = "Hips/Spine/Chest/Neck";
	public const string ZombieBone7 = "Hips/Spine/Chest/LeftArm";
	public const string ZombieBone8 = "Hips/Spine/Chest/RightArm";
	// The script class a shot looks a zombie's script up by.
	public const string ZombieComponentName = "ZombieScript";

	// The player's body child and the two bones (child paths) its firing
	// clips are restricted to: the spine and the right upper arm.
	public const string PlayerBodyName = "playerBody";
	public const string MixBoneA = "Hips/Spine";
	public const string MixBoneB = "Hips/Spine/Chest/RightArm";

	// Houses: the door child the player walks to and the child that shows
	// the searched texture.
	public const string DoorChildName = "door";
	public const string SearchedChildName = "searchedSign";

	// Pooled pieces under the debris pool: a prefix followed by 1 up to the
	// pool's size.
	public const string DebrisName1 = "blood";
	public const string DebrisName2 = "head";
	public const string DebrisName3 = "bone";
	public const string DebrisName4 = "limb";
	public const string DebrisName5 = "ribs";
	public const string DebrisName6 = "guts";
	public const string MarkName1 = "splat";
	public const string MarkName2 = "puddle";
	public const string MarkName3 = "stain";
	public const string ShellNameDefault = "casing";
	public const string ShellNameB = "shell";

	// Number displays: name prefixes of digits, markers and slots, each
	// followed by a position number (digits by the digit first).
	public const string MoneySlotName = "moneySlot";
	public const string AmmoDigitName = "ammoDigit";
	public const string AmmoSlotName = "ammoSlot";
	public const string IconSlotName = "iconSlot";
	public const string DaySlotName = "daySlot";
	public const string BestDaySlotName = "bestDaySlot";
	public const string BestKillsSlotName = "bestKillsSlot";
	public const string GameOverDaySlotName = "boardDaySlot";
	public const string GameOverKillSlotName = "boardKillSlot";

	// The shop: the rows' entries (a prefix followed by a level) and the
	// fifteen buttons.
	public const string ShopRowDefault = "rowPistol";
	public const string ShopRowB = "rowShotgun";
	public const string ShopRowC = "rowRifle";
	public const string ShopRowD = "rowCannon";
	public const string ShopRowE = "rowFlamer";
	public const string ShopButtonDefault2 = "buyPistol2";
	public const string ShopButtonDefault3 = "buyPistol3";
	public const string ShopButtonB1 = "buyShotgun1";
	public const string ShopButtonB2 = "buyShotgun2";
	public const string ShopButtonB3 = "buyShotgun3";
	public const string ShopButtonC1 = "buyRifle1";
	public const string ShopButtonC2 = "buyRifle2";
	public const string ShopButtonC3 = "buyRifle3";
	public const string ShopButtonD1 = "buyCannon1";
	public const string ShopButtonD2 = "buyCannon2";
	public const string ShopButtonD3 = "buyCannon3";
	public const string ShopButtonE1 = "buyFlamer1";
	public const string ShopButtonE2 = "buyFlamer2";
	public const string ShopButtonE3 = "buyFlamer3";
	public const string ShopButtonHealth = "buyHealth";

	// The two modes of a fade overlay.
	public const string FadeModeClear = "clear";
	public const string FadeModeDarken = "darken";

	// Key names of the development keyboard.
	public const string KeyDebugA = "[";
	public const string KeyDebugB = "]";
	public const string DebugKeyFlash = "=";

	// Tags. The player carries the engine's own player tag; the project's
	// tags follow in Tags' order.
	public const string TagPlayer = "Player";
	public const string TagZombie = "Zombie";
	public const string TagDeadZombie = "DeadZombie";
	public const string TagHouse = "House";
	public const string TagStreetProp = "StreetProp";
	public const string TagShopItem = "ShopItem";
	public const string TagNewGameTarget = "NewGameTarget";
	public const string TagContinueTarget = "ContinueTarget";
	public const string TagDemoTarget = "DemoTarget";
	public const string TagTitleLeftover = "TitleLeftover";
	public static readonly string[] Tags = {
		TagZombie, TagDeadZombie, TagHouse, TagStreetProp, TagShopItem,
		TagNewGameTarget, TagContinueTarget, TagDemoTarget, TagTitleLeftover,
	};

	// The project's layers, from the first user layer on, in Layers' order:
	// what the heads-up display's camera draws, and no other camera.
	public const string LayerHUD = "HUD";
	public static readonly string[] Layers = { LayerHUD };

	// The lines the game logs as a run goes (format strings of
	// string.Format): a run's start, normal (the day and the money it starts
	// with) or the demonstration; a saved value refused as out of its range
	// (the key, the value, the range and the new game's value taken
	// instead).
	public const string LogRunStartNormal = "game: run start normal day={0} money={1}";
	public const string LogRunStartDemo = "game: run start demo";
	public const string LogSavedValueRefused = "game: saved {0}={1} is outside {2}..{3}; the new game's {4} is used";
	public const string LogHouseSearched = "game: house searched {0} value={1}";
	// A zombie sent by a spawner (the spawner's name, how it comes, its
	// health) and a zombie killed (the hit kind, its reward, the kills
	// counted so far).
	public const string LogZombieSpawned = "game: zombie spawned {0} {1} health={2}";
	public const string LogZombieKilled = "game: zombie killed {0} reward={1} kills={2}";
	public const string SpawnerNameA = "A";
	public const string SpawnerNameB = "B";
	public const string SpawnWalking = "walking";
	public const string SpawnEmerging = "emerging";

	// The end of a run and the title: a death (the day and the kills it
	// ended with), the way back to the title, the title's menu opening and
	// the choice made on it.
	public const string LogPlayerDied = "game: player died day={0} kills={1}";
	public const string LogBackToTitle = "game: back to title";
	public const string LogMenuOpen = "title: menu open";
	public const string LogChoseNewGame = "title: chose new game";
	public const string LogChoseContinue = "title: chose continue";
	public const string LogChoseDemo = "title: chose demo";

	// The debris pool's faults, each logged once: a piece in flight that no
	// longer exists, and a ground mark missing from the pool (its name).
	public const string LogDebrisPieceGone = "game: a debris piece in flight no longer exists; its entry is retired";
	public const string LogDebrisMarkMissing = "game: the debris pool has no mark {0}; the piece is retired without it";

	// The day cycle's and the shop's lines: the day just completed, a
	// purchase (the button and the money left), a touch on the board that
	// bought nothing (the touched object's name), and the day the next
	// morning starts.
	public const string LogDayComplete = "game: day complete day={0}";
	public const string LogShopBought = "game: shop bought {0} money={1}";
	public const string LogShopRefused = "game: shop refused {0}";
	public const string LogNextDay = "game: next day day={0}";

	// The levels of the build, in build order (level 0 is the street), and
	// the level the older menu loads.
	public const string LevelStreet = "Street";
	public static readonly string[] Levels = { LevelStreet };
	public const string MenuNextLevel = LevelStreet;
}
