using System;
using VorlanEngine;
using VorlanTests;

// A load of the game's scene draws the same pictures, with the same GL
// calls, whichever load of the run it is: nothing that outlives a load (the
// clock's start-up steps, the device's cached state, the textures'
// filtering, the generators) changes a frame. Run first in a run of its own
// too (Game.SceneReloadsDrawAlike), where its first load is the run's first.
public static class SceneReloadTests
{
	// The title six seconds after the load: the logo bobbing on its idle
	// clip, timed by the title's timer from the load on.
	static void Title()
	{
		GameTest.BeginAtTitle();
		GameTest.Frames(359);
	}

	// The street two units ahead of the player after six frames of 1/30 s:
	// the backdrop's windows, the houses and the HUD's controls on screen.
	static void Street()
	{
		GameTest.Begin();
		Playercontrol p = PlayercontrolTests.ScenePlayer();
		float x = p.myTransform.position.x;
		p.cameraTransform.position = new Vector3(x - 2.0f, 0.8321476f, 24.37534f);
		for (int i = 0; i < 6; ++i)
			GameTest.Frame(1.0f / 30.0f);
	}

	struct Case
	{
		public string name;
		public Action load;
	}

	// The first GL call of the later frame unlike the first frame's, or null.
	static string FirstUnlikeCall(string[] first, string[] later)
	{
		for (int i = 0; i < Math.Max(first.Length, later.Length); ++i)
		{
			string expected = i < first.Length ? first[i] : "nothing";
			string actual = i < later.Length ? later[i] : "nothing";
			if (expected != actual)
				return "call " + i + " is " + actual + " where the first load made " + expected;
		}
		return null;
	}

	[Test]
	public static void EveryLoadOfTheSceneDrawsTheSameFrame()
	{
		// The title first: in a run of its own, its first load is the run's.
		Case[] cases = {
			new Case { name = "the title", load = Title },
			new Case { name = "the street", load = Street },
		};
		foreach (Case c in cases)
		{
			int width;
			string[] firstCalls;
			c.load();
			Color[] first = GameTest.NextFrame("vorlan-scene-reload", out width, out firstCalls);
			for (int load = 2; load <= 3; ++load)
			{
				string[] calls;
				c.load();
				Color[] later = GameTest.NextFrame("vorlan-scene-reload", out width, out calls);
				string unlike = FirstUnlikeCall(firstCalls, calls);
				Assert.IsTrue(unlike == null, c.name + ", load " + load + ": " + unlike);
				Assert.AreEqual(first.Length, later.Length);
				int differing = 0;
				int at = -1;
				for (int i = 0; i < first.Length; ++i)
				{
					if (first[i].r != later[i].r || first[i].g != later[i].g || first[i].b != later[i].b)
					{
						if (at < 0)
							at = i;
						++differing;
					}
				}
				Assert.IsTrue(differing == 0, c.name + ": " + differing + " pixels of load " + load + " unlike the first load's, the first at (" + (at % width) + ", " + (at / width) + ")");
			}
		}
	}
}
