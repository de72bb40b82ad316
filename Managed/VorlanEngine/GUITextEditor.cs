using System;
using System.Collections;

namespace VorlanEngine
{
	// The editing state of one text field or text area: its text, the cursor
	// and the selection, and the moves by character, word, run, row, line,
	// paragraph and text, the edits and the copy buffer, and the key table
	// that maps key presses to edit operations. A text control keeps one as
	// the state object of its control ID and refreshes its text, style,
	// rectangle, ID and line mode before every event. The editor never draws
	// or measures text itself: it asks the style where an index lies and
	// which index lies under a point.
	public class TextEditor : IKeyboardFocusListener
	{
		public enum CharacterType
		{
			Word = 0,
			Symbol = 1,
			Blank = 3,
		}

		public enum TextEditOp
		{
			CursorLeft = 0,
			CursorRight = 1,
			CursorUp = 2,
			CursorDown = 3,
			CursorLineStart = 4,
			CursorLineEnd = 5,
			CursorTextStart = 6,
			CursorTextEnd = 7,
			// Codes without an action keep the numbers of those after them.
			Reserved8 = 8,
			Reserved9 = 9,
			CursorRowStart = 10,
			CursorRowEnd = 11,
			CursorWordBack = 12,
			CursorWordForward = 13,
			CursorParagraphForward = 14,
			CursorParagraphBack = 15,
			CursorRunForward = 16,
			CursorRunBack = 17,
			ExtendLeft = 18,
			ExtendRight = 19,
			ExtendUp = 20,
			ExtendDown = 21,
			ExtendTextStart = 22,
			ExtendTextEnd = 23,
			Reserved24 = 24,
			Reserved25 = 25,
			GrowRowStart = 26,
			GrowRowEnd = 27,
			ExtendRowStart = 28,
			ExtendRowEnd = 29,
			ExtendWordBack = 30,
			ExtendWordForward = 31,
			ExtendRunBack = 32,
			ExtendRunForward = 33,
			ExtendParagraphBack = 34,
			ExtendParagraphForward = 35,
			Delete = 36,
			Backspace = 37,
			Reserved38 = 38,
			Cut = 39,
			Copy = 40,
			Paste = 41,
			SelectAll = 42,
			SelectNone = 43,
		}

		// The text control fills content, style, position, controlID and
		// multiline; the editor changes the text, the indices and the column.
		public GUIContent content = new GUIContent();
		public GUIStyle style;
		internal string savedText;
		public int cursorIndex;
		public int anchorIndex;
		public int controlID;
		public Rect position;
		public bool multiline;
		internal bool hasColumnPoint;
		internal Vector2 columnPoint;
		internal int savedCursorIndex;
		internal int savedAnchorIndex;

		// Key event -> boxed TextEditOp; built on the first key an editor handles.
		internal static Hashtable s_KeyBindings;

		public TextEditor()
		{
		}

		string text
		{
			get { return content.text; }
			set { content.text = value; }
		}

		int length
		{
			get { return content.text.Length; }
		}

		public bool hasSelection
		{
			get { return cursorIndex != anchorIndex; }
		}

		public void OnKeyboardFocusGained()
		{
			if (multiline)
			{
				cursorIndex = 0;
				anchorIndex = 0;
			}
			else
			{
				SelectAll();
			}
		}

		public void OnKeyboardFocusLost()
		{
		}

		public void SaveBackup()
		{
			savedText = text;
			savedCursorIndex = cursorIndex;
			savedAnchorIndex = anchorIndex;
		}

		public void ClampPos()
		{
			int n = length;
			cursorIndex = Clamp(cursorIndex, n);
			anchorIndex = Clamp(anchorIndex, n);
		}

		static int Clamp(int index, int n)
		{
			if (index < 0)
				return 0;
			return index > n ? n : index;
		}

		int SelectionStart
		{
			get { return cursorIndex < anchorIndex ? cursorIndex : anchorIndex; }
		}

		int SelectionEnd
		{
			get { return cursorIndex > anchorIndex ? cursorIndex : anchorIndex; }
		}

		void MoveBoth(int index)
		{
			cursorIndex = index;
			anchorIndex = index;
		}

		// Character classes and boundaries

		internal static bool IsWordCharacter(char c)
		{
			return char.IsLetterOrDigit(c) || c == '\'';
		}

		internal static CharacterType GetCharacterType(char c)
		{
			if (char.IsWhiteSpace(c))
				return CharacterType.Blank;
			if (IsWordCharacter(c))
				return CharacterType.Word;
			return CharacterType.Symbol;
		}

		internal int FindWordEndForward(int p)
		{
			string t = text;
			int n = t.Length;
			while (p < n && !IsWordCharacter(t[p]))
				p++;
			while (p < n && IsWordCharacter(t[p]))
				p++;
			return p;
		}

		internal int FindWordStartBackward(int p)
		{
			string t = text;
			p--;
			while (p > 0 && !IsWordCharacter(t[p]))
				p--;
			while (p >= 0 && IsWordCharacter(t[p]))
				p--;
			return p + 1;
		}

		internal int FindRunStartForward(int p)
		{
			string t = text;
			int n = t.Length;
			if (p == n)
				return p;
			char c = t[p];
			CharacterType kind = GetCharacterType(c);
			if (kind == CharacterType.Blank)
			{
				if (c == '\t' || c == '\n')
					return p + 1;
			}
			else
			{
				while (p < n && GetCharacterType(t[p]) == kind)
					p++;
			}
			if (p == n)
				return p;
			if (t[p] == ' ')
			{
				while (p < n && char.IsWhiteSpace(t[p]))
					p++;
			}
			return p;
		}

		internal int FindRunStartBackward(int p)
		{
			string t = text;
			if (p == 0)
				return 0;
			p--;
			while (p > 0 && t[p] == ' ')
				p--;
			CharacterType kind = GetCharacterType(t[p]);
			if (kind == CharacterType.Blank)
				return p;
			while (p > 0 && GetCharacterType(t[p - 1]) == kind)
				p--;
			return p;
		}

		// The edge of the run around p (0 <= p < n) in the direction.
		internal int FindRunEdge(int p, int direction)
		{
			string t = text;
			int n = t.Length;
			CharacterType kind = GetCharacterType(t[p]);
			for (;;)
			{
				p += direction;
				if (p < 0)
					return 0;
				if (p >= n)
					return n;
				if (GetCharacterType(t[p]) != kind)
					return direction == 1 ? p : p + 1;
			}
		}

		// Rows, as the style lays the text out in the rectangle.

		internal int FindRowStart(int p)
		{
			Vector2 point = style.GetCursorPixelPosition(position, content, p);
			point.x = 0;
			return style.GetCursorStringIndex(position, content, point);
		}

		internal int FindRowEnd(int p)
		{
			Vector2 point = style.GetCursorPixelPosition(position, content, p);
			point.x += 5000.0f;
			return style.GetCursorStringIndex(position, content, point);
		}

		// Vertical moves keep the column of the first one until an operation
		// forgets it.
		internal void RememberColumn()
		{
			if (hasColumnPoint)
				return;
			columnPoint = style.GetCursorPixelPosition(position, content, cursorIndex);
			hasColumnPoint = true;
		}

		int IndexAtColumn()
		{
			return style.GetCursorStringIndex(position, content, columnPoint);
		}

		// The first line feed at or after from; n when none.
		int LineFeedAtOrAfter(int from)
		{
			int found = from < length ? text.IndexOf('\n', from) : -1;
			return found < 0 ? length : found;
		}

		// 1 + the last line feed at or before from; 0 when none.
		int AfterLineFeedAtOrBefore(int from)
		{
			if (from < 0)
				return 0;
			return text.LastIndexOf('\n', from) + 1;
		}

		// Editing

		public bool DeleteSelection()
		{
			int n = length;
			if (cursorIndex > n)
				cursorIndex = n;
			if (anchorIndex > n)
				anchorIndex = n;
			if (cursorIndex == anchorIndex)
				return false;
			int start = SelectionStart, end = SelectionEnd;
			text = text.Substring(0, start) + text.Substring(end);
			MoveBoth(start);
			hasColumnPoint = false;
			return true;
		}

		public void ReplaceSelection(string replace)
		{
			DeleteSelection();
			text = text.Insert(cursorIndex, replace);
			MoveBoth(cursorIndex + replace.Length);
			hasColumnPoint = false;
		}

		public void Insert(char c)
		{
			ReplaceSelection(c.ToString());
		}

		public bool Delete()
		{
			if (hasSelection)
			{
				DeleteSelection();
				return true;
			}
			if (cursorIndex < length)
			{
				text = text.Remove(cursorIndex, 1);
				return true;
			}
			return false;
		}

		public bool Backspace()
		{
			if (hasSelection)
			{
				DeleteSelection();
				return true;
			}
			if (cursorIndex < 1)
				return false;
			text = text.Remove(cursorIndex - 1, 1);
			MoveBoth(cursorIndex - 1);
			hasColumnPoint = false;
			return true;
		}

		public void SelectAll()
		{
			cursorIndex = 0;
			anchorIndex = length;
			hasColumnPoint = false;
		}

		public void SelectNone()
		{
			anchorIndex = cursorIndex;
			hasColumnPoint = false;
		}

		public void Copy()
		{
			if (!hasSelection)
				return;
			GUIUtility.systemCopyBuffer = text.Substring(SelectionStart, SelectionEnd - SelectionStart);
		}

		public bool Cut()
		{
			Copy();
			return DeleteSelection();
		}

		public bool Paste()
		{
			string pasted = GUIUtility.systemCopyBuffer;
			if (pasted == "")
				return false;
			ReplaceSelection(pasted);
			return true;
		}

		// Pointer

		public void MoveCursorToPosition(Vector2 point)
		{
			MoveBoth(style.GetCursorStringIndex(position, content, point));
		}

		public void SelectToPosition(Vector2 point)
		{
			cursorIndex = style.GetCursorStringIndex(position, content, point);
		}

		// The run of same-class characters around the cursor, the cursor at its end.
		public void SelectCurrentWord()
		{
			hasColumnPoint = false;
			anchorIndex = cursorIndex;
			int n = length;
			if (n == 0)
				return;
			if (cursorIndex >= n)
				cursorIndex = n - 1;
			if (anchorIndex >= n)
				anchorIndex--;
			if (cursorIndex < anchorIndex)
			{
				cursorIndex = FindRunEdge(cursorIndex, -1);
				anchorIndex = FindRunEdge(anchorIndex, 1);
			}
			else
			{
				cursorIndex = FindRunEdge(cursorIndex, 1);
				anchorIndex = FindRunEdge(anchorIndex, -1);
			}
		}

		public void SelectCurrentParagraph()
		{
			hasColumnPoint = false;
			int n = length;
			if (cursorIndex < n)
			{
				int feed = text.IndexOf('\n', cursorIndex);
				cursorIndex = feed < 0 ? n : feed + 1;
			}
			if (anchorIndex != 0)
				anchorIndex = AfterLineFeedAtOrBefore(anchorIndex - 1);
		}

		public void DrawCursor()
		{
			style.DrawWithTextSelection(position, content, controlID, cursorIndex, anchorIndex);
		}

		// Moves

		public void CursorLeft()
		{
			if (hasSelection)
			{
				MoveBoth(SelectionStart);
			}
			else
			{
				cursorIndex = cursorIndex > 0 ? cursorIndex - 1 : 0;
				anchorIndex = cursorIndex;
			}
			hasColumnPoint = false;
		}

		public void CursorRight()
		{
			if (hasSelection)
			{
				MoveBoth(SelectionEnd);
			}
			else
			{
				cursorIndex++;
				ClampPos();
				anchorIndex = cursorIndex;
			}
			hasColumnPoint = false;
		}

		public void CursorUp()
		{
			MoveBoth(SelectionEnd);
			RememberColumn();
			columnPoint.y -= style.lineHeight;
			MoveBoth(IndexAtColumn());
			if (cursorIndex <= 0)
				hasColumnPoint = false;
		}

		public void CursorDown()
		{
			MoveBoth(SelectionStart);
			RememberColumn();
			columnPoint.y += style.lineHeight;
			MoveBoth(IndexAtColumn());
			if (cursorIndex == length)
				hasColumnPoint = false;
		}

		public void CursorLineStart()
		{
			int p = SelectionStart;
			MoveBoth(AfterLineFeedAtOrBefore(p - 1));
		}

		public void CursorLineEnd()
		{
			MoveBoth(LineFeedAtOrAfter(SelectionEnd));
		}

		public void CursorTextStart()
		{
			MoveBoth(0);
		}

		public void CursorTextEnd()
		{
			MoveBoth(length);
		}

		public void CursorRowStart()
		{
			MoveBoth(FindRowStart(SelectionStart));
		}

		public void CursorRowEnd()
		{
			MoveBoth(FindRowEnd(SelectionEnd));
		}

		public void CursorWordBack()
		{
			cursorIndex = SelectionStart;
			cursorIndex = FindWordStartBackward(cursorIndex);
			anchorIndex = cursorIndex;
		}

		public void CursorWordForward()
		{
			cursorIndex = SelectionEnd;
			MoveBoth(FindWordEndForward(cursorIndex));
			hasColumnPoint = false;
		}

		public void CursorParagraphForward()
		{
			cursorIndex = SelectionEnd;
			if (cursorIndex < length)
				MoveBoth(LineFeedAtOrAfter(cursorIndex + 1));
		}

		public void CursorParagraphBack()
		{
			cursorIndex = SelectionStart;
			if (cursorIndex < 2)
				MoveBoth(0);
			else
				MoveBoth(AfterLineFeedAtOrBefore(cursorIndex - 2));
		}

		public void CursorRunForward()
		{
			if (hasSelection)
				CursorRight();
			else
				MoveBoth(FindRunStartForward(cursorIndex));
			hasColumnPoint = false;
		}

		public void CursorRunBack()
		{
			if (hasSelection)
				CursorLeft();
			else
				MoveBoth(FindRunStartBackward(cursorIndex));
			hasColumnPoint = false;
		}

		public void ExtendLeft()
		{
			if (cursorIndex > 0)
				cursorIndex--;
		}

		public void ExtendRight()
		{
			if (cursorIndex < length)
				cursorIndex++;
		}

		public void ExtendUp()
		{
			RememberColumn();
			columnPoint.y -= style.lineHeight;
			cursorIndex = IndexAtColumn();
		}

		public void ExtendDown()
		{
			RememberColumn();
			columnPoint.y += style.lineHeight;
			cursorIndex = IndexAtColumn();
		}

		public void ExtendTextStart()
		{
			cursorIndex = 0;
		}

		public void ExtendTextEnd()
		{
			cursorIndex = length;
		}

		public void GrowRowStart()
		{
			if (cursorIndex < anchorIndex)
			{
				cursorIndex = FindRowStart(cursorIndex);
			}
			else
			{
				int old = cursorIndex;
				cursorIndex = FindRowStart(anchorIndex);
				anchorIndex = old;
			}
			hasColumnPoint = false;
		}

		public void GrowRowEnd()
		{
			if (anchorIndex < cursorIndex)
			{
				cursorIndex = FindRowEnd(cursorIndex);
			}
			else
			{
				int old = cursorIndex;
				cursorIndex = FindRowEnd(anchorIndex);
				anchorIndex = old;
			}
			hasColumnPoint = false;
		}

		public void ExtendRowStart()
		{
			cursorIndex = FindRowStart(cursorIndex);
			hasColumnPoint = false;
		}

		public void ExtendRowEnd()
		{
			cursorIndex = FindRowEnd(cursorIndex);
			hasColumnPoint = false;
		}

		public void ExtendWordBack()
		{
			int anchor = anchorIndex, before = cursorIndex;
			anchorIndex = cursorIndex;
			CursorWordBack();
			anchorIndex = anchor;
			if (anchor < before && cursorIndex < anchor)
				cursorIndex = anchor;
			hasColumnPoint = false;
		}

		public void ExtendWordForward()
		{
			int anchor = anchorIndex, before = cursorIndex;
			anchorIndex = cursorIndex;
			CursorWordForward();
			anchorIndex = anchor;
			if (before < anchor && cursorIndex > anchor)
				cursorIndex = anchor;
			hasColumnPoint = false;
		}

		public void ExtendRunBack()
		{
			cursorIndex = FindRunStartBackward(cursorIndex);
			hasColumnPoint = false;
		}

		public void ExtendRunForward()
		{
			cursorIndex = FindRunStartForward(cursorIndex);
			hasColumnPoint = false;
		}

		public void ExtendParagraphBack()
		{
			bool shrinking = anchorIndex < cursorIndex;
			if (cursorIndex < 2)
			{
				MoveBoth(0);
			}
			else
			{
				cursorIndex = AfterLineFeedAtOrBefore(cursorIndex - 2);
				if (shrinking && cursorIndex < anchorIndex)
					cursorIndex = anchorIndex;
			}
			hasColumnPoint = false;
		}

		public void ExtendParagraphForward()
		{
			bool shrinking = cursorIndex < anchorIndex;
			if (cursorIndex < length)
			{
				cursorIndex = LineFeedAtOrAfter(cursorIndex + 1);
				if (shrinking && cursorIndex > anchorIndex)
					cursorIndex = anchorIndex;
			}
			hasColumnPoint = false;
		}

		// Runs one operation; the edits report whether the text changed.
		public bool ExecuteEditOp(TextEditOp op)
		{
			switch (op)
			{
				case TextEditOp.CursorLeft: CursorLeft(); break;
				case TextEditOp.CursorRight: CursorRight(); break;
				case TextEditOp.CursorUp: CursorUp(); break;
				case TextEditOp.CursorDown: CursorDown(); break;
				case TextEditOp.CursorLineStart: CursorLineStart(); break;
				case TextEditOp.CursorLineEnd: CursorLineEnd(); break;
				case TextEditOp.CursorTextStart: CursorTextStart(); break;
				case TextEditOp.CursorTextEnd: CursorTextEnd(); break;
				case TextEditOp.CursorRowStart: CursorRowStart(); break;
				case TextEditOp.CursorRowEnd: CursorRowEnd(); break;
				case TextEditOp.CursorWordBack: CursorWordBack(); break;
				case TextEditOp.CursorWordForward: CursorWordForward(); break;
				case TextEditOp.CursorParagraphForward: CursorParagraphForward(); break;
				case TextEditOp.CursorParagraphBack: CursorParagraphBack(); break;
				case TextEditOp.CursorRunForward: CursorRunForward(); break;
				case TextEditOp.CursorRunBack: CursorRunBack(); break;
				case TextEditOp.ExtendLeft: ExtendLeft(); break;
				case TextEditOp.ExtendRight: ExtendRight(); break;
				case TextEditOp.ExtendUp: ExtendUp(); break;
				case TextEditOp.ExtendDown: ExtendDown(); break;
				case TextEditOp.ExtendTextStart: ExtendTextStart(); break;
				case TextEditOp.ExtendTextEnd: ExtendTextEnd(); break;
				case TextEditOp.GrowRowStart: GrowRowStart(); break;
				case TextEditOp.GrowRowEnd: GrowRowEnd(); break;
				case TextEditOp.ExtendRowStart: ExtendRowStart(); break;
				case TextEditOp.ExtendRowEnd: ExtendRowEnd(); break;
				case TextEditOp.ExtendWordBack: ExtendWordBack(); break;
				case TextEditOp.ExtendWordForward: ExtendWordForward(); break;
				case TextEditOp.ExtendRunBack: ExtendRunBack(); break;
				case TextEditOp.ExtendRunForward: ExtendRunForward(); break;
				case TextEditOp.ExtendParagraphBack: ExtendParagraphBack(); break;
				case TextEditOp.ExtendParagraphForward: ExtendParagraphForward(); break;
				case TextEditOp.Delete: return Delete();
				case TextEditOp.Backspace: return Backspace();
				case TextEditOp.Cut: return Cut();
				case TextEditOp.Copy: Copy(); break;
				case TextEditOp.Paste: return Paste();
				case TextEditOp.SelectAll: SelectAll(); break;
				case TextEditOp.SelectNone: SelectNone(); break;
				default:
					Debug.Log("Unimplemented text edit operation: " + op);
					break;
			}
			return false;
		}

		// Keys

		// True when the key table maps the event (whatever the operation
		// returned). Modifier bit 0x20 never prevents a match and is restored.
		public bool HandleKeyEvent(Event e)
		{
			BuildKeyBindings();
			Event.Modifiers modifiers = e.modifiers;
			e.modifiers &= ~(Event.Modifiers)0x20;
			if (s_KeyBindings.Contains(e))
			{
				TextEditOp op = (TextEditOp)s_KeyBindings[e];
				ExecuteEditOp(op);
				e.modifiers = modifiers;
				return true;
			}
			e.modifiers = modifiers;
			return false;
		}

		internal static void BindKey(string keyDescription, TextEditOp op)
		{
			s_KeyBindings[Event.KeyboardEvent(keyDescription)] = op;
		}

		// The platforms of the second list: those with a command key for
		// editing.
		static bool UsesCommandKeyBindings(int platform)
		{
			return platform == 2 || platform == 5;
		}

		internal static void BuildKeyBindings()
		{
			if (s_KeyBindings != null)
				return;
			s_KeyBindings = new Hashtable();
			BindKey("left", TextEditOp.CursorLeft);
			BindKey("right", TextEditOp.CursorRight);
			BindKey("up", TextEditOp.CursorUp);
			BindKey("down", TextEditOp.CursorDown);
			BindKey("#left", TextEditOp.ExtendLeft);
			BindKey("#right", TextEditOp.ExtendRight);
			BindKey("#up", TextEditOp.ExtendUp);
			BindKey("#down", TextEditOp.ExtendDown);
			BindKey("delete", TextEditOp.Delete);
			BindKey("backspace", TextEditOp.Backspace);
			if (UsesCommandKeyBindings((int)Application.platform))
			{
				BindKey("%left", TextEditOp.CursorRowStart);
				BindKey("%right", TextEditOp.CursorRowEnd);
				BindKey("&left", TextEditOp.CursorRunBack);
				BindKey("&right", TextEditOp.CursorRunForward);
				BindKey("&up", TextEditOp.CursorParagraphBack);
				BindKey("&down", TextEditOp.CursorParagraphForward);
				BindKey("#&left", TextEditOp.ExtendRunBack);
				BindKey("#&right", TextEditOp.ExtendRunForward);
				BindKey("#&up", TextEditOp.ExtendParagraphBack);
				BindKey("#&down", TextEditOp.ExtendParagraphForward);
				BindKey("#%left", TextEditOp.ExtendRowStart);
				BindKey("#%right", TextEditOp.ExtendRowEnd);
				BindKey("%a", TextEditOp.SelectAll);
				BindKey("%x", TextEditOp.Cut);
				BindKey("%c", TextEditOp.Copy);
				BindKey("%v", TextEditOp.Paste);
				return;
			}
			BindKey("&left", TextEditOp.CursorRowStart);
			BindKey("&right", TextEditOp.CursorRowEnd);
			BindKey("^left", TextEditOp.CursorWordBack);
			BindKey("^right", TextEditOp.CursorWordForward);
			BindKey("^up", TextEditOp.CursorParagraphBack);
			BindKey("^down", TextEditOp.CursorParagraphForward);
			BindKey("home", TextEditOp.CursorRowStart);
			BindKey("end", TextEditOp.CursorRowEnd);
			BindKey("^home", TextEditOp.CursorTextStart);
			BindKey("^end", TextEditOp.CursorTextEnd);
			BindKey("#%left", TextEditOp.ExtendTextStart);
			BindKey("#%right", TextEditOp.ExtendTextEnd);
			BindKey("#&left", TextEditOp.GrowRowStart);
			BindKey("#&right", TextEditOp.GrowRowEnd);
			BindKey("#&up", TextEditOp.ExtendParagraphBack);
			BindKey("#&down", TextEditOp.ExtendParagraphForward);
			BindKey("#^left", TextEditOp.ExtendWordBack);
			BindKey("#^right", TextEditOp.ExtendWordForward);
			BindKey("#^up", TextEditOp.ExtendParagraphBack);
			BindKey("#^down", TextEditOp.ExtendParagraphForward);
			BindKey("#home", TextEditOp.GrowRowStart);
			BindKey("#end", TextEditOp.GrowRowEnd);
			BindKey("#^home", TextEditOp.ExtendTextStart);
			BindKey("#^end", TextEditOp.ExtendTextEnd);
			BindKey("^a", TextEditOp.SelectAll);
			BindKey("^x", TextEditOp.Cut);
			BindKey("^c", TextEditOp.Copy);
			BindKey("^v", TextEditOp.Paste);
			BindKey("^d", TextEditOp.Delete);
			BindKey("^h", TextEditOp.Backspace);
			BindKey("^b", TextEditOp.CursorLeft);
			BindKey("^f", TextEditOp.CursorRight);
			BindKey("%a", TextEditOp.CursorLineStart);
			BindKey("%e", TextEditOp.CursorLineEnd);
		}
	}
}
