using System;
using VorlanEngine;
using VorlanTests;

// The shop on the scene's board: what a touch on each button buys or
// refuses, what the board shows afterwards, where the board stands around
// the player and where its buttons fall on the screen.
public static class ShopTests
{
	// Every entry of the board, the fourteen weapon steps, in the rows'
	// order.
	static readonly string[] kEntries = {
		GameNames.ShopRowDefault + 1, GameNames.ShopRowDefault + 2,
		GameNames.ShopRowB + 0, GameNames.ShopRowB + 1, GameNames.ShopRowB + 2,
		GameNames.ShopRowC + 0, GameNames.ShopRowC + 1, GameNames.ShopRowC + 2,
		GameNames.ShopRowD + 0, GameNames.ShopRowD + 1, GameNames.ShopRowD + 2,
		GameNames.ShopRowE + 0, GameNames.ShopRowE + 1, GameNames.ShopRowE + 2,
	};

	static Playercontrol Player()
	{
		return PlayercontrolTests.ScenePlayer();
	}

	static Transform Button(string name)
	{
		return GameTest.Object(name).transform;
	}

	// The entries the board shows (local y 0), in the rows' order; every
	// other entry must be put away at local y -4.
	static string Shown(Playercontrol player)
	{
		string shown = "";
		foreach (string name in kEntries)
		{
			Transform entry = player.shopBoard.Find(name);
			Assert.IsTrue(entry != null, "the board has an entry " + name);
			float y = entry.localPosition.y;
			if (y == 0.0f)
				shown += (shown.Length > 0 ? " " : "") + name;
			else if (y != -4.0f)
				Assert.Fail(name + " stands at local y " + y);
		}
		return shown;
	}

	static Transform[] Icons(Playercontrol p)
	{
		return new[] { p.shopIcon1, p.shopIcon2, p.shopIcon3, p.shopIcon4, p.shopIcon5, p.shopIcon6 };
	}

	// A run's state before the touch: money, health, the maximum, the six
	// upgrade levels (0 the weapons owned), invulnerable.
	sealed class Case
	{
		public string what;
		public int money;
		public int health = 100;
		public int maxHealth = 100;
		public int[] levels;
		public bool invulnerable;
		public string touched;
		// What follows: money, health, the levels, the row whose icon pops
		// (1-6) or 0 for a refusal, the entries then shown.
		public int moneyAfter;
		public int healthAfter = 100;
		public int[] levelsAfter;
		public int icon;
		public string shown;
		// The weapon selected afterwards.
		public string weapon = GameNames.WeaponNameDefault;
	}

	static readonly Case[] kCases = {
		new Case {
			what = "money equal to the price leaves none", money = 500, levels = new[] { 1, 1, 0, 0, 0, 0 }, touched = GameNames.ShopButtonDefault2,
			moneyAfter = 0, levelsAfter = new[] { 1, 2, 0, 0, 0, 0 }, icon = 1, shown = GameNames.ShopRowDefault + 2 + " " + GameNames.ShopRowB + 0,
		},
		new Case {
			what = "weapon B a coin short", money = 499, levels = new[] { 1, 1, 0, 0, 0, 0 }, touched = GameNames.ShopButtonB1,
			moneyAfter = 499, levelsAfter = new[] { 1, 1, 0, 0, 0, 0 }, icon = 0, shown = GameNames.ShopRowDefault + 1 + " " + GameNames.ShopRowB + 0,
		},
		new Case {
			what = "weapon B bought opens row C", money = 500, levels = new[] { 1, 1, 0, 0, 0, 0 }, touched = GameNames.ShopButtonB1,
			moneyAfter = 0, levelsAfter = new[] { 2, 1, 1, 0, 0, 0 }, icon = 2, weapon = GameNames.WeaponNameB,
			shown = GameNames.ShopRowDefault + 1 + " " + GameNames.ShopRowB + 1 + " " + GameNames.ShopRowC + 0,
		},
		new Case {
			what = "the default weapon's last step empties its row", money = 900, levels = new[] { 3, 2, 1, 1, 0, 0 }, touched = GameNames.ShopButtonDefault3,
			moneyAfter = 100, levelsAfter = new[] { 3, 3, 1, 1, 0, 0 }, icon = 1,
			shown = GameNames.ShopRowB + 1 + " " + GameNames.ShopRowC + 1 + " " + GameNames.ShopRowD + 0,
		},
		new Case {
			what = "weapon E's last step, every row at the top", money = 1500, levels = new[] { 5, 3, 3, 3, 3, 2 }, touched = GameNames.ShopButtonE3,
			moneyAfter = 0, levelsAfter = new[] { 5, 3, 3, 3, 3, 3 }, icon = 5, shown = "", weapon = GameNames.WeaponNameE,
		},
		new Case {
			what = "a button of a row not yet open still buys", money = 600, levels = new[] { 2, 1, 1, 0, 0, 0 }, touched = GameNames.ShopButtonD1,
			moneyAfter = 100, levelsAfter = new[] { 3, 1, 1, 0, 1, 0 }, icon = 4, weapon = GameNames.WeaponNameD,
			shown = GameNames.ShopRowDefault + 1 + " " + GameNames.ShopRowB + 1 + " " + GameNames.ShopRowC + 0 + " " + GameNames.ShopRowD + 1,
		},
		new Case {
			what = "health at full", money = 1000, levels = new[] { 1, 1, 0, 0, 0, 0 }, touched = GameNames.ShopButtonHealth,
			moneyAfter = 1000, levelsAfter = new[] { 1, 1, 0, 0, 0, 0 }, icon = 0, shown = GameNames.ShopRowDefault + 1 + " " + GameNames.ShopRowB + 0,
		},
		new Case {
			what = "health below full", money = 1000, health = 40, maxHealth = 120, levels = new[] { 1, 1, 0, 0, 0, 0 }, touched = GameNames.ShopButtonHealth,
			moneyAfter = 250, healthAfter = 120, levelsAfter = new[] { 1, 1, 0, 0, 0, 0 }, icon = 6,
			shown = GameNames.ShopRowDefault + 1 + " " + GameNames.ShopRowB + 0,
		},
		new Case {
			what = "invulnerable", money = 0, invulnerable = true, levels = new[] { 2, 1, 1, 0, 0, 0 }, touched = GameNames.ShopButtonB2,
			moneyAfter = 8999, levelsAfter = new[] { 2, 1, 2, 0, 0, 0 }, icon = 2, weapon = GameNames.WeaponNameB,
			shown = GameNames.ShopRowDefault + 1 + " " + GameNames.ShopRowB + 2 + " " + GameNames.ShopRowC + 0,
		},
		new Case {
			what = "invulnerable, the refill at full", money = 0, invulnerable = true, levels = new[] { 1, 1, 0, 0, 0, 0 }, touched = GameNames.ShopButtonHealth,
			moneyAfter = 9999, levelsAfter = new[] { 1, 1, 0, 0, 0, 0 }, icon = 0, shown = GameNames.ShopRowDefault + 1 + " " + GameNames.ShopRowB + 0,
		},
	};

	static int[] Levels(Playercontrol p)
	{
		return new[] { p.upgradeLevel0, p.upgradeLevel1, p.upgradeLevel2, p.upgradeLevel3, p.upgradeLevel4, p.upgradeLevel5 };
	}

	static void SetLevels(Playercontrol p, int[] levels)
	{
		p.upgradeLevel0 = levels[0];
		p.upgradeLevel1 = levels[1];
		p.upgradeLevel2 = levels[2];
		p.upgradeLevel3 = levels[3];
		p.upgradeLevel4 = levels[4];
		p.upgradeLevel5 = levels[5];
	}

	[Test]
	public static void EachButtonBuysItsStepOrIsRefused()
	{
		foreach (Case c in kCases)
		{
			GameTest.Begin();
			Playercontrol p = Player();
			p.money = c.money;
			p.maxHealth = c.maxHealth;
			p.health = c.health;
			p.invulnerable = c.invulnerable;
			SetLevels(p, c.levels);
			p.UpdateShopDisplay();
			Transform button = Button(c.touched);
			string log = GameTest.Captured(() => p.HandleShopTouch(button));

			Assert.AreEqual(c.moneyAfter, p.money, c.what + ": money");
			Assert.AreEqual(c.healthAfter, p.health, c.what + ": health");
			Assert.AreEqual(string.Join(",", Array.ConvertAll(c.levelsAfter, x => x.ToString())),
				string.Join(",", Array.ConvertAll(Levels(p), x => x.ToString())), c.what + ": levels");
			Assert.AreEqual(c.shown, Shown(p), c.what + ": entries shown");
			Assert.AreEqual(c.weapon, p.currentWeapon, c.what + ": the weapon in hand");
			Transform[] icons = Icons(p);
			for (int row = 1; row <= 6; ++row)
				Assert.AreEqual(row == c.icon ? 1.4f : 1.0f, icons[row - 1].localScale.x, c.what + ": icon " + row);
			Assert.AreEqual(c.icon != 0, p.rewardSound.isPlaying, c.what + ": the reward sound");
			Assert.AreEqual(c.icon == 0, p.refusedSound.isPlaying, c.what + ": the refusal sound");
			Assert.AreEqual(c.icon == 0 ? 1.4f : 1.0f, button.parent.localScale.x, c.what + ": the touched entry");
			if (c.icon != 0)
				Assert.IsTrue(log.Contains("game: shop bought " + c.touched + " money=" + c.moneyAfter), c.what + ": " + log);
			else
				Assert.IsTrue(log.Contains("game: shop refused " + c.touched), c.what + ": " + log);
		}
	}

	[Test]
	public static void ARefusedEntryPopsAndSettlesWithinASecond()
	{
		GameTest.Begin();
		Playercontrol p = Player();
		p.money = 0;
		SetLevels(p, new[] { 1, 1, 0, 0, 0, 0 });
		p.UpdateShopDisplay();
		Transform button = Button(GameNames.ShopButtonB1);
		p.HandleShopTouch(button);
		Transform entry = button.parent;
		Assert.AreEqual(GameNames.ShopRowB + 0, entry.name);
		Assert.AreEqual(new Vector3(1.4f, 1.4f, 1.4f), entry.localScale);
		Assert.IsTrue(p.refusedSound.isPlaying, "the refusal sounds");
		GameTest.Frames(60);
		GameTest.AreNear(1.0f, entry.localScale.x, 0.01f, "the entry's scale a second later");
		GameTest.AreNear(1.0f, entry.localScale.y, 0.01f, "the entry's scale a second later");

		// The health column eases back the same way.
		p.HandleShopTouch(Button(GameNames.ShopButtonHealth));
		Transform column = Button(GameNames.ShopButtonHealth).parent;
		Assert.AreEqual(1.4f, column.localScale.x);
		GameTest.Frames(60);
		GameTest.AreNear(1.0f, column.localScale.x, 0.01f, "the health column's scale a second later");
	}

	// A touch ray can hit anything in the band: a hit that is not on the
	// board neither pops anything nor sounds, and a root hit does not throw.
	[Test]
	public static void HitsOffTheBoardAreNoShopTouches()
	{
		GameTest.Begin();
		using (TestScene scene = new TestScene())
		{
			Playercontrol p = Player();
			p.money = 100;
			p.invulnerable = true;
			SetLevels(p, new[] { 1, 1, 0, 0, 0, 0 });
			p.UpdateShopDisplay();
			Transform root = scene.Create("lamp post").transform;
			Transform yard = scene.Create("yard").transform;
			Transform prop = scene.Create("crate").transform;
			prop.parent = yard;
			foreach (Transform hit in new[] { root, prop })
			{
				string log = GameTest.Captured(() => p.HandleShopTouch(hit));
				Assert.IsFalse(log.Contains("Exception"), hit.name + ": " + log);
				Assert.AreEqual(100, p.money, hit.name + ": money");
				Assert.AreEqual(Vector3.one, yard.localScale, hit.name + ": the prop's parent");
				Assert.IsFalse(p.refusedSound.isPlaying, hit.name + ": the refusal sound");
				Assert.IsFalse(log.Contains("game: shop"), hit.name + ": " + log);
			}
		}
	}

	[Test]
	public static void TheShopOpensAroundThePlayer()
	{
		GameTest.Begin();
		Playercontrol p = Player();
		p.myTransform.position = new Vector3(-31.5f, 0.0f, 0.0f);
		Vector3 marker = p.dayEndMarker.position;
		Vector3 limit = p.streetLimit.position;
		p.ShowShop();
		Assert.AreEqual(new Vector3(-42.5f, marker.y, marker.z), p.dayEndMarker.position);
		Assert.AreEqual(new Vector3(-28.0f, limit.y, limit.z), p.streetLimit.position);
		Assert.AreEqual(new Vector3(-36.5f, 0.1075f, -1.4f), p.shopBoard.position);
		Assert.AreEqual(GameNames.ShopRowDefault + 1 + " " + GameNames.ShopRowB + 1 + " " + GameNames.ShopRowC + 1 + " " + GameNames.ShopRowD + 1, Shown(p));
	}

	// Every collider under t.
	static void Colliders(Transform t, System.Collections.Generic.List<Collider> found)
	{
		Collider collider = (Collider)t.GetComponent(typeof(Collider));
		if (collider)
			found.Add(collider);
		for (int i = 0; i < t.childCount; ++i)
			Colliders(t.GetChild(i), found);
	}

	static Vector3[] Corners(Bounds b)
	{
		Vector3 c = b.m_Center;
		Vector3 e = b.m_Extents;
		Vector3[] corners = new Vector3[8];
		for (int i = 0; i < 8; ++i)
			corners[i] = new Vector3(c.x + ((i & 1) != 0 ? e.x : -e.x), c.y + ((i & 2) != 0 ? e.y : -e.y), c.z + ((i & 4) != 0 ? e.z : -e.z));
		return corners;
	}

	// With the shop open, the player walked 4.3 on and the camera settled
	// over it, every button on show lies in the band of shop touches and on
	// the screen; every entry put away lies below the screen, collider and
	// all.
	[Test]
	public static void TheButtonsOnShowLieInTheShopBandAndTheOthersBelowTheScreen()
	{
		GameTest.Begin();
		Playercontrol p = Player();
		p.myTransform.position = new Vector3(-31.5f, 0.0f, 0.0f);
		SetLevels(p, new[] { 5, 1, 1, 1, 1, 1 });
		p.ShowShop();
		p.myTransform.position = new Vector3(-35.8f, 0.0f, 0.0f);
		for (int i = 0; i < 300; ++i)
		{
			GameTest.Frames(1);
			p.UpdateCamera();
		}
		Camera camera = p.touchCamera;
		int shown = 0;
		System.Collections.Generic.List<Collider> buttons = new System.Collections.Generic.List<Collider>();
		Colliders(p.shopBoard, buttons);
		Assert.AreEqual(15, buttons.Count);
		foreach (Collider button in buttons)
		{
			bool onShow = button.transform.parent.localPosition.y == 0.0f;
			foreach (Vector3 corner in Corners(button.bounds))
			{
				Vector3 s = GameTest.OnScreen(camera, corner);
				if (onShow)
				{
					Assert.IsTrue(s.y > 120.0f && s.y < 240.0f, button.name + " at screen y " + s.y);
					Assert.IsTrue(s.x > 0.0f && s.x < 480.0f, button.name + " at screen x " + s.x);
				}
				else
				{
					Assert.IsTrue(s.y < 0.0f, button.name + " put away at screen y " + s.y);
				}
			}
			if (onShow)
				++shown;
		}
		// The five rows' entries at level 1 and the refill.
		Assert.AreEqual(6, shown);
	}

	// The open shop against our golden picture: the player 4.3 past the
	// place the shop opened at, the camera over the board, which
	// shows a third step, a second, two purchases of a weapon, a second step
	// of the fourth row and the refill. VORLAN_REGENERATE_GOLDEN=1 writes
	// the picture anew (GameTest.MatchesGolden).
	[Test]
	public static void TheOpenShopMatchesTheGoldenFrame()
	{
		GameTest.Begin();
		Playercontrol p = Player();
		SetLevels(p, new[] { 4, 2, 1, 0, 1, 0 });
		p.myTransform.position = new Vector3(-31.5f, 0.0f, 0.0f);
		p.ShowShop();
		p.myTransform.position = new Vector3(-35.8f, 0.0f, 0.0f);
		p.myAnimation.Play(GameNames.ClipStandPrefix + 1);
		// The camera where it settles behind the player facing forward, set
		// at once (eased there, its last bits would depend on the frames
		// before), and the backdrop brought along, a piece a step.
		p.cameraTransform.position = new Vector3(-36.5f, 0.8321476f, 24.37534f);
		for (int i = 0; i < 12; ++i)
			p.WrapBackground();
		GameTest.Frames(30);

		GameTest.MatchesGolden("Game/Tests/Shop.golden.png", "vorlan-shop");
	}
}
