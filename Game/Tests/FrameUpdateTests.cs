using System;
using VorlanEngine;
using VorlanTests;

// The scene's player handed over to the touches (a run playing, the game no
// longer driving it), with stand-ins for the shop's icons (the scene holds
// none yet) and a crate in the street. Frames run through the engine,
// touches come through its input at landscape points.
public sealed class FrameFixture : IDisposable
{
	public readonly TestScene scene = new TestScene();
	public readonly Playercontrol player = PlayercontrolTests.ScenePlayer();

	public FrameFixture()
	{
		Playercontrol p = player;
		if (!p.shopIcon1)
		{
			p.shopIcon1 = scene.Create("shop icon 1").transform;
			p.shopIcon2 = scene.Create("shop icon 2").transform;
			p.shopIcon3 = scene.Create("shop icon 3").transform;
			p.shopIcon4 = scene.Create("shop icon 4").transform;
			p.shopIcon5 = scene.Create("shop icon 5").transform;
			p.shopIcon6 = scene.Create("shop icon 6").transform;
		}
		p.isPlaying = true;
		p.isDemo = false;
		p.autoPilot = false;
		// The street after the walk-in: a case that sets autoPilot drives
		// the player through a day-cycle step that does nothing.
		p.walkingIn = false;
		p.dayPhase = 0;
	}

	// A box in the street with no house record (a crate, a bin).
	public GameObject Crate(float x)
	{
		GameObject crate = scene.Create("crate");
		crate.transform.position = new Vector3(x, 0.5f, -0.5f);
		BoxCollider box = (BoxCollider)Native.AddComponent(crate, "BoxCollider");
		box.size = new Vector3(1.0f, 4.0f, 1.0f);
		return crate;
	}

	// The landscape screen point at which the touch camera sees a world
	// point.
	public Vector2 ScreenPoint(Vector3 world)
	{
		Vector3 screen = player.touchCamera.INTERNAL_CALL_WorldToScreenPoint(ref world);
		return new Vector2(screen.x, screen.y);
	}

	// Runs frames and fails if one of them raised or logged an error: every
	// step of the frame then ran to its end.
	public void Frames(int count)
	{
		string console = GameTest.Captured(delegate { GameTest.Frames(count); });
		if (console.Contains("Exception") || console.Contains("rror"))
			Assert.Fail("a frame logged: " + console);
	}

	// A finger put down, held through a frame, and so on: each a frame.
	public void Press(int finger, float x, float y)
	{
		GameTest.Touch(finger, iPhoneTouchPhase.Began, x, y);
		Frames(1);
	}

	public void Lift(int finger, float x, float y)
	{
		GameTest.Touch(finger, iPhoneTouchPhase.Ended, x, y);
	}

	public AnimationState State(string prefix)
	{
		return player.myAnimation[prefix + player.weaponIndex];
	}

	public void Dispose()
	{
		Native.CancelFixtureTouches();
		if (player.lootPopup)
			VorlanEngine.Object.Destroy(player.lootPopup.gameObject);
		player.isPlaying = false;
		scene.Dispose();
	}
}

// The player's frame on the scene's player: walking, the firing step and
// the fire clips' fade, the smoke puff and the end of the day.
public static class FrameUpdateTests
{
	const float kFrame = GameTest.kFrame;

	[Test]
	public static void WalkingMovesAlongTheStreetAndStopsAtItsLimit()
	{
		GameTest.Begin();
		using (FrameFixture f = new FrameFixture())
		{
			Playercontrol p = f.player;
			float start = p.myTransform.position.x;
			float y = p.myTransform.position.y;
			f.Press(0, 450.0f, 40.0f);
			f.Frames(59);
			float moved = p.myTransform.position.x - start;
			GameTest.AreNear(-1.8f, moved, 1.8f * kFrame + 1e-4f, "a second forward");
			Assert.AreEqual(1.0f, p.myTransform.localScale.x);
			Assert.AreEqual(y, p.myTransform.position.y);
			Assert.IsTrue(f.State(GameNames.ClipWalkPrefix).enabled, "the walking clip plays");
			f.Lift(0, 450.0f, 40.0f);
			f.Frames(2);

			// Back, one frame short of the limit: clamped in the same frame.
			GameTest.SetX(p.myTransform, p.streetLimit.position.x - 0.01f);
			f.Press(1, 40.0f, 40.0f);
			Assert.AreEqual(p.streetLimit.position.x, p.myTransform.position.x);
			Assert.AreEqual(-1.0f, p.myTransform.localScale.x);
			Assert.AreEqual(1.0f, p.myTransform.localScale.y);
			f.Frames(10);
			Assert.AreEqual(p.streetLimit.position.x, p.myTransform.position.x);
			f.Lift(1, 40.0f, 40.0f);
			f.Frames(2);

			// Both walk buttons: neither walks nor turns, and the player stands.
			float before = p.myTransform.position.x;
			GameTest.Touch(2, iPhoneTouchPhase.Began, 450.0f, 40.0f);
			GameTest.Touch(3, iPhoneTouchPhase.Began, 40.0f, 40.0f);
			f.Frames(30);
			Assert.AreEqual(1, p.moveRightInput);
			Assert.AreEqual(1, p.moveLeftInput);
			Assert.AreEqual(before, p.myTransform.position.x);
			Assert.AreEqual(-1.0f, p.myTransform.localScale.x);
			Assert.IsTrue(f.State(GameNames.ClipStandPrefix).enabled, "the standing clip plays");
			Assert.IsFalse(f.State(GameNames.ClipWalkPrefix).enabled, "the walking clip has faded out");
		}
	}

	// A shot, seen from outside: the firing step sets the clip's weight to
	// 1, which nothing else does; the test lowers it before every frame.
	static bool ShotInNextFrame(FrameFixture f, string prefix)
	{
		AnimationState clip = f.State(prefix);
		clip.weight = 0.25f;
		f.Frames(1);
		return clip.weight == 1.0f;
	}

	[Test]
	public static void OneShotPerPressOrOnePerCooldown()
	{
		foreach (bool automatic in new[] { false, true })
		{
			GameTest.Begin();
			using (FrameFixture f = new FrameFixture())
			{
				Playercontrol p = f.player;
				p.automaticFire = automatic;
				GameTest.Touch(0, iPhoneTouchPhase.Began, 240.0f, 40.0f);
				int shots = 0;
				for (int frame = 0; frame < 60; ++frame)
				{
					float cooldown = p.fireCooldown;
					bool shot = ShotInNextFrame(f, GameNames.ClipFirePrefix);
					bool due = automatic ? !(cooldown > 0.0f) : frame == 0;
					if (shot != due)
						Assert.Fail((automatic ? "automatic" : "single") + " fire, frame " + frame + " with cooldown " + cooldown + ": shot " + shot);
					if (shot)
						++shots;
					Assert.AreEqual(automatic ? 1 : 2, p.fireInput);
				}
				Assert.IsTrue(automatic ? shots > 1 : shots == 1, shots + " shots");
				// Released, then pressed again once the cooldown is over:
				// another shot.
				f.Lift(0, 240.0f, 40.0f);
				f.Frames(2);
				Assert.AreEqual(0, p.fireInput);
				p.fireCooldown = 0.0f;
				GameTest.Touch(0, iPhoneTouchPhase.Began, 240.0f, 40.0f);
				Assert.IsTrue(ShotInNextFrame(f, GameNames.ClipFirePrefix), "a second press fires");
				// Walking, the shot takes the walking clip (the cooldown
				// cleared once the button is up: a held automatic weapon
				// fires again in the frame that takes the release).
				f.Lift(0, 240.0f, 40.0f);
				f.Frames(2);
				p.fireCooldown = 0.0f;
				GameTest.Touch(0, iPhoneTouchPhase.Began, 240.0f, 40.0f);
				GameTest.Touch(1, iPhoneTouchPhase.Began, 450.0f, 40.0f);
				Assert.IsTrue(ShotInNextFrame(f, GameNames.ClipWalkFirePrefix), "a walking shot");
			}
		}
	}

	[Test]
	public static void TheFireClipFadesOverItsSecondHalfAndStopsAtNothing()
	{
		GameTest.Begin();
		using (FrameFixture f = new FrameFixture())
		{
			Playercontrol p = f.player;
			AnimationState clip = f.State(GameNames.ClipFirePrefix);
			f.Press(0, 240.0f, 40.0f);
			Assert.AreEqual(1.0f, clip.weight);
			bool fell = false;
			for (int frame = 0; frame < 30 && clip.enabled; ++frame)
			{
				float time = clip.normalizedTime;
				float weight = clip.weight;
				f.Frames(1);
				if (time < 0.5f && clip.weight != 1.0f && clip.enabled)
					Assert.Fail("the weight fell to " + clip.weight + " at normalized time " + time);
				if (time >= 0.5f && weight == 1.0f && clip.enabled)
				{
					GameTest.AreNear(1.0f - 10.0f * kFrame, clip.weight, 1e-5f, "the first step of the fade");
					fell = true;
				}
			}
			Assert.IsTrue(fell, "the weight fell past the middle of the clip");

			// A clip that outlasts the fade rests at weight 0, not below.
			f.Lift(0, 240.0f, 40.0f);
			f.Frames(2);
			clip.wrapMode = 8;
			GameTest.Touch(0, iPhoneTouchPhase.Began, 240.0f, 40.0f);
			f.Frames(40);
			Assert.IsTrue(clip.normalizedTime >= 0.5f, "held past its middle");
			Assert.AreEqual(0.0f, clip.weight);
			// The next shot still brings it back to 1.
			f.Lift(0, 240.0f, 40.0f);
			f.Frames(2);
			GameTest.Touch(0, iPhoneTouchPhase.Began, 240.0f, 40.0f);
			f.Frames(1);
			Assert.AreEqual(1.0f, clip.weight);
			Assert.AreEqual(2, p.fireInput);
		}
	}

	// A shot's flash: the puff at its first frame, both sprites shown.
	static void StartPuff(Playercontrol p)
	{
		p.ShowMuzzleFlash(Vector3.one);
	}

	// A smoke frame shows from the frame that reaches its time, so for
	// whole frames of 1/60 s, lasting at least its time and less than a
	// frame more.
	static void Lasts(float seconds, int frames, string what)
	{
		float held = frames * kFrame;
		if (!(held >= seconds - 1e-5f && held <= seconds + kFrame + 1e-5f))
			Assert.Fail(what + " lasted " + frames + " frames, expected " + seconds.ToString("R") + " s");
	}

	static int FrameOf(Playercontrol p)
	{
		Texture now = p.smokePuffRenderer.material.mainTexture;
		Texture[] frames = { p.smokeFrame1, p.smokeFrame2, p.smokeFrame3, p.smokeFrame4, p.smokeFrame5 };
		for (int i = 0; i < frames.Length; ++i)
		{
			if (now == frames[i])
				return i + 1;
		}
		return 0;
	}

	[Test]
	public static void TheSmokePuffRunsThroughItsFiveFramesAndIsParked()
	{
		GameTest.Begin();
		using (FrameFixture f = new FrameFixture())
		{
			Playercontrol p = f.player;
			float[] lasts = { 1.2f / 9.0f, 1.6f / 9.0f, 1.2f / 9.0f, 2.4f / 9.0f, 2.2f / 9.0f };
			StartPuff(p);
			int frames = 0;
			float risen = 0.0f;
			for (int k = 0; k < 5; ++k)
			{
				int shown = FrameOf(p);
				Assert.AreEqual(k + 1, shown);
				int held = 0;
				while (FrameOf(p) == shown && p.muzzleFlashTimer >= 0.0f && held < 100)
				{
					float y = p.smokePuff.localPosition.y;
					f.Frames(1);
					++held;
					if (k >= 3 && FrameOf(p) == shown)
						risen += p.smokePuff.localPosition.y - y;
				}
				frames += held;
				Lasts(lasts[k], held, "frame " + (k + 1));
			}
			Assert.IsTrue(risen > 0.0f, "the last two frames rise");
			Assert.AreEqual(-1.0f, p.muzzleFlashTimer);
			Assert.AreEqual(-5.0f, p.smokePuff.localPosition.y);
			Assert.AreEqual(1, FrameOf(p));
			Assert.AreEqual(-10.0f, p.muzzleFlash.localPosition.y);
			Assert.IsTrue(p.smokePuff.localScale.x > 1.9f, "the puff grew");
			// Idle now: nothing moves.
			f.Frames(5);
			Assert.AreEqual(-5.0f, p.smokePuff.localPosition.y);

			// A second flash while a puff runs starts over at the first frame.
			StartPuff(p);
			f.Frames(10);
			Assert.AreEqual(2, FrameOf(p));
			StartPuff(p);
			int first = 0;
			while (FrameOf(p) == 1 && first < 100)
			{
				f.Frames(1);
				++first;
			}
			Lasts(lasts[0], first, "the restarted first frame");
			Assert.AreEqual(2, FrameOf(p));
		}
	}

	[Test]
	public static void TheFlashFadesAndIsParked()
	{
		GameTest.Begin();
		using (FrameFixture f = new FrameFixture())
		{
			Playercontrol p = f.player;
			StartPuff(p);
			float shown = p.muzzleFlash.localPosition.y;
			Color start = p.muzzleFlashRenderer.material.color;
			float alpha = 1.0f;
			for (int frame = 0; frame < 30; ++frame)
			{
				f.Frames(1);
				alpha = Mathf.Lerp(alpha, 0.0f, 10.0f * kFrame);
				Color c = p.muzzleFlashRenderer.material.color;
				GameTest.AreNear(alpha, c.a, 1e-5f, "flash alpha");
				Assert.IsTrue(c.r == start.r && c.g == start.g && c.b == start.b, "the flash keeps its colour");
				Assert.AreEqual(alpha <= 0.02f ? -10.0f : shown, p.muzzleFlash.localPosition.y);
			}
		}
	}

	// Where the player stands against the marker, and what a frame there
	// does to the day.
	sealed class DayEndCase
	{
		public string name;
		public float ahead;
		public bool demo;
		public int phase;
		public int phaseAfter;
		public bool card;
	}

	static readonly DayEndCase[] kDayEndCases = {
		new DayEndCase { name = "exactly 2 ahead", ahead = 2.0f, phase = 0, phaseAfter = 0 },
		new DayEndCase { name = "just inside 2", ahead = 1.999f, phase = 0, phaseAfter = 1, card = true },
		new DayEndCase { name = "the demonstration", ahead = 1.0f, demo = true, phase = 0, phaseAfter = 0 },
		new DayEndCase { name = "out of the shop", ahead = 1.0f, phase = 2, phaseAfter = 3 },
		new DayEndCase { name = "out of the shop, not there yet", ahead = 2.0f, phase = 2, phaseAfter = 2 },
	};

	[Test]
	public static void TheDayEndsAtTheMarker()
	{
		foreach (DayEndCase c in kDayEndCases)
		{
			GameTest.Begin();
			using (FrameFixture f = new FrameFixture())
			{
				Playercontrol p = f.player;
				p.isDemo = c.demo;
				p.dayPhase = c.phase;
				float m = p.dayEndMarker.position.x;
				GameTest.SetX(p.myTransform, m + c.ahead);
				f.Frames(1);
				Assert.IsTrue(p.dayPhase == c.phaseAfter, c.name + ": phase " + p.dayPhase);
				Assert.IsTrue(p.autoPilot == (c.phaseAfter != c.phase), c.name + ": autoPilot " + p.autoPilot);
				Assert.IsTrue(p.dayCompleteRenderer.enabled == c.card, c.name + ": the card shown");
				if (c.card)
					Assert.IsTrue(p.dayCompleteAnimation.isPlaying, c.name + ": the card's clip plays");
			}
		}
		// Walking the last step: the trigger fires in the first frame below.
		GameTest.Begin();
		using (FrameFixture f = new FrameFixture())
		{
			Playercontrol p = f.player;
			GameTest.SetX(p.myTransform, p.dayEndMarker.position.x + 2.0f);
			f.Frames(1);
			Assert.AreEqual(0, p.dayPhase);
			f.Press(0, 450.0f, 40.0f);
			Assert.AreEqual(1, p.dayPhase);
			Assert.IsTrue(p.autoPilot, "the game drives the player");
		}
	}
	[Test]
	public static void BeforeARunAndAfterItTheFrameDoesNothing()
	{
		GameTest.Begin();
		using (FrameFixture f = new FrameFixture())
		{
			Playercontrol p = f.player;
			p.isPlaying = false;
			p.moveRightInput = 1;
			p.fireInput = 1;
			p.rightButtonVisual.localPosition = new Vector3(0.0f, -2.37f, 0.0f);
			float x = p.myTransform.position.x;
			GameTest.Touch(0, iPhoneTouchPhase.Began, 40.0f, 40.0f);
			f.Frames(3);
			Assert.IsTrue(p.moveRightInput == 1 && p.moveLeftInput == 0 && p.fireInput == 1, "the flags kept");
			Assert.AreEqual(-2.37f, p.rightButtonVisual.localPosition.y);
			Assert.AreEqual(x, p.myTransform.position.x);
		}
	}

	// Which runs wrap the background: a piece far ahead of the camera jumps
	// back in the frame's wrap step or stays.
	sealed class WrapCase
	{
		public string name;
		public bool demo;
		public int health;
		public int dayPhase;
		public bool wraps;
	}

	static readonly WrapCase[] kWrapCases = {
		new WrapCase { name = "the street", health = 100, dayPhase = 0, wraps = true },
		new WrapCase { name = "the shop", health = 100, dayPhase = 1, wraps = false },
		new WrapCase { name = "out of the shop", health = 100, dayPhase = 2, wraps = true },
		new WrapCase { name = "dead in the street", health = 0, dayPhase = 0, wraps = false },
		new WrapCase { name = "dead out of the shop", health = 0, dayPhase = 2, wraps = true },
		new WrapCase { name = "the demonstration", demo = true, health = 0, dayPhase = 1, wraps = true },
	};

	[Test]
	public static void TheBackgroundWrapsInTheStreetOutOfTheShopAndInTheDemonstration()
	{
		foreach (WrapCase c in kWrapCases)
		{
			GameTest.Begin();
			using (FrameFixture f = new FrameFixture())
			{
				Playercontrol p = f.player;
				p.isDemo = c.demo;
				p.health = c.health;
				p.dayPhase = c.dayPhase;
				float far = p.cameraTransform.position.x + 12.0f;
				GameTest.SetX(p.background1, far);
				f.Frames(1);
				float moved = p.background1.position.x - far;
				Assert.IsTrue(moved == (c.wraps ? -16.0f : 0.0f), c.name + ": the piece moved by " + moved);
			}
		}
	}

	[Test]
	public static void TheDemonstrationsFlagsWalkThePlayerWithoutTouches()
	{
		GameTest.Begin();
		using (FrameFixture f = new FrameFixture())
		{
			Playercontrol p = f.player;
			p.isDemo = true;
			p.moveRightInput = 1;
			float x = p.myTransform.position.x;
			float camera = p.cameraTransform.position.x;
			GameTest.Touch(0, iPhoneTouchPhase.Began, 40.0f, 40.0f);
			f.Frames(30);
			Assert.AreEqual(1, p.moveRightInput);
			Assert.AreEqual(0, p.moveLeftInput);
			GameTest.AreNear(-0.9f, p.myTransform.position.x - x, 1e-4f, "half a second forward");
			Assert.AreEqual(camera, p.cameraTransform.position.x);
		}
	}

	[Test]
	public static void TheWeaponIconAndTheShopIconsEaseBack()
	{
		GameTest.Begin();
		using (FrameFixture f = new FrameFixture())
		{
			Playercontrol p = f.player;
			if (!p.currentWeaponIcon)
				p.currentWeaponIcon = f.scene.Create("weapon icon").transform;
			Vector3 popped = new Vector3(1.3f, 1.3f, 1.3f);
			p.currentWeaponIcon.localScale = popped;
			p.shopIcon3.localScale = popped;
			f.Frames(1);
			Vector3 eased = Vector3.Lerp(popped, Vector3.one, 9.0f * kFrame);
			Assert.AreEqual(eased.x, p.currentWeaponIcon.localScale.x);
			Assert.AreEqual(1.3f, p.shopIcon3.localScale.x);
			p.dayPhase = 1;
			f.Frames(1);
			Assert.AreEqual(eased.x, p.shopIcon3.localScale.x);
			// Without an icon the step is skipped.
			p.currentWeaponIcon = null;
			f.Frames(1);
		}
	}

	[Test]
	public static void WeaponCsThirdLevelFlickersWhileItsShotSounds()
	{
		GameTest.Begin();
		using (FrameFixture f = new FrameFixture())
		{
			Playercontrol p = f.player;
			Material skin = p.myRenderer.material;
			skin.mainTexture = p.skinTextureC3;
			p.currentWeapon = GameNames.WeaponNameC;
			p.upgradeLevel3 = 3;
			p.shotSoundC3.Play();
			Assert.IsTrue(p.shotSoundC3.isPlaying, "the shot sounds");
			for (int frame = 0; frame < 4; ++frame)
			{
				f.Frames(1);
				Texture expected = frame % 2 == 0 ? p.skinTextureC3Flash : p.skinTextureC3;
				Assert.IsTrue(skin.mainTexture == expected, "frame " + frame + " of the flicker");
			}
			f.Frames(1);
			Assert.IsTrue(skin.mainTexture == p.skinTextureC3Flash, "flashed");
			p.shotSoundC3.Stop();
			f.Frames(1);
			Assert.IsTrue(skin.mainTexture == p.skinTextureC3, "back to the plain skin");
			// Another level: no flicker.
			p.upgradeLevel3 = 2;
			p.shotSoundC3.Play();
			f.Frames(1);
			Assert.IsTrue(skin.mainTexture == p.skinTextureC3, "no flicker at level 2");
		}
	}

	[Test]
	public static void WeaponEsFlameIsParkedAndItsFirstLevelHums()
	{
		GameTest.Begin();
		using (FrameFixture f = new FrameFixture())
		{
			Playercontrol p = f.player;
			p.effectE3.localPosition = new Vector3(0.0f, 0.0f, 0.0f);
			p.effectE3Animation.Play(GameNames.ClipEffectE3);
			f.Frames(1);
			Assert.AreEqual(0.0f, p.effectE3.localPosition.y);
			Assert.IsTrue(GameTest.FramesUntil(delegate { return p.effectE3.localPosition.y == -15.0f; }, 60) > 0.0f, "parked after its clip");

			Assert.IsFalse(p.idleSoundE1.isPlaying, "humming before weapon E");
			p.currentWeapon = GameNames.WeaponNameE;
			p.upgradeLevel5 = 1;
			f.Frames(1);
			Assert.IsTrue(p.idleSoundE1.isPlaying, "weapon E hums");
			p.upgradeLevel5 = 2;
			f.Frames(1);
			Assert.IsFalse(p.idleSoundE1.isPlaying, "not at level 2");
		}
	}

	// Frames of a run in the street, the player standing then walking with
	// a zombie walking up to it, make no managed garbage once under way:
	// what a frame plays and reads (the clips' names and states) is made
	// once, not every frame, so nothing piles up in the managed heap over a
	// run. (The screen's fade first clears and switches itself off, which
	// makes the material it fades and changes the scripts that update.)
	[Test]
	public static void FramesInTheStreetMakeNoManagedGarbage()
	{
		GameTest.Begin();
		using (FrameFixture f = new FrameFixture())
		{
			Playercontrol p = f.player;
			// The spawners held back: the street holds only the test's zombie.
			p.spawnTimerA = 1000.0f;
			p.spawnTimerB = 1000.0f;
			f.Frames(150);
			Transform zombie = (Transform)VorlanEngine.Object.Instantiate(p.zombiePrefab, p.myTransform.position + new Vector3(-6.5f, -0.015f, 0.17f),
				Quaternion.identity);
			((ZombieScript)zombie.GetComponent(GameNames.ZombieComponentName)).emerging = false;
			p.RefreshZombieList();
			bool[] walking = { false, true };
			foreach (bool walks in walking)
			{
				if (walks)
					GameTest.Touch(0, iPhoneTouchPhase.Began, 450.0f, 40.0f);
				f.Frames(20);
				long before = GC.GetAllocatedBytesForCurrentThread();
				GameTest.Frames(60);
				long made = GC.GetAllocatedBytesForCurrentThread() - before;
				Assert.AreEqual(0L, made, (walks ? "walking" : "standing") + ": bytes made by 60 frames");
			}
			float apart = zombie.position.x - p.myTransform.position.x;
			Assert.IsTrue(apart < -1.0f && apart > -3.0f, "the zombie is " + apart + " from the player, not walking up to it");
			VorlanEngine.Object.Destroy(zombie.gameObject);
		}
	}
}
