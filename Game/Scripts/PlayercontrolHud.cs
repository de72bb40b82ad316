using System.Collections;
using VorlanEngine;
using Array = VorlanScript.Lang.Array;

// The game's numbers, drawn with 3-D digits: the day banner and the title's
// best values are rows of copies of the ten digit prefabs attached to
// numbered slots; the money and ammunition counters of the heads-up display
// move ready-made digit objects onto numbered markers and park the ones
// shown before, creating nothing.
public partial class Playercontrol
{
	internal const int kMoneyShownMax = 9999;
	internal const int kAmmoShownMax = 999;
	// Local y at which a HUD digit is parked above the view, local x at
	// which a weapon's icon is parked beside it, and the scale of an icon
	// just put on its slot (eased back to 1 by the frame update).
	const float kDigitParkedY = 3.0f;
	internal const float kIconParkedX = 9.0f;
	internal const float kIconEnlarged = 1.3f;
	// The banner's shift per digit beyond the first, which keeps its row of
	// slots (0.4 apart) centred.
	internal const float kBannerShiftPerDigit = 0.2f;
	internal const float kBannerClipSpeed = 1.3f;
	// The numbers that stay (the title's best values, the game-over board)
	// are a third of the digits' size.
	const float kKeptDigitScale = 0.33f;
	const float kBannerHideDelay = 3.0f;

	static readonly string[] kDigitChars = {
		GameNames.DigitChar0, GameNames.DigitChar1, GameNames.DigitChar2, GameNames.DigitChar3, GameNames.DigitChar4,
		GameNames.DigitChar5, GameNames.DigitChar6, GameNames.DigitChar7, GameNames.DigitChar8, GameNames.DigitChar9,
	};

	// The digit 0-9 whose one-character literal the character is; -1 for
	// any other character (the minus sign).
	internal static int DigitOf(string character)
	{
		return System.Array.IndexOf(kDigitChars, character);
	}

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
		int digit = DigitOf(character);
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
	// row, shows the banner with its pop-in clip and hides it 3 s later. The
	// copies destroy themselves 4 s after they are made.
	public void ShowDayBanner()
	{
		string text = day.ToString();
		int n = text.Length;
		Transform banner = dayBanner.transform;
		for (int i = 0; i < n; ++i)
			AttachDigit(text.Substring(i, 1), new Vector3(0.0f, 0.0f, 0.0f), banner, GameNames.DaySlotName + (i + 1), 1.0f);
		Vector3 position = banner.position;
		position.x = kBannerShiftPerDigit * (n - 1);
		banner.position = position;
		dayBannerRenderer.enabled = true;
		Animation appear = dayBanner.animation;
		appear[GameNames.ClipAppear].speed = kBannerClipSpeed;
		appear.Play(GameNames.ClipAppear, 0);
		StartCoroutine_Auto(HideDayBannerLater());
	}

	public IEnumerator HideDayBannerLater()
	{
		return new HideDayBannerRoutine(this).GetEnumerator();
	}

	// Parks every digit of the list at the parked height and empties it.
	internal static void ParkDigits(Array digits)
	{
		for (int i = 0; i < digits.length; ++i)
		{
			Transform digit = (Transform)digits[i];
			Vector3 local = digit.localPosition;
			local.y = kDigitParkedY;
			digit.localPosition = local;
		}
		digits.Clear();
	}

	// Moves the HUD's digit objects of value (named digitPrefix + the digit +
	// the position) onto the markers (markerPrefix + the position), from the
	// units digit to the leading one, and lists them in shown. Position 1
	// holds the units digit when unitsFirst, else the leading digit. The
	// number of digits.
	internal static int PlaceDigits(Transform weaponIcons, int value, Array shown, string digitPrefix, string markerPrefix, bool unitsFirst)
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
		UpdateMoneyDisplay(ref money, ref shownMoney, moneyDigits, moneySymbol, weaponIcons);
	}

	// The same for a player's record: its money, the money drawn, the
	// digits shown, the symbol and the HUD's icons.
	internal static void UpdateMoneyDisplay(ref int money, ref int shownMoney, Array moneyDigits, Transform moneySymbol, Transform weaponIcons)
	{
		if (shownMoney == money)
			return;
		ParkDigits(moneyDigits);
		if (money > kMoneyShownMax)
			money = kMoneyShownMax;
		else if (money < 0)
			money = 0;
		shownMoney = money;
		int n = PlaceDigits(weaponIcons, money, moneyDigits, GameNames.SaveKeyMoney, GameNames.MoneySlotName, true);
		moneySymbol.position = weaponIcons.Find(GameNames.MoneySlotName + (n + 1)).position;
	}

	// The ammunition of the current weapon; 0 for a name that is none of
	// the five.
	internal static int CurrentAmmo(string currentWeapon, int ammo1, int ammo2, int ammo3, int ammo4, int ammo5)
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
		UpdateAmmoDisplay(CurrentAmmo(currentWeapon, ammo1, ammo2, ammo3, ammo4, ammo5), currentWeapon, ref shownAmmo, ref ammoEmptyShown,
			ref currentWeaponIcon, ammoDigits, weaponIcons);
	}

	// The same for a player's record, count being its current weapon's
	// ammunition.
	internal static void UpdateAmmoDisplay(int count, string currentWeapon, ref int shownAmmo, ref bool ammoEmptyShown,
		ref Transform currentWeaponIcon, Array ammoDigits, Transform weaponIcons)
	{
		if (shownAmmo == count)
			return;
		ParkDigits(ammoDigits);
		if (count > kAmmoShownMax)
			count = kAmmoShownMax;
		else if (count < 0)
			count = 0;
		shownAmmo = count;
		PlaceDigits(weaponIcons, count, ammoDigits, GameNames.AmmoDigitName, GameNames.AmmoSlotName, false);

		Vector3 enlarged = new Vector3(kIconEnlarged, kIconEnlarged, kIconEnlarged);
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
			local.x = kIconParkedX;
			empty.localPosition = local;
			currentWeaponIcon = weaponIcons.Find(currentWeapon + GameNames.DigitChar0);
			currentWeaponIcon.localScale = enlarged;
		}
	}

	// Destroys whatever an earlier title visit attached to the slots named
	// prefix + k, k from 1 while such a slot exists.
	void ClearSlots(string prefix)
	{
		for (int k = 1; ; ++k)
		{
			Transform slot = bestDayDisplay.Find(prefix + k);
			if (slot == null)
				return;
			foreach (Transform child in slot)
				Destroy(child.gameObject);
		}
	}

	// Builds the stored value of key under the slots named prefix + k, the
	// units digit in slot 1, at a third of the digits' size; these copies
	// stay.
	void ShowStoredValue(string key, string prefix)
	{
		string text = PlayerPrefs.GetInt(key).ToString();
		int n = text.Length;
		for (int i = n - 1; i >= 0; --i)
		{
			Transform copy = AttachDigit(text.Substring(i, 1), new Vector3(0.0f, 0.0f, 0.2f), bestDayDisplay, prefix + (n - i), kKeptDigitScale);
			if (copy != null)
				Destroy(copy.GetComponent(typeof(DestroyAfterLongDelay)));
		}
	}

	// Shows the best day and the most kills stored (0 when never stored) on
	// the title screen, in place of what an earlier visit showed.
	public void ShowBestDay()
	{
		ClearSlots(GameNames.BestDaySlotName);
		ClearSlots(GameNames.BestKillsSlotName);
		ShowStoredValue(GameNames.SaveKeyBestDay, GameNames.BestDaySlotName);
		ShowStoredValue(GameNames.SaveKeyBestKills, GameNames.BestKillsSlotName);
	}

	// Waits 3 s, then hides the banner's own renderer.
	public sealed class HideDayBannerRoutine : ScriptRoutine
	{
		readonly Playercontrol player;

		public HideDayBannerRoutine(Playercontrol player)
		{
			this.player = player;
		}

		protected override bool Step(int point)
		{
			if (point == 0)
				return Yield(new WaitForSeconds(kBannerHideDelay), 2);
			player.dayBannerRenderer.enabled = false;
			return false;
		}
	}
}
