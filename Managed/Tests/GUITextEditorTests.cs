using System;
using VorlanEngine;

namespace VorlanTests
{
	// The text editor on its own: boundaries, edits, the copy buffer, vertical
	// moves through the style's cursor mapping, and the key table.
	public static class GUITextEditorTests
	{
		static TextEditor Editor(string text, int cursor)
		{
			TextEditor editor = new TextEditor();
			editor.content.text = text;
			editor.cursorIndex = cursor;
			editor.anchorIndex = cursor;
			return editor;
		}

		// A text area with the built-in font, wide enough that no line wraps.
		static TextEditor AreaEditor(string text, int cursor)
		{
			TextEditor editor = Editor(text, cursor);
			editor.style = new GUIStyle();
			editor.style.font = GUIUtility.GetBuiltinSkin(0).font;
			editor.style.wordWrap = true;
			editor.position = new Rect(0, 0, 300, 200);
			editor.multiline = true;
			return editor;
		}

		[Test]
		public static void MovesStopAtWordAndRunBoundaries()
		{
			var cases = new[] {
				new { text = "hello world", from = 11, op = TextEditor.TextEditOp.CursorWordBack, to = 6 },
				new { text = "hello world", from = 11, op = TextEditor.TextEditOp.CursorRunBack, to = 6 },
				new { text = "hello world", from = 0, op = TextEditor.TextEditOp.CursorWordForward, to = 5 },
				new { text = "hello world", from = 0, op = TextEditor.TextEditOp.CursorRunForward, to = 6 },
				// Apostrophes belong to words.
				new { text = "don't stop", from = 0, op = TextEditor.TextEditOp.CursorWordForward, to = 5 },
				// A tab or a line feed is a run of its own.
				new { text = "a\tb", from = 1, op = TextEditor.TextEditOp.CursorRunForward, to = 2 },
				new { text = "a\nb", from = 1, op = TextEditor.TextEditOp.CursorRunForward, to = 2 },
				new { text = "a, b", from = 1, op = TextEditor.TextEditOp.CursorRunForward, to = 3 },
				new { text = "ab  ", from = 4, op = TextEditor.TextEditOp.CursorRunBack, to = 0 },
				new { text = "one\ntwo\nthree", from = 5, op = TextEditor.TextEditOp.CursorLineStart, to = 4 },
				new { text = "one\ntwo\nthree", from = 5, op = TextEditor.TextEditOp.CursorLineEnd, to = 7 },
				new { text = "one\ntwo\nthree", from = 5, op = TextEditor.TextEditOp.CursorParagraphForward, to = 7 },
				new { text = "one\ntwo\nthree", from = 9, op = TextEditor.TextEditOp.CursorParagraphBack, to = 8 },
				new { text = "one\ntwo\nthree", from = 1, op = TextEditor.TextEditOp.CursorParagraphBack, to = 0 },
			};
			foreach (var c in cases)
			{
				TextEditor editor = Editor(c.text, c.from);
				editor.ExecuteEditOp(c.op);
				Assert.AreEqual(c.op + " in '" + c.text + "' from " + c.from + " -> " + c.to,
					c.op + " in '" + c.text + "' from " + c.from + " -> " + editor.cursorIndex);
				Assert.AreEqual(editor.cursorIndex, editor.anchorIndex);
			}
			Assert.AreEqual(1, Editor(" abc", 0).FindWordStartBackward(1));
			Assert.AreEqual(0, Editor("abc", 0).FindWordStartBackward(1));
		}

		[Test]
		public static void SelectingTheCurrentWordTakesItsRun()
		{
			TextEditor editor = Editor("foo, bar", 1);
			editor.SelectCurrentWord();
			Assert.AreEqual(0, editor.anchorIndex);
			Assert.AreEqual(3, editor.cursorIndex);
			TextEditor atEnd = Editor("foo, bar", 8);
			atEnd.SelectCurrentWord();
			Assert.AreEqual(5, atEnd.anchorIndex);
			Assert.AreEqual(8, atEnd.cursorIndex);
			TextEditor empty = Editor("", 0);
			empty.SelectCurrentWord();
			Assert.AreEqual(0, empty.cursorIndex);
			TextEditor paragraph = Editor("one\ntwo\nthree", 5);
			paragraph.SelectCurrentParagraph();
			Assert.AreEqual(4, paragraph.anchorIndex);
			Assert.AreEqual(8, paragraph.cursorIndex);
		}

		[Test]
		public static void EditsChangeTextCursorAndSelection()
		{
			TextEditor start = Editor("abc", 0);
			Assert.IsFalse(start.Backspace(), "nothing before the cursor");
			TextEditor end = Editor("abc", 3);
			Assert.IsFalse(end.Delete(), "nothing after the cursor");
			Assert.AreEqual("abc", end.content.text);
			Assert.IsTrue(end.Backspace(), "a character removed");
			Assert.AreEqual("ab|2", end.content.text + "|" + end.cursorIndex);

			// Typing replaces the selection.
			TextEditor selected = Editor("hello", 1);
			selected.anchorIndex = 4;
			selected.Insert('X');
			Assert.AreEqual("hXo|2|2", selected.content.text + "|" + selected.cursorIndex + "|" + selected.anchorIndex);

			// A cursor move collapses a selection to the side it moves to.
			TextEditor left = Editor("hello", 4);
			left.anchorIndex = 1;
			left.CursorLeft();
			Assert.AreEqual(1, left.cursorIndex);
			TextEditor right = Editor("hello", 1);
			right.anchorIndex = 4;
			right.CursorRight();
			Assert.AreEqual(4, right.cursorIndex);

			// Cut, then paste twice; an empty buffer pastes nothing and keeps the selection.
			TextEditor cut = Editor("one two", 0);
			cut.anchorIndex = 4;
			Assert.IsTrue(cut.Cut(), "the selection was removed");
			Assert.AreEqual("one ", GUIUtility.systemCopyBuffer);
			Assert.IsTrue(cut.Paste(), "pasted");
			Assert.IsTrue(cut.Paste(), "pasted again");
			Assert.AreEqual("one one two", cut.content.text);
			GUIUtility.systemCopyBuffer = "";
			TextEditor keep = Editor("abc", 1);
			keep.anchorIndex = 2;
			Assert.IsFalse(keep.Paste(), "an empty buffer");
			Assert.AreEqual("abc|1|2", keep.content.text + "|" + keep.cursorIndex + "|" + keep.anchorIndex);
		}

		[Test]
		public static void VerticalMovesKeepTheFirstColumn()
		{
			const string text = "abcdef\nab\nabcdef";
			TextEditor editor = AreaEditor(text, 5);
			editor.CursorDown();
			Assert.AreEqual(9, editor.cursorIndex);
			editor.CursorDown();
			Assert.AreEqual(15, editor.cursorIndex);
			editor.CursorUp();
			editor.CursorUp();
			Assert.AreEqual(5, editor.cursorIndex);

			// Landing on the text's start forgets the column.
			TextEditor top = AreaEditor(text, 7);
			top.CursorUp();
			Assert.AreEqual(0, top.cursorIndex);
			Assert.IsFalse(top.hasColumnPoint, "the column is forgotten");

			// With a selection, up starts from its end and down from its start.
			TextEditor up = AreaEditor(text, 1);
			up.anchorIndex = 12;
			up.CursorUp();
			Assert.AreEqual(9, up.cursorIndex);
			TextEditor down = AreaEditor(text, 12);
			down.anchorIndex = 1;
			down.CursorDown();
			Assert.AreEqual(8, down.cursorIndex);

			// Row start and end follow the style's layout of the row.
			TextEditor rows = AreaEditor(text, 12);
			rows.CursorRowStart();
			Assert.AreEqual(10, rows.cursorIndex);
			rows.CursorRowEnd();
			Assert.AreEqual(16, rows.cursorIndex);
		}

		[Test]
		public static void KeysMapToOperationsWhateverBit0x20()
		{
			TextEditor editor = Editor("hello world", 11);
			Event wordBack = Event.KeyboardEvent("^left");
			wordBack.modifiers |= (Event.Modifiers)0x20;
			Event.Modifiers before = wordBack.modifiers;
			Assert.IsTrue(editor.HandleKeyEvent(wordBack), "bound with the bit set");
			Assert.AreEqual(6, editor.cursorIndex);
			Assert.AreEqual(before, wordBack.modifiers);

			Event plain = Event.KeyboardEvent("x");
			Assert.IsFalse(editor.HandleKeyEvent(plain), "a character has no binding");
			Assert.AreEqual(6, editor.cursorIndex);

			var cases = new[] {
				new { key = "^a", text = "abc", from = 1, cursor = 0, anchor = 3 },
				new { key = "#left", text = "abc", from = 2, cursor = 1, anchor = 2 },
				new { key = "backspace", text = "abc", from = 2, cursor = 1, anchor = 1 },
				new { key = "^end", text = "abc", from = 0, cursor = 3, anchor = 3 },
				new { key = "#^home", text = "abc", from = 2, cursor = 0, anchor = 2 },
			};
			foreach (var c in cases)
			{
				TextEditor e = Editor(c.text, c.from);
				Assert.IsTrue(e.HandleKeyEvent(Event.KeyboardEvent(c.key)), c.key + " is bound");
				Assert.AreEqual(c.key + " " + c.cursor + "-" + c.anchor, c.key + " " + e.cursorIndex + "-" + e.anchorIndex);
			}

			// Codes without an action log and change nothing.
			Native.BeginConsoleCapture();
			bool result = editor.ExecuteEditOp((TextEditor.TextEditOp)24);
			string log = Native.EndConsoleCapture();
			Assert.IsFalse(result, "no action");
			Assert.Contains("24", log);
			Assert.AreEqual(6, editor.cursorIndex);
		}

		[Test]
		public static void GainingFocusSelectsAFieldAndHomesAnArea()
		{
			TextEditor field = Editor("abc", 2);
			field.OnKeyboardFocusGained();
			Assert.AreEqual("0-3", field.cursorIndex + "-" + field.anchorIndex);
			TextEditor area = Editor("abc", 2);
			area.multiline = true;
			area.OnKeyboardFocusGained();
			Assert.AreEqual("0-0", area.cursorIndex + "-" + area.anchorIndex);
		}
	}
}
