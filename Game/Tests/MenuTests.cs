using System;
using VorlanEngine;
using VorlanTests;

// The older menu in its own level: one tap both opens the menu and chooses,
// and once dark the street's level loads, once.
public static class MenuTests
{
	const float kTargetsY = 63.0f;
	const float kNewGameX = 92.0f;

	static MenuSequence LoadMenu()
	{
		GameTest.BeginAtTitle();
		Application.LoadLevel(GameNames.LevelMenu);
		GameTest.Frames(1);
		Camera main = Camera.main;
		Assert.IsTrue(main != null, "the menu's level has no main camera");
		MenuSequence menu = (MenuSequence)main.GetComponent(typeof(MenuSequence));
		Assert.IsTrue(menu != null, "the menu's camera has no menu");
		Assert.IsTrue(GameObject.FindWithTag(GameNames.TagPlayer) == null, "the street is still loaded");
		return menu;
	}

	[Test]
	public static void OneTapOpensAndChoosesAndTheStreetLoadsOnce()
	{
		MenuSequence menu = LoadMenu();
		Assert.IsTrue(menu.menuFade.gameObject.active && menu.menuFade.renderer.material.color.a == 1.0f, "the menu does not fade in");
		float seconds = GameTest.FramesUntil(delegate { return menu.menuTimer == 10.0f; }, 300);
		Assert.IsTrue(seconds > 0.0f, "the menu's timeline does not reach 10");
		Assert.IsTrue(menu.menuSound.isPlaying, "no menu sound at 4 s");
		GameTest.FramesUntil(delegate { return menu.menuTimer == 15.0f; }, 120);
		GameTest.Frames(30);

		string log = GameTest.Captured(delegate {
			GameTest.Touch(1, iPhoneTouchPhase.Began, kNewGameX, kTargetsY);
			GameTest.Frames(1);
		});
		GameTest.Touch(1, iPhoneTouchPhase.Ended, kNewGameX, kTargetsY);
		Assert.AreEqual(25.0f, menu.menuTimer);
		Assert.Contains("title: menu open", log);
		Assert.Contains("title: chose new game", log);
		Assert.IsTrue(menu.targetScreen1.active && !menu.targetScreen2.active && !menu.targetScreen3.active, "the wrong screen");
		Assert.AreEqual(GameNames.FadeModeDarken, menu.menuFade.fadeMode);
		int[] values = { 100, 20, 100, 5, 50, 1, 0, 0, 100, 100, 1, 1, 0, 0, 0, 0 };
		for (int i = 0; i < values.Length; ++i)
			Assert.AreEqual(values[i], PlayerPrefs.GetInt(SavedProgress.Key(i)));

		// Dark after 1.25 s; the street follows.
		seconds = GameTest.FramesUntil(delegate { return GameObject.FindWithTag(GameNames.TagPlayer) != null; }, 200);
		Assert.IsTrue(seconds > 1.2f && seconds < 1.4f, "the street loaded after " + seconds + " s");
		Assert.AreEqual(GameNames.LevelStreet, Application.loadedLevelName);
		GameObject player = GameObject.FindWithTag(GameNames.TagPlayer);
		GameTest.Frames(10);
		Assert.IsTrue(GameObject.FindWithTag(GameNames.TagPlayer) == player, "the street loaded again");
	}
}
