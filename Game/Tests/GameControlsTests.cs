using System;
using VorlanEngine;
using VorlanTests;

// The touch controls drawn on the HUD, where their touch regions are; the
// walk buttons' pressed looks resting below the screen; the day-complete
// card, off at load, popped in by its clip.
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
}
