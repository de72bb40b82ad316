using System;
using System.Collections.Generic;
using VorlanEngine;
using VorlanTests;

// The street's houses: the four prefabs and what entering one needs of
// them, a ray through the touch band finding them, the sixteen loot
// popups, and the day's houses placed by the player's draws in their
// order (replayed here from the same seed).
public static class HouseContentTests
{
	const float kHouseY = 0.05536f;
	const float kHouseZ = -1.5624f;
	// The door leaf's hinge and the leaf under it (the prefabs' own names).
	const string kDoorHinge = "Door Leaf";
	const string kDoorLeaf = "Leaf";
	const int kIgnoreRaycastLayer = 2;

	static Transform[] HousePrefabs(Playercontrol p)
	{
		return new[] { p.housePrefabs, p.housePrefab2, p.housePrefab3, p.housePrefab4 };
	}

	// The sixteen popup prefabs in the order of the player's fields.
	public static Transform[] LootPrefabs(Playercontrol p)
	{
		return new[] {
			p.lootPrefabMoney,
			p.lootPrefabAmmo1Small, p.lootPrefabAmmo1Medium, p.lootPrefabAmmo1Large,
			p.lootPrefabAmmo2Small, p.lootPrefabAmmo2Medium, p.lootPrefabAmmo2Large,
			p.lootPrefabAmmo3Small, p.lootPrefabAmmo3Medium, p.lootPrefabAmmo3Large,
			p.lootPrefabAmmo4Small, p.lootPrefabAmmo4Medium, p.lootPrefabAmmo4Large,
			p.lootPrefabAmmo5Small, p.lootPrefabAmmo5Medium, p.lootPrefabAmmo5Large,
		};
	}

	static Transform Copy(Transform prefab, Vector3 position)
	{
		return (Transform)VorlanEngine.Object.Instantiate(prefab, position, Quaternion.identity);
	}

	// Every house in the street, nearest the player (highest x) first.
	static List<Transform> Houses()
	{
		List<Transform> houses = new List<Transform>();
		foreach (GameObject go in GameObject.FindGameObjectsWithTag(GameNames.TagHouse))
			houses.Add(go.transform);
		houses.Sort((a, b) => b.position.x.CompareTo(a.position.x));
		return houses;
	}

	static void RemoveHouses()
	{
		foreach (Transform house in Houses())
			VorlanEngine.Object.Destroy(house.gameObject);
		GameTest.Frames(1);
	}

	static HouseScript Record(Transform house)
	{
		return (HouseScript)house.gameObject.GetComponent(typeof(HouseScript));
	}

	[Test]
	public static void TheFourHousesCarryWhatEnteringOneNeeds()
	{
		GameTest.Begin();
		Playercontrol player = PlayercontrolTests.ScenePlayer();
		List<string> names = new List<string>();
		foreach (Transform prefab in HousePrefabs(player))
		{
			Assert.IsNotNull(prefab);
			Assert.IsFalse(names.Contains(prefab.name), "two house fields hold " + prefab.name);
			names.Add(prefab.name);
			Transform house = Copy(prefab, new Vector3(-20.0f, kHouseY, kHouseZ));
			string name = prefab.name;
			Assert.AreEqual(GameNames.TagHouse, house.gameObject.tag, name);

			HouseScript record = Record(house);
			Assert.IsTrue(record != null, name + " has no record");
			Assert.IsTrue(record.houseTexture != null, name + " has no searched picture");
			Assert.IsFalse(record.searched, "searched at first");

			Transform door = house.Find(GameNames.DoorChildName);
			Assert.IsTrue(door != null, name + " has no door point");
			Assert.AreEqual(new Vector3(0.0f, -0.05536f, 1.5624f), door.localPosition);
			// On the line the player walks.
			Assert.IsTrue(Math.Abs(door.position.y) < 1e-6f && Math.Abs(door.position.z) < 1e-6f, name + "'s door point at " + door.position);

			Transform sign = house.Find(GameNames.SearchedChildName);
			Assert.IsTrue(sign != null, name + " has no searched sign");
			Assert.IsTrue(sign.renderer != null, name + "'s searched sign draws nothing");
			Assert.IsFalse(sign.renderer.material.mainTexture == record.houseTexture, name + "'s sign is searched before the search");

			int props = 0;
			foreach (Transform child in house)
			{
				if (child.gameObject.tag == GameNames.TagStreetProp)
					++props;
			}
			Assert.IsTrue(props >= 2 && props <= 3, name + " has " + props + " props");

			BoxCollider box = (BoxCollider)house.gameObject.GetComponent(typeof(BoxCollider));
			Assert.IsTrue(box != null, name + " has no box collider");
			Assert.IsTrue(box.size.x >= 3.5f && box.size.x <= 5.0f, name + " is " + box.size.x + " wide");

			// The door swings open and shut in its clip of 1 s.
			Animation animation = (Animation)house.gameObject.GetComponent(typeof(Animation));
			Assert.IsTrue(animation != null, name + " has no animation");
			Assert.IsFalse(animation.playAutomatically, name + "'s door swings by itself");
			AnimationState swing = animation[GameNames.ClipHouseDoor];
			Assert.IsTrue(swing != null, name + " has no door clip");
			GameTest.AreNear(1.0f, swing.length, 1e-4f, name + "'s door clip");
			Transform hinge = house.Find(kDoorHinge);
			Transform leaf = hinge.Find(kDoorLeaf);
			float shutZ = leaf.position.z;
			swing.enabled = true;
			swing.weight = 1.0f;
			swing.time = 0.5f;
			animation.INTERNAL_CALL_Sample();
			Assert.IsTrue(leaf.position.z - shutZ > 0.35f, name + "'s door is not open toward the street halfway: " + (leaf.position.z - shutZ));
			swing.time = 1.0f;
			animation.INTERNAL_CALL_Sample();
			GameTest.AreNear(shutZ, leaf.position.z, 1e-3f, name + "'s door shut at the end");
			VorlanEngine.Object.Destroy(house.gameObject);
		}
	}

	// A ray through the touch band (screen y 100 to 215) anywhere over a
	// house's front finds the house itself; before a house is placed the
	// prefabs (at the origin, in front of the camera) block nothing.
	[Test]
	public static void ARayThroughTheTouchBandFindsEachHouse()
	{
		GameTest.Begin();
		Playercontrol player = PlayercontrolTests.ScenePlayer();
		Camera camera = player.touchCamera;
		Assert.IsNotNull(camera);
		int mask = ~(1 << kIgnoreRaycastLayer);
		RaycastHit hit;
		Assert.IsFalse(Physics.Raycast(camera.ScreenPointToRay(new Vector3(240.0f, 160.0f, 0.0f)), out hit, 100.0f, mask), "a prefab blocks the ray");
		foreach (Transform prefab in HousePrefabs(player))
		{
			Transform house = Copy(prefab, new Vector3(camera.transform.position.x, kHouseY, kHouseZ));
			GameTest.Frames(1);
			Transform door = house.Find(GameNames.DoorChildName);
			foreach (float along in new[] { -1.2f, 0.0f, 1.2f })
			{
				Vector3 point = door.position + new Vector3(along, 0.0f, 0.0f);
				float x = camera.INTERNAL_CALL_WorldToScreenPoint(ref point).x;
				for (float y = 100.0f; y <= 215.0f; y += 5.0f)
				{
					bool found = Physics.Raycast(camera.ScreenPointToRay(new Vector3(x, y, 0.0f)), out hit, 100.0f, mask);
					Assert.IsTrue(found && hit.transform == house, prefab.name + ": the ray at (" + x + ", " + y + ") " + (found ? "hit " + hit.transform.name : "hit nothing"));
				}
			}
			VorlanEngine.Object.Destroy(house.gameObject);
			GameTest.Frames(1);
		}
	}

	[Test]
	public static void TheSixteenPopupsAreTheirOwnPrefabs()
	{
		GameTest.Begin();
		Playercontrol player = PlayercontrolTests.ScenePlayer();
		List<string> names = new List<string>();
		foreach (Transform prefab in LootPrefabs(player))
		{
			Assert.IsNotNull(prefab);
			Assert.IsFalse(names.Contains(prefab.name), "two popup fields hold " + prefab.name);
			names.Add(prefab.name);
			// A prefab is not found in the scene until it is copied.
			Assert.IsNull(GameObject.Find(prefab.name));
			Transform copy = Copy(prefab, new Vector3(0.0f, 1.3f, 2.0f));
			int drawn = 0;
			foreach (Transform part in copy)
			{
				if (part.renderer != null)
					++drawn;
			}
			Assert.IsTrue(drawn > 0, prefab.name + " shows nothing");
			VorlanEngine.Object.Destroy(copy.gameObject);
		}
	}

	// What the day's houses are when the draws come in the Part's order:
	// the prefab, money or kind and grade, then the gap.
	sealed class Expected
	{
		public int prefab;
		public string name;
		public int value;
		public float x;
	}

	static string KindName(int kind)
	{
		string[] names = { GameNames.SaveKeyAmmo1, GameNames.HouseKindAmmo2, GameNames.HouseKindAmmo3, GameNames.SaveKeyAmmo4, GameNames.SaveKeyAmmo5 };
		return names[kind - 1];
	}

	static List<Expected> Replay(int seed, Playercontrol p, float playerX)
	{
		VorlanEngine.Random.seed = seed;
		List<Expected> houses = new List<Expected>();
		string name = GameNames.SaveKeyMoney;
		int value = 50;
		float from = playerX;
		for (int k = 0; k < p.housesPerDay; ++k)
		{
			int prefab = VorlanEngine.Random.Range(1, 5);
			int roll = VorlanEngine.Random.Range(1, 101);
			if (roll < p.moneyHouseChance - p.day)
			{
				name = GameNames.SaveKeyMoney;
				float factor = VorlanEngine.Random.Range(1.0f - p.moneyLootSpread, 1.0f + p.moneyLootSpread);
				value = Mathf.RoundToInt((float)(p.moneyLootBase + p.day * p.moneyLootPerDay) * factor);
			}
			else
			{
				int kind = VorlanEngine.Random.Range(1, p.upgradeLevel0 + 1);
				if (kind < 2 || kind > 5)
				{
					kind = 1;
					if (VorlanEngine.Random.Range(1, 26) < p.day && p.upgradeLevel0 > 1)
					{
						int r = VorlanEngine.Random.Range(1, p.upgradeLevel0);
						if (r == 1)
							kind = 2;
						else if (r == 2)
							kind = 3;
						else if (r == 3)
							kind = p.upgradeLevel0 == 5 ? 5 : 3;
						else if (r == 4 && p.upgradeLevel0 == 5)
							kind = 5;
					}
				}
				float g = (float)VorlanEngine.Random.Range(1, 101);
				string grade = GameNames.DigitChar0;
				if (g < (float)p.largeLootChance + (float)p.day * p.lootChancePerDay)
					grade = GameNames.DigitChar2;
				else if (g < (float)p.mediumLootChance + (float)p.day * p.lootChancePerDay)
					grade = GameNames.DigitChar1;
				name = KindName(kind) + grade;
			}
			float x = from - VorlanEngine.Random.Range(p.houseGapMin, p.houseGapMax);
			houses.Add(new Expected { prefab = prefab, name = name, value = value, x = x });
			from = x;
		}
		return houses;
	}

	sealed class SpawnCase
	{
		public int day;
		public int weapons;
		public int housesPerDay;
	}

	static readonly SpawnCase[] kSpawnCases = {
		new SpawnCase { day = 1, weapons = 1, housesPerDay = 1 },
		new SpawnCase { day = 1, weapons = 5, housesPerDay = 3 },
		new SpawnCase { day = 10, weapons = 0, housesPerDay = 2 },
		// The second chance always taken (weapons 5 from day 26), and with
		// three weapons (R = 3 gives the third kind).
		new SpawnCase { day = 26, weapons = 5, housesPerDay = 5 },
		new SpawnCase { day = 30, weapons = 3, housesPerDay = 5 },
		// Every grade large.
		new SpawnCase { day = 70, weapons = 4, housesPerDay = 2 },
	};

	static void Spawn(Playercontrol player, int seed)
	{
		VorlanEngine.Random.seed = seed;
		player.SpawnHouses();
		GameTest.Frames(1);
	}

	[Test]
	public static void TheDaysHousesFollowTheDrawsInTheirOrder()
	{
		GameTest.Begin();
		Playercontrol player = PlayercontrolTests.ScenePlayer();
		Transform[] prefabs = HousePrefabs(player);
		float playerX = player.transform.position.x;
		foreach (SpawnCase c in kSpawnCases)
		{
			foreach (int seed in new[] { 1, 77, 4242 })
			{
				string label = "day " + c.day + ", weapons " + c.weapons + ", seed " + seed;
				player.day = c.day;
				player.upgradeLevel0 = c.weapons;
				player.housesPerDay = c.housesPerDay;
				Spawn(player, seed);
				List<Transform> houses = Houses();
				List<Expected> expected = Replay(seed, player, playerX);
				Assert.AreEqual(expected.Count, houses.Count, label);
				for (int k = 0; k < houses.Count; ++k)
				{
					string which = label + ", house " + k;
					Expected e = expected[k];
					HouseScript record = Record(houses[k]);
					Assert.AreEqual(prefabs[e.prefab - 1].name + "(Clone)", houses[k].name, which);
					Assert.AreEqual(e.name, record.houseName, which);
					Assert.AreEqual(e.value, record.houseValue, which);
					Assert.AreEqual(e.x, houses[k].position.x, which);
					Assert.AreEqual(kHouseY, houses[k].position.y, which);
					Assert.AreEqual(kHouseZ, houses[k].position.z, which);
					Assert.IsFalse(record.searched, which);
				}
				Assert.IsTrue(houses[houses.Count - 1] == player.lastHouse, label + ": the last house");
				RemoveHouses();
			}
		}
	}

	[Test]
	public static void HousesStandTwelveToFifteenApartAndTheDayEndsTenBeyondTheLast()
	{
		GameTest.Begin();
		Playercontrol player = PlayercontrolTests.ScenePlayer();
		float playerX = player.transform.position.x;
		Vector3 limit = player.streetLimit.position;
		Vector3 marker = player.dayEndMarker.position;
		player.housesPerDay = 8;
		Spawn(player, 9);
		List<Transform> houses = Houses();
		Assert.AreEqual(8, houses.Count);
		float from = playerX;
		foreach (Transform house in houses)
		{
			float gap = from - house.position.x;
			Assert.IsTrue(gap >= 12.0f && gap <= 15.0f, "a gap of " + gap);
			from = house.position.x;
		}
		Assert.AreEqual(new Vector3(playerX, limit.y, limit.z), player.streetLimit.position);
		Assert.AreEqual(new Vector3(from - 10.0f, marker.y, marker.z), player.dayEndMarker.position);
	}

	// Many houses of one day: from day 49 none holds money; with one weapon
	// every ammunition house is of the first kind, however late the day.
	sealed class KindCase
	{
		public int day;
		public int weapons;
		public bool money;
		public string onlyKind;
	}

	static readonly KindCase[] kKindCases = {
		new KindCase { day = 49, weapons = 5, money = false, onlyKind = null },
		new KindCase { day = 60, weapons = 5, money = false, onlyKind = null },
		new KindCase { day = 30, weapons = 1, money = true, onlyKind = GameNames.SaveKeyAmmo1 },
		new KindCase { day = 80, weapons = 1, money = false, onlyKind = GameNames.SaveKeyAmmo1 },
	};

	[Test]
	public static void LateDaysHoldNoMoneyAndOneWeaponFindsOnlyItsOwnAmmunition()
	{
		GameTest.Begin();
		Playercontrol player = PlayercontrolTests.ScenePlayer();
		string[] grades = { GameNames.DigitChar0, GameNames.DigitChar1, GameNames.DigitChar2 };
		foreach (KindCase c in kKindCases)
		{
			string label = "day " + c.day + ", weapons " + c.weapons;
			player.day = c.day;
			player.upgradeLevel0 = c.weapons;
			player.housesPerDay = 40;
			Spawn(player, 31 + c.day);
			int moneyHouses = 0;
			foreach (Transform house in Houses())
			{
				string name = Record(house).houseName;
				if (name == GameNames.SaveKeyMoney)
				{
					++moneyHouses;
					continue;
				}
				string kind = name.Substring(0, name.Length - 1);
				Assert.IsTrue(Array.IndexOf(grades, name.Substring(name.Length - 1)) >= 0, label + ": " + name);
				if (c.onlyKind != null)
					Assert.AreEqual(c.onlyKind, kind, label);
			}
			if (!c.money)
				Assert.AreEqual(0, moneyHouses, label + ": money houses");
			else
				Assert.IsTrue(moneyHouses > 0 && moneyHouses < 40, label + ": " + moneyHouses + " money houses of 40");
			RemoveHouses();
		}
	}

	[Test]
	public static void TheDemonstrationHasOneMoneyHouseTwelveAhead()
	{
		GameTest.Begin();
		Playercontrol player = PlayercontrolTests.ScenePlayer();
		float playerX = player.transform.position.x;
		Vector3 limit = player.streetLimit.position;
		Vector3 marker = player.dayEndMarker.position;
		player.SpawnDemoHouses();
		GameTest.Frames(1);
		List<Transform> houses = Houses();
		Assert.AreEqual(1, houses.Count);
		Assert.AreEqual(player.housePrefabs.name + "(Clone)", houses[0].name);
		Assert.AreEqual(new Vector3(playerX - 12.0f, kHouseY, kHouseZ), houses[0].position);
		Assert.AreEqual(GameNames.SaveKeyMoney, Record(houses[0]).houseName);
		Assert.AreEqual(35, Record(houses[0]).houseValue);
		Assert.AreEqual(new Vector3(playerX + 10.0f, limit.y, limit.z), player.streetLimit.position);
		Assert.AreEqual(new Vector3(playerX - 1000.0f, marker.y, marker.z), player.dayEndMarker.position);
	}

	// A run's first house, entered and searched by touch: the scene's own
	// prefab, record, searched picture, popup and reward sound, with the
	// player's touches and frame.
	[Test]
	public static void TouchingTheFirstHouseOfARunSearchesIt()
	{
		GameTest.Begin();
		Playercontrol player = PlayercontrolTests.ScenePlayer();
		player.StartGame();
		// The day cycle that hands a run over to the touches comes later.
		player.autoPilot = false;
		Transform house = player.lastHouse;
		HouseScript record = Record(house);
		Transform door = house.Find(GameNames.DoorChildName);
		Renderer sign = house.Find(GameNames.SearchedChildName).renderer;
		Assert.IsFalse(sign.material.mainTexture == record.houseTexture, "searched before the visit");
		// The player a little before the door, the camera settled on it.
		Vector3 start = player.transform.position;
		player.transform.position = new Vector3(door.position.x + 0.5f, start.y, start.z);
		GameTest.Frames(90);
		Vector3 front = door.position + new Vector3(0.0f, 1.0f, 0.0f);
		Vector3 point = player.touchCamera.INTERNAL_CALL_WorldToScreenPoint(ref front);
		Assert.IsTrue(point.x >= 120.0f && point.x <= 280.0f && point.y >= 100.0f && point.y <= 215.0f, "the door at " + point + " is outside the touch band");
		int moneyBefore = player.money;
		int[] ammoBefore = { player.ammo1, player.ammo2, player.ammo3, player.ammo4, player.ammo5 };

		GameTest.Touch(0, iPhoneTouchPhase.Began, point.x, point.y);
		string log = GameTest.Captured(() => GameTest.Frames(1));
		Assert.IsTrue(player.enteringHouse, "the touch on the house went in");
		Assert.AreSame(door, player.houseDoor);
		Assert.AreSame(house.animation, player.houseAnimation);
		log += GameTest.Captured(() => GameTest.FramesUntil(() => record.searched, 120));
		Assert.IsTrue(record.searched, "not searched after 2 s inside");
		Assert.AreSame(record.houseTexture, sign.material.mainTexture);
		Assert.IsFalse(player.myRenderer.enabled, "the player shows inside");
		Assert.IsTrue(player.rewardSound.isPlaying, "no reward sound");
		Assert.Contains("game: house searched " + record.houseName + " value=" + record.houseValue, log);
		int[] ammoAfter = { player.ammo1, player.ammo2, player.ammo3, player.ammo4, player.ammo5 };
		bool found = player.money > moneyBefore;
		for (int i = 0; i < 5; ++i)
			found = found || ammoAfter[i] > ammoBefore[i];
		Assert.IsTrue(found, record.houseName + " gave nothing");
		Assert.IsTrue((bool)player.lootPopup, "no popup rises");
		GameTest.Touch(0, iPhoneTouchPhase.Ended, point.x, point.y);
		GameTest.Frames(2);
		GameTest.Touch(0, iPhoneTouchPhase.Began, 240.0f, 300.0f);
		GameTest.Frames(1);
		Assert.IsFalse(player.enteringHouse, "a fresh touch did not bring the player out");
		Assert.IsTrue(player.myRenderer.enabled, "the player stays hidden");
		GameTest.Touch(0, iPhoneTouchPhase.Ended, 240.0f, 300.0f);
		GameTest.Frames(1);
	}

	// A frame of the street against our golden picture: a new run's first
	// house ahead and the player walking toward it on the walk button, its
	// pressed look drawn (VORLAN_REGENERATE_GOLDEN=1 writes it anew).
	const string kWalkGolden = "Game/Tests/HouseWalk.golden.png";
	const int kGoldenWalkFrames = 390;

	[Test]
	public static void AWalkTowardTheFirstHouseMatchesTheGoldenFrame()
	{
		GameTest.Begin();
		Playercontrol player = PlayercontrolTests.ScenePlayer();
		player.StartGame();
		player.autoPilot = false;
		// No zombie comes to bite: the picture is of the walk.
		player.spawnTimerA = 1000.0f;
		player.spawnTimerB = 1000.0f;
		Transform house = player.lastHouse;
		GameTest.Touch(0, iPhoneTouchPhase.Began, 440.0f, 40.0f);
		GameTest.Frames(kGoldenWalkFrames);
		Assert.AreEqual(1.0f, player.transform.localScale.x);
		Assert.IsTrue(player.rightButtonVisual.localPosition.y > -2.4f, "the walk button's pressed look is down");
		Camera camera = player.touchCamera;
		Vector3 at = player.transform.position;
		Vector3 door = house.Find(GameNames.DoorChildName).position;
		float playerX = camera.INTERNAL_CALL_WorldToScreenPoint(ref at).x;
		float houseX = camera.INTERNAL_CALL_WorldToScreenPoint(ref door).x;
		Assert.IsTrue(playerX > 60.0f && playerX < houseX && houseX < 420.0f, "the player at screen x " + playerX + ", the house's door at " + houseX);
		GameTest.MatchesGolden(kWalkGolden, "vorlan-house-walk");
		GameTest.Touch(0, iPhoneTouchPhase.Ended, 440.0f, 40.0f);
		GameTest.Frames(1);
	}
}
