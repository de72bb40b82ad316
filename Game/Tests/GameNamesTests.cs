using System;
using System.Collections.Generic;
using System.Reflection;
using VorlanEngine;
using VorlanTests;

// The table of names: texts that are compared differ, except the roles that
// share one text on purpose; the texts the scene is built with are the ones
// it holds.
public static class GameNamesTests
{
	// Every constant of the table, name -> text.
	static Dictionary<string, string> Constants()
	{
		Dictionary<string, string> constants = new Dictionary<string, string>();
		foreach (FieldInfo field in typeof(GameNames).GetFields(BindingFlags.Public | BindingFlags.Static))
		{
			if (field.IsLiteral && field.FieldType == typeof(string))
				constants[field.Name] = (string)field.GetRawConstantValue();
		}
		return constants;
	}

	// The roles that share one text: a hit kind that is also a weapon's name
	// or a clip's, the zombie's emerge clip (played by the spawners too), the
	// day banner's clip (named like the title's), the level the older menu
	// loads, and the bones that the player's and the zombies' skeletons
	// share. Nothing compares the members of a set with each other.
	static readonly string[][] kShared = {
		new[] { "HitKindA", "HitKindShot" },
		new[] { "HitKindB", "WeaponNameD" },
		new[] { "HitKindC", "HitKindE1" },
		new[] { "ClipFirePrefix", "HitKindD" },
		new[] { "ClipEffectE3", "HitKindE" },
		new[] { "ClipEmerge", "ZombieClipEmerge" },
		new[] { "ClipAppear", "TitleClipSaved" },
		new[] { "LevelStreet", "MenuNextLevel" },
		new[] { "MixBoneA", "ZombieBone5" },
		new[] { "MixBoneB", "ZombieBone8" },
	};

	[Test]
	public static void OnlyTheSharedRolesShareATextAndNoTextIsEmpty()
	{
		Dictionary<string, List<string>> byText = new Dictionary<string, List<string>>();
		foreach (KeyValuePair<string, string> constant in Constants())
		{
			Assert.IsFalse(string.IsNullOrEmpty(constant.Value), constant.Key + " is empty");
			if (!byText.ContainsKey(constant.Value))
				byText[constant.Value] = new List<string>();
			byText[constant.Value].Add(constant.Key);
		}
		HashSet<string> allowed = new HashSet<string>();
		foreach (string[] set in kShared)
		{
			string[] sorted = (string[])set.Clone();
			Array.Sort(sorted, StringComparer.Ordinal);
			allowed.Add(string.Join(" = ", sorted));
		}
		foreach (KeyValuePair<string, List<string>> text in byText)
		{
			if (text.Value.Count < 2)
				continue;
			text.Value.Sort(StringComparer.Ordinal);
			string names = string.Join(" = ", text.Value.ToArray());
			Assert.IsTrue(allowed.Remove(names), "\"" + text.Key + "\" is shared by " + names);
		}
		Assert.AreEqual(0, allowed.Count);
	}

	static readonly string[] kDigits = {
		GameNames.DigitChar0, GameNames.DigitChar1, GameNames.DigitChar2, GameNames.DigitChar3, GameNames.DigitChar4,
		GameNames.DigitChar5, GameNames.DigitChar6, GameNames.DigitChar7, GameNames.DigitChar8, GameNames.DigitChar9,
	};

	static void AddNumbered(List<string> names, string prefix, int first, int last)
	{
		for (int k = first; k <= last; ++k)
			names.Add(prefix + k);
	}

	static void AssertDistinct(string what, List<string> names)
	{
		HashSet<string> seen = new HashSet<string>();
		foreach (string name in names)
			Assert.IsTrue(seen.Add(name), what + ": \"" + name + "\" twice");
	}

	[Test]
	public static void NamesBuiltFromPrefixesStayDistinct()
	{
		for (int d = 0; d < 10; ++d)
			Assert.AreEqual(d.ToString(), kDigits[d]);

		// Every prefix ends in a non-digit, so the number after it reads
		// back unambiguously.
		string[] prefixes = {
			GameNames.ClipStandPrefix, GameNames.ClipWalkPrefix, GameNames.ClipFirePrefix, GameNames.ClipWalkFirePrefix, GameNames.ClipHitPrefix,
			GameNames.ClipReappearPrefix, GameNames.DebrisName1, GameNames.DebrisName2, GameNames.DebrisName3, GameNames.DebrisName4,
			GameNames.DebrisName5, GameNames.DebrisName6, GameNames.MarkName1, GameNames.MarkName2, GameNames.MarkName3,
			GameNames.ShellNameDefault, GameNames.ShellNameB, GameNames.MoneySlotName, GameNames.AmmoDigitName, GameNames.AmmoSlotName,
			GameNames.DaySlotName, GameNames.BestDaySlotName, GameNames.BestKillsSlotName, GameNames.GameOverDaySlotName,
			GameNames.GameOverKillSlotName, GameNames.ShopRowDefault, GameNames.ShopRowB, GameNames.ShopRowC, GameNames.ShopRowD,
			GameNames.ShopRowE, GameNames.SaveKeyMoney, GameNames.SaveKeyAmmo1, GameNames.HouseKindAmmo2, GameNames.HouseKindAmmo3,
			GameNames.SaveKeyAmmo4, GameNames.SaveKeyAmmo5, GameNames.WeaponNameDefault, GameNames.WeaponNameB, GameNames.WeaponNameC,
			GameNames.WeaponNameD, GameNames.WeaponNameE,
		};
		foreach (string prefix in prefixes)
			Assert.IsFalse(char.IsDigit(prefix[prefix.Length - 1]), "the prefix \"" + prefix + "\" ends in a digit");

		// The sixteen house names.
		List<string> houses = new List<string> { GameNames.SaveKeyMoney };
		foreach (string kind in new[] { GameNames.SaveKeyAmmo1, GameNames.HouseKindAmmo2, GameNames.HouseKindAmmo3, GameNames.SaveKeyAmmo4, GameNames.SaveKeyAmmo5 })
		{
			foreach (string grade in new[] { GameNames.DigitChar0, GameNames.DigitChar1, GameNames.DigitChar2 })
				houses.Add(kind + grade);
		}
		AssertDistinct("houses", houses);

		// The children of the debris pool.
		List<string> pool = new List<string>();
		AddNumbered(pool, GameNames.DebrisName1, 1, 15);
		foreach (string prefix in new[] { GameNames.DebrisName2, GameNames.DebrisName3, GameNames.DebrisName4, GameNames.DebrisName5, GameNames.DebrisName6, GameNames.MarkName1, GameNames.MarkName2 })
			AddNumbered(pool, prefix, 1, 5);
		AddNumbered(pool, GameNames.MarkName3, 1, 15);
		AddNumbered(pool, GameNames.ShellNameDefault, 1, 18);
		AddNumbered(pool, GameNames.ShellNameB, 1, 2);
		AssertDistinct("debris pool", pool);

		// The children of the HUD root.
		string[] weapons = { GameNames.WeaponNameDefault, GameNames.WeaponNameB, GameNames.WeaponNameC, GameNames.WeaponNameD, GameNames.WeaponNameE };
		List<string> hud = new List<string> { GameNames.IconSlotName };
		foreach (string digit in kDigits)
		{
			AddNumbered(hud, GameNames.SaveKeyMoney + digit, 1, 4);
			AddNumbered(hud, GameNames.AmmoDigitName + digit, 1, 3);
		}
		AddNumbered(hud, GameNames.MoneySlotName, 1, 5);
		AddNumbered(hud, GameNames.AmmoSlotName, 1, 3);
		foreach (string weapon in weapons)
		{
			hud.Add(weapon + GameNames.DigitChar0);
			hud.Add(weapon + GameNames.DigitChar1);
		}
		AssertDistinct("HUD", hud);

		// The requests a weapon selection compares: the five names and the
		// cycle. The five hit kinds a zombie tells apart.
		List<string> requests = new List<string>(weapons);
		requests.Add(GameNames.WeaponCycleRequest);
		AssertDistinct("weapon requests", requests);
		AssertDistinct("hit kinds", new List<string> { GameNames.HitKindA, GameNames.HitKindB, GameNames.HitKindC, GameNames.HitKindD, GameNames.HitKindE });

		// The player's 37 clips, and the zombie's 20 (with the shared hit
		// and part clips).
		List<string> player = new List<string> { GameNames.ClipDeath, GameNames.ClipPartA, GameNames.ClipPartB, GameNames.ClipPartC, GameNames.ClipPartD };
		foreach (string prefix in new[] { GameNames.ClipStandPrefix, GameNames.ClipWalkPrefix, GameNames.ClipFirePrefix, GameNames.ClipWalkFirePrefix, GameNames.ClipHitPrefix, GameNames.ClipReappearPrefix })
			AddNumbered(player, prefix, 1, 6);
		AssertDistinct("player clips", player);
		Assert.AreEqual(GameNames.ClipWalkFirePrefix + 6, GameNames.ClipWalkFire6);
		List<string> zombie = new List<string> {
			GameNames.ZombieClipWalk, GameNames.ZombieClipEmerge, GameNames.ZombieClipAttack, GameNames.ZombieClipStagger, GameNames.ZombieClipEffectA,
			GameNames.ZombieClipEffectB, GameNames.ZombieClipDeathA, GameNames.ZombieClipDeathB, GameNames.ZombieClipDeathC, GameNames.ZombieClipDeathD,
			GameNames.ZombieClipDeathBurn, GameNames.ZombieClipPlayerDown, GameNames.ClipPartA, GameNames.ClipPartB, GameNames.ClipPartC, GameNames.ClipPartD,
		};
		AddNumbered(zombie, GameNames.ClipHitPrefix, 1, 4);
		AssertDistinct("zombie clips", zombie);

		// The shop's entries and buttons.
		List<string> shop = new List<string> {
			GameNames.ShopButtonDefault2, GameNames.ShopButtonDefault3, GameNames.ShopButtonB1, GameNames.ShopButtonB2, GameNames.ShopButtonB3,
			GameNames.ShopButtonC1, GameNames.ShopButtonC2, GameNames.ShopButtonC3, GameNames.ShopButtonD1, GameNames.ShopButtonD2, GameNames.ShopButtonD3,
			GameNames.ShopButtonE1, GameNames.ShopButtonE2, GameNames.ShopButtonE3, GameNames.ShopButtonHealth,
		};
		foreach (string row in new[] { GameNames.ShopRowDefault, GameNames.ShopRowB, GameNames.ShopRowC, GameNames.ShopRowD, GameNames.ShopRowE })
			AddNumbered(shop, row, 0, 2);
		AssertDistinct("shop", shop);

		// The saved run's sixteen keys and the two best values.
		AssertDistinct("preference keys", new List<string> {
			GameNames.SaveKeyAmmo1, GameNames.SaveKeyAmmo2, GameNames.SaveKeyAmmo3, GameNames.SaveKeyAmmo4, GameNames.SaveKeyAmmo5,
			GameNames.SaveKeyDay, GameNames.SaveKeyKills, GameNames.SaveKeyMoney, GameNames.SaveKeyHealth, GameNames.SaveKeyMaxHealth,
			GameNames.SaveKeyUpgrade0, GameNames.SaveKeyUpgrade1, GameNames.SaveKeyUpgrade2, GameNames.SaveKeyUpgrade3, GameNames.SaveKeyUpgrade4,
			GameNames.SaveKeyUpgrade5, GameNames.SaveKeyBestDay, GameNames.SaveKeyBestKills,
		});
		AssertDistinct("fade modes", new List<string> { GameNames.FadeModeClear, GameNames.FadeModeDarken });
		Assert.AreEqual(1, GameNames.KeyDebugA.Length);
		Assert.AreEqual(1, GameNames.KeyDebugB.Length);
	}

	// The first user tag and layer numbers.
	const int kFirstUserTag = 20000;
	const int kFirstUserLayer = 8;

	[Test]
	public static void TheSceneHoldsTheTablesTagsLayersAndLevels()
	{
		GameTest.Begin();
		using (TestScene scene = new TestScene())
		{
			GameObject go = scene.Create("tagged");
			for (int i = 0; i < GameNames.Tags.Length; ++i)
			{
				Native.SetTagNumber(go.GetHashCode(), kFirstUserTag + i);
				Assert.AreEqual(GameNames.Tags[i], go.tag);
			}
			// The player's tag is one of the engine's own.
			go.tag = GameNames.TagPlayer;
			Assert.AreEqual(GameNames.TagPlayer, go.tag);
		}
		AssertDistinct("tags", new List<string>(GameNames.Tags));
		for (int i = 0; i < GameNames.Layers.Length; ++i)
		{
			Assert.AreEqual(kFirstUserLayer + i, LayerMask.INTERNAL_CALL_NameToLayer(GameNames.Layers[i]));
			Assert.AreEqual(GameNames.Layers[i], LayerMask.INTERNAL_CALL_LayerToName(kFirstUserLayer + i));
		}
		Assert.AreEqual("", LayerMask.INTERNAL_CALL_LayerToName(kFirstUserLayer + GameNames.Layers.Length));
		Assert.AreEqual(GameNames.Levels.Length, Application.levelCount);
		Assert.AreEqual(GameNames.Levels[0], Application.loadedLevelName);
	}
}
