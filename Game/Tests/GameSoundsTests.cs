using System;
using VorlanEngine;
using VorlanTests;

// The game's sounds as the scene loads them: the "Sounds" object at the
// listener with one source for each sound the scripts play, none playing by
// itself; the sources play, end, change pitch and loop.
public static class GameSoundsTests
{
	// The scripts' sources (Playercontrol's fields), their clips named alike,
	// and whether each loops (SoundRoll plays them in this order).
	public static readonly string[] kSources = {
		"weaponSwitchSound", "shotSoundDefault1", "shotSoundDefault2", "shotSoundDefaultUpgraded1", "shotSoundDefaultUpgraded2",
		"shotSoundB1", "shotSoundB2", "shotSoundC1", "shotSoundC2", "shotSoundC3", "shotSoundD", "shotSoundE1", "shotSoundE3",
		"idleSoundE1", "loopSoundE2", "loopSoundE3", "loopEndSoundE2", "loopEndSoundE3", "burnSound", "emptyWeaponSound",
		"debrisSound1", "debrisSound2", "doorSound", "rewardSound", "refusedSound", "deathSound", "hurtSound1", "hurtSound2",
		"splatSound", "zombieDeathSound", "zombieSpawnSound", "gameOverSound",
	};
	static readonly string[] kLoops = { "idleSoundE1", "loopSoundE2", "loopSoundE3" };

	static GameObject SoundsObject()
	{
		return GameTest.Object("Sounds");
	}

	// The source whose clip has the name.
	static AudioSource Source(string name)
	{
		foreach (Component component in SoundsObject().INTERNAL_CALL_GetComponents(typeof(AudioSource)))
		{
			AudioSource source = (AudioSource)component;
			if (source.clip != null && source.clip.name == name)
				return source;
		}
		Assert.Fail("no source plays '" + name + "'");
		return null;
	}

	[Test]
	public static void EverySoundHasASourceAtTheListenerThatWaitsToBePlayed()
	{
		GameTest.Begin();
		GameObject sounds = SoundsObject();
		Camera street = Camera.main;
		Assert.AreSame(street.transform, sounds.transform.parent);
		Assert.AreEqual(street.transform.position, sounds.transform.position);
		Component[] all = sounds.INTERNAL_CALL_GetComponents(typeof(AudioSource));
		Assert.AreEqual(kSources.Length, all.Length);
		foreach (string name in kSources)
		{
			AudioSource source = Source(name);
			Assert.IsFalse(source.playOnAwake, name + " plays on awake");
			Assert.IsFalse(source.isPlaying, name + " plays at load");
			Assert.IsTrue((Array.IndexOf(kLoops, name) >= 0) == source.loop, name + " loops or not as listed");
			Assert.IsTrue(source.clip.length > 0.05f, name + " is empty");
		}
	}

	// Playercontrol holds each source in the field of its name; the player's
	// own source plays the footstep and waits to be played.
	[Test]
	public static void ThePlayersScriptHoldsEverySourceByName()
	{
		GameTest.Begin();
		GameObject player = GameTest.Object("player");
		Playercontrol control = (Playercontrol)player.GetComponent(typeof(Playercontrol));
		Assert.IsNotNull(control);
		foreach (string name in kSources)
		{
			AudioSource source = (AudioSource)typeof(Playercontrol).GetField(name).GetValue(control);
			Assert.IsNotNull(source);
			Assert.AreSame(Source(name), source);
		}
		AudioSource own = (AudioSource)player.GetComponent(typeof(AudioSource));
		Assert.IsNotNull(own);
		Assert.IsNotNull(own.clip);
		Assert.AreEqual("footstepSound", own.clip.name);
		Assert.IsFalse(own.playOnAwake, "the footstep plays on awake");
	}

	[Test]
	public static void ASoundPlaysForItsLengthAtItsPitch()
	{
		GameTest.Begin();
		AudioSource cannon = Source("shotSoundD");
		float length = cannon.clip.length;
		GameTest.AreNear(0.9f, length, 0.09f, "the cannon's length");
		// pitch 1: plays, and is over a little after its length.
		foreach (float pitch in new float[] { 1.0f, 0.6f, 1.2f })
		{
			cannon.pitch = pitch;
			cannon.Play();
			GameTest.Frames(1);
			Assert.IsTrue(cannon.isPlaying, "playing at pitch " + pitch);
			float took = GameTest.FramesUntil(() => !cannon.isPlaying, 300);
			GameTest.AreNear(length / pitch, took + GameTest.kFrame, 0.1f, "heard for its length at pitch " + pitch);
		}
		cannon.pitch = 1.0f;
	}

	[Test]
	public static void TheLoopsGoOnUntilStopped()
	{
		GameTest.Begin();
		foreach (string name in kLoops)
		{
			AudioSource loop = Source(name);
			loop.Play();
			GameTest.Frames(3 * 60); // well past its two seconds
			Assert.IsTrue(loop.isPlaying, name + " stopped by itself");
			loop.Stop();
			GameTest.Frames(1);
			Assert.IsFalse(loop.isPlaying, name + " after Stop");
		}
	}
}
