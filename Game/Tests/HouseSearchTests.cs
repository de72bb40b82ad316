using System;
using VorlanEngine;
using VorlanTests;

// The search of a house and its loot popup, on the scene's player with its
// own popups and reward sound, and a door at the origin.
public static class HouseSearchTests
{
	sealed class Fixture : IDisposable
	{
		public readonly TestScene scene = new TestScene();
		public readonly Playercontrol player = PlayercontrolTests.ScenePlayer();
		public readonly Transform door;
		// The scene's sixteen popup prefabs in the order of the player's fields.
		public readonly Transform[] popups;

		public Fixture()
		{
			door = scene.Create("door").transform;
			door.position = new Vector3(0.0f, 0.0f, 0.0f);
			player.houseDoor = door;
			popups = HouseContentTests.LootPrefabs(player);
		}

		public HouseScript House(string name, int value)
		{
			HouseScript house = scene.Add<HouseScript>(scene.Create("house " + name));
			house.houseName = name;
			house.houseValue = value;
			return house;
		}

		public int[] Stock()
		{
			return new[] { player.money, player.ammo1, player.ammo2, player.ammo3, player.ammo4, player.ammo5 };
		}

		public void Dispose()
		{
			if (player.lootPopup)
				VorlanEngine.Object.Destroy(player.lootPopup.gameObject);
			scene.Dispose();
		}
	}

	// A name, what it adds to money and the five ammunition counts, and the
	// popup it shows (-1: none).
	sealed class Case
	{
		public string name;
		public int[] adds;
		public int popup;
	}

	static Case Ammo(string kind, string grade, int field, int amount, int popup)
	{
		int[] adds = new int[6];
		adds[field] = amount;
		return new Case { name = kind + grade, adds = adds, popup = popup };
	}

	static readonly Case[] kCases = {
		new Case { name = GameNames.SaveKeyMoney, adds = new[] { 37, 0, 0, 0, 0, 0 }, popup = 0 },
		Ammo(GameNames.SaveKeyAmmo1, GameNames.DigitChar0, 1, 25, 1),
		Ammo(GameNames.SaveKeyAmmo1, GameNames.DigitChar1, 1, 50, 2),
		Ammo(GameNames.SaveKeyAmmo1, GameNames.DigitChar2, 1, 100, 3),
		Ammo(GameNames.HouseKindAmmo2, GameNames.DigitChar0, 2, 5, 4),
		Ammo(GameNames.HouseKindAmmo2, GameNames.DigitChar1, 2, 10, 5),
		Ammo(GameNames.HouseKindAmmo2, GameNames.DigitChar2, 2, 20, 6),
		Ammo(GameNames.HouseKindAmmo3, GameNames.DigitChar0, 3, 25, 7),
		Ammo(GameNames.HouseKindAmmo3, GameNames.DigitChar1, 3, 50, 8),
		Ammo(GameNames.HouseKindAmmo3, GameNames.DigitChar2, 3, 100, 9),
		Ammo(GameNames.SaveKeyAmmo4, GameNames.DigitChar0, 4, 5, 10),
		Ammo(GameNames.SaveKeyAmmo4, GameNames.DigitChar1, 4, 10, 11),
		Ammo(GameNames.SaveKeyAmmo4, GameNames.DigitChar2, 4, 20, 12),
		Ammo(GameNames.SaveKeyAmmo5, GameNames.DigitChar0, 5, 25, 13),
		Ammo(GameNames.SaveKeyAmmo5, GameNames.DigitChar1, 5, 50, 14),
		Ammo(GameNames.SaveKeyAmmo5, GameNames.DigitChar2, 5, 100, 15),
		// Not one of the sixteen: searched, nothing found, no popup.
		new Case { name = GameNames.SaveKeyAmmo1 + GameNames.DigitChar3, adds = new int[6], popup = -1 },
	};

	[Test]
	public static void EachOfTheSixteenNamesGivesItsLootAndPopupOnce()
	{
		foreach (Case c in kCases)
		{
			GameTest.Begin();
			using (Fixture f = new Fixture())
			{
				HouseScript house = f.House(c.name, 37);
				int[] before = f.Stock();
				Assert.IsFalse(f.player.rewardSound.isPlaying, c.name + ": the reward sounds before the search");
				string log = GameTest.Captured(() => f.player.SearchHouse(house));
				Assert.IsTrue(house.searched, c.name + ": searched");
				Assert.IsTrue(f.player.rewardSound.isPlaying, c.name + ": no reward sound");
				Assert.Contains("game: house searched " + c.name + " value=37", log);
				int[] after = f.Stock();
				for (int i = 0; i < after.Length; ++i)
				{
					if (after[i] != before[i] + c.adds[i])
						Assert.Fail(c.name + ": stock " + i + " went from " + before[i] + " to " + after[i] + ", expected +" + c.adds[i]);
				}
				if (c.popup < 0)
				{
					Assert.IsFalse((bool)f.player.lootPopup, c.name + ": a popup");
					continue;
				}
				Transform popup = f.player.lootPopup;
				Assert.IsTrue((bool)popup, c.name + ": no popup");
				Assert.AreEqual(f.popups[c.popup].name + "(Clone)", popup.name);
				GameTest.AreNear(new Vector3(0.0f, 1.3f, 2.0f), popup.position, 1e-5f, c.name + ": popup at " + popup.position);
				GameTest.AreNear(new Vector3(1.4f, 1.4f, 1.4f), popup.localScale, 1e-5f, c.name + ": popup scale");
				// A second search of the same house finds nothing and says
				// nothing.
				Assert.IsFalse(GameTest.Captured(() => f.player.SearchHouse(house)).Contains("house searched"), c.name + ": searched twice");
				int[] again = f.Stock();
				for (int i = 0; i < again.Length; ++i)
					Assert.AreEqual(after[i], again[i]);
				Assert.AreSame(popup, f.player.lootPopup);
			}
		}
	}

	[Test]
	public static void AmmunitionStopsAt999AndMoneyNever()
	{
		GameTest.Begin();
		using (Fixture f = new Fixture())
		{
			f.player.ammo1 = 990;
			f.player.money = 5000;
			f.player.SearchHouse(f.House(GameNames.SaveKeyAmmo1 + GameNames.DigitChar2, 0));
			Assert.AreEqual(999, f.player.ammo1);
			f.player.SearchHouse(f.House(GameNames.SaveKeyMoney, 40));
			Assert.AreEqual(5040, f.player.money);
		}
	}

	[Test]
	public static void ThePopupRisesShrinksAndGoesAtTwoAndAHalfUp()
	{
		GameTest.Begin();
		using (Fixture f = new Fixture())
		{
			f.player.SearchHouse(f.House(GameNames.SaveKeyMoney, 40));
			GameObject popup = f.player.lootPopup.gameObject;
			GameTest.Frames(1);
			f.player.UpdateLootPopup();
			Assert.IsTrue(Math.Abs(f.player.lootPopup.position.y - (1.3f + 0.4f * GameTest.kFrame)) < 1e-5f, "rises 0.4 units a second");
			float shrunk = 1.4f + (0.9f - 1.4f) * 8.0f * GameTest.kFrame;
			Assert.IsTrue(Math.Abs(f.player.lootPopup.localScale.x - shrunk) < 1e-5f, "shrinks toward 0.9");
			// 1.2 units at 0.4 a second: about 180 frames; the step that
			// takes it to 2.5 or above removes it, none before.
			int updates = 1;
			while (f.player.lootPopup.position.y < 2.5f && updates < 400)
			{
				GameTest.Frames(1);
				Assert.IsTrue(Native.IsAlive(popup), "removed below 2.5, after " + updates + " steps");
				f.player.UpdateLootPopup();
				++updates;
			}
			Assert.IsTrue(Math.Abs(updates - 180) <= 1, "reached 2.5 after " + updates + " steps, expected 3 s");
			GameTest.Frames(1);
			Assert.IsFalse(Native.IsAlive(popup), "still there after reaching 2.5");
			// Without a popup the step does nothing.
			f.player.UpdateLootPopup();
		}
	}

	[Test]
	public static void ASecondSearchReplacesARisingPopup()
	{
		GameTest.Begin();
		using (Fixture f = new Fixture())
		{
			f.player.SearchHouse(f.House(GameNames.SaveKeyMoney, 40));
			GameObject first = f.player.lootPopup.gameObject;
			f.player.SearchHouse(f.House(GameNames.SaveKeyAmmo4 + GameNames.DigitChar0, 0));
			GameTest.Frames(1);
			Assert.IsFalse(Native.IsAlive(first), "the older popup left frozen in the street");
			Assert.IsTrue((bool)f.player.lootPopup, "the newer popup");
		}
	}
}
