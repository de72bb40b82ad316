using System;
using System.Collections.Generic;
using System.IO;
using VorlanEngine;

namespace VorlanTests
{
	// Text fields, text areas and password fields played with queued GUI
	// events: focus by a click, typing, the keys the editor does not take,
	// the maximum length, the mask, and their pixels.
	public static class GUITextFieldTests
	{
		const int kDown = (int)EventType.MouseDown, kUp = (int)EventType.MouseUp, kKeyDown = (int)EventType.KeyDown;
		const int kControl = 0x2, kFunctionKey = 0x40;
		static readonly Rect kField = new Rect(10, 10, 200, 30);

		static void Click(float x, float y, int clicks)
		{
			Native.QueueGUIEvent(kDown, x, y, 0, 0, 0, 0, clicks);
			Native.QueueGUIEvent(kUp, x, y, 0, 0, 0, 0, clicks);
		}

		// A key-down as the window gives it: key number, character, modifiers.
		internal static void Key(int keyCode, int character, int modifiers)
		{
			Native.QueueGUIEvent(kKeyDown, 0, 0, 0, keyCode, character, modifiers, 0);
		}

		internal static void Type(string text)
		{
			foreach (char c in text)
				Key(c, c, 0);
		}

		// The field's state after each key-down: its text, GUI.changed and
		// whether the key was used.
		sealed class Probe
		{
			public string text = "";
			public List<string> keys = new List<string>();
		}

		static void WithField(Func<Probe, string> field, Action<Probe> play)
		{
			Probe probe = new Probe();
			GUIPassScript script = GUIPassTests.MakeScript("Text field", delegate(GUIPassScript s) {
				bool key = Event.current.type == EventType.KeyDown;
				probe.text = field(probe);
				if (key)
					probe.keys.Add(probe.text + "|" + GUI.changed + "|" + Event.current.type);
			});
			try
			{
				Native.RunFrames(1);
				Click(kField.x + 5, kField.y + 10, 1);
				Native.RunFrames(1);
				probe.keys.Clear();
				play(probe);
			}
			finally
			{
				GUIUtility.mouseControl = 0;
				GUIUtility.keyboardControl = 0;
				Native.DestroyImmediate(script.gameObject);
			}
		}

		[Test]
		public static void AFocusedFieldTakesTypedCharactersAndKeys()
		{
			WithField(p => GUI.TextField(kField, p.text), delegate(Probe p) {
				Type("ab");
				Key(276, 0, kFunctionKey); // left
				Type("X");
				Native.RunFrames(1);
				Assert.AreEqual("aXb", p.text);
				Assert.AreEqual("a|True|Used,ab|True|Used,ab|True|Used,aXb|True|Used", string.Join(",", p.keys.ToArray()));
			});
		}

		// Keys the editor does not take: a line feed in one line and a tab.
		[Test]
		public static void LineFeedsAndTabsFollowTheirRules()
		{
			var cases = new[] {
				new { name = "line feed in a field", field = (Func<Probe, string>)(p => GUI.TextField(kField, p.text)), keyCode = 13, character = 10, expected = "|False|KeyDown" },
				new { name = "line feed in an area", field = (Func<Probe, string>)(p => GUI.TextArea(kField, p.text)), keyCode = 13, character = 10, expected = "\n|True|Used" },
				new { name = "tab in a field", field = (Func<Probe, string>)(p => GUI.TextField(kField, p.text)), keyCode = 9, character = 9, expected = "|False|KeyDown" },
				new { name = "tab in an area", field = (Func<Probe, string>)(p => GUI.TextArea(kField, p.text)), keyCode = 9, character = 9, expected = "|False|KeyDown" },
				// The field overload with a length and a style edits lines, the area one does not.
				new { name = "line feed, field with length and style", field = (Func<Probe, string>)(p => GUI.TextField(kField, p.text, 10, GUI.skin.textField)), keyCode = 13, character = 10, expected = "\n|True|Used" },
				new { name = "line feed, area with length and style", field = (Func<Probe, string>)(p => GUI.TextArea(kField, p.text, 10, GUI.skin.textArea)), keyCode = 13, character = 10, expected = "|False|KeyDown" },
			};
			foreach (var c in cases)
			{
				WithField(c.field, delegate(Probe p) {
					Key(c.keyCode, c.character, 0);
					Native.RunFrames(1);
					Assert.AreEqual(c.name + ": " + c.expected, c.name + ": " + string.Join(",", p.keys.ToArray()));
				});
			}
		}

		[Test]
		public static void AMaximumLengthKeepsTheFirstCharacters()
		{
			WithField(p => GUI.TextField(kField, p.text, 3), delegate(Probe p) {
				Type("abcd");
				Native.RunFrames(1);
				Assert.AreEqual("abc", p.text);
				Assert.AreEqual("abc|True|Used", p.keys[3]);
			});
		}

		// The mask is drawn, the real text edited and returned.
		[Test]
		public static void APasswordFieldNeverReturnsItsMask()
		{
			string password = "se";
			List<string> repaints = new List<string>();
			List<bool> changed = new List<bool>();
			bool raiseBefore = false;
			GUIPassScript script = GUIPassTests.MakeScript("Password", delegate(GUIPassScript s) {
				EventType type = Event.current.type;
				if (raiseBefore)
					GUI.changed = true;
				password = GUI.PasswordField(kField, password, '*');
				if (type == EventType.Repaint)
				{
					repaints.Add(password);
					changed.Add(GUI.changed);
				}
			});
			try
			{
				Native.RunFrames(1);
				Click(kField.xMax - 5, kField.y + 10, 1);
				Type("c");
				Native.RunFrames(1);
				Assert.AreEqual("sec", password);
				Assert.AreEqual("se,sec", string.Join(",", repaints.ToArray()));
				Assert.IsFalse(changed[1], "a repaint changes nothing");
				// The field's change is OR-ed with the value before it.
				raiseBefore = true;
				Native.RunFrames(1);
				Assert.IsTrue(changed[2], "raised before the field");
				Assert.AreEqual("sec", password);
			}
			finally
			{
				GUIUtility.keyboardControl = 0;
				Native.DestroyImmediate(script.gameObject);
			}
		}

		// A click places the cursor; a double click selects the word and a
		// triple click the line only while the skin's settings say so, and
		// otherwise only places the cursor.
		[Test]
		public static void ClicksPlaceTheCursorAndSelectWordsAndLines()
		{
			var cases = new[] {
				new { name = "both switches on", word = true, line = true, single = "5-5", twice = "7-4", thrice = "8-0" },
				new { name = "word selection off", word = false, line = true, single = "5-5", twice = "5-5", thrice = "8-0" },
				new { name = "line selection off", word = true, line = false, single = "5-5", twice = "7-4", thrice = "5-5" },
			};
			string text = "one two\nthree";
			TextEditor editor = null;
			GUIPassScript script = GUIPassTests.MakeScript("Clicks", delegate(GUIPassScript s) {
				int id = GUIUtility.NextControlID(FocusType.Keyboard);
				GUI.TextFieldWorker(new Rect(10, 10, 300, 60), id, GUIContent.Temp(text), true, -1, GUI.skin.textArea);
				editor = (TextEditor)GUIUtility.GetControlState(typeof(TextEditor), id);
			});
			GUISettings settings = GUIUtility.GetBuiltinSkin(0).settings;
			try
			{
				Native.RunFrames(1);
				GUIStyle style = GUIUtility.GetBuiltinSkin(0).textArea;
				Vector2 atW = style.GetCursorPixelPosition(new Rect(10, 10, 300, 60), new GUIContent(text), 5);
				foreach (var c in cases)
				{
					settings.wordSelectOnDoubleClick = c.word;
					settings.lineSelectOnTripleClick = c.line;
					string[] expected = { c.single, c.twice, c.thrice };
					for (int clicks = 1; clicks <= 3; ++clicks)
					{
						Click(atW.x + 1, atW.y + 4, clicks);
						Native.RunFrames(1);
						Assert.AreEqual(c.name + ", " + clicks + " clicks: " + expected[clicks - 1], c.name + ", " + clicks + " clicks: " + editor.cursorIndex + "-" + editor.anchorIndex);
					}
				}
			}
			finally
			{
				settings.wordSelectOnDoubleClick = true;
				settings.lineSelectOnTripleClick = true;
				GUIUtility.keyboardControl = 0;
				Native.DestroyImmediate(script.gameObject);
			}
		}

		// A tap focuses the field; typed keys, a backspace, select-all, copy,
		// a move to the end and paste go through the key table and the copy
		// buffer.
		[Test]
		public static void ATapAndQueuedKeysEditAField()
		{
			string touchFile = Path.GetTempFileName();
			string text = "";
			List<bool> changes = new List<bool>();
			GUIPassScript script = GUIPassTests.MakeScript("Typed", delegate(GUIPassScript s) {
				bool key = Event.current.type == EventType.KeyDown;
				text = GUI.TextField(kField, text);
				if (key)
					changes.Add(GUI.changed);
			});
			try
			{
				Native.RunFrames(1);
				File.WriteAllText(touchFile, "# TIME FINGER PHASE X Y\n2 1 began 30 25\n3 1 ended 30 25\n");
				Native.PlayInputScripts(touchFile, null);
				Native.RunFrames(4);
				Native.StopInputScripts();
				Type("hi");
				Key(8, 0, kFunctionKey);
				Type("i");
				Native.RunFrames(1);
				Assert.AreEqual("hi", text);
				Assert.IsFalse(changes.Contains(false), "every key changed the field");
				Key('a', 0, kControl);
				Key('c', 0, kControl);
				Key(279, 0, kFunctionKey); // end
				Key('v', 0, kControl);
				Native.RunFrames(1);
				Assert.AreEqual("hi", GUIUtility.systemCopyBuffer);
				Assert.AreEqual("hihi", text);
			}
			finally
			{
				GUIUtility.keyboardControl = 0;
				Native.DestroyImmediate(script.gameObject);
				Native.RunFrames(1);
				File.Delete(touchFile);
			}
		}

		static bool IsWhite(Color c)
		{
			return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
		}

		static bool IsSelection(Color c)
		{
			return GUIDrawingTests.Near(new Color(0.5f, 0.5f, 1, 1), c, 0.06f);
		}

		static int Count(Rect area, Predicate<Color> match, out int minX, out int maxX)
		{
			int count = 0;
			minX = int.MaxValue;
			maxX = -1;
			for (int y = (int)area.y; y < (int)area.yMax; y++)
			{
				for (int x = (int)area.x; x < (int)area.xMax; x++)
				{
					if (!match(GUIDrawingTests.GUIPixel(x, y)))
						continue;
					count++;
					minX = Math.Min(minX, x);
					maxX = Math.Max(maxX, x);
				}
			}
			return count;
		}

		// Red text on black: the white cursor stands right of the text, the
		// selection colour lies behind it after select-all.
		[Test]
		public static void AFocusedFieldDrawsItsCursorAndSelection()
		{
			Camera camera = GUIDrawingTests.MakeBlackCamera();
			GUIStyle style = new GUIStyle();
			style.font = GUIUtility.GetBuiltinSkin(0).font;
			style.normal.textColor = new Color(1, 0, 0, 1);
			style.focused.textColor = new Color(1, 0, 0, 1);
			style.padding.left = style.padding.right = style.padding.top = style.padding.bottom = 4;
			string text = "";
			try
			{
				WithField(p => text = GUI.TextField(kField, text, style), delegate(Probe p) {
					Type("ab");
					Native.RunFrames(1);
					int textMin, textMax, cursorMin, cursorMax;
					Assert.IsTrue(Count(kField, c => c.r > 0.5f && c.g < 0.3f, out textMin, out textMax) > 0, "the text is drawn");
					int cursor = Count(kField, IsWhite, out cursorMin, out cursorMax);
					Assert.IsTrue(cursor > 4, "the cursor is drawn: " + cursor);
					Assert.AreEqual(cursorMin, cursorMax);
					Assert.IsTrue(cursorMin > textMax, "right of the b: " + cursorMin + " after " + textMax);
					Assert.AreEqual(0, Count(kField, IsSelection, out textMin, out textMax));
					Key('a', 0, kControl);
					Native.RunFrames(1);
					int selMin, selMax;
					Assert.IsTrue(Count(kField, IsSelection, out selMin, out selMax) > 20, "the selection is drawn");
					Assert.AreEqual(0, Count(kField, IsWhite, out cursorMin, out cursorMax));
				});
			}
			finally
			{
				Native.DestroyImmediate(camera.gameObject);
			}
		}
	}
}
