using VorlanEngine;

// The day's houses along the street, the search of a house and the loot
// popup rising above its door.
public partial class Playercontrol
{
	// Houses stand at this height and depth; the demonstration's one house
	// this far ahead of the player.
	internal const float kHouseY = 0.05536f;
	internal const float kHouseZ = -1.5624f;
	const float kDemoHouseAhead = 12.0f;
	const int kDemoHouseValue = 35;
	// The day ends this far beyond the last house.
	internal const float kDayEndBeyondLastHouse = 10.0f;

	// Places the day's houses ahead of the player, each of a prefab drawn at
	// random, a money house or an ammunition house of a kind and grade, then
	// puts the street's limit at the player and the day's end beyond the
	// last house. The draws come in a fixed order, so a seed replays a day.
	public void SpawnHouses()
	{
		string houseName = GameNames.SaveKeyMoney;
		int value = 50;
		for (int k = 0; k < housesPerDay; ++k)
		{
			int prefab = Random.Range(1, 5);
			if (prefab == 1)
				chosenHousePrefab = housePrefabs;
			else if (prefab == 2)
				chosenHousePrefab = housePrefab2;
			else if (prefab == 3)
				chosenHousePrefab = housePrefab3;
			else if (prefab == 4)
				chosenHousePrefab = housePrefab4;
			if (Random.Range(1, 101) < moneyHouseChance - day)
			{
				houseName = GameNames.SaveKeyMoney;
				value = Mathf.RoundToInt((float)(moneyLootBase + day * moneyLootPerDay) * Random.Range(1.0f - moneyLootSpread, 1.0f + moneyLootSpread));
			}
			else
			{
				houseName = AmmoKindName(DrawAmmoKind()) + DrawLootGrade();
			}
			float fromX = k == 0 ? myTransform.position.x : lastHouse.position.x;
			float x = fromX - Random.Range(houseGapMin, houseGapMax);
			lastHouse = (Transform)Object.Instantiate(chosenHousePrefab, new Vector3(x, kHouseY, kHouseZ), Quaternion.identity);
			HouseScript house = (HouseScript)lastHouse.gameObject.GetComponent(typeof(HouseScript));
			house.houseName = houseName;
			house.houseValue = value;
		}
		MoveX(streetLimit, myTransform.position.x);
		MoveX(dayEndMarker, lastHouse.position.x - kDayEndBeyondLastHouse);
	}

	// The kind of an ammunition house among the weapons owned; a first-kind
	// house gets a second chance, likelier as the days pass, to be of a
	// later kind (never the fourth).
	int DrawAmmoKind()
	{
		return DrawAmmoKind(upgradeLevel0, day);
	}

	internal static int DrawAmmoKind(int upgradeLevel0, int day)
	{
		int kind = Random.Range(1, upgradeLevel0 + 1);
		if (kind >= 2 && kind <= 5)
			return kind;
		if (Random.Range(1, 26) < day && upgradeLevel0 > 1)
		{
			int r = Random.Range(1, upgradeLevel0);
			if (r == 1)
				return 2;
			if (r == 2)
				return 3;
			if (r == 3)
				return upgradeLevel0 == 5 ? 5 : 3;
			if (r == 4 && upgradeLevel0 == 5)
				return 5;
		}
		return 1;
	}

	// The grade digit: large and medium grow likelier with the day.
	string DrawLootGrade()
	{
		return DrawLootGrade(day, largeLootChance, mediumLootChance, lootChancePerDay);
	}

	internal static string DrawLootGrade(int day, int largeLootChance, int mediumLootChance, float lootChancePerDay)
	{
		float g = (float)Random.Range(1, 101);
		if (g < (float)largeLootChance + (float)day * lootChancePerDay)
			return GameNames.DigitChar2;
		if (g < (float)mediumLootChance + (float)day * lootChancePerDay)
			return GameNames.DigitChar1;
		return GameNames.DigitChar0;
	}

	// The demonstration's street: one money house ahead, the limit behind
	// the player and a day's end it never reaches.
	public void SpawnDemoHouses()
	{
		lastHouse = (Transform)Object.Instantiate(housePrefabs, new Vector3(myTransform.position.x - kDemoHouseAhead, kHouseY, kHouseZ), Quaternion.identity);
		HouseScript house = (HouseScript)lastHouse.gameObject.GetComponent(typeof(HouseScript));
		house.houseName = GameNames.SaveKeyMoney;
		house.houseValue = kDemoHouseValue;
		MoveX(streetLimit, myTransform.position.x + 10.0f);
		MoveX(dayEndMarker, myTransform.position.x - 1000.0f);
	}

	internal static void MoveX(Transform t, float x)
	{
		Vector3 p = t.position;
		p.x = x;
		t.position = p;
	}

	internal const int kAmmoMax = 999;

	// The name an ammunition house of that kind (1 to 5) carries before its
	// grade digit.
	internal static string AmmoKindName(int kind)
	{
		if (kind == 2)
			return GameNames.HouseKindAmmo2;
		if (kind == 3)
			return GameNames.HouseKindAmmo3;
		if (kind == 4)
			return GameNames.SaveKeyAmmo4;
		if (kind == 5)
			return GameNames.SaveKeyAmmo5;
		return GameNames.SaveKeyAmmo1;
	}

	// The amount an ammunition find of that kind and grade (0 small,
	// 1 medium, 2 large) adds: the second and fourth kinds come in fives.
	internal static int AmmoFind(int kind, int grade)
	{
		int small = kind == 2 || kind == 4 ? 5 : 25;
		return small << grade;
	}

	// Gives the house's loot once: money without a ceiling, ammunition up to
	// 999, with the reward sound and a popup above the door. A house whose
	// name is none of the sixteen gives nothing but is searched all the same.
	public void SearchHouse(HouseScript house)
	{
		if (house.searched)
			return;
		house.searched = true;
		Debug.Log(string.Format(GameNames.LogHouseSearched, house.houseName, house.houseValue));
		rewardSound.Play();
		Transform popup = null;
		if (house.houseName == GameNames.SaveKeyMoney)
		{
			money += house.houseValue;
			UpdateMoneyDisplay();
			popup = lootPrefabMoney;
		}
		else
		{
			string[] grades = { GameNames.DigitChar0, GameNames.DigitChar1, GameNames.DigitChar2 };
			for (int kind = 1; kind <= 5 && popup == null; ++kind)
			{
				for (int grade = 0; grade < 3; ++grade)
				{
					if (house.houseName != AmmoKindName(kind) + grades[grade])
						continue;
					AddAmmo(kind, AmmoFind(kind, grade));
					UpdateAmmoDisplay();
					popup = LootPrefab(kind, grade);
					break;
				}
			}
		}
		if (popup == null)
			return;
		// Only one popup rises at a time: one still rising would otherwise
		// stay frozen in the street once its reference is replaced.
		if (lootPopup)
			Object.Destroy(lootPopup.gameObject);
		lootPopup = (Transform)Object.Instantiate(popup, houseDoor.position + new Vector3(0.0f, 1.3f, 2.0f), Quaternion.identity);
		lootPopup.localScale = new Vector3(1.4f, 1.4f, 1.4f);
	}

	void AddAmmo(int kind, int amount)
	{
		AddAmmo(kind, amount, ref ammo1, ref ammo2, ref ammo3, ref ammo4, ref ammo5);
	}

	// Adds amount to the ammunition of that kind (1 to 5; any other number
	// the fifth), held to 0-999.
	internal static void AddAmmo(int kind, int amount, ref int ammo1, ref int ammo2, ref int ammo3, ref int ammo4, ref int ammo5)
	{
		if (kind == 1)
			ammo1 = Mathf.Clamp(ammo1 + amount, 0, kAmmoMax);
		else if (kind == 2)
			ammo2 = Mathf.Clamp(ammo2 + amount, 0, kAmmoMax);
		else if (kind == 3)
			ammo3 = Mathf.Clamp(ammo3 + amount, 0, kAmmoMax);
		else if (kind == 4)
			ammo4 = Mathf.Clamp(ammo4 + amount, 0, kAmmoMax);
		else
			ammo5 = Mathf.Clamp(ammo5 + amount, 0, kAmmoMax);
	}

	Transform LootPrefab(int kind, int grade)
	{
		Transform[] prefabs = {
			lootPrefabAmmo1Small, lootPrefabAmmo1Medium, lootPrefabAmmo1Large,
			lootPrefabAmmo2Small, lootPrefabAmmo2Medium, lootPrefabAmmo2Large,
			lootPrefabAmmo3Small, lootPrefabAmmo3Medium, lootPrefabAmmo3Large,
			lootPrefabAmmo4Small, lootPrefabAmmo4Medium, lootPrefabAmmo4Large,
			lootPrefabAmmo5Small, lootPrefabAmmo5Medium, lootPrefabAmmo5Large,
		};
		return prefabs[(kind - 1) * 3 + grade];
	}

	// Raises the popup 0.4 units a second, shrinks it toward 0.9 and removes
	// it once it is 2.5 up.
	public void UpdateLootPopup()
	{
		UpdateLootPopup(lootPopup);
	}

	internal static void UpdateLootPopup(Transform lootPopup)
	{
		if (!lootPopup)
			return;
		lootPopup.Translate(0.0f, 0.4f * Time.deltaTime, 0.0f, Space.World);
		lootPopup.localScale = Vector3.Lerp(lootPopup.localScale, new Vector3(0.9f, 0.9f, 0.9f), 8.0f * Time.deltaTime);
		if (!(lootPopup.position.y < 2.5f))
			Object.Destroy(lootPopup.gameObject);
	}
}
