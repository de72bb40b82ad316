using VorlanEngine;

// The shop at the end of each day: a board beside the player with the next
// step of each weapon's row and the health refill. A touch on a button buys
// that step when the money is there; anything else on the board that is
// touched pops and the refusal sounds.
public partial class Playercontrol
{
	// Where the shop opens around the player: the marker it leaves by, the
	// limit behind it, the board's place.
	internal const float kShopExitAhead = 11.0f;
	internal const float kShopLimitBehind = 3.5f;
	internal const float kShopBoardAhead = 5.0f;
	internal const float kShopBoardY = 0.1075f;
	internal const float kShopBoardZ = -1.4f;
	// The local heights of an entry on show and of one put away.
	internal const float kShopEntryShownY = 0.0f;
	internal const float kShopEntryHiddenY = -4.0f;
	// The highest level of a row: at it the row has nothing left to sell.
	internal const int kTopLevel = 3;
	internal const float kShopPop = 1.4f;
	const int kInvulnerableMoney = 9999;

	// The fifteen buttons in the order they are tried, and each one's row:
	// 1 the default weapon, 2 to 5 weapons B to E, 6 the health refill.
	internal static readonly string[] kShopButtons = {
		GameNames.ShopButtonDefault2, GameNames.ShopButtonDefault3,
		GameNames.ShopButtonB1, GameNames.ShopButtonB2, GameNames.ShopButtonB3,
		GameNames.ShopButtonC1, GameNames.ShopButtonC2, GameNames.ShopButtonC3,
		GameNames.ShopButtonD1, GameNames.ShopButtonD2, GameNames.ShopButtonD3,
		GameNames.ShopButtonE1, GameNames.ShopButtonE2, GameNames.ShopButtonE3,
		GameNames.ShopButtonHealth,
	};
	internal static readonly int[] kShopButtonRows = { 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6 };
	internal const int kHealthRow = 6;

	// Opens the shop where the player stands: the day's end 11 ahead (the
	// player leaves by walking to it), the limit 3.5 behind, the board 5
	// ahead on the pavement behind the player, showing what can be bought.
	public void ShowShop()
	{
		ShowShop(myTransform, dayEndMarker, streetLimit, shopBoard);
		UpdateShopDisplay();
	}

	// Moves the markers and the board of a player's record around player;
	// the caller then shows the board's entries.
	internal static void ShowShop(Transform player, Transform dayEndMarker, Transform streetLimit, Transform shopBoard)
	{
		float x = player.position.x;
		MoveX(dayEndMarker, x - kShopExitAhead);
		MoveX(streetLimit, x + kShopLimitBehind);
		shopBoard.position = new Vector3(x - kShopBoardAhead, kShopBoardY, kShopBoardZ);
	}

	// Puts every entry away, then shows each row's entry for its level: the
	// rows of weapons C, D and E only once two, three and four weapons are
	// owned, no entry of a row at the top level.
	public void UpdateShopDisplay()
	{
		UpdateShopDisplay(shopBoard, upgradeLevel0, upgradeLevel1, upgradeLevel2, upgradeLevel3, upgradeLevel4, upgradeLevel5);
	}

	// The same on shopBoard for the weapons owned (upgradeLevel0) and the
	// levels of the five rows.
	internal static void UpdateShopDisplay(Transform shopBoard, int upgradeLevel0, int upgradeLevel1, int upgradeLevel2, int upgradeLevel3,
		int upgradeLevel4, int upgradeLevel5)
	{
		foreach (GameObject entry in GameObject.FindGameObjectsWithTag(GameNames.TagShopItem))
			SetLocalY(entry.transform, kShopEntryHiddenY);
		ShowShopRow(shopBoard, GameNames.ShopRowDefault, upgradeLevel1, true);
		ShowShopRow(shopBoard, GameNames.ShopRowB, upgradeLevel2, true);
		ShowShopRow(shopBoard, GameNames.ShopRowC, upgradeLevel3, upgradeLevel0 >= 2);
		ShowShopRow(shopBoard, GameNames.ShopRowD, upgradeLevel4, upgradeLevel0 >= 3);
		ShowShopRow(shopBoard, GameNames.ShopRowE, upgradeLevel5, upgradeLevel0 >= 4);
	}

	static void ShowShopRow(Transform shopBoard, string row, int level, bool open)
	{
		if (level < kTopLevel && open)
			SetLocalY(shopBoard.Find(row + level), kShopEntryShownY);
	}

	// Buys what the touched button sells when the money is there (and, for
	// the refill, health is short); otherwise the touched entry pops and the
	// refusal sounds. A touch that hit something not on the board (a street
	// prop, the player) is no shop touch at all.
	public void HandleShopTouch(Transform touched)
	{
		if (!IsOnShopBoard(touched, shopBoard))
			return;
		if (invulnerable)
			money = kInvulnerableMoney;
		string name = touched.gameObject.name;
		int bought = -1;
		for (int i = 0; i < kShopButtons.Length && bought < 0; ++i)
		{
			if (name != kShopButtons[i] || ShopPrice(i) > money)
				continue;
			if (kShopButtonRows[i] == kHealthRow && health == maxHealth)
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
			touched.parent.localScale = new Vector3(kShopPop, kShopPop, kShopPop);
			refusedSound.Play();
			Debug.Log(string.Format(GameNames.LogShopRefused, name));
		}
		UpdateMoneyDisplay();
		UpdateShopDisplay();
	}

	internal static bool IsOnShopBoard(Transform touched, Transform shopBoard)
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
		int row = kShopButtonRows[button];
		Transform icon = shopIcon6;
		if (row == kHealthRow)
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
			if (kShopButtons[button] == GameNames.ShopButtonB1 || kShopButtons[button] == GameNames.ShopButtonC1
				|| kShopButtons[button] == GameNames.ShopButtonD1 || kShopButtons[button] == GameNames.ShopButtonE1)
				upgradeLevel0 += 1;
			SelectWeapon(weapon);
		}
		rewardSound.Play();
		icon.localScale = new Vector3(kShopPop, kShopPop, kShopPop);
	}
}
