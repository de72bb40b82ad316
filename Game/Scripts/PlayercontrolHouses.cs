using VorlanEngine;

// The search of a house and the loot popup rising above its door.
public partial class Playercontrol
{
	const int kAmmoMax = 999;

	// The name an ammunition house of that kind (1 to 5) carries before its
	// grade digit.
	static string AmmoKindName(int kind)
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
	static int AmmoFind(int kind, int grade)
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
		if (!lootPopup)
			return;
		lootPopup.Translate(0.0f, 0.4f * Time.deltaTime, 0.0f, Space.World);
		lootPopup.localScale = Vector3.Lerp(lootPopup.localScale, new Vector3(0.9f, 0.9f, 0.9f), 8.0f * Time.deltaTime);
		if (!(lootPopup.position.y < 2.5f))
			Object.Destroy(lootPopup.gameObject);
	}
}
