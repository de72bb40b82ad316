using System;
using VorlanEngine;
using VorlanTests;

// The touch controls drawn on the HUD, where their touch regions are; the
// walk buttons' pressed looks resting below the screen; the day-complete
// card, off at load, popped in by its clip; the effects in the street.
public static class GameControlsTests
{
	const float kRestY = -4.37f;
	const float kPressedY = -2.37f;

	static Camera HudCamera()
	{
		return GameTest.Object(SceneNames.HudCamera).camera;
	}

	static Transform HudRoot()
	{
		return GameTest.Object(SceneNames.HudRoot).transform;
	}

	// The screen rectangle (x0, y0, x1, y1) a HUD quad of the root covers.
	static float[] ScreenRect(Transform quad)
	{
		Camera camera = HudCamera();
		Vector3 p = quad.localPosition;
		float hx = quad.localScale.x * 0.5f;
		float hy = quad.localScale.y * 0.5f;
		Transform root = quad.parent;
		Vector3 a = new Vector3(p.x - hx, p.y - hy, p.z);
		Vector3 b = new Vector3(p.x + hx, p.y + hy, p.z);
		a = root.INTERNAL_CALL_TransformPoint(ref a);
		b = root.INTERNAL_CALL_TransformPoint(ref b);
		Vector3 sa = camera.INTERNAL_CALL_WorldToScreenPoint(ref a);
		Vector3 sb = camera.INTERNAL_CALL_WorldToScreenPoint(ref b);
		return new[] { Math.Min(sa.x, sb.x), Math.Min(sa.y, sb.y), Math.Max(sa.x, sb.x), Math.Max(sa.y, sb.y) };
	}

	// A control's picture and the touch region it must lie in.
	sealed class Control
	{
		public string name;
		public float x0, y0, x1, y1;
	}

	static readonly Control[] kControls = {
		new Control { name = "Walk Forward Arrow", x0 = 400, y0 = -20, x1 = 480, y1 = 80 },
		new Control { name = "Walk Back Arrow", x0 = 0, y0 = -20, x1 = 80, y1 = 80 },
		new Control { name = "Fire Bar", x0 = 100, y0 = -20, x1 = 380, y1 = 80 },
		new Control { name = "Weapon Switch", x0 = 0, y0 = 240, x1 = 80, y1 = 340 },
	};

	[Test]
	public static void EachControlIsDrawnInsideItsTouchRegion()
	{
		GameTest.Begin();
		foreach (Control c in kControls)
		{
			Transform control = HudRoot().Find(c.name);
			Assert.IsTrue(control != null, "the HUD has no " + c.name);
			Assert.IsTrue(control.renderer != null && control.renderer.enabled, c.name + " is not drawn");
			Assert.AreEqual(HudRoot().gameObject.layer, control.gameObject.layer);
			float[] r = ScreenRect(control);
			bool inside = r[0] >= c.x0 && r[1] >= c.y0 && r[2] <= c.x1 && r[3] <= c.y1;
			Assert.IsTrue(inside, c.name + " covers (" + r[0] + ", " + r[1] + ")-(" + r[2] + ", " + r[3] + ")");
			// Most of it on the screen.
			Assert.IsTrue(r[2] - r[0] >= 40.0f && Math.Min(r[3], 320.0f) - Math.Max(r[1], 0.0f) >= 35.0f, c.name + " is too small to see");
		}
	}

	// The pressed looks rest below the screen; brought up to -2.37 each
	// lies over its arrow and lights it.
	[Test]
	public static void APressedLookRisesOverItsArrow()
	{
		GameTest.Begin();
		Playercontrol player = PlayercontrolTests.ScenePlayer();
		Transform[] looks = { player.rightButtonVisual, player.leftButtonVisual };
		string[] arrows = { "Walk Forward Arrow", "Walk Back Arrow" };
		for (int i = 0; i < 2; ++i)
		{
			Transform look = looks[i];
			Assert.IsTrue(look != null, arrows[i] + ": no pressed look");
			Assert.AreSame(HudRoot(), look.parent);
			GameTest.AreNear(kRestY, look.localPosition.y, 1e-6f, arrows[i] + "'s pressed look at rest");
			Transform arrow = HudRoot().Find(arrows[i]);
			float[] r = ScreenRect(arrow);
			Assert.IsTrue(r[3] > 0.0f, "the arrow is below the screen");
			float[] rest = ScreenRect(look);
			Assert.IsTrue(rest[3] < 0.0f, arrows[i] + "'s pressed look is on screen at rest");

			// A point on the arrow's plate above the arrow itself.
			int x = (int)((r[0] + r[2]) * 0.5f);
			int y = (int)(r[1] + (r[3] - r[1]) * 0.85f);
			Color before = Native.ReadScreenPixel(x, y);
			Vector3 p = look.localPosition;
			look.localPosition = new Vector3(p.x, kPressedY, p.z);
			GameTest.Frames(1);
			Color pressed = Native.ReadScreenPixel(x, y);
			Assert.IsTrue(pressed.r > 0.6f && pressed.r > pressed.g && pressed.g > pressed.b + 0.2f, arrows[i] + " pressed shows " + pressed + " over " + before);
			float[] over = ScreenRect(look);
			Assert.IsTrue(Math.Abs(over[0] - r[0]) < 0.5f && Math.Abs(over[1] - r[1]) < 0.5f, arrows[i] + ": the pressed look is off its arrow");
			look.localPosition = p;
			GameTest.Frames(1);
			Color back = Native.ReadScreenPixel(x, y);
			Assert.IsTrue(Math.Abs(back.r - before.r) < 0.02f && Math.Abs(back.g - before.g) < 0.02f, arrows[i] + " stays lit after it rests again");
		}
	}

	[Test]
	public static void TheDayCompleteCardWaitsUnseenAndPopsIn()
	{
		GameTest.Begin();
		Playercontrol player = PlayercontrolTests.ScenePlayer();
		Renderer card = player.dayCompleteRenderer;
		Animation pop = player.dayCompleteAnimation;
		Assert.IsTrue(card != null && pop != null, "no day-complete card");
		Assert.AreSame(card.gameObject, pop.gameObject);
		Assert.IsFalse(card.enabled, "the card is drawn at load");
		Assert.IsFalse(pop.isPlaying, "the card's clip plays at load");
		Assert.IsFalse(pop.playAutomatically, "the card's clip plays by itself");
		Assert.IsTrue(pop.clip != null, "the card has no default clip");
		GameTest.AreNear(0.6f, pop[pop.clip.name].length, 1e-4f, "the pop's length");

		// Above the middle of the screen, facing the HUD's camera.
		Vector3 centre = card.transform.position;
		Vector3 screen = HudCamera().INTERNAL_CALL_WorldToScreenPoint(ref centre);
		GameTest.AreNear(240.0f, screen.x, 1.0f, "the card's screen x");
		Assert.IsTrue(screen.y > 170.0f && screen.y < 260.0f, "the card at screen y " + screen.y);
		Color street = Native.ReadScreenPixel((int)screen.x, (int)screen.y);

		// Shown and played as the day ends: small at first, past full size
		// halfway, and full size when the clip ends.
		card.enabled = true;
		pop.Play();
		GameTest.Frames(1);
		Assert.IsTrue(card.transform.localScale.x < 0.3f, "the card starts at " + card.transform.localScale.x);
		GameTest.Frames(17);
		Assert.IsTrue(card.transform.localScale.x > 1.1f, "the card at 0.3 s is " + card.transform.localScale.x);
		GameTest.Frames(30);
		GameTest.AreNear(1.0f, card.transform.localScale.x, 0.02f, "the card's scale at the end");
		Assert.IsFalse(pop.isPlaying, "the pop still plays after 0.8 s");
		Color shown = Native.ReadScreenPixel((int)screen.x, (int)(screen.y + 20.0f));
		Assert.IsFalse(Math.Abs(shown.r - street.r) < 0.05f && Math.Abs(shown.g - street.g) < 0.05f && Math.Abs(shown.b - street.b) < 0.05f,
			"the card does not show: " + shown);
	}

	// The effects the frame update parks and animates: unrotated roots at
	// their parking heights, with their own renderers.
	[Test]
	public static void TheEffectsWaitParkedWithTheirRenderers()
	{
		GameTest.Begin();
		Playercontrol player = PlayercontrolTests.ScenePlayer();
		Transform[] roots = { player.muzzleFlash, player.smokePuff, player.effectE3 };
		float[] parked = { -10.0f, -5.0f, -15.0f };
		for (int i = 0; i < roots.Length; ++i)
		{
			Assert.IsTrue(roots[i] != null, "effect " + i + " is missing");
			Assert.IsNull(roots[i].parent);
			Assert.AreEqual(Quaternion.identity, roots[i].rotation);
			Assert.AreEqual(parked[i], roots[i].localPosition.y);
		}
		Assert.AreSame(player.muzzleFlash.renderer, player.muzzleFlashRenderer);
		Assert.AreSame(player.smokePuff.renderer, player.smokePuffRenderer);
		Assert.AreSame(player.smokeFrame1, player.smokePuffRenderer.material.mainTexture);
		Assert.AreSame(player.effectE3.animation, player.effectE3Animation);
	}

	// The five smoke frames: a puff that grows and thins.
	[Test]
	public static void TheSmokeFramesGrowAndThin()
	{
		GameTest.Begin();
		Playercontrol player = PlayercontrolTests.ScenePlayer();
		Texture2D[] frames = { (Texture2D)player.smokeFrame1, (Texture2D)player.smokeFrame2, (Texture2D)player.smokeFrame3,
			(Texture2D)player.smokeFrame4, (Texture2D)player.smokeFrame5 };
		float lastCover = 0.0f;
		float lastDensity = 2.0f;
		for (int i = 0; i < frames.Length; ++i)
		{
			Assert.IsTrue(frames[i] != null, "smoke frame " + (i + 1) + " is missing");
			int covered = 0;
			float alpha = 0.0f;
			for (int y = 0; y < frames[i].height; y += 2)
			{
				for (int x = 0; x < frames[i].width; x += 2)
				{
					float a = frames[i].INTERNAL_CALL_GetPixel(x, y).a;
					if (a > 0.02f)
					{
						++covered;
						alpha += a;
					}
				}
			}
			float cover = (float)covered;
			float density = alpha / Math.Max(1, covered);
			Assert.IsTrue(cover > lastCover, "frame " + (i + 1) + " covers " + cover + ", no more than before");
			Assert.IsTrue(density < lastDensity, "frame " + (i + 1) + " is " + density + " dense, no thinner than before");
			lastCover = cover;
			lastDensity = density;
		}
	}

	// The flash adds its light to what is behind, and its colour's alpha
	// fades it out.
	[Test]
	public static void TheMuzzleFlashAddsLightAndFadesByItsAlpha()
	{
		GameTest.Begin();
		Playercontrol player = PlayercontrolTests.ScenePlayer();
		Color street = Native.ReadScreenPixel(240, 160);
		Camera camera = Camera.main;
		player.muzzleFlash.position = new Vector3(camera.transform.position.x, camera.transform.position.y, 2.0f);
		GameTest.Frames(1);
		Color lit = Native.ReadScreenPixel(240, 160);
		Assert.IsTrue(lit.r > street.r + 0.3f && lit.g > street.g + 0.3f && lit.r >= street.r && lit.b >= street.b - 0.02f, "the flash shows " + lit + " over " + street);
		Color color = player.muzzleFlashRenderer.material.color;
		player.muzzleFlashRenderer.material.color = new Color(color.r, color.g, color.b, 0.0f);
		GameTest.Frames(1);
		Color faded = Native.ReadScreenPixel(240, 160);
		Assert.IsTrue(Math.Abs(faded.r - street.r) < 0.04f && Math.Abs(faded.g - street.g) < 0.04f && Math.Abs(faded.b - street.b) < 0.04f,
			"the faded flash still shows " + faded + " over " + street);
	}

	// The heavy flame-thrower's effect: a clip of 0.8 s, not looping, whose
	// flame reaches 4.5 units along the effect's -x (the player's forward at
	// the effect's scale x 1) and dies down.
	[Test]
	public static void TheFlameTongueReachesFourAndAHalfUnits()
	{
		GameTest.Begin();
		Playercontrol player = PlayercontrolTests.ScenePlayer();
		Animation animation = player.effectE3Animation;
		Assert.IsFalse(animation.playAutomatically, "the flame plays by itself");
		Assert.IsFalse(animation.isPlaying, "the flame plays at load");
		AnimationState tongue = animation[GameNames.ClipEffectE3];
		Assert.IsTrue(tongue != null, "no flame clip");
		Assert.AreSame(animation.clip, tongue.clip);
		GameTest.AreNear(0.8f, tongue.length, 1e-4f, "the flame clip's length");
		Assert.IsFalse(tongue.wrapMode == 2, "the flame loops");
		Transform flame = player.effectE3.GetChild(0);
		tongue.enabled = true;
		tongue.weight = 1.0f;
		tongue.time = 0.4f;
		animation.INTERNAL_CALL_Sample();
		float reach = flame.localScale.x * 0.5f - flame.localPosition.x;
		GameTest.AreNear(4.5f, reach, 0.05f, "the flame's reach at 0.4 s");
		GameTest.AreNear(0.0f, flame.localPosition.x + flame.localScale.x * 0.5f, 0.05f, "the flame's root");
		tongue.time = 0.8f;
		animation.INTERNAL_CALL_Sample();
		Assert.IsTrue(flame.localScale.y < 0.05f, "the flame still burns at the end: " + flame.localScale.y);
	}
}
