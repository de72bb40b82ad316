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

	// Moves the HUD's digit objects of value (named digitPrefix + the digit +
	// the position) onto the markers (markerPrefix + the position), from the
	// units digit to the leading one, and lists them in shown. Position 1
	// holds the units digit when unitsFirst, else the leading digit. The
	// number of digits.
	int PlaceDigits(int value, Array shown, string digitPrefix, string markerPrefix, bool unitsFirst)
	{
		string text = value.ToString();
		int n = text.Length;
		for (int i = n - 1; i >= 0; --i)
		{
			int k = unitsFirst ? n - i : i + 1;
			Transform digit = weaponIcons.Find(digitPrefix + text.Substring(i, 1) + k);
			digit.position = weaponIcons.Find(markerPrefix + k).position;
			shown.Add(digit);
		}
		return n;
	}

	// Redraws the money, units digit on marker 1 and the symbol on the marker
	// after the leading digit, when it differs from what was drawn last. The
	// field itself is held to 0-9999.
	public void UpdateMoneyDisplay()
	{
		if (shownMoney == money)
			return;
		Playercontrol.ParkDigits(moneyDigits);
		if (money > Playercontrol.kMoneyShownMax)
			money = Playercontrol.kMoneyShownMax;
		else if (money < 0)
			money = 0;
		shownMoney = money;
		int n = PlaceDigits(money, moneyDigits, GameNames.SaveKeyMoney, GameNames.MoneySlotName, true);
		moneySymbol.position = weaponIcons.Find(GameNames.MoneySlotName + (n + 1)).position;
	}

	// The ammunition of the current weapon; 0 for a name that is none of
	// the five.
	int CurrentAmmo()
	{
		if (currentWeapon == GameNames.WeaponNameDefault)
			return ammo1;
		if (currentWeapon == GameNames.WeaponNameB)
			return ammo2;
		if (currentWeapon == GameNames.WeaponNameC)
			return ammo3;
		if (currentWeapon == GameNames.WeaponNameD)
			return ammo4;
		if (currentWeapon == GameNames.WeaponNameE)
			return ammo5;
		return 0;
	}

	// Redraws the current weapon's ammunition (shown up to 999), leading
	// digit on marker 1, when it differs from what was drawn last; at 0 the
	// crossed-out icon stands in front of the weapon's icon, and when
	// ammunition comes back the weapon's own icon takes over again.
	public void UpdateAmmoDisplay()
	{
		int count = CurrentAmmo();
		if (shownAmmo == count)
			return;
		Playercontrol.ParkDigits(ammoDigits);
		if (count > Playercontrol.kAmmoShownMax)
			count = Playercontrol.kAmmoShownMax;
		else if (count < 0)
			count = 0;
		shownAmmo = count;
		PlaceDigits(count, ammoDigits, GameNames.AmmoDigitName, GameNames.AmmoSlotName, false);

		Vector3 enlarged = new Vector3(Playercontrol.kIconEnlarged, Playercontrol.kIconEnlarged, Playercontrol.kIconEnlarged);
		if (count == 0 && !ammoEmptyShown)
		{
			ammoEmptyShown = true;
			if (currentWeaponIcon)
				currentWeaponIcon.localScale = Vector3.one;
			currentWeaponIcon = weaponIcons.Find(currentWeapon + GameNames.DigitChar1);
			currentWeaponIcon.position = weaponIcons.Find(currentWeapon + GameNames.DigitChar0).position + new Vector3(0.0f, 0.0f, 0.1f);
			currentWeaponIcon.localScale = enlarged;
		}
		else if (count > 0 && ammoEmptyShown)
		{
			ammoEmptyShown = false;
			Transform empty = weaponIcons.Find(currentWeapon + GameNames.DigitChar1);
			Vector3 local = empty.localPosition;
			local.x = Playercontrol.kIconParkedX;
			empty.localPosition = local;
			currentWeaponIcon = weaponIcons.Find(currentWeapon + GameNames.DigitChar0);
			currentWeaponIcon.localScale = enlarged;
		}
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

	// The kind of an ammunition house among the weapons owned; a first-kind
	// house gets a second chance, likelier as the days pass, to be of a
	// later kind (never the fourth).
	int DrawAmmoKind()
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
		float g = (float)Random.Range(1, 101);
		if (g < (float)largeLootChance + (float)day * lootChancePerDay)
			return GameNames.DigitChar2;
		if (g < (float)mediumLootChance + (float)day * lootChancePerDay)
			return GameNames.DigitChar1;
		return GameNames.DigitChar0;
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
		if (kind == 1)
			ammo1 = Mathf.Clamp(ammo1 + amount, 0, Playercontrol.kAmmoMax);
		else if (kind == 2)
			ammo2 = Mathf.Clamp(ammo2 + amount, 0, Playercontrol.kAmmoMax);
		else if (kind == 3)
			ammo3 = Mathf.Clamp(ammo3 + amount, 0, Playercontrol.kAmmoMax);
		else if (kind == 4)
			ammo4 = Mathf.Clamp(ammo4 + amount, 0, Playercontrol.kAmmoMax);
		else
			ammo5 = Mathf.Clamp(ammo5 + amount, 0, Playercontrol.kAmmoMax);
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

	// Opens the shop where the player stands: the day's end 11 ahead (the
	// player leaves by walking to it), the limit 3.5 behind, the board 5
	// ahead on the pavement behind the player, showing what can be bought.
	public void ShowShop()
	{
		float x = myTransform.position.x;
		Playercontrol.MoveX(dayEndMarker, x - Playercontrol.kShopExitAhead);
		Playercontrol.MoveX(streetLimit, x + Playercontrol.kShopLimitBehind);
		shopBoard.position = new Vector3(x - Playercontrol.kShopBoardAhead, Playercontrol.kShopBoardY, Playercontrol.kShopBoardZ);
		UpdateShopDisplay();
	}

	// Puts every entry away, then shows each row's entry for its level: the
	// rows of weapons C, D and E only once two, three and four weapons are
	// owned, no entry of a row at the top level.
	public void UpdateShopDisplay()
	{
		foreach (GameObject entry in GameObject.FindGameObjectsWithTag(GameNames.TagShopItem))
			Playercontrol.SetLocalY(entry.transform, Playercontrol.kShopEntryHiddenY);
		ShowShopRow(GameNames.ShopRowDefault, upgradeLevel1, true);
		ShowShopRow(GameNames.ShopRowB, upgradeLevel2, true);
		ShowShopRow(GameNames.ShopRowC, upgradeLevel3, upgradeLevel0 >= 2);
		ShowShopRow(GameNames.ShopRowD, upgradeLevel4, upgradeLevel0 >= 3);
		ShowShopRow(GameNames.ShopRowE, upgradeLevel5, upgradeLevel0 >= 4);
	}

	void ShowShopRow(string row, int level, bool open)
	{
		if (level < Playercontrol.kTopLevel && open)
			Playercontrol.SetLocalY(shopBoard.Find(row + level), Playercontrol.kShopEntryShownY);
	}

	// Buys what the touched button sells when the money is there (and, for
	// the refill, health is short); otherwise the touched entry pops and the
	// refusal sounds. A touch that hit something not on the board (a street
	// prop, the player) is no shop touch at all.
	public void HandleShopTouch(Transform touched)
	{
		if (!IsOnShopBoard(touched))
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

	bool IsOnShopBoard(Transform touched)
	{
		for (Transform t = touched.parent; t; t = t.parent)
		{
			if (t == shopBoard)
				return true;
		}
		return false;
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
