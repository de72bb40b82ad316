using System;
using System.Threading;
using VorlanEngine;

namespace VorlanTests
{
	// The audio bindings: sources played, stopped and paused through frames
	// of game time (each frame renders its share of the mix), one-shots, the
	// clip property, play on awake, the listener's global volume and pause,
	// clip lengths, and clips made from downloads.
	public static class AudioBindingTests
	{
		// The test data's 0.2 s tone of 440 Hz.
		static AudioClip Tone()
		{
			AudioClip clip = Resources.Load("tone440") as AudioClip;
			Assert.IsNotNull(clip);
			return clip;
		}

		// A source of the clip on a new game object, not playing by itself.
		static AudioSource MakeSource(TestScene scene, string name, AudioClip clip)
		{
			AudioSource source = (AudioSource)Native.AddComponent(scene.Create(name), "AudioSource");
			source.playOnAwake = false;
			source.clip = clip;
			return source;
		}

		[Test]
		public static void APlayedClipPlaysUntilItEndsOrIsStopped()
		{
			using (TestScene scene = new TestScene())
			{
				AudioSource source = MakeSource(scene, "Tone", Tone());
				Assert.IsFalse(source.isPlaying, "before Play");
				source.Play();
				Assert.IsTrue(source.isPlaying, "after Play");
				Native.RunFrames(6);
				Assert.IsTrue(source.isPlaying, "0.1 s into the 0.2 s clip");
				Native.RunFrames(12);
				Assert.IsFalse(source.isPlaying, "0.3 s after the start");

				source.Play();
				Native.RunFrames(1);
				source.Stop();
				Assert.IsFalse(source.isPlaying, "stopped");
			}
		}

		[Test]
		public static void PlayOneShotOfNullRaises()
		{
			using (TestScene scene = new TestScene())
			{
				AudioSource source = MakeSource(scene, "One-shots", Tone());
				Assert.Throws<NullReferenceException>(delegate { source.INTERNAL_CALL_PlayOneShot(null, 1.0f); });
				source.INTERNAL_CALL_PlayOneShot(Tone(), 1.0f);
				Assert.IsFalse(source.isPlaying, "one-shots are not the source's clip");
			}
		}

		[Test]
		public static void StoredValuesReadBackAsSet()
		{
			using (TestScene scene = new TestScene())
			{
				AudioSource source = MakeSource(scene, "Values", Tone());
				Assert.AreEqual(Tone(), source.clip);
				source.clip = null;
				Assert.IsNull(source.clip);
				source.velocityUpdateMode = 7;
				Assert.AreEqual(7, source.velocityUpdateMode);
				source.pitch = 20.0f;
				Assert.AreEqual(10.0f, source.pitch);
				source.volume = 0.25f;
				Assert.AreEqual(0.25f, source.volume);
				source.loop = true;
				Assert.IsTrue(source.loop, "loop");
				AudioListener listener = (AudioListener)Native.AddComponent(scene.Create("Ear"), "AudioListener");
				listener.velocityUpdateMode = 7;
				Assert.AreEqual(7, listener.velocityUpdateMode);
				Assert.AreEqual(0.2f, (float)Math.Round(Tone().length, 4));
				Assert.IsTrue(Tone().isReadyToPlay, "a clip of the data");
			}
		}

		// Play on awake starts the source in the delayed calls after the
		// scripts' Update of the frame it woke in.
		[Test]
		public static void PlayOnAwakeStartsAfterTheFirstUpdate()
		{
			using (TestScene scene = new TestScene())
			{
				GameObject go = scene.Create("Awake");
				AudioSource source = (AudioSource)Native.AddComponent(go, "AudioSource");
				source.clip = Tone();
				AudioPlayProbe probe = scene.Add<AudioPlayProbe>(go);
				Native.RunFrames(1);
				Assert.AreEqual(1, probe.updates);
				Assert.IsFalse(probe.playingInFirstUpdate, "in the first Update");
				Assert.IsTrue(probe.playingInFirstLateUpdate, "in the first LateUpdate");
			}
		}

		// The listener's pause pauses what plays and resumes exactly that.
		[Test]
		public static void TheListenersPauseResumesExactlyWhatPlayed()
		{
			using (TestScene scene = new TestScene())
			{
				AudioSource playing = MakeSource(scene, "Playing", Tone());
				AudioSource paused = MakeSource(scene, "Paused", Tone());
				playing.loop = true;
				playing.Play();
				paused.Play();
				paused.INTERNAL_CALL_Pause();
				AudioListener.pause = true;
				try
				{
					Assert.IsTrue(AudioListener.pause, "paused");
					Assert.IsFalse(playing.isPlaying, "the playing source while paused");
					Native.RunFrames(3);
				}
				finally
				{
					AudioListener.pause = false;
				}
				Assert.IsFalse(AudioListener.pause, "resumed");
				Assert.IsTrue(playing.isPlaying, "the playing source, resumed");
				Assert.IsFalse(paused.isPlaying, "the source paused before");
			}
		}

		[Test]
		public static void TheListenersVolumeIsTheGlobalVolume()
		{
			Assert.AreEqual(1.0f, AudioListener.volume);
			AudioListener.volume = 0.5f;
			try
			{
				Assert.AreEqual(0.5f, AudioListener.volume);
			}
			finally
			{
				AudioListener.volume = 1.0f;
			}
		}

		static void RunUntilDone(WWW www)
		{
			DateTime deadline = DateTime.UtcNow.AddSeconds(30.0);
			while (!www.isDone)
			{
				if (DateTime.UtcNow > deadline)
					Assert.Fail("Still waiting for " + www.url);
				Native.RunFrames(1);
				Thread.Sleep(1);
			}
		}

		// A clip made from a download exists at once, and is ready to play
		// when the download is done.
		[Test]
		public static void ADownloadsClipIsReadyWhenTheDownloadIsDone()
		{
			Native.HoldResponses(true);
			try
			{
				using (WWW www = new WWW(Native.ServerUrl("/held")))
				{
					AudioClip clip = www.audioClip;
					Assert.IsNotNull(clip);
					Assert.IsFalse(clip.isReadyToPlay, "while the download runs");
					Native.HoldResponses(false);
					RunUntilDone(www);
					Assert.IsTrue(clip.isReadyToPlay, "once the download is done");
					Native.DestroyImmediate(clip);
				}
			}
			finally
			{
				Native.HoldResponses(false);
			}
		}

		// The engine reads no Ogg Vorbis: a download's bytes make no clip.
		[Test]
		public static void OggVorbisOfADownloadIsNull()
		{
			using (WWW www = new WWW(Native.ServerUrl("/now")))
			{
				RunUntilDone(www);
				Assert.IsNull(www.oggVorbis);
			}
		}

		[Test]
		public static void ClipsOfADisposedDownloadRaise()
		{
			WWW www = new WWW(Native.ServerUrl("/now"));
			www.Dispose();
			Assert.AreEqual("WWW class has already been disposed.", Assert.Throws<NullReferenceException>(delegate { object clip = www.audioClip; }).Message);
			Assert.AreEqual("WWW class has already been disposed.", Assert.Throws<NullReferenceException>(delegate { object clip = www.oggVorbis; }).Message);
		}

		// The title's music and the game's, as the title screen and the
		// game switch tracks: each source acts on the music only while its
		// clip is the track.
		[Test]
		public static void TwoMusicClipsTakeTurns()
		{
			using (TestScene scene = new TestScene())
			{
				AudioClip titleClip = Resources.Load("music/title") as AudioClip;
				AudioClip gameClip = Resources.Load("music/game") as AudioClip;
				Assert.IsNotNull(titleClip);
				Assert.IsNotNull(gameClip);
				Assert.AreEqual(1.0f, (float)Math.Round(titleClip.length, 3));
				AudioSource title = MakeSource(scene, "Title music", titleClip);
				AudioSource game = MakeSource(scene, "Game music", gameClip);
				title.loop = true;
				game.loop = true;
				try
				{
					title.Play();
					Native.RunFrames(2);
					Assert.IsTrue(title.isPlaying, "the title's music");
					title.volume = 0.5f;
					title.INTERNAL_CALL_Pause();
					Native.RunFrames(2);
					Assert.IsTrue(title.isPlaying, "paused counts as playing");
					title.Play();
					Assert.IsTrue(title.isPlaying, "goes on");

					game.Play();
					Native.RunFrames(2);
					Assert.IsTrue(game.isPlaying, "the game's music");
					Assert.IsFalse(title.isPlaying, "the title's music gave way");
					title.Stop();
					Assert.IsTrue(game.isPlaying, "stopping the title leaves the game's music");
					Native.RunFrames(90);
					Assert.IsTrue(game.isPlaying, "looping past its second");
					game.Stop();
					Assert.IsFalse(game.isPlaying, "stopped");
				}
				finally
				{
					game.Stop();
				}
			}
		}
	}
}
