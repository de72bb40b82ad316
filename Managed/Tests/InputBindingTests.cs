using System;
using VorlanEngine;

namespace VorlanTests
{
	// Keys by code and by name, mouse buttons, axes and buttons as scripts
	// read them. (Touches and the mouse they hold: TouchInputBindingTests.)
	public static class InputBindingTests
	{
		static void ExpectInvalidKeyCode(Action call)
		{
			VorlanException raised = Assert.Throws<VorlanException>(call);
			Assert.AreEqual("Invalid KeyCode enum.", raised.Message);
		}

		[Test]
		public static void KeyCodesOutsideOneTo529Raise()
		{
			foreach (int code in new int[] { 0, -1, 530, int.MaxValue, int.MinValue })
			{
				KeyCode key = (KeyCode)code;
				ExpectInvalidKeyCode(delegate { Input.GetKey(key); });
				ExpectInvalidKeyCode(delegate { Input.GetKeyDown(key); });
				ExpectInvalidKeyCode(delegate { Input.GetKeyUp(key); });
			}
			// Both ends of the range are keys, held by nothing here.
			Assert.IsFalse(Input.GetKey((KeyCode)1), "key 1");
			Assert.IsFalse(Input.GetKey((KeyCode)529), "key 529");
			Assert.IsFalse(Input.GetKeyDown(KeyCode.Joystick9Button19), "the last joystick button");
		}

		[Test]
		public static void UnknownKeyNamesRaiseAndNamesAreMatchedExactly()
		{
			foreach (string name in new string[] { "no such key", "Space", "", null })
			{
				string shown = name ?? "";
				VorlanException raised = Assert.Throws<VorlanException>(delegate { Input.GetKey(name); });
				Assert.AreEqual("Input Key named: " + shown + " is unknown", raised.Message);
				Assert.Throws<VorlanException>(delegate { Input.GetKeyDown(name); });
				Assert.Throws<VorlanException>(delegate { Input.GetKeyUp(name); });
			}
			Assert.IsFalse(Input.GetKey("space"), "space");
			Assert.IsFalse(Input.GetKeyDown("mouse 6"), "mouse 6");
		}

		[Test]
		public static void EveryKeyCodeNamesAKeyOfTheKeyTable()
		{
			int named = 0;
			for (int code = 1; code < 530; ++code)
			{
				if (Native.KeyName(code) != "")
					++named;
			}
			Array codes = Enum.GetValues(typeof(KeyCode));
			// Every named key has its member, and KeyCode.None names no key.
			Assert.AreEqual(named + 1, codes.Length);
			foreach (KeyCode key in codes)
			{
				string name = Native.KeyName((int)key);
				if (key == KeyCode.None)
				{
					Assert.AreEqual("", name);
					continue;
				}
				Assert.IsTrue(name != "", key + " names a key");
				// Its name reads the same key.
				Assert.AreEqual(Input.GetKey(key), Input.GetKey(name));
			}
			Assert.AreEqual("left ctrl", Native.KeyName((int)KeyCode.LeftControl));
			Assert.AreEqual("mouse 0", Native.KeyName((int)KeyCode.Mouse0));
			Assert.AreEqual("joystick 2 button 5", Native.KeyName((int)KeyCode.Joystick2Button5));
			Assert.AreEqual("a", Native.KeyName((int)KeyCode.A));
			Assert.AreEqual("7", Native.KeyName((int)KeyCode.Alpha7));
			Assert.AreEqual("[+]", Native.KeyName((int)KeyCode.KeypadPlus));
			Assert.AreEqual("f15", Native.KeyName((int)KeyCode.F15));
		}

		[Test]
		public static void MouseButtonsOutsideTheKeySetsReadFalse()
		{
			// 0 to 206 are key codes 323 to 529; the rest are no keys at all.
			foreach (int button in new int[] { -1, 207, int.MaxValue, int.MinValue, -323 })
			{
				Assert.IsFalse(Input.GetMouseButton(button), "button " + button);
				Assert.IsFalse(Input.GetMouseButtonDown(button), "button " + button + " down");
				Assert.IsFalse(Input.GetMouseButtonUp(button), "button " + button + " up");
			}
			Assert.IsFalse(Input.GetMouseButton(206), "button 206");
		}

		[Test]
		public static void UnknownAxesAndButtonsReadZeroAndFalse()
		{
			Assert.AreEqual(0.0f, Input.GetAxis("No Such Axis"));
			Assert.AreEqual(0.0f, Input.GetAxisRaw("No Such Axis"));
			Assert.IsFalse(Input.GetButton("No Such Button"), "button");
			Assert.IsFalse(Input.GetButtonDown("No Such Button"), "button down");
			Assert.IsFalse(Input.GetButtonUp("No Such Button"), "button up");
			Assert.AreEqual(0.0f, Input.GetAxis(null));
			// The default axes exist and rest at 0 without input.
			Assert.AreEqual(0.0f, Input.GetAxis("Horizontal"));
			Assert.IsFalse(Input.GetButton("Fire1"), "Fire1");
			Assert.IsFalse(Input.anyKey, "any key");
			Assert.IsFalse(Input.anyKeyDown, "any key down");
			Assert.AreEqual("", Input.inputString);
			Input.ResetInputAxes();
		}
	}
}
