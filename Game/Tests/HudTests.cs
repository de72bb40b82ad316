using System;
using System.Collections.Generic;
using VorlanEngine;
using VorlanTests;

// The game's numbers on the scene's player and the scene's HUD, banner and
// best values' display: the day banner's copies in their slots, the money
// and ammunition counters moving the HUD's ready-made digits onto their
// markers, the icon standing in for a weapon without ammunition, the title's
// best values, the lifetimes of the copies and the digits' pictures.
public static class HudTests
{
	static Playercontrol Begin()
	{
		GameTest.Begin();
		return PlayercontrolTests.ScenePlayer();
	}

	static void Equal<T>(T expected, T actual, string what = "")
	{
		if (!Equals(expected, actual))
			Assert.Fail(what + ": expected " + expected + " but was " + actual);
	}

	static Transform Child(Transform parent, string name)
	{
		Transform child = parent.Find(name);
		Assert.IsTrue(child != null, parent.name + " has no child " + name);
		return child;
	}

	// The names of the live children of a slot, in order.
	static string Held(Transform slot)
	{
		List<string> names = new List<string>();
		foreach (Transform child in slot)
		{
			if (Native.IsAlive(child.gameObject))
				names.Add(child.name);
		}
		return string.Join(",", names.ToArray());
	}

	static string Copy(int digit)
	{
		return "digit" + digit + "(Clone)";
	}

	sealed class BannerCase
	{
		public int day;
		public int addedSlots;
		public string[] slots; // what slots 1, 2, ... hold
		public float x;
	}

	// The day on the banner: the leading digit first, the row centred.
	static Action<Playercontrol> Banner(BannerCase c)
	{
		return p =>
		{
			string what = "day " + c.day;
			Transform banner = p.dayBanner.transform;
			for (int k = 1; k <= c.addedSlots; ++k)
			{
				Transform slot = new GameObject(GameNames.DaySlotName + (2 + k)).transform;
				slot.parent = banner;
				slot.localPosition = new Vector3(-1.3333333f * (1 + k), 0.0f, 0.0f);
			}
			Vector3 before = banner.position;
			Assert.IsFalse(p.dayBannerRenderer.enabled, "the banner is shown at load");
			p.day = c.day;
			p.ShowDayBanner();
			GameTest.Frames(1);
			for (int k = 1; k <= c.slots.Length; ++k)
			{
				Transform slot = Child(banner, GameNames.DaySlotName + k);
				Equal(c.slots[k - 1], Held(slot), what + ": slot " + k);
				foreach (Transform copy in slot)
				{
					GameTest.AreNear(new Vector3(1.0f, 1.0f, 1.0f), copy.localScale, 1e-4f, what + ": copy placed");
					GameTest.AreNear(new Vector3(0.0f, 0.0f, 0.0f), copy.localPosition, 1e-4f, what + ": copy placed");
					Assert.IsTrue(copy.GetComponent(typeof(DestroyAfterLongDelay)) != null, what + ": the copy keeps its self-destruction");
				}
			}
			// Every copy stands in a slot: none is left at the scene's root.
			int copies = 0, expected = 0;
			foreach (string held in c.slots)
				expected += held == "" ? 0 : 1;
			foreach (VorlanEngine.Object found in Native.FindObjectsOfType(typeof(GameObject), 2))
			{
				GameObject go = (GameObject)found;
				if (!go.name.EndsWith("(Clone)") || !Native.IsAlive(go))
					continue;
				++copies;
				Assert.IsTrue(go.transform.parent != null, what + ": " + go.name + " at the root");
			}
			Equal(expected, copies, what + ": copies");
			Equal(c.x, banner.position.x, what + ": banner x");
			Equal(before.y, banner.position.y, what + ": banner y");
			Equal(before.z, banner.position.z, what + ": banner z");
			Assert.IsTrue(p.dayBannerRenderer.enabled, what + ": banner hidden");
			AnimationState appear = p.dayBanner.animation[GameNames.ClipAppear];
			Equal(1.3f, appear.speed, what + ": clip speed");
			Assert.IsTrue(p.dayBanner.animation.INTERNAL_CALL_IsPlaying(GameNames.ClipAppear), what + ": the clip plays");
		};
	}

	static void TheBannersClipPopsItInByScaleAndLeavesItsPlace(Playercontrol p)
	{
		Transform banner = p.dayBanner.transform;
		p.day = 10;
		p.ShowDayBanner();
		float smallest = 1.0f, largest = 0.0f;
		for (int frame = 0; frame < 60; ++frame)
		{
			GameTest.Frames(1);
			Equal(0.2f, banner.position.x, "the clip moves the banner at frame " + frame);
			smallest = Math.Min(smallest, banner.localScale.x);
			largest = Math.Max(largest, banner.localScale.x);
		}
		Assert.IsTrue(smallest < 0.2f && largest > 0.65f, "no pop: scale from " + smallest + " to " + largest);
		GameTest.AreNear(0.6f, banner.localScale.x, 1e-4f, "the banner's size once the clip is over");
	}

	// Money drawn in turn on one player: what the field becomes, the digits
	// on markers 1, 2, ... and the marker of the symbol.
	sealed class MoneyCase
	{
		public int money;
		public int field;
		public int[] digits;
		public int symbol;
	}

	static readonly MoneyCase[] kMoneyCases = {
		new MoneyCase { money = 0, field = 0, digits = new[] { 0 }, symbol = 2 },
		new MoneyCase { money = 250, field = 250, digits = new[] { 0, 5, 2 }, symbol = 4 },
		new MoneyCase { money = 12345, field = 9999, digits = new[] { 9, 9, 9, 9 }, symbol = 5 },
		new MoneyCase { money = -20, field = 0, digits = new[] { 0 }, symbol = 2 },
		new MoneyCase { money = 7, field = 7, digits = new[] { 7 }, symbol = 2 },
	};

	// Every HUD digit object of that prefix not in shown stands parked at
	// local y 3.
	static void OthersParked(Transform hud, string prefix, int positions, List<Transform> shown, string what)
	{
		for (int k = 1; k <= positions; ++k)
		{
			for (int d = 0; d <= 9; ++d)
			{
				Transform digit = Child(hud, prefix + d + k);
				if (!shown.Contains(digit))
					Equal(3.0f, digit.localPosition.y, what + ": " + digit.name + " not parked");
			}
		}
	}

	static void TheMoneyStandsUnitsFirstOnItsMarkersAndIsHeldTo9999(Playercontrol p)
	{
		// The scene's player has drawn nothing yet: money 0 draws a 0.
		Transform hud = p.weaponIcons;
		Equal(-1, p.shownMoney);
		foreach (MoneyCase c in kMoneyCases)
		{
			string what = "money " + c.money;
			p.money = c.money;
			p.UpdateMoneyDisplay();
			Equal(c.field, p.money, what + ": field");
			Equal(c.field, p.shownMoney, what + ": shown");
			Equal(c.digits.Length, p.moneyDigits.length, what + ": digits listed");
			List<Transform> shown = new List<Transform>();
			for (int k = 1; k <= c.digits.Length; ++k)
			{
				Transform digit = Child(hud, GameNames.SaveKeyMoney + c.digits[k - 1] + k);
				GameTest.AreNear(Child(hud, GameNames.MoneySlotName + k).position, digit.position, 1e-4f, what + ": " + digit.name + " on marker " + k);
				Assert.AreSame(digit, p.moneyDigits[k - 1]);
				shown.Add(digit);
			}
			OthersParked(hud, GameNames.SaveKeyMoney, 4, shown, what);
			GameTest.AreNear(Child(hud, GameNames.MoneySlotName + c.symbol).position, p.moneySymbol.position, 1e-4f, what + ": symbol");
		}

		// Unchanged: nothing moves, not even the clamp of the field.
		Transform units = Child(hud, GameNames.SaveKeyMoney + 7 + 1);
		units.localPosition = new Vector3(1.0f, 1.0f, 0.0f);
		p.UpdateMoneyDisplay();
		GameTest.AreNear(new Vector3(1.0f, 1.0f, 0.0f), units.localPosition, 1e-4f, "an unchanged redraw moved a digit");
		p.money = 12345;
		p.shownMoney = 12345;
		p.UpdateMoneyDisplay();
		Equal(12345, p.money, "an unchanged redraw clamped the field");
	}

	static void SetAmmo(Playercontrol p, int count)
	{
		p.ammo1 = count;
		p.UpdateAmmoDisplay();
	}

	static void AmmoShows(Playercontrol p, int[] digits, string what)
	{
		Transform hud = p.weaponIcons;
		List<Transform> shown = new List<Transform>();
		Equal(digits.Length, p.ammoDigits.length, what + ": digits listed");
		for (int k = 1; k <= digits.Length; ++k)
		{
			Transform digit = Child(hud, GameNames.AmmoDigitName + digits[k - 1] + k);
			GameTest.AreNear(Child(hud, GameNames.AmmoSlotName + k).position, digit.position, 1e-4f, what + ": " + digit.name + " on marker " + k);
			shown.Add(digit);
		}
		OthersParked(hud, GameNames.AmmoDigitName, 3, shown, what);
	}

	static void TheAmmunitionStandsLeadingDigitFirstAndShowsAtMost999(Playercontrol p)
	{
		SetAmmo(p, 42);
		AmmoShows(p, new[] { 4, 2 }, "42");
		Equal(42, p.shownAmmo);
		SetAmmo(p, 1500);
		AmmoShows(p, new[] { 9, 9, 9 }, "1500");
		Equal(1500, p.ammo1, "the field keeps its count");
		Equal(999, p.shownAmmo);
		// The count is the current weapon's.
		p.ammo4 = 305;
		p.currentWeapon = GameNames.WeaponNameD;
		p.UpdateAmmoDisplay();
		AmmoShows(p, new[] { 3, 0, 5 }, "weapon D's 305");
	}

	static Vector3 Scaled(float s)
	{
		return new Vector3(s, s, s);
	}

	static void AnEmptyWeaponsCrossedIconStandsInUntilAmmunitionReturns(Playercontrol p)
	{
		Transform hud = p.weaponIcons;
		Transform normal = Child(hud, GameNames.WeaponNameDefault + GameNames.DigitChar0);
		Transform empty = Child(hud, GameNames.WeaponNameDefault + GameNames.DigitChar1);
		GameTest.AreNear(Child(hud, GameNames.IconSlotName).position, normal.position, 1e-4f, "the default weapon's icon is not on the slot at load");
		Equal(9.0f, empty.localPosition.x, "the crossed icon is not parked at load");
		SetAmmo(p, 5);
		Assert.IsFalse(p.ammoEmptyShown, "the crossed icon at 5");
		// As a weapon selection leaves it.
		p.currentWeaponIcon = normal;
		normal.localScale = Scaled(1.3f);

		SetAmmo(p, 0);
		AmmoShows(p, new[] { 0 }, "5 -> 0");
		Assert.IsTrue(p.ammoEmptyShown, "the crossed icon at 0");
		Assert.AreSame(empty, p.currentWeaponIcon);
		GameTest.AreNear(normal.position + new Vector3(0.0f, 0.0f, 0.1f), empty.position, 1e-4f, "the crossed icon is not in front of the weapon's");
		GameTest.AreNear(Scaled(1.3f), empty.localScale, 1e-4f, "the crossed icon is not enlarged");
		GameTest.AreNear(Scaled(1.0f), normal.localScale, 1e-4f, "the icon enlarged before is not back to 1");

		SetAmmo(p, 20);
		AmmoShows(p, new[] { 2, 0 }, "0 -> 20");
		Assert.IsFalse(p.ammoEmptyShown, "the crossed icon at 20");
		Equal(9.0f, empty.localPosition.x, "the crossed icon stays on the HUD");
		Assert.AreSame(normal, p.currentWeaponIcon);
		GameTest.AreNear(Scaled(1.3f), normal.localScale, 1e-4f, "the weapon's icon is not enlarged");

		// A name that is no weapon's shows 0 and swaps that name's icons.
		Transform otherNormal = new GameObject("other" + GameNames.DigitChar0).transform;
		Transform otherEmpty = new GameObject("other" + GameNames.DigitChar1).transform;
		otherNormal.parent = hud;
		otherEmpty.parent = hud;
		otherNormal.localPosition = new Vector3(-3.0f, 2.0f, 0.0f);
		p.currentWeapon = "other";
		p.UpdateAmmoDisplay();
		AmmoShows(p, new[] { 0 }, "no weapon's name");
		Assert.AreSame(otherEmpty, p.currentWeaponIcon);
		GameTest.AreNear(otherNormal.position + new Vector3(0.0f, 0.0f, 0.1f), otherEmpty.position, 1e-4f, "the other name's crossed icon");
		GameTest.AreNear(Scaled(1.0f), normal.localScale, 1e-4f, "the default weapon's icon is not back to 1");
	}

	// The names held by slots 1..count of the display, each a digit copy at a
	// third of its size that keeps no self-destruction.
	static string BestHeld(Playercontrol p, string prefix, int count)
	{
		List<string> held = new List<string>();
		for (int k = 1; k <= count; ++k)
		{
			Transform slot = Child(p.bestDayDisplay, prefix + k);
			held.Add(Held(slot));
			foreach (Transform copy in slot)
			{
				if (!Native.IsAlive(copy.gameObject))
					continue;
				GameTest.AreNear(Scaled(0.33f), copy.localScale, 1e-4f, copy.name + " placed");
				GameTest.AreNear(new Vector3(0.0f, 0.0f, 0.0f), copy.localPosition, 1e-4f, copy.name + " placed");
				Assert.IsTrue(copy.GetComponent(typeof(DestroyAfterLongDelay)) == null, copy.name + " destroys itself");
			}
		}
		return string.Join("|", held.ToArray());
	}

	sealed class BestCase
	{
		public int day; // -1: not stored
		public int kills;
		public string days; // slots 1 and 2
		public string kill; // slots 1 to 4
	}

	// Shown in turn on one title screen: each visit replaces the last.
	static readonly BestCase[] kBestCases = {
		new BestCase { day = -1, kills = -1, days = Copy(0) + "|", kill = Copy(0) + "|||" },
		new BestCase { day = 5, kills = 345, days = Copy(5) + "|", kill = Copy(5) + "|" + Copy(4) + "|" + Copy(3) + "|" },
		new BestCase { day = 12, kills = 7, days = Copy(2) + "|" + Copy(1), kill = Copy(7) + "|||" },
		new BestCase { day = 12, kills = 9999, days = Copy(2) + "|" + Copy(1), kill = Copy(9) + "|" + Copy(9) + "|" + Copy(9) + "|" + Copy(9) },
	};

	static void TheTitleShowsTheBestValuesUnitsFirstInPlaceOfTheLastVisits(Playercontrol p)
	{
		foreach (BestCase c in kBestCases)
		{
			string what = "best day " + c.day + ", kills " + c.kills;
			if (c.day >= 0)
				PlayerPrefs.SetInt(GameNames.SaveKeyBestDay, c.day);
			if (c.kills >= 0)
				PlayerPrefs.SetInt(GameNames.SaveKeyBestKills, c.kills);
			p.ShowBestDay();
			GameTest.Frames(1);
			Equal(c.days, BestHeld(p, GameNames.BestDaySlotName, 2), what + ": best day");
			Equal(c.kill, BestHeld(p, GameNames.BestKillsSlotName, 4), what + ": most kills");
		}
	}

	static void BannerCopiesGoAfter4SecondsAndBestValuesStay(Playercontrol p)
	{
		PlayerPrefs.SetInt(GameNames.SaveKeyBestDay, 3);
		p.day = 8;
		p.ShowDayBanner();
		p.ShowBestDay();
		Transform daySlot = Child(p.dayBanner.transform, GameNames.DaySlotName + 1);
		Transform bestSlot = Child(p.bestDayDisplay, GameNames.BestDaySlotName + 1);
		float gone = GameTest.FramesUntil(() => Held(daySlot) == "", 300);
		GameTest.AreNear(4.0f, gone, 1.5f * GameTest.kFrame, "the banner's copy went after");
		GameTest.Frames(120);
		Equal(Copy(3), Held(bestSlot), "the best day's copy went");
	}

	static void TwoBannersWithin3SecondsHide3SecondsAfterTheFirst(Playercontrol p)
	{
		p.ShowDayBanner();
		GameTest.Frames(60);
		p.ShowDayBanner();
		float hidden = GameTest.FramesUntil(() => !p.dayBannerRenderer.enabled, 400);
		GameTest.AreNear(2.0f, hidden, 1.5f * GameTest.kFrame, "hidden after the second call");
		// The hiding routine: one wait of 3 s, then done for good.
		System.Collections.IEnumerator routine = p.HideDayBannerLater();
		Assert.IsTrue(routine.MoveNext(), "no wait");
		Assert.IsTrue(routine.Current is WaitForSeconds, "the first step waits");
		p.dayBannerRenderer.enabled = true;
		Assert.IsFalse(routine.MoveNext(), "a second wait");
		Assert.IsFalse(p.dayBannerRenderer.enabled, "not hidden after the wait");
		p.dayBannerRenderer.enabled = true;
		Assert.IsFalse(routine.MoveNext(), "a finished routine steps again");
		Assert.IsTrue(p.dayBannerRenderer.enabled, "a finished routine hides again");
	}

	// The cases of the displays and the banner, each on the freshly loaded
	// scene's player.
	sealed class Case
	{
		public string name;
		public Action<Playercontrol> run;
	}

	static readonly Case[] kCases = {
		new Case { name = "banner: day 7", run = Banner(new BannerCase { day = 7, slots = new[] { Copy(7), "" }, x = 0.0f }) },
		new Case { name = "banner: day 10", run = Banner(new BannerCase { day = 10, slots = new[] { Copy(1), Copy(0) }, x = 0.2f }) },
		new Case { name = "banner: day 123 with a third slot", run = Banner(new BannerCase { day = 123, addedSlots = 1, slots = new[] { Copy(1), Copy(2), Copy(3) }, x = 0.4f }) },
		// More digits than slots: the copy without a slot is destroyed, not
		// left at the scene's root.
		new Case { name = "banner: day 123 with two slots", run = Banner(new BannerCase { day = 123, slots = new[] { Copy(1), Copy(2) }, x = 0.4f }) },
		new Case { name = "banner: its clip", run = TheBannersClipPopsItInByScaleAndLeavesItsPlace },
		new Case { name = "money: 0, 250, 12345, -20, 7, unchanged", run = TheMoneyStandsUnitsFirstOnItsMarkersAndIsHeldTo9999 },
		new Case { name = "ammunition: 42, 1500, weapon D", run = TheAmmunitionStandsLeadingDigitFirstAndShowsAtMost999 },
		new Case { name = "ammunition: 5, 0, 20, no weapon's name", run = AnEmptyWeaponsCrossedIconStandsInUntilAmmunitionReturns },
		new Case { name = "best values: none, then changed", run = TheTitleShowsTheBestValuesUnitsFirstInPlaceOfTheLastVisits },
		new Case { name = "lifetimes: banner copies, best values", run = BannerCopiesGoAfter4SecondsAndBestValuesStay },
		new Case { name = "two banners within 3 s", run = TwoBannersWithin3SecondsHide3SecondsAfterTheFirst },
	};

	[Test]
	public static void TheDisplaysAndTheBannerShowTheirNumbers()
	{
		foreach (Case c in kCases)
		{
			Playercontrol p = Begin();
			try
			{
				c.run(p);
			}
			catch (AssertionException e)
			{
				Assert.Fail(c.name + ": " + e.Message);
			}
		}
	}

	// At load the HUD shows the default weapon's icon alone: every digit
	// above the view, every other icon beside it; the markers in their rows
	// (money from the right, ammunition from the left, 0.32 apart), the
	// banner hidden 14 units in front of the street camera with its slots
	// 0.4 apart toward -x.
	[Test]
	public static void AtLoadOnlyTheDefaultWeaponsIconIsOnTheHud()
	{
		Playercontrol p = Begin();
		Transform hud = p.weaponIcons;
		string[] weapons = { GameNames.WeaponNameDefault, GameNames.WeaponNameB, GameNames.WeaponNameC, GameNames.WeaponNameD, GameNames.WeaponNameE };
		foreach (string weapon in weapons)
		{
			foreach (string kind in new[] { GameNames.DigitChar0, GameNames.DigitChar1 })
			{
				Transform icon = Child(hud, weapon + kind);
				if (weapon == GameNames.WeaponNameDefault && kind == GameNames.DigitChar0)
					GameTest.AreNear(Child(hud, GameNames.IconSlotName).position, icon.position, 1e-4f, icon.name + " is not on the slot");
				else
					Equal(9.0f, icon.localPosition.x, icon.name);
			}
		}
		for (int d = 0; d <= 9; ++d)
		{
			for (int k = 1; k <= 4; ++k)
				Equal(3.0f, Child(hud, GameNames.SaveKeyMoney + d + k).localPosition.y, "money digit " + d + k);
			for (int k = 1; k <= 3; ++k)
				Equal(3.0f, Child(hud, GameNames.AmmoDigitName + d + k).localPosition.y, "ammunition digit " + d + k);
		}
		for (int k = 2; k <= 5; ++k)
			GameTest.AreNear(-0.32f, Child(hud, GameNames.MoneySlotName + k).localPosition.x - Child(hud, GameNames.MoneySlotName + (k - 1)).localPosition.x, 1e-5f, "money marker " + k);
		for (int k = 2; k <= 3; ++k)
			GameTest.AreNear(0.32f, Child(hud, GameNames.AmmoSlotName + k).localPosition.x - Child(hud, GameNames.AmmoSlotName + (k - 1)).localPosition.x, 1e-5f, "ammunition marker " + k);
		Assert.IsTrue(Child(hud, GameNames.AmmoSlotName + 1).localPosition.x > Child(hud, GameNames.IconSlotName).localPosition.x, "the ammunition is not beside the switch corner");

		Transform banner = p.dayBanner.transform;
		Assert.IsFalse(p.dayBannerRenderer.enabled, "the banner is shown at load");
		Equal(0.0f, banner.position.x, "banner x");
		GameTest.AreNear(14.0f, p.cameraTransform.position.z - banner.position.z, 0.1f, "the banner's distance from the camera");
		GameTest.AreNear(-0.4f, Child(banner, GameNames.DaySlotName + 2).position.x - Child(banner, GameNames.DaySlotName + 1).position.x, 1e-5f, "banner slots");
	}

	// The screen rectangle (pixels from the bottom left) in which the camera
	// shows the renderer's bounds.
	static Rect ScreenRect(Camera camera, Renderer renderer)
	{
		Bounds b = renderer.bounds;
		float minX = float.MaxValue, minY = float.MaxValue, maxX = float.MinValue, maxY = float.MinValue;
		for (int i = 0; i < 8; ++i)
		{
			Vector3 corner = new Vector3(b.m_Center.x + ((i & 1) != 0 ? b.m_Extents.x : -b.m_Extents.x),
				b.m_Center.y + ((i & 2) != 0 ? b.m_Extents.y : -b.m_Extents.y), b.m_Center.z + ((i & 4) != 0 ? b.m_Extents.z : -b.m_Extents.z));
			Vector3 s = GameTest.OnScreen(camera, corner);
			minX = Math.Min(minX, s.x);
			minY = Math.Min(minY, s.y);
			maxX = Math.Max(maxX, s.x);
			maxY = Math.Max(maxY, s.y);
		}
		return new Rect(minX, minY, maxX - minX, maxY - minY);
	}

	static bool Overlap(Rect a, Rect b)
	{
		return a.x < b.xMax && b.x < a.xMax && a.y < b.yMax && b.y < a.yMax;
	}

	// The HUD's pieces that are drawn and on the screen, with their screen
	// rectangles.
	static void ShownHudPieces(Transform t, Camera camera, Dictionary<string, Rect> shown)
	{
		Renderer renderer = t.renderer;
		if (renderer != null && renderer.enabled && t.gameObject.active)
		{
			Rect r = ScreenRect(camera, renderer);
			if (Overlap(r, new Rect(0.0f, 0.0f, 480.0f, 320.0f)))
				shown[t.name] = r;
		}
		foreach (Transform child in t)
			ShownHudPieces(child, camera, shown);
	}

	// The day banner stands clear of the HUD: while it pops in and once it
	// has settled, neither its "DAY" label nor its day's digits cover any of
	// the HUD's pieces on screen (the health bar, the money, the
	// ammunition, the weapon's icon and switch, the walk arrows, the fire
	// bar). The settled banner against our golden picture
	// (VORLAN_REGENERATE_GOLDEN=1 writes it anew, GameTest.MatchesGolden).
	[Test]
	public static void TheDayBannerStandsClearOfTheHud()
	{
		Playercontrol p = Begin();
		p.money = 8888;
		p.ammo1 = 888;
		p.UpdateMoneyDisplay();
		p.UpdateAmmoDisplay();
		p.day = 88;
		p.ShowDayBanner();
		Camera street = Camera.main;
		Camera hudCamera = GameTest.Object(SceneNames.HudCamera).camera;
		Dictionary<string, Rect> hud = new Dictionary<string, Rect>();
		ShownHudPieces(p.weaponIcons, hudCamera, hud);
		Assert.IsTrue(hud.ContainsKey("Health Bar Frame"), "the health bar is not on the HUD: " + string.Join(", ", new List<string>(hud.Keys).ToArray()));
		// The clip runs 1 s at speed 1.3; the banner hides after 3 s.
		for (int frame = 1; frame <= 150; ++frame)
		{
			GameTest.Frames(1);
			Dictionary<string, Rect> banner = new Dictionary<string, Rect>();
			banner["DAY"] = ScreenRect(street, p.dayBannerRenderer);
			for (int k = 1; k <= 2; ++k)
			{
				foreach (Transform copy in Child(p.dayBanner.transform, GameNames.DaySlotName + k))
					banner["day digit " + k] = ScreenRect(street, copy.renderer);
			}
			Equal(3, banner.Count, "the banner's pieces at frame " + frame);
			foreach (KeyValuePair<string, Rect> piece in banner)
			{
				foreach (KeyValuePair<string, Rect> other in hud)
					Assert.IsFalse(Overlap(piece.Value, other.Value), "frame " + frame + ": the banner's " + piece.Key + " at " + piece.Value + " covers the HUD's " + other.Key + " at " + other.Value);
			}
		}
		GameTest.MatchesGolden("Game/Tests/DayBanner.golden.png", "vorlan-day-banner");
	}

	static Texture2D DigitTexture(Playercontrol p, int digit)
	{
		Transform[] prefabs = { p.digitPrefab0, p.digitPrefab1, p.digitPrefab2, p.digitPrefab3, p.digitPrefab4,
			p.digitPrefab5, p.digitPrefab6, p.digitPrefab7, p.digitPrefab8, p.digitPrefab9 };
		return (Texture2D)prefabs[digit].renderer.sharedMaterial.mainTexture;
	}

	[Test]
	public static void TheTenDigitPicturesDifferAndKeepTheirInkInsideTheQuad()
	{
		Playercontrol p = Begin();
		Color[][] pictures = new Color[10][];
		int width = 0, height = 0;
		for (int d = 0; d <= 9; ++d)
		{
			Texture2D texture = DigitTexture(p, d);
			width = texture.width;
			height = texture.height;
			pictures[d] = texture.INTERNAL_CALL_GetPixels(0, 0, width, height, 0);
			int ink = 0, light = 0;
			for (int y = 0; y < height; ++y)
			{
				for (int x = 0; x < width; ++x)
				{
					Color c = pictures[d][y * width + x];
					bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
					if (edge && c.a > 0.0f)
						Assert.Fail("digit " + d + ": ink at the edge (" + x + ", " + y + ")");
					ink += c.a > 0.5f ? 1 : 0;
					// The light face and the dark outline around it.
					light += c.a > 0.9f && c.r > 0.8f ? 1 : 0;
				}
			}
			Assert.IsTrue(light > width * height / 20 && ink > light, "digit " + d + ": " + light + " light texels of " + ink + " inked");
		}
		for (int a = 0; a <= 9; ++a)
		{
			for (int b = a + 1; b <= 9; ++b)
			{
				int differing = 0;
				for (int i = 0; i < pictures[a].Length; ++i)
					differing += Math.Abs(pictures[a][i].a - pictures[b][i].a) > 0.5f ? 1 : 0;
				Assert.IsTrue(differing > width * height / 50, "digits " + a + " and " + b + " differ in " + differing + " texels only");
			}
		}
	}

	// The height of the light ink (the digits' face colour) on the screen's
	// columns around x between y from and to.
	static int LightRows(int x, int from, int to)
	{
		int lowest = -1, highest = -1;
		for (int column = x - 6; column <= x + 6; ++column)
		{
			for (int y = from; y <= to; ++y)
			{
				Color c = Native.ReadScreenPixel(column, y);
				if (c.r > 0.75f && c.g > 0.7f && c.b > 0.5f)
				{
					lowest = lowest < 0 ? y : Math.Min(lowest, y);
					highest = Math.Max(highest, y);
				}
			}
		}
		return lowest < 0 ? 0 : highest - lowest + 1;
	}

	// Money 250 and ammunition 42 on the HUD. Written as a picture for the
	// golden comparison (Game.HudScreenshot) when VORLAN_HUD_SCREENSHOT names
	// a file.
	[Test]
	public static void TheHudShowsMoneyAndAmmunitionOnScreen()
	{
		Playercontrol p = Begin();
		p.money = 250;
		p.ammo1 = 42;
		p.UpdateMoneyDisplay();
		p.UpdateAmmoDisplay();
		string file = Environment.GetEnvironmentVariable("VORLAN_HUD_SCREENSHOT");
		if (!string.IsNullOrEmpty(file))
			Application.CaptureScreenshot(file);
		GameTest.Frames(1);
		// The HUD's plane lies in the camera's view 57.14 pixels a unit
		// from the screen's centre; the digits rise 0.6 units (34 pixels)
		// from their markers.
		Transform hud = p.weaponIcons;
		foreach (Transform marker in new[] { Child(hud, GameNames.MoneySlotName + 1), Child(hud, GameNames.MoneySlotName + 2),
			Child(hud, GameNames.MoneySlotName + 3), Child(hud, GameNames.AmmoSlotName + 1), Child(hud, GameNames.AmmoSlotName + 2) })
		{
			int x = (int)Math.Round(240.0f + marker.localPosition.x * 480.0f / 8.4f);
			int y = (int)Math.Round(160.0f + marker.localPosition.y * 320.0f / 5.6f);
			int rows = LightRows(x, y - 4, y + 40);
			Assert.IsTrue(rows >= 18, marker.name + ": the digit is " + rows + " pixels tall on screen at (" + x + ", " + y + ")");
		}
		// Nothing light where the fourth money digit and the third
		// ammunition digit would stand.
		foreach (Transform marker in new[] { Child(hud, GameNames.MoneySlotName + 5), Child(hud, GameNames.AmmoSlotName + 3) })
		{
			int x = (int)Math.Round(240.0f + marker.localPosition.x * 480.0f / 8.4f);
			int y = (int)Math.Round(160.0f + marker.localPosition.y * 320.0f / 5.6f);
			Equal(0, LightRows(x, y - 4, y + 40), marker.name + ": something drawn");
		}
	}
}
