using System;
using VorlanEngine;

namespace VorlanTests
{
	// The first scene's figure waves its raised right arm by its clip
	// ("Wave": 35 degrees either way about the rest turn of 105 degrees
	// about z, every 1.5 s), drawn on the headless surface, and stands still
	// while no camera sees it.
	public static class FirstSceneAnimationTests
	{
		const float kRestDegrees = 105;
		const float kAmplitude = 35;
		const float kPeriod = 1.5f;

		static GameObject Player()
		{
			GameObject player = GameObject.Find("Player");
			Assert.IsNotNull(player);
			return player;
		}

		static Animation PlayerAnimation()
		{
			Animation animation = (Animation)Native.GetComponentByName(Player(), "Animation");
			Assert.IsNotNull(animation);
			return animation;
		}

		static Transform Arm()
		{
			Transform arm = Player().transform.Find("Hips/Spine/Right Arm");
			Assert.IsNotNull(arm);
			return arm;
		}

		// The arm's turn about z, in degrees within (-180, 180].
		static float ArmDegrees()
		{
			Quaternion q = Arm().localRotation;
			return (float)(2 * Math.Atan2(q.z, q.w) * 180 / Math.PI);
		}

		static float Wrap(float degrees)
		{
			while (degrees > 180)
				degrees -= 360;
			while (degrees <= -180)
				degrees += 360;
			return degrees;
		}

		static Vector3 ScreenPoint(Vector3 world)
		{
			return Camera.main.INTERNAL_CALL_WorldToScreenPoint(ref world);
		}

		// The elbow (the forearm bone's origin) on the screen.
		static Vector3 Elbow()
		{
			return ScreenPoint(Arm().Find("Right Forearm").position);
		}

		static Color Pixel(Vector3 screen)
		{
			return Native.ReadScreenPixel((int)screen.x, (int)screen.y);
		}

		static float Difference(Color a, Color b)
		{
			return Math.Abs(a.r - b.r) + Math.Abs(a.g - b.g) + Math.Abs(a.b - b.b);
		}

		// Frame by frame over a period the arm's turn is the clip's at the
		// state's time (within 0.5 degrees); the elbow's highest and lowest
		// frames of one period recur in the next, where the pixels at each
		// of the two elbow places change between the two frames.
		[Test]
		public static void TheFigureWavesByItsClip()
		{
			Animation animation = PlayerAnimation();
			AnimationState wave = animation["Wave"];
			Assert.IsNotNull(wave);
			Assert.IsTrue(animation.isPlaying, "the wave plays");
			Native.RunFrames(1);
			float before = wave.time;
			Native.RunFrames(1);
			float step = wave.time - before;
			Assert.IsTrue(step > 0, "the wave's time moves");
			int frames = (int)Math.Round(kPeriod / step);

			int highest = 0;
			int lowest = 0;
			Vector3[] elbows = new Vector3[frames];
			float worst = 0;
			for (int frame = 0; frame < frames; ++frame)
			{
				Native.RunFrames(1);
				float expected = kRestDegrees + kAmplitude * (float)Math.Sin(2 * Math.PI * wave.time / kPeriod);
				worst = Math.Max(worst, Math.Abs(Wrap(ArmDegrees() - expected)));
				elbows[frame] = Elbow();
				if (elbows[frame].y > elbows[highest].y)
					highest = frame;
				if (elbows[frame].y < elbows[lowest].y)
					lowest = frame;
			}
			Assert.IsTrue(worst < 0.5f, "the arm follows the clip within " + worst + " degrees");
			Vector3 up = elbows[highest];
			Vector3 down = elbows[lowest];
			Assert.IsTrue(up.y - down.y > 8, "the elbow moves on the screen from " + down + " to " + up);

			Color upAtUp = new Color();
			Color downAtUp = new Color();
			Color upAtDown = new Color();
			Color downAtDown = new Color();
			for (int frame = 0; frame < frames; ++frame)
			{
				Native.RunFrames(1);
				if (frame == highest)
				{
					upAtUp = Pixel(up);
					downAtUp = Pixel(down);
				}
				if (frame == lowest)
				{
					upAtDown = Pixel(up);
					downAtDown = Pixel(down);
				}
			}
			Assert.IsTrue(Difference(upAtUp, upAtDown) > 0.1f, "the raised elbow's place: " + upAtUp + " then " + upAtDown);
			Assert.IsTrue(Difference(downAtDown, downAtUp) > 0.1f, "the lowered elbow's place: " + downAtDown + " then " + downAtUp);
		}

		// Off camera the figure is not animated; back in view it waves at
		// once.
		[Test]
		public static void TheFigureOffCameraIsNotAnimated()
		{
			Transform player = Player().transform;
			AnimationState wave = PlayerAnimation()["Wave"];
			Vector3 home = player.position;
			try
			{
				player.position = home + new Vector3(0, 0, -500);
				Native.RunFrames(2);
				float time = wave.time;
				float degrees = ArmDegrees();
				Native.RunFrames(10);
				Assert.AreEqual(time, wave.time);
				Assert.AreEqual(degrees, ArmDegrees());

				// Where the frozen pose stands in the wave depends on the
				// frames earlier tests ran, and two poses either side of a
				// turning point are alike. So the wave resumes from the rest
				// turn moving away from the frozen pose (0 rising, half a
				// period falling): the pose two frames on lies degrees from
				// the frozen one, and from the rest turn itself.
				float resume = degrees >= kRestDegrees ? kPeriod / 2 : 0;
				wave.time = resume;
				player.position = home;
				Native.RunFrames(2);
				Assert.IsTrue(wave.time > resume, "the wave goes on in view");
				float expected = kRestDegrees + kAmplitude * (float)Math.Sin(2 * Math.PI * wave.time / kPeriod);
				Assert.IsTrue(Math.Abs(Wrap(expected - degrees)) > 2, "the clip's pose differs from the frozen one");
				float off = Math.Abs(Wrap(ArmDegrees() - expected));
				Assert.IsTrue(off < 0.5f, "the arm follows the clip in view within " + off + " degrees");
			}
			finally
			{
				player.position = home;
			}
		}
	}
}
