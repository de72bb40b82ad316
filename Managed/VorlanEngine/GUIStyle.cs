using System;
using System.Runtime.InteropServices;

namespace VorlanEngine
{
	// The look of one interaction state of a style: its background image and
	// text colour. A setter pushes the owning style to its native record.
	[Serializable]
	[SerializePrivateVariables]
	public sealed partial class GUIStyleState
	{
		Texture2D m_Background;
		Color m_TextColor = new Color(0, 0, 0, 1);
		[NonSerialized]
		internal GUIStyle m_Owner;

		public Texture2D background
		{
			get { return m_Background; }
			set
			{
				m_Background = value;
				if (m_Owner != null)
					m_Owner.Apply();
			}
		}

		public Color textColor
		{
			get { return m_TextColor; }
			set
			{
				m_TextColor = value;
				if (m_Owner != null)
					m_Owner.Apply();
			}
		}
	}

	// Insets of a rectangle, in pixels. A setter pushes the owning style.
	[Serializable]
	[SerializePrivateVariables]
	public sealed partial class RectOffset
	{
		int m_Left;
		int m_Right;
		int m_Top;
		int m_Bottom;
		[NonSerialized]
		internal GUIStyle m_Owner;

		public RectOffset()
		{
		}

		public int left
		{
			get { return m_Left; }
			set
			{
				m_Left = value;
				Changed();
			}
		}

		public int right
		{
			get { return m_Right; }
			set
			{
				m_Right = value;
				Changed();
			}
		}

		public int top
		{
			get { return m_Top; }
			set
			{
				m_Top = value;
				Changed();
			}
		}

		public int bottom
		{
			get { return m_Bottom; }
			set
			{
				m_Bottom = value;
				Changed();
			}
		}

		public int horizontal
		{
			get { return m_Left + m_Right; }
		}

		public int vertical
		{
			get { return m_Top + m_Bottom; }
		}

		// The rectangle grown by the insets.
		public Rect Add(Rect rect)
		{
			return new Rect(rect.x - m_Left, rect.y - m_Top, rect.width + m_Left + m_Right, rect.height + m_Top + m_Bottom);
		}

		void Changed()
		{
			if (m_Owner != null)
				m_Owner.Apply();
		}
	}

	// The text-editing settings of a skin, stored with it under these names
	// and in this order; scripts may change them.
	[Serializable]
	public sealed partial class GUISettings
	{
		// A double click in a text field selects the word under it, a triple
		// click the line, only while the switch is set.
		public bool wordSelectOnDoubleClick = true;
		public bool lineSelectOnTripleClick = true;
		public Color cursorColor = new Color(1, 1, 1, 1);
		// Seconds per blink cycle, 0 a steady cursor; a negative value stands
		// for the platform's speed (FlashSpeed).
		public float cursorFlashSpeed = -1;
		public Color selectionColor = new Color(0.5f, 0.5f, 1, 1);

		// The speed the cursor blinks at: the stored one, or the platform's
		// when the stored one is negative.
		internal float FlashSpeed()
		{
			return cursorFlashSpeed >= 0 ? cursorFlashSpeed : INTERNAL_CALL_Internal_GetCursorFlashSpeed();
		}
	}

	// How one kind of control looks. Every change is pushed at once into the
	// native style record, which does all drawing and measuring; the record
	// is freed on the main thread after the style is finalized.
	[Serializable]
	[SerializePrivateVariables]
	[StructLayout(LayoutKind.Sequential)]
	public sealed partial class GUIStyle
	{
		[NonSerialized]
		internal IntPtr m_Ptr;
		string m_Name = "";
		GUIStyleState m_Normal;
		GUIStyleState m_Hover;
		GUIStyleState m_Active;
		GUIStyleState m_Focused;
		GUIStyleState m_OnNormal;
		GUIStyleState m_OnHover;
		GUIStyleState m_OnActive;
		GUIStyleState m_OnFocused;
		RectOffset m_Border;
		RectOffset m_Padding;
		RectOffset m_Margin;
		RectOffset m_Overflow;
		Font m_Font;
		int m_ImagePosition;
		int m_Alignment;
		bool m_WordWrap;
		int m_Clipping;
		Vector2 m_ContentOffset;
		float m_FixedWidth;
		float m_FixedHeight;
		bool m_StretchWidth;
		bool m_StretchHeight;

		internal static bool s_ShowKeyboardFocus = true;
		static GUIStyle s_None;

		public GUIStyle()
		{
			m_Normal = new GUIStyleState();
			m_Hover = new GUIStyleState();
			m_Active = new GUIStyleState();
			m_Focused = new GUIStyleState();
			m_OnNormal = new GUIStyleState();
			m_OnHover = new GUIStyleState();
			m_OnActive = new GUIStyleState();
			m_OnFocused = new GUIStyleState();
			m_Border = new RectOffset();
			m_Padding = new RectOffset();
			m_Margin = new RectOffset();
			m_Overflow = new RectOffset();
			m_Clipping = 1;
			m_ContentOffset = new Vector2(0, 0);
			m_StretchWidth = true;
			INTERNAL_CALL_Init();
			m_Normal.m_Owner = this;
			m_Hover.m_Owner = this;
			m_Active.m_Owner = this;
			m_Focused.m_Owner = this;
			m_OnNormal.m_Owner = this;
			m_OnHover.m_Owner = this;
			m_OnActive.m_Owner = this;
			m_OnFocused.m_Owner = this;
			m_Border.m_Owner = this;
			m_Padding.m_Owner = this;
			m_Margin.m_Owner = this;
			m_Overflow.m_Owner = this;
		}

		~GUIStyle()
		{
			INTERNAL_CALL_Cleanup();
		}

		// An empty style.
		public static GUIStyle none
		{
			get
			{
				if (s_None == null)
					s_None = new GUIStyle();
				return s_None;
			}
		}

		public string name
		{
			get { return m_Name; }
			set { m_Name = value; }
		}

		public GUIStyleState normal { get { return m_Normal; } }
		public GUIStyleState hover { get { return m_Hover; } }
		public GUIStyleState active { get { return m_Active; } }
		public GUIStyleState focused { get { return m_Focused; } }
		public GUIStyleState onNormal { get { return m_OnNormal; } }
		public GUIStyleState onHover { get { return m_OnHover; } }
		public GUIStyleState onActive { get { return m_OnActive; } }
		public GUIStyleState onFocused { get { return m_OnFocused; } }
		public RectOffset border { get { return m_Border; } }
		public RectOffset padding { get { return m_Padding; } }
		public RectOffset margin { get { return m_Margin; } }
		public RectOffset overflow { get { return m_Overflow; } }

		public Font font
		{
			get { return m_Font; }
			set
			{
				m_Font = value;
				Apply();
			}
		}

		public ImagePosition imagePosition
		{
			get { return (ImagePosition)m_ImagePosition; }
			set
			{
				m_ImagePosition = (int)value;
				Apply();
			}
		}

		public TextAnchor alignment
		{
			get { return (TextAnchor)m_Alignment; }
			set
			{
				m_Alignment = (int)value;
				Apply();
			}
		}

		public bool wordWrap
		{
			get { return m_WordWrap; }
			set
			{
				m_WordWrap = value;
				Apply();
			}
		}

		public TextClipping clipping
		{
			get { return (TextClipping)m_Clipping; }
			set
			{
				m_Clipping = (int)value;
				Apply();
			}
		}

		public Vector2 contentOffset
		{
			get { return m_ContentOffset; }
			set
			{
				m_ContentOffset = value;
				Apply();
			}
		}

		public float fixedWidth
		{
			get { return m_FixedWidth; }
			set
			{
				m_FixedWidth = value;
				Apply();
			}
		}

		public float fixedHeight
		{
			get { return m_FixedHeight; }
			set
			{
				m_FixedHeight = value;
				Apply();
			}
		}

		public bool stretchWidth
		{
			get { return m_StretchWidth; }
			set
			{
				m_StretchWidth = value;
				Apply();
			}
		}

		public bool stretchHeight
		{
			get { return m_StretchHeight; }
			set
			{
				m_StretchHeight = value;
				Apply();
			}
		}

		public float lineHeight
		{
			get { return Mathf.Round(INTERNAL_CALL_Internal_GetLineHeight(m_Ptr)); }
		}

		// Pushes every field into the native record.
		public void Apply()
		{
			INTERNAL_CALL_Internal_ApplyToCache(m_Ptr, m_Font, m_Normal, m_Hover, m_Active, m_Focused, m_OnNormal, m_OnHover, m_OnActive, m_OnFocused,
				m_Border, m_Padding, m_Margin, m_Overflow, m_WordWrap, m_Alignment, m_Clipping, ref m_ContentOffset, m_ImagePosition, m_FixedWidth, m_FixedHeight);
		}

		public void Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
		{
			INTERNAL_CALL_Internal_Draw(m_Ptr, ref position, null, null, isHover, isActive, on, hasKeyboardFocus);
		}

		public void Draw(Rect position, GUIContent content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
		{
			INTERNAL_CALL_Internal_Draw(m_Ptr, ref position, content.text, content.image, isHover, isActive, on, hasKeyboardFocus);
		}

		public void Draw(Rect position, GUIContent content, int controlID)
		{
			Draw(position, content, controlID, false);
		}

		// Hover, active and focus from the control's state and the current event.
		public void Draw(Rect position, GUIContent content, int controlID, bool on)
		{
			Event evt = Event.current;
			bool contains = position.Contains(evt.mousePosition);
			bool inside = contains && GUIClip.enabled;
			if (inside)
				GUIUtility.mouseUsed = true;
			int mouseControl = GUIUtility.s_MouseControl;
			bool isHover = inside && (mouseControl == controlID || mouseControl == 0);
			bool isActive = mouseControl == controlID && GUI.enabled && contains;
			bool hasKeyboardFocus = GUIUtility.s_KeyboardControl == controlID && GUI.enabled && s_ShowKeyboardFocus;
			INTERNAL_CALL_Internal_Draw(m_Ptr, ref position, content.text, content.image, isHover, isActive, on, hasKeyboardFocus);
		}

		// The cursor blinks at the skin's flash speed, counted from the last
		// key or click.
		public void DrawWithTextSelection(Rect position, GUIContent content, int controlID, int firstSelectedCharacter, int lastSelectedCharacter)
		{
			GUISettings settings = GUI.skin.settings;
			float speed = settings.FlashSpeed();
			float t = Time.realtimeSinceStartup - INTERNAL_CALL_Internal_GetCursorFlashOffset();
			Color cursorColor = speed == 0 || (t % speed) / speed < 0.5f ? settings.cursorColor : new Color(0, 0, 0, 0);
			Color selectionColor = settings.selectionColor;
			Event evt = Event.current;
			bool hasKeyboardFocus = GUIUtility.s_KeyboardControl == controlID && s_ShowKeyboardFocus;
			INTERNAL_CALL_Internal_DrawWithTextSelection(m_Ptr, ref position, content.text, content.image, position.Contains(evt.mousePosition),
				GUIUtility.s_MouseControl == controlID, false, hasKeyboardFocus, firstSelectedCharacter, lastSelectedCharacter, ref cursorColor, ref selectionColor);
		}

		public Vector2 GetCursorPixelPosition(Rect position, GUIContent content, int cursorStringIndex)
		{
			Vector2 result;
			INTERNAL_CALL_Internal_GetCursorPixelPosition(m_Ptr, ref position, content.text, content.image, cursorStringIndex, out result);
			return result;
		}

		public int GetCursorStringIndex(Rect position, GUIContent content, Vector2 cursorPixelPosition)
		{
			return INTERNAL_CALL_Internal_GetCursorStringIndex(m_Ptr, ref position, content.text, content.image, ref cursorPixelPosition);
		}

		public Vector2 CalcSize(GUIContent content)
		{
			Vector2 result;
			INTERNAL_CALL_Internal_CalcSize(m_Ptr, content.text, content.image, out result);
			return result;
		}

		public float CalcHeight(GUIContent content, float width)
		{
			return INTERNAL_CALL_Internal_CalcHeight(m_Ptr, content.text, content.image, width);
		}

		public void CalcMinMaxWidth(GUIContent content, out float minWidth, out float maxWidth)
		{
			INTERNAL_CALL_Internal_CalcMinMaxWidth(m_Ptr, content.text, content.image, out minWidth, out maxWidth);
		}

		// The default font of all style drawing; null: the built-in font.
		internal static void SetDefaultFont(Font font)
		{
			INTERNAL_CALL_SetDefaultFont(font);
		}

		public override string ToString()
		{
			return "GUIStyle '" + m_Name + "'";
		}
	}

	public enum ImagePosition
	{
		ImageLeft = 0,
		ImageAbove = 1,
		ImageOnly = 2,
		TextOnly = 3,
	}

	// Where content sits in its rectangle: columns left, centre, right; rows
	// upper, middle, lower.
	public enum TextAnchor
	{
		UpperLeft = 0,
		UpperCenter = 1,
		UpperRight = 2,
		MiddleLeft = 3,
		MiddleCenter = 4,
		MiddleRight = 5,
		LowerLeft = 6,
		LowerCenter = 7,
		LowerRight = 8,
	}

	public enum TextClipping
	{
		Overflow = 0,
		Clip = 1,
	}
}
