namespace VorlanEngine
{
	// Text fields, text areas and password fields: each call takes the
	// caller's text and returns it after this event. A click places the
	// cursor and takes keyboard focus, a drag selects, keys edit through the
	// control's TextEditor (the state object of its control ID), and the
	// focused control draws its text with cursor and selection.
	public partial class GUI
	{
		public static string TextField(Rect position, string text)
		{
			return EditText(position, text, false, -1, skin.textField);
		}

		public static string TextField(Rect position, string text, int maxLength)
		{
			return EditText(position, text, false, maxLength, skin.textField);
		}

		public static string TextField(Rect position, string text, GUIStyle style)
		{
			return EditText(position, text, false, -1, style);
		}

		// This overload edits several lines.
		public static string TextField(Rect position, string text, int maxLength, GUIStyle style)
		{
			return EditText(position, text, true, maxLength, style);
		}

		public static string TextField(Rect position, GUIContent content, int maxLength, GUIStyle style)
		{
			GUIContent edited = GUIContent.Temp(content.text, content.image);
			TextFieldWorker(position, GUIUtility.NextControlID(FocusType.Keyboard), edited, false, maxLength, style);
			return edited.text;
		}

		public static string TextArea(Rect position, string text)
		{
			return EditText(position, text, true, -1, skin.textArea);
		}

		public static string TextArea(Rect position, string text, int maxLength)
		{
			return EditText(position, text, true, maxLength, skin.textArea);
		}

		public static string TextArea(Rect position, string text, GUIStyle style)
		{
			return EditText(position, text, true, -1, style);
		}

		// This overload edits one line.
		public static string TextArea(Rect position, string text, int maxLength, GUIStyle style)
		{
			return EditText(position, text, false, maxLength, style);
		}

		public static string PasswordField(Rect position, string password, char maskChar)
		{
			return PasswordField(position, password, maskChar, -1, skin.textField);
		}

		public static string PasswordField(Rect position, string password, char maskChar, int maxLength)
		{
			return PasswordField(position, password, maskChar, maxLength, skin.textField);
		}

		public static string PasswordField(Rect position, string password, char maskChar, GUIStyle style)
		{
			return PasswordField(position, password, maskChar, -1, style);
		}

		// The mask is shown and placed while drawing and clicking; key events
		// edit the real password, and the mask is never returned.
		public static string PasswordField(Rect position, string password, char maskChar, int maxLength, GUIStyle style)
		{
			EventType type = Event.current.type;
			string shown = type == EventType.Repaint || type == EventType.MouseDown ? new string(maskChar, password.Length) : password;
			GUIContent edited = GUIContent.Temp(shown);
			bool wasChanged = s_Changed;
			s_Changed = false;
			TextFieldWorker(position, GUIUtility.NextControlID(FocusType.Keyboard), edited, false, maxLength, style);
			string result = s_Changed ? edited.text : password;
			s_Changed = s_Changed || wasChanged;
			return result;
		}

		static string EditText(Rect position, string text, bool multiline, int maxLength, GUIStyle style)
		{
			GUIContent edited = GUIContent.Temp(text);
			TextFieldWorker(position, GUIUtility.NextControlID(FocusType.Keyboard), edited, multiline, maxLength, style);
			return edited.text;
		}

		internal static void TextFieldWorker(Rect position, int id, GUIContent content, bool multiline, int maxLength, GUIStyle style)
		{
			GUIUtility.RequireGUIPass();
			TextEditor editor = (TextEditor)GUIUtility.GetControlState(typeof(TextEditor), id);
			editor.content.text = content.text;
			editor.SaveBackup();
			editor.position = position;
			editor.style = style;
			editor.multiline = multiline;
			editor.controlID = id;
			editor.ClampPos();

			Event evt = Event.current;
			bool changed = false;
			switch (evt.type)
			{
				case EventType.MouseDown:
					if (position.Contains(evt.mousePosition))
					{
						GUIUtility.mouseControl = id;
						GUIUtility.keyboardControl = id;
						editor.MoveCursorToPosition(evt.mousePosition);
						GUISettings settings = skin.settings;
						if (evt.clickCount == 2 && settings.wordSelectOnDoubleClick)
							editor.SelectCurrentWord();
						if (evt.clickCount == 3 && settings.lineSelectOnTripleClick)
							editor.SelectCurrentParagraph();
						evt.Use();
					}
					break;
				case EventType.MouseDrag:
					if (GUIUtility.mouseControl == id)
					{
						editor.SelectToPosition(evt.mousePosition);
						evt.Use();
					}
					break;
				case EventType.MouseUp:
					if (GUIUtility.mouseControl == id)
					{
						GUIUtility.mouseControl = 0;
						evt.Use();
					}
					break;
				case EventType.KeyDown:
					if (GUIUtility.keyboardControl != id)
						return;
					if (editor.HandleKeyEvent(evt))
					{
						evt.Use();
						changed = true;
						content.text = editor.content.text;
						break;
					}
					// Tab is left to keyboard navigation.
					if (evt.keyCode == 9 || evt.character == '\t')
						return;
					char c = evt.character;
					if (c == '\n' && !multiline)
						return;
					Font font = style.font;
					if (font == null)
						font = skin.font;
					if ((font != null && font.HasCharacter(c)) || c == '\n')
					{
						editor.Insert(c);
						changed = true;
					}
					break;
				case EventType.Repaint:
					if (GUIUtility.keyboardControl != id)
						style.Draw(position, content, id, false);
					else
						editor.DrawCursor();
					break;
			}
			if (changed)
			{
				s_Changed = true;
				content.text = editor.content.text;
				if (maxLength >= 0 && content.text.Length > maxLength)
					content.text = content.text.Substring(0, maxLength);
				evt.Use();
			}
		}
	}
}
