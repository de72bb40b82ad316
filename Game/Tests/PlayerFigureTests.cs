using System;
using VorlanEngine;
using VorlanTests;

// The scene's player: its object and figure, the clips that Awake sets up,
// and how they move the skeleton.
public static class PlayerFigureTests
{
	const int Default = 0;
	const int Loop = 2;
	const int ClampForever = 8;
	const int Blend = 0;
	const int Additive = 1;

	static Animation PlayerAnimation(Playercontrol player)
	{
		Animation animation = player.animation;
		Assert.IsNotNull(animation);
		return animation;
	}

	static Transform Bone(Playercontrol player, string path)
	{
		Transform bone = player.transform.Find(path);
		Assert.IsTrue(bone != null, path);
		return bone;
	}

	// The angle between two rotations, in degrees.
	static float Degrees(Quaternion a, Quaternion b)
	{
		float dot = Math.Abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
		return (float)(2 * Math.Acos(Math.Min(1.0, dot)) * 180 / Math.PI);
	}

	// Plays only the named clip, sampled at time.
	static void PoseAt(Animation animation, string clip, float time)
	{
		animation.INTERNAL_CALL_Stop();
		Assert.IsTrue(animation.Play(clip, 4), clip);
		animation[clip].time = time;
		animation.INTERNAL_CALL_Sample();
	}

	[Test]
	public static void ThePlayerStandsAheadOfTheStreetsLimitWithEveryPart()
	{
		GameTest.Begin();
		Playercontrol p = PlayercontrolTests.ScenePlayer();
		Assert.AreEqual(new Vector3(6.093491f, 0, 0), p.transform.position);
		Assert.IsNotNull(p.audio);
		Assert.IsTrue(p.myRenderer is SkinnedMeshRenderer, "the body is skinned");
		Assert.AreSame(PlayerAnimation(p), p.myAnimation);
		Bone(p, GameNames.MixBoneA);
		Bone(p, GameNames.MixBoneB);
		Assert.IsNotNull(p.gunPoint);
		Transform up = p.gunPoint;
		while (up != null && up != p.transform)
			up = up.parent;
		Assert.AreSame(p.transform, up);

		Texture[] skins = {
			p.skinTexture1, p.skinTexture2, p.skinTexture3, p.skinTextureB1, p.skinTextureB2, p.skinTextureB3,
			p.skinTextureC1, p.skinTextureC2, p.skinTextureC3, p.skinTextureC3Flash, p.skinTextureD1, p.skinTextureD2,
			p.skinTextureD3, p.skinTextureE1, p.skinTextureE2, p.skinTextureE3, p.deadSkinTexture,
		};
		for (int i = 0; i < skins.Length; ++i)
		{
			Assert.IsTrue(skins[i] != null, "skin " + i);
			Assert.AreEqual("128x128", Native.TextureSize((Texture2D)skins[i]));
			for (int j = 0; j < i; ++j)
				Assert.IsTrue(skins[j] != skins[i], "skins " + j + " and " + i);
		}

		Assert.AreSame(GameTest.Object(SceneNames.ScreenFade), p.screenFade);
		Assert.AreSame(GameTest.Object(SceneNames.DayEndSign).transform, p.dayEndSign);
		Assert.AreSame(GameTest.Object(SceneNames.Background1).transform, p.background1);
		Assert.AreSame(GameTest.Object(SceneNames.Background2).transform, p.background2);
		Assert.AreSame(GameTest.Object(SceneNames.StreetLimit).transform, p.streetLimit);
		Assert.AreSame(GameTest.Object(SceneNames.DayEndMarker).transform, p.dayEndMarker);
		Assert.AreSame(GameTest.Object(SceneNames.HudRoot).transform, p.weaponIcons);
		Assert.AreSame(Camera.main.transform, p.cameraTransform);
		Assert.AreSame(Camera.main, p.touchCamera);
	}

	// Awake's set-up of each family of clips (for weapons 1 to 6), with the
	// clips' lengths.
	static readonly object[][] kFamilies = {
		// prefix, layer, wrap mode, blend mode, length in seconds
		new object[] { GameNames.ClipWalkFirePrefix, 2, Default, Blend, 0.2f },
		new object[] { GameNames.ClipFirePrefix, 2, Default, Blend, 0.2f },
		new object[] { GameNames.ClipWalkPrefix, 1, Loop, Blend, 0.8f },
		new object[] { GameNames.ClipStandPrefix, 1, Loop, Blend, 2.0f },
		new object[] { GameNames.ClipHitPrefix, 3, Default, Additive, 0.4f },
		new object[] { GameNames.ClipReappearPrefix, 4, Default, Blend, 0.6f },
	};

	static void AssertState(AnimationState state, string name, int layer, int wrapMode, int blendMode, float length)
	{
		Assert.IsTrue(state != null, name);
		string got = state.layer + " " + state.wrapMode + " " + state.blendMode;
		Assert.AreEqual(layer + " " + wrapMode + " " + blendMode, got);
		Assert.IsTrue(Math.Abs(state.length - length) < 1e-4f, name + " is " + state.length + " s long, expected " + length);
	}

	[Test]
	public static void AwakeSetsUpTheThirtySevenClips()
	{
		GameTest.Begin();
		Animation animation = PlayerAnimation(PlayercontrolTests.ScenePlayer());
		Assert.AreEqual(37, animation.GetStateCount());
		foreach (object[] family in kFamilies)
		{
			for (int k = 1; k <= 6; ++k)
			{
				string name = (string)family[0] + k;
				AssertState(animation[name], name, (int)family[1], (int)family[2], (int)family[3], (float)family[4]);
			}
		}
		AssertState(animation[GameNames.ClipDeath], GameNames.ClipDeath, 5, ClampForever, Blend, 1.2f);
	}

	// The walk-fire clip keys the legs too, but its mixing bone (the spine)
	// keeps it to the upper body; without it the legs would turn.
	[Test]
	public static void FiringWhileWalkingMovesTheSpineButNotTheLegs()
	{
		GameTest.Begin();
		Playercontrol p = PlayercontrolTests.ScenePlayer();
		Animation animation = PlayerAnimation(p);
		Transform spine = Bone(p, GameNames.MixBoneA);
		Transform leg = Bone(p, "Hips/LeftLeg");
		Quaternion spineAtRest = spine.localRotation;
		Quaternion legAtRest = leg.localRotation;
		PoseAt(animation, GameNames.ClipWalkFire1, 0.05f);
		Assert.IsTrue(Degrees(spineAtRest, spine.localRotation) > 5, "the spine rocks back");
		Assert.IsTrue(Degrees(legAtRest, leg.localRotation) < 0.01f, "the leg stays where it was");
	}

	// Along the walk the planted foot moves back under the body at the
	// walking speed (1.8 units a second), so that it does not slide on the
	// ground as the player moves ahead: within 0.1 units over its stance.
	[Test]
	public static void ThePlantedFootKeepsPaceWithTheWalk()
	{
		GameTest.Begin();
		Playercontrol p = PlayercontrolTests.ScenePlayer();
		Animation animation = PlayerAnimation(p);
		Transform leg = Bone(p, "Hips/LeftLeg");
		Vector3 sole = new Vector3(0, -0.92f, 0);
		float start = 0.05f;
		float end = 0.35f;
		PoseAt(animation, GameNames.ClipWalk1, start);
		float from = leg.INTERNAL_CALL_TransformPoint(ref sole).x;
		for (float t = start + 0.05f; t <= end + 1e-4f; t += 0.05f)
		{
			PoseAt(animation, GameNames.ClipWalk1, t);
			float x = leg.INTERNAL_CALL_TransformPoint(ref sole).x;
			float expected = from + 1.8f * (t - start);
			if (Math.Abs(x - expected) >= 0.1f)
				Assert.Fail("at " + t + " s the foot is at x " + x + ", expected " + expected);
		}
	}

	// A death held at its last frame after a run lets go when the next run
	// starts, in either mode.
	[Test]
	public static void StartingARunLetsGoOfTheHeldDeath()
	{
		foreach (bool demo in new[] { false, true })
		{
			GameTest.Begin();
			Playercontrol p = PlayercontrolTests.ScenePlayer();
			Animation animation = PlayerAnimation(p);
			animation.Play(GameNames.ClipDeath);
			GameTest.Frame(1.0f);
			GameTest.Frame(1.0f);
			Assert.IsTrue(animation[GameNames.ClipDeath].enabled, "held at its end");
			p.isDemo = demo;
			p.StartGame();
			Assert.IsFalse(animation[GameNames.ClipDeath].enabled, demo ? "demonstration" : "normal run");
		}
	}
}
