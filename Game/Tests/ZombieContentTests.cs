using System;
using VorlanEngine;
using VorlanTests;

// What the spawners and the zombie script need of the scene: the zombie
// prefab with its script, tag, named children, six skins and twenty clips
// (set up by Awake), the spawn effect and the spawn sound. Without them a
// spawner would throw in every frame of a run.
public static class ZombieContentTests
{
	const int Default = 0;
	const int Loop = 2;
	const int ClampForever = 8;

	[Test]
	public static void ThePlayerHoldsAZombiePrefabWithEveryPart()
	{
		GameTest.Begin();
		Playercontrol p = PlayercontrolTests.ScenePlayer();
		Transform prefab = p.zombiePrefab;
		Assert.IsTrue(prefab != null, "the zombie prefab");
		Assert.AreEqual(GameNames.TagZombie, prefab.gameObject.tag, "tag");
		Assert.AreEqual(1.0f, prefab.localScale.x, "x scale");
		ZombieScript script = (ZombieScript)prefab.GetComponent(GameNames.ZombieComponentName);
		Assert.IsTrue(script != null, "the script, by its name");
		Assert.IsTrue(prefab.animation != null, "its animation");
		Transform body = prefab.Find(GameNames.ZombieChildBody);
		Assert.IsTrue(body != null && body.renderer is SkinnedMeshRenderer, "the skinned body child");
		string[] bones = {
			GameNames.ZombieBone1, GameNames.ZombieBone2, GameNames.ZombieBone3, GameNames.ZombieBone4,
			GameNames.ZombieBone5, GameNames.ZombieBone6, GameNames.ZombieBone7, GameNames.ZombieBone8,
		};
		foreach (string bone in bones)
			Assert.IsTrue(prefab.Find(bone) != null, "bone " + bone);

		Texture[] skins = { script.normalTexture, script.deathTexture, script.hitTextureA, script.burntTextureA, script.burntTextureB, script.hitTextureB };
		for (int i = 0; i < skins.Length; ++i)
		{
			Assert.IsTrue(skins[i] != null, "skin " + i);
			Assert.AreEqual("128x128", Native.TextureSize((Texture2D)skins[i]), "skin " + i);
			for (int j = 0; j < i; ++j)
				Assert.IsTrue(skins[j] != skins[i], "skins " + j + " and " + i);
		}

		Transform effect = p.spawnEffectPrefab;
		Assert.IsTrue(effect != null, "the spawn effect");
		Assert.IsTrue(effect.childCount > 0, "its bursts");
		foreach (Transform burst in effect)
		{
			foreach (string component in new[] { "ParticleEmitter", "ParticleAnimator", "ParticleRenderer" })
				Assert.IsTrue(burst.GetComponent(component) != null, burst.name + ": " + component);
		}
		Assert.IsTrue(p.zombieSpawnSound != null, "the spawn sound");
	}

	// Each clip: its length, and what Awake sets: layer, wrap mode, weight,
	// speed, and a bone its mixing transforms take in (null: none).
	static readonly object[][] kClips = {
		new object[] { GameNames.ZombieClipWalk, 1.2f, 1, Loop },
		new object[] { GameNames.ZombieClipEmerge, 1.6f, 1, Default },
		new object[] { GameNames.ZombieClipAttack, 0.5f, 5, Loop },
		new object[] { GameNames.ZombieClipStagger, 0.8f, 5, Default },
		new object[] { GameNames.ZombieClipEffectA, 0.3f, 5, Loop },
		new object[] { GameNames.ZombieClipEffectB, 0.3f, 5, Loop },
		new object[] { GameNames.ZombieClipDeathA, 1.0f, 5, ClampForever },
		new object[] { GameNames.ZombieClipDeathB, 1.1f, 5, ClampForever },
		new object[] { GameNames.ZombieClipDeathC, 1.2f, 5, ClampForever },
		new object[] { GameNames.ZombieClipDeathD, 1.2f, 5, ClampForever },
		new object[] { GameNames.ZombieClipDeathBurn, 1.5f, 5, ClampForever },
		new object[] { GameNames.ZombieClipPlayerDown, 1.0f, 5, Loop },
		new object[] { GameNames.ClipHit1, 0.3f, 0, Default },
		new object[] { GameNames.ClipHit2, 0.3f, 0, Default },
		new object[] { GameNames.ClipHit3, 0.3f, 0, Default },
		new object[] { GameNames.ClipHit4, 0.3f, 0, Default },
		new object[] { GameNames.ClipPartA, 0.5f, 5, Default },
		new object[] { GameNames.ClipPartB, 0.5f, 2, Default },
		new object[] { GameNames.ClipPartC, 0.5f, 4, Default },
		new object[] { GameNames.ClipPartD, 0.5f, 3, Default },
	};

	[Test]
	public static void ACopyWakesWithItsTwentyClipsSetUp()
	{
		GameTest.Begin();
		Playercontrol p = PlayercontrolTests.ScenePlayer();
		Transform copy = (Transform)VorlanEngine.Object.Instantiate(p.zombiePrefab, new Vector3(-3.0f, -0.015f, 0.17f), Quaternion.identity);
		try
		{
			ZombieScript z = (ZombieScript)copy.GetComponent(GameNames.ZombieComponentName);
			Assert.AreSame(p, z.player);
			Assert.AreSame(p.transform, z.playerTransform);
			Assert.AreSame(copy.Find(GameNames.ZombieChildBody).renderer, z.bodyRenderer);
			Animation animation = copy.animation;
			Assert.AreEqual(20, animation.GetStateCount(), "states");
			foreach (object[] c in kClips)
			{
				string name = (string)c[0];
				AnimationState state = animation[name];
				Assert.IsTrue(state != null, name);
				Assert.IsTrue(Math.Abs(state.length - (float)c[1]) < 1e-4f, name + " is " + state.length + " s long");
				Assert.AreEqual((int)c[2] + " " + (int)c[3], state.layer + " " + state.wrapMode, name + ": layer and wrap mode");
			}
			Assert.AreEqual(0.0f, animation[GameNames.ZombieClipAttack].weight, "the bite waits at weight 0");
			Assert.AreEqual(1.5f, animation[GameNames.ZombieClipStagger].speed, "the stagger's speed");
		}
		finally
		{
			Native.DestroyImmediate(copy.gameObject);
		}
	}

	// The shamble's planted foot runs back at the walking speed at speed 1
	// (0.8 units a second), so that the feet do not slide: within 0.05 units
	// over its stance.
	[Test]
	public static void ThePlantedFootKeepsPaceWithTheShamble()
	{
		GameTest.Begin();
		Playercontrol p = PlayercontrolTests.ScenePlayer();
		Transform copy = (Transform)VorlanEngine.Object.Instantiate(p.zombiePrefab, new Vector3(-3.0f, -0.015f, 0.17f), Quaternion.identity);
		try
		{
			Animation animation = copy.animation;
			Transform leg = copy.Find("Hips/LeftLeg");
			Assert.IsTrue(leg != null, "the left leg");
			Vector3 sole = new Vector3(0, -0.92f, 0);
			float start = 0.05f;
			float end = 0.55f;
			float from = 0.0f;
			for (float t = start; t <= end + 1e-4f; t += 0.05f)
			{
				animation.INTERNAL_CALL_Stop();
				Assert.IsTrue(animation.Play(GameNames.ZombieClipWalk, 4), "walk");
				animation[GameNames.ZombieClipWalk].time = t;
				animation.INTERNAL_CALL_Sample();
				float x = leg.INTERNAL_CALL_TransformPoint(ref sole).x;
				if (t == start)
					from = x;
				float expected = from + 0.8f * (t - start);
				if (Math.Abs(x - expected) >= 0.05f)
					Assert.Fail("at " + t + " s the foot is at x " + x + ", expected " + expected);
			}
		}
		finally
		{
			Native.DestroyImmediate(copy.gameObject);
		}
	}
}
