using System;
using System.IO;
using VorlanEngine;

namespace VorlanTests
{
	// Touches and accelerometer readings played from recorded scripts, the
	// way the player plays --touch-script and --accelerometer-script, as
	// scripts read them; and the device's settings.
	public static class TouchInputBindingTests
	{
		// Plays the scripts (texts of the player's script files) for the body,
		// then ends the playback and lets a frame pass.
		static void Play(string touches, string readings, Action body)
		{
			string touchFile = touches != null ? Path.GetTempFileName() : null;
			string readingFile = readings != null ? Path.GetTempFileName() : null;
			try
			{
				if (touchFile != null)
					File.WriteAllText(touchFile, touches);
				if (readingFile != null)
					File.WriteAllText(readingFile, readings);
				Native.PlayInputScripts(touchFile, readingFile);
				body();
			}
			finally
			{
				Native.StopInputScripts();
				Native.RunFrames(2);
				if (touchFile != null)
					File.Delete(touchFile);
				if (readingFile != null)
					File.Delete(readingFile);
			}
		}

		// Window points are from the top-left of the 320 x 480 window; touch
		// positions are pixels from the bottom-left: y = 480 - Y.
		static void ExpectTouch(int index, int fingerId, iPhoneTouchPhase phase, float x, float y, float dx, float dy)
		{
			iPhoneTouch touch = iPhoneInput.GetTouch(index);
			Assert.AreEqual(fingerId, touch.fingerId);
			Assert.AreEqual(phase, touch.phase);
			Assert.AreEqual(new Vector2(x, y), touch.position);
			Assert.AreEqual(new Vector2(dx, dy), touch.deltaPosition);
			Assert.AreEqual(1, touch.tapCount);
		}

		static void ExpectOutOfBounds(int index)
		{
			VorlanException raised = Assert.Throws<VorlanException>(delegate { iPhoneInput.GetTouch(index); });
			Assert.AreEqual("Index out of bounds.", raised.Message);
		}

		[Test]
		public static void TouchesOfATouchScriptReachScriptsWithTheirPhasesAndPositions()
		{
			string script =
				"# TIME FINGER PHASE X Y\n" +
				"1 7 began 100 380\n" +
				"2 7 moved 110 370\n" +
				"3 9 began 220 180\n" +
				"4 7 ended 110 370\n" +
				"4 9 moved 230 170\n" +
				"6 9 cancelled 230 170\n";
			Play(script, null, delegate {
				Native.RunFrames(1);
				Assert.AreEqual(1, iPhoneInput.touchCount);
				ExpectTouch(0, 0, iPhoneTouchPhase.Began, 100, 100, 0, 0);
				Assert.IsTrue(Input.GetMouseButton(0), "one finger holds mouse button 0");
				Assert.AreEqual(new Vector3(100, 100, 0), Input.mousePosition);

				Native.RunFrames(1);
				ExpectTouch(0, 0, iPhoneTouchPhase.Moved, 110, 110, 10, 10);

				Native.RunFrames(1);
				Assert.AreEqual(2, iPhoneInput.touchCount);
				ExpectTouch(0, 0, iPhoneTouchPhase.Stationary, 110, 110, 0, 0);
				ExpectTouch(1, 1, iPhoneTouchPhase.Began, 220, 300, 0, 0);
				iPhoneTouch[] touches = Input.touches;
				Assert.AreEqual(2, touches.Length);
				Assert.AreEqual(iPhoneInput.GetTouch(1), touches[1]);
				Assert.IsTrue(Input.GetMouseButton(1), "two fingers hold mouse button 1");
				ExpectOutOfBounds(2);
				ExpectOutOfBounds(-1);
				ExpectOutOfBounds(int.MaxValue);

				Native.RunFrames(1);
				ExpectTouch(0, 0, iPhoneTouchPhase.Ended, 110, 110, 0, 0);
				ExpectTouch(1, 1, iPhoneTouchPhase.Moved, 230, 310, 10, 10);

				Native.RunFrames(1);
				Assert.AreEqual(1, iPhoneInput.touchCount);
				ExpectTouch(0, 1, iPhoneTouchPhase.Stationary, 230, 310, 0, 0);

				Native.RunFrames(1);
				ExpectTouch(0, 1, iPhoneTouchPhase.Canceled, 230, 310, 0, 0);

				Native.RunFrames(1);
				Assert.AreEqual(0, iPhoneInput.touchCount);
				Assert.AreEqual(0, Input.touches.Length);
				ExpectOutOfBounds(0);
				Assert.IsFalse(Input.GetMouseButton(0), "no finger holds the mouse");
			});
		}

		[Test]
		public static void AFrameWithoutReadingsKeepsTheLastFramesQueue()
		{
			string readings =
				"1 0 0 -1\n" +
				"1.5 0.1 0 -0.99\n" +
				"2 0.2 0 -0.98\n";
			Play(null, readings, delegate {
				Native.RunFrames(1);
				Assert.AreEqual(1, iPhoneInput.accelerationEventCount);
				Assert.AreEqual(new Vector3(0, 0, -1), iPhoneInput.GetAccelerationEvent(0).acceleration);

				Native.RunFrames(1);
				Assert.AreEqual(2, iPhoneInput.accelerationEventCount);
				iPhoneAccelerationEvent first = iPhoneInput.GetAccelerationEvent(0);
				Assert.AreEqual(new Vector3(0.1f, 0, -0.99f), first.acceleration);
				// Half a tick after the reading before it.
				Assert.IsTrue(Mathf.Abs(first.deltaTime - 0.5f / 60.0f) < 1e-4f, "delta time " + first.deltaTime);
				Assert.AreEqual(new Vector3(0.2f, 0, -0.98f), iPhoneInput.GetAccelerationEvent(1).acceleration);
				Assert.AreEqual(new Vector3(0.2f, 0, -0.98f), iPhoneInput.acceleration);

				Native.RunFrames(1);
				Assert.AreEqual(2, iPhoneInput.accelerationEventCount);
				Assert.AreEqual(new Vector3(0.2f, 0, -0.98f), iPhoneInput.GetAccelerationEvent(1).acceleration);
				foreach (int index in new int[] { 2, -1 })
				{
					VorlanException raised = Assert.Throws<VorlanException>(delegate { iPhoneInput.GetAccelerationEvent(index); });
					Assert.AreEqual("Index out of bounds.", raised.Message);
				}
			});
		}

		[Test]
		public static void DeviceSwitchesReadBackAndItsIdentityIsStable()
		{
			Assert.IsTrue(iPhoneSettings.screenCanDarken, "the screen may darken by default");
			iPhoneSettings.screenCanDarken = false;
			Assert.IsFalse(iPhoneSettings.screenCanDarken, "kept lit");
			iPhoneSettings.screenCanDarken = true;
			Assert.IsTrue(iPhoneSettings.screenCanDarken, "may darken again");

			bool vertical = iPhoneSettings.verticalOrientation;
			iPhoneSettings.verticalOrientation = !vertical;
			Assert.AreEqual(!vertical, iPhoneSettings.verticalOrientation);
			iPhoneSettings.verticalOrientation = vertical;
			Assert.AreEqual(vertical, iPhoneSettings.verticalOrientation);

			bool multiTouch = iPhoneInput.multiTouchEnabled;
			iPhoneInput.multiTouchEnabled = !multiTouch;
			Assert.AreEqual(!multiTouch, iPhoneInput.multiTouchEnabled);
			iPhoneInput.multiTouchEnabled = multiTouch;

			string id = iPhoneSettings.uniqueIdentifier;
			Assert.AreEqual(40, id.Length);
			foreach (char c in id)
				Assert.IsTrue(Uri.IsHexDigit(c), "hex digit " + c);
			Assert.AreEqual(id, iPhoneSettings.uniqueIdentifier);
			Assert.AreEqual("Linux", iPhoneSettings.systemName);
			Assert.IsTrue(iPhoneSettings.name.Length > 0, "a device name");
			Assert.IsTrue(iPhoneSettings.model.Length > 0, "a model");
			Assert.IsTrue(iPhoneSettings.systemVersion.Length > 0, "a system version");
			// This machine does not turn: portrait.
			Assert.AreEqual(1, iPhoneInput.orientation);
		}
	}
}
