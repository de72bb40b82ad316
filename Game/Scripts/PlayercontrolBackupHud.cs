using System.Collections;
using VorlanEngine;
using Array = VorlanScript.Lang.Array;

// The older player's numbers (the day banner, the money and ammunition
// displays), its houses and loot, and its shop.
public partial class PlayercontrolBackup
{
	Transform DigitPrefab(int digit)
	{
		switch (digit)
		{
		case 0: return digitPrefab0;
		case 1: return digitPrefab1;
		case 2: return digitPrefab2;
		case 3: return digitPrefab3;
		case 4: return digitPrefab4;
		case 5: return digitPrefab5;
		case 6: return digitPrefab6;
		case 7: return digitPrefab7;
		case 8: return digitPrefab8;
		default: return digitPrefab9;
		}
	}

	// A copy of the prefab of the digit that character is (none for another
	// character), made at position unturned and attached to the child of
	// parent named slot, at the slot's origin with that scale. A slot that
	// does not exist takes no copy: the copy is destroyed rather than left
	// standing at the scene's root. The copy, or null.
	Transform AttachDigit(string character, Vector3 position, Transform parent, string slot, float scale)
	{
		int digit = Playercontrol.DigitOf(character);
		if (digit < 0)
			return null;
		Transform copy = (Transform)Instantiate(DigitPrefab(digit), position, Quaternion.identity);
		Transform holder = parent.Find(slot);
		if (holder == null)
		{
			Destroy(copy.gameObject);
			return null;
		}
		copy.parent = holder;
		copy.localScale = new Vector3(scale, scale, scale);
		copy.localPosition = new Vector3(0.0f, 0.0f, 0.0f);
		return copy;
	}

	// Builds the day on the banner, the leading digit in slot 1, centres the
	// row, shows the banner with its pop-in clip and hides it 4 s later. The
	// copies destroy themselves 4 s after they are made.
	public void ShowDayBanner()
	{
		string text = day.ToString();
		int n = text.Length;
		Transform banner = dayBanner.transform;
		for (int i = 0; i < n; ++i)
			AttachDigit(text.Substring(i, 1), new Vector3(0.0f, 0.0f, 0.0f), banner, GameNames.DaySlotName + (i + 1), 1.0f);
		Vector3 position = banner.position;
		position.x = Playercontrol.kBannerShiftPerDigit * (n - 1);
		banner.position = position;
		dayBannerRenderer.enabled = true;
		Animation appear = dayBanner.animation;
		appear[GameNames.ClipAppear].speed = Playercontrol.kBannerClipSpeed;
		appear.Play(GameNames.ClipAppear, 0);
		StartCoroutine_Auto(HideDayBannerLater());
	}

	public IEnumerator HideDayBannerLater()
	{
		return new HideDayBannerRoutine(this).GetEnumerator();
	}

	public void UpdateMoneyDisplay()
	{
		Playercontrol.UpdateMoneyDisplay(ref money, ref shownMoney, moneyDigits, moneySymbol, weaponIcons);
	}

	public void UpdateAmmoDisplay()
	{
		Playercontrol.UpdateAmmoDisplay(Playercontrol.CurrentAmmo(currentWeapon, ammo1, ammo2, ammo3, ammo4, ammo5), currentWeapon, ref shownAmmo,
			ref ammoEmptyShown, ref currentWeaponIcon, ammoDigits, weaponIcons);
	}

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
				houseName = Playercontrol.AmmoKindName(DrawAmmoKind()) + DrawLootGrade();
			}
			float fromX = k == 0 ? myTransform.position.x : lastHouse.position.x;
			float x = fromX - Random.Range(houseGapMin, houseGapMax);
			lastHouse = (Transform)Object.Instantiate(chosenHousePrefab, new Vector3(x, Playercontrol.kHouseY, Playercontrol.kHouseZ), Quaternion.identity);
			HouseScript house = (HouseScript)lastHouse.gameObject.GetComponent(typeof(HouseScript));
			house.houseName = houseName;
			house.houseValue = value;
		}
		Playercontrol.MoveX(streetLimit, myTransform.position.x);
		Playercontrol.MoveX(dayEndMarker, lastHouse.position.x - Playercontrol.kDayEndBeyondLastHouse);
	}

	int DrawAmmoKind()
	{
		return Playercontrol.DrawAmmoKind(upgradeLevel0, day);
	}

	string DrawLootGrade()
	{
		return Playercontrol.DrawLootGrade(day, largeLootChance, mediumLootChance, lootChancePerDay);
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
					if (house.houseName != Playercontrol.AmmoKindName(kind) + grades[grade])
						continue;
					AddAmmo(kind, Playercontrol.AmmoFind(kind, grade));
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
		Playercontrol.AddAmmo(kind, amount, ref ammo1, ref ammo2, ref ammo3, ref ammo4, ref ammo5);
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

	public void UpdateLootPopup()
	{
		Playercontrol.UpdateLootPopup(lootPopup);
	}

	public void ShowShop()
	{
		Playercontrol.ShowShop(myTransform, dayEndMarker, streetLimit, shopBoard);
		UpdateShopDisplay();
	}

	public void UpdateShopDisplay()
	{
		Playercontrol.UpdateShopDisplay(shopBoard, upgradeLevel0, upgradeLevel1, upgradeLevel2, upgradeLevel3, upgradeLevel4, upgradeLevel5);
	}

	// Buys what the touched button sells when the money is there (and, for
	// the refill, health is short); otherwise the touched entry pops and the
	// refusal sounds. A touch that hit something not on the board (a street
	// prop, the player) is no shop touch at all.
	public void HandleShopTouch(Transform touched)
	{
		if (!Playercontrol.IsOnShopBoard(touched, shopBoard))
			return;
		string name = touched.gameObject.name;
		int bought = -1;
		for (int i = 0; i < Playercontrol.kShopButtons.Length && bought < 0; ++i)
		{
			if (name != Playercontrol.kShopButtons[i] || ShopPrice(i) > money)
				continue;
			if (Playercontrol.kShopButtonRows[i] == Playercontrol.kHealthRow && health == maxHealth)
				continue;
			bought = i;
		}
		if (bought >= 0)
		{
			Buy(bought);
			Debug.Log(string.Format(GameNames.LogShopBought, name, money));
		}
		else
		{
			touched.parent.localScale = new Vector3(Playercontrol.kShopPop, Playercontrol.kShopPop, Playercontrol.kShopPop);
			refusedSound.Play();
			Debug.Log(string.Format(GameNames.LogShopRefused, name));
		}
		UpdateMoneyDisplay();
		UpdateShopDisplay();
	}

	// The price of the button at that place in the order, as the price
	// fields stand now.
	int ShopPrice(int button)
	{
		int[] prices = {
			price1, price2, price3, price4, price5, price6, price7, price8,
			price9, price10, price11, price12, price13, price14, price15,
		};
		return prices[button];
	}

	// Takes the price and gives what the button sells: the row's next level
	// (the first step of weapons B to E also counts a weapon owned) with that
	// weapon selected, or health back to full; the reward sounds and the
	// row's icon pops.
	void Buy(int button)
	{
		money -= ShopPrice(button);
		int row = Playercontrol.kShopButtonRows[button];
		Transform icon = shopIcon6;
		if (row == Playercontrol.kHealthRow)
		{
			health = maxHealth;
		}
		else
		{
			string weapon = GameNames.WeaponNameDefault;
			icon = shopIcon1;
			if (row == 1)
			{
				upgradeLevel1 += 1;
			}
			else if (row == 2)
			{
				upgradeLevel2 += 1;
				weapon = GameNames.WeaponNameB;
				icon = shopIcon2;
			}
			else if (row == 3)
			{
				upgradeLevel3 += 1;
				weapon = GameNames.WeaponNameC;
				icon = shopIcon3;
			}
			else if (row == 4)
			{
				upgradeLevel4 += 1;
				weapon = GameNames.WeaponNameD;
				icon = shopIcon4;
			}
			else
			{
				upgradeLevel5 += 1;
				weapon = GameNames.WeaponNameE;
				icon = shopIcon5;
			}
			// The first step of a weapon's row buys the weapon itself.
			if (Playercontrol.kShopButtons[button] == GameNames.ShopButtonB1 || Playercontrol.kShopButtons[button] == GameNames.ShopButtonC1
				|| Playercontrol.kShopButtons[button] == GameNames.ShopButtonD1 || Playercontrol.kShopButtons[button] == GameNames.ShopButtonE1)
				upgradeLevel0 += 1;
			SelectWeapon(weapon);
		}
		rewardSound.Play();
		icon.localScale = new Vector3(Playercontrol.kShopPop, Playercontrol.kShopPop, Playercontrol.kShopPop);
	}
}
