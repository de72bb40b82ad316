using System;
using VorlanEngine;
using VorlanTests;

// The scene's screen fade driven through its modes.
public static class FadeOverlayTests
{
	// A case: the overlay's state at the start, then checks after runs of
	// frames of 1/60 s (each check runs its frames, then looks).
	sealed class Case
	{
		public string name;
		public string mode;
		public float timer;
		public float alpha;
		public Check[] checks;
	}

	sealed class Check
	{
		// Frames of 1/60 s, or one frame of that many seconds when above 0.
		public int frames;
		public float seconds;
		// Null when the check passes, else what is wrong.
		public Func<FadeOverlay, string> expect;
	}

	static Check After(int frames, Func<FadeOverlay, string> expect)
	{
		return new Check { frames = frames, expect = expect };
	}

	static Check AfterFrameOf(float seconds, Func<FadeOverlay, string> expect)
	{
		return new Check { seconds = seconds, expect = expect };
	}

	static float Alpha(FadeOverlay fade)
	{
		return fade.renderer.material.color.a;
	}

	static void SetAlpha(FadeOverlay fade, float alpha)
	{
		Color color = fade.renderer.material.color;
		color.a = alpha;
		fade.renderer.material.color = color;
	}

	static string State(FadeOverlay fade)
	{
		return "alpha " + Alpha(fade).ToString("R") + ", timer " + fade.fadeTimer.ToString("R") + ", " + (fade.gameObject.active ? "active" : "inactive");
	}

	static Func<FadeOverlay, string> Expect(Func<FadeOverlay, bool> holds, string what)
	{
		return fade => holds(fade) ? null : what + " (" + State(fade) + ")";
	}

	static readonly Case[] kCases = {
		// Clearing from opaque: a second's hold, a second's fade, then off
		// with the timer back at 0 and the alpha at exactly 0.
		new Case { name = "clearing", mode = GameNames.FadeModeClear, timer = 0.0f, alpha = 1.0f, checks = new[] {
			After(59, Expect(f => Alpha(f) == 1.0f && f.gameObject.active, "held opaque for the first second")),
			After(2, Expect(f => Alpha(f) < 1.0f && f.gameObject.active, "fading after the hold")),
			After(57, Expect(f => Alpha(f) > 0.0f && f.gameObject.active, "not yet clear before two seconds")),
			After(4, Expect(f => !f.gameObject.active && f.fadeTimer == 0.0f && Alpha(f) == 0.0f, "off at two seconds, timer 0, alpha exactly 0")),
		} },
		// Darkening from transparent: opaque, exactly, after 1.25 s, and it
		// stays so with the object on.
		new Case { name = "darkening", mode = GameNames.FadeModeDarken, timer = 0.0f, alpha = 0.0f, checks = new[] {
			After(1, Expect(f => Alpha(f) > 0.0f, "darkening at once")),
			After(73, Expect(f => Alpha(f) < 1.0f, "not opaque before 1.25 s")),
			After(2, Expect(f => Alpha(f) == 1.0f && f.gameObject.active, "exactly opaque at 1.25 s")),
			After(60, Expect(f => Alpha(f) == 1.0f && f.gameObject.active, "still opaque and on")),
		} },
		// The mode changed without resetting a timer that is past 1 s: the
		// clearing starts in the next frame, with no hold.
		new Case { name = "darkening, then clearing", mode = GameNames.FadeModeDarken, timer = 0.0f, alpha = 0.0f, checks = new[] {
			After(90, Expect(f => { bool opaque = Alpha(f) == 1.0f && f.fadeTimer > 1.0f; f.fadeMode = GameNames.FadeModeClear; return opaque; }, "opaque after 1.5 s")),
			After(1, Expect(f => Alpha(f) < 1.0f, "clearing at once")),
			After(60, Expect(f => !f.gameObject.active && Alpha(f) == 0.0f, "clear and off a second later")),
		} },
		// Any other mode freezes the alpha; only the timer runs.
		new Case { name = "another mode", mode = "sepia", timer = 0.0f, alpha = 0.5f, checks = new[] {
			After(30, Expect(f => Alpha(f) == 0.5f && f.gameObject.active && Math.Abs(f.fadeTimer - 0.5f) < 0.001f, "alpha kept, timer grown")),
		} },
		// A darkening that follows a clearing whose last frame overshot
		// starts from exactly transparent: its first frame adds 0.8 x the
		// frame time to 0.
		new Case { name = "clearing, then darkening", mode = GameNames.FadeModeClear, timer = 1.0f, alpha = 0.1f, checks = new[] {
			AfterFrameOf(0.3f, Expect(f => { bool off = !f.gameObject.active && Alpha(f) == 0.0f; f.gameObject.active = true; f.fadeMode = GameNames.FadeModeDarken; return off; }, "off and exactly transparent after the clearing")),
			After(1, Expect(f => Math.Abs(Alpha(f) - 0.8f * GameTest.kFrame) < 1e-6f, "the first darkening step from 0")),
		} },
	};

	[Test]
	public static void ModesClearDarkenAndFreeze()
	{
		foreach (Case c in kCases)
		{
			GameTest.Begin();
			FadeOverlay fade = (FadeOverlay)GameTest.Object(SceneNames.ScreenFade).GetComponent(typeof(FadeOverlay));
			fade.gameObject.active = true;
			fade.fadeMode = c.mode;
			fade.fadeTimer = c.timer;
			SetAlpha(fade, c.alpha);
			int frames = 0;
			foreach (Check check in c.checks)
			{
				if (check.seconds > 0.0f)
					GameTest.Frame(check.seconds);
				else
					GameTest.Frames(check.frames);
				frames += check.seconds > 0.0f ? 1 : check.frames;
				string wrong = check.expect(fade);
				if (wrong != null)
					Assert.Fail(c.name + ", after " + frames + " frames: " + wrong);
			}
		}
	}

	[Test]
	public static void TheSceneFadeRestsOffAndTransparent()
	{
		GameTest.Begin();
		GameObject screenFade = GameTest.Object(SceneNames.ScreenFade);
		FadeOverlay fade = (FadeOverlay)screenFade.GetComponent(typeof(FadeOverlay));
		Assert.IsFalse(screenFade.active, "the screen fade is on at load");
		Assert.AreEqual(0.0f, Alpha(fade));
		Assert.AreEqual(Color.black.r, fade.renderer.material.color.r);
		Assert.AreEqual(LayerMask.INTERNAL_CALL_NameToLayer(GameNames.LayerHUD), screenFade.layer);
	}
}
