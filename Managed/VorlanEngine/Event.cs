using System;
using System.Globalization;
using System.Runtime.InteropServices;

namespace VorlanEngine
{
	// What a GUI event is; the numbers are those of the engine's input event.
	public enum EventType
	{
		MouseDown = 0,
		MouseUp = 1,
		MouseMove = 2,
		MouseDrag = 3,
		KeyDown = 4,
		KeyUp = 5,
		ScrollWheel = 6,
		Repaint = 7,
		Layout = 8,
		Ignore = 11,
		Used = 12,
	}

	// One GUI event as scripts see it. The engine's input event record lies
	// inline right behind the object header, field for field, so the engine
	// copies a whole record in with one assignment and reads its type back;
	// the script host checks these offsets against the native record when it
	// starts. The command name is owned by the record: an event that holds one
	// frees it when it is finalized.
	[StructLayout(LayoutKind.Sequential)]
	public partial class Event
	{
		[Flags]
		public enum Modifiers
		{
			Shift = 0x1,
			Control = 0x2,
			Alt = 0x4,
			Command = 0x8,
			FunctionKey = 0x40,
		}

#pragma warning disable 169, 414, 649 // carried for the engine
		internal int m_Type;
		internal Vector2 m_MousePosition;
		internal Vector2 m_Delta;
		float m_ReservedA0, m_ReservedA1, m_ReservedA2, m_ReservedA3, m_ReservedA4, m_ReservedA5;
		float m_ReservedB0, m_ReservedB1, m_ReservedB2, m_ReservedB3, m_ReservedB4, m_ReservedB5;
		internal int m_Button;
		internal int m_Modifiers;
		internal float m_Pressure;
		internal int m_ClickCount;
		int m_ReservedWord;
		internal ushort m_Character;
		internal short m_KeyCode;
		internal IntPtr m_CommandName;
#pragma warning restore 169, 414, 649

		static Event s_Current;

		// The event of the GUI pass under way.
		public static Event current
		{
			get { return s_Current; }
			set { s_Current = value; }
		}

		// A fresh event reads as Ignore.
		public Event()
		{
			m_Type = (int)EventType.Ignore;
		}

		~Event()
		{
			if (m_CommandName != IntPtr.Zero)
				INTERNAL_CALL_FreeCommandName(this);
		}

		// The stored type, filtered for the current event: with the GUI
		// disabled only Repaint, Layout and Used pass; with the pointer
		// outside the clip a mouse-down or mouse-up reads Ignore.
		public EventType type
		{
			get
			{
				EventType stored = (EventType)m_Type;
				if (this != s_Current)
					return stored;
				if (!GUI.enabled)
				{
					if (stored == EventType.Repaint || stored == EventType.Layout || stored == EventType.Used)
						return stored;
					return EventType.Ignore;
				}
				if (!GUIClip.enabled && (stored == EventType.MouseDown || stored == EventType.MouseUp))
					return EventType.Ignore;
				return stored;
			}
			set { m_Type = (int)value; }
		}

		// The type one control must react to: while a control holds the
		// mouse, pointer events outside the clip still reach that control and
		// key events the control with keyboard focus.
		public EventType GetTypeForControl(int controlID)
		{
			if (GUIUtility.s_MouseControl == 0)
				return type;
			EventType stored = (EventType)m_Type;
			switch (stored)
			{
				case EventType.MouseDown:
				case EventType.MouseUp:
				case EventType.MouseMove:
				case EventType.MouseDrag:
					if (!GUI.enabled)
						return EventType.Ignore;
					if (GUIClip.enabled || controlID == GUIUtility.s_MouseControl)
						return stored;
					return EventType.Ignore;
				case EventType.KeyDown:
				case EventType.KeyUp:
				case EventType.ScrollWheel:
					if (!GUI.enabled)
						return EventType.Ignore;
					if (GUIClip.enabled || controlID == GUIUtility.s_MouseControl || controlID == GUIUtility.s_KeyboardControl)
						return stored;
					return EventType.Ignore;
				default:
					return stored;
			}
		}

		public Vector2 mousePosition
		{
			get { return m_MousePosition; }
		}

		public Vector2 delta
		{
			get { return m_Delta; }
		}

		public Modifiers modifiers
		{
			get { return (Modifiers)m_Modifiers; }
			set { m_Modifiers = (int)value; }
		}

		public char character
		{
			get { return (char)m_Character; }
			set { m_Character = (ushort)value; }
		}

		// Keeps the low 16 bits.
		public int keyCode
		{
			get { return m_KeyCode; }
			set { m_KeyCode = (short)value; }
		}

		public int button
		{
			get { return m_Button; }
		}

		public int clickCount
		{
			get { return m_ClickCount; }
		}

		public bool shift
		{
			get { return (m_Modifiers & (int)Modifiers.Shift) != 0; }
		}

		public bool isKey
		{
			get
			{
				EventType t = type;
				return t == EventType.KeyDown || t == EventType.KeyUp;
			}
		}

		public bool isMouse
		{
			get
			{
				EventType t = type;
				return t == EventType.MouseDown || t == EventType.MouseUp || t == EventType.MouseMove || t == EventType.MouseDrag;
			}
		}

		public void Use()
		{
			m_Type = (int)EventType.Used;
		}

		// One row of the key-name table: what a name produces.
		struct KeyRow
		{
			public string name;
			public char character;
			public short keyCode;
			public int functionKey; // 1 sets FunctionKey, -1 clears it, 0 leaves it

			public KeyRow(string name, int character, int keyCode, int functionKey)
			{
				this.name = name;
				this.character = (char)character;
				this.keyCode = (short)keyCode;
				this.functionKey = functionKey;
			}
		}

		// The input layer's key names, tested in this order. Key codes are
		// SDL 1.2 key numbers.
		static readonly KeyRow[] s_KeyRows = BuildKeyRows();

		static KeyRow[] BuildKeyRows()
		{
			KeyRow[] rows = new KeyRow[49];
			int i = 0;
			for (int digit = 0; digit < 10; digit++)
				rows[i++] = new KeyRow("[" + digit + "]", '0' + digit, 256 + digit, 0);
			rows[i++] = new KeyRow("[.]", '.', 266, 0);
			rows[i++] = new KeyRow("[/]", '/', 267, 0);
			rows[i++] = new KeyRow("[-]", '-', 269, 0);
			rows[i++] = new KeyRow("[+]", '+', 270, 0);
			rows[i++] = new KeyRow("[=]", '=', 272, 0);
			rows[i++] = new KeyRow("equals", '=', 272, 0);
			rows[i++] = new KeyRow("enter", 10, 271, 0);
			rows[i++] = new KeyRow("up", 0, 273, 1);
			rows[i++] = new KeyRow("down", 0, 274, 1);
			rows[i++] = new KeyRow("left", 0, 276, 1);
			rows[i++] = new KeyRow("right", 0, 275, 1);
			rows[i++] = new KeyRow("insert", 0, 277, 1);
			rows[i++] = new KeyRow("home", 0, 278, 1);
			rows[i++] = new KeyRow("end", 0, 279, 1);
			rows[i++] = new KeyRow("page down", 0, 281, 1);
			rows[i++] = new KeyRow("page up", 0, 280, 1);
			rows[i++] = new KeyRow("pgup", 0, 280, 1);
			rows[i++] = new KeyRow("pgdown", 0, 281, 1);
			rows[i++] = new KeyRow("backspace", 0, 8, 1);
			rows[i++] = new KeyRow("delete", 0, 127, 1);
			rows[i++] = new KeyRow("tab", 0, 9, 0);
			for (int f = 1; f <= 15; f++)
				rows[i++] = new KeyRow("f" + f, 0, 281 + f, 1);
			rows[i++] = new KeyRow("escape", 0, 27, 0);
			rows[i++] = new KeyRow("return", 10, 13, -1);
			rows[i++] = new KeyRow("space", 32, 0, -1);
			return rows;
		}

		// A key-down event from a key description: modifier characters
		// ('&' Alt, '^' Control, '%' Command, '#' Shift) then a key name of the
		// table or a single character. No key name raises the index error.
		public static Event KeyboardEvent(string key)
		{
			Event evt = new Event();
			evt.m_Type = (int)EventType.KeyDown;
			int start = 0;
			for (;;)
			{
				char c = key[start];
				if (c == '&')
					evt.m_Modifiers |= (int)Modifiers.Alt;
				else if (c == '^')
					evt.m_Modifiers |= (int)Modifiers.Control;
				else if (c == '%')
					evt.m_Modifiers |= (int)Modifiers.Command;
				else if (c == '#')
					evt.m_Modifiers |= (int)Modifiers.Shift;
				else
					break;
				start++;
			}
			string name = key.Substring(start).ToLower();
			for (int i = 0; i < s_KeyRows.Length; i++)
			{
				if (s_KeyRows[i].name != name)
					continue;
				evt.m_Character = s_KeyRows[i].character;
				evt.m_KeyCode = s_KeyRows[i].keyCode;
				if (s_KeyRows[i].functionKey > 0)
					evt.m_Modifiers |= (int)Modifiers.FunctionKey;
				else if (s_KeyRows[i].functionKey < 0)
					evt.m_Modifiers &= ~(int)Modifiers.FunctionKey;
				return evt;
			}
			if (name.Length > 1)
				Debug.LogError("Unable to find key name that matches '" + name + "'");
			evt.m_Character = name[0];
			evt.m_KeyCode = (short)name[0];
			if (evt.m_Modifiers != 0)
				evt.m_Character = (char)0;
			return evt;
		}

		public override int GetHashCode()
		{
			int hash = 1;
			if (isKey)
				hash = (ushort)m_KeyCode;
			if (isMouse)
				hash = m_MousePosition.GetHashCode();
			return hash * 37 | m_Modifiers;
		}

		public override bool Equals(object obj)
		{
			if (obj == null)
				return false;
			if (ReferenceEquals(this, obj))
				return true;
			Event other = obj as Event;
			if (other == null)
				return false;
			if (type != other.type || m_Modifiers != other.m_Modifiers)
				return false;
			if (isKey)
				return m_KeyCode == other.m_KeyCode && m_Modifiers == other.m_Modifiers;
			if (isMouse)
				return m_MousePosition == other.m_MousePosition;
			return false;
		}

		public override string ToString()
		{
			if (isKey)
			{
				if (m_Character == 0)
					return String.Format(CultureInfo.InvariantCulture, "Event:{0}   Character:\\0   Modifiers:{1}   KeyCode:{2}", type, modifiers, m_KeyCode);
				return String.Format(CultureInfo.InvariantCulture, "Event:{0}   Character:{1}   Modifiers:{2}   KeyCode:{3}", type, (int)m_Character, modifiers, m_KeyCode);
			}
			if (isMouse)
				return String.Format(CultureInfo.InvariantCulture, "Event: {0}   Position: {1} Modifiers: {2}", type, m_MousePosition, modifiers);
			return "Event: " + type;
		}
	}
}
