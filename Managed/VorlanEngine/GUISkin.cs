using System;
using System.Collections;
using System.Collections.Generic;

namespace VorlanEngine
{
	// The styles of the built-in controls, a default font, extra styles found
	// by name, and the text-editing settings. Styles are looked up by lower-case
	// name through a table built on the first lookup; a scrollbar's name plus
	// "thumb", "leftbutton", "rightbutton", "upbutton" or "downbutton" names
	// its parts.
	[SerializePrivateVariables]
	public sealed class GUISkin : ScriptableObject, IEnumerable
	{
#pragma warning disable 649 // stored data
		Font m_Font;
#pragma warning restore 649
		GUIStyle m_Box;
		GUIStyle m_Button;
		GUIStyle m_Toggle;
		GUIStyle m_Label;
		GUIStyle m_TextField;
		GUIStyle m_TextArea;
		GUIStyle m_Window;
		GUIStyle m_HorizontalSlider;
		GUIStyle m_HorizontalSliderThumb;
		GUIStyle m_VerticalSlider;
		GUIStyle m_VerticalSliderThumb;
		GUIStyle m_HorizontalScrollbar;
		GUIStyle m_HorizontalScrollbarThumb;
		GUIStyle m_HorizontalScrollbarLeftButton;
		GUIStyle m_HorizontalScrollbarRightButton;
		GUIStyle m_VerticalScrollbar;
		GUIStyle m_VerticalScrollbarThumb;
		GUIStyle m_VerticalScrollbarUpButton;
		GUIStyle m_VerticalScrollbarDownButton;
		GUIStyle m_ScrollView;
		internal GUIStyle[] m_CustomStyles = new GUIStyle[1];
		GUISettings m_Settings = new GUISettings();
		[NonSerialized]
		Dictionary<string, GUIStyle> m_Styles;

		// The style of every name that is not found.
		static readonly GUIStyle s_Error = new GUIStyle();

		public Font font { get { return m_Font; } }
		public GUIStyle box { get { return m_Box; } }
		public GUIStyle button { get { return m_Button; } }
		public GUIStyle toggle { get { return m_Toggle; } }
		public GUIStyle label { get { return m_Label; } }
		public GUIStyle textField { get { return m_TextField; } }
		public GUIStyle textArea { get { return m_TextArea; } }
		public GUIStyle window { get { return m_Window; } }
		public GUIStyle horizontalSlider { get { return m_HorizontalSlider; } }
		public GUIStyle horizontalSliderThumb { get { return m_HorizontalSliderThumb; } }
		public GUIStyle verticalSlider { get { return m_VerticalSlider; } }
		public GUIStyle verticalSliderThumb { get { return m_VerticalSliderThumb; } }
		public GUIStyle horizontalScrollbar { get { return m_HorizontalScrollbar; } }
		public GUIStyle horizontalScrollbarThumb { get { return m_HorizontalScrollbarThumb; } }
		public GUIStyle horizontalScrollbarLeftButton { get { return m_HorizontalScrollbarLeftButton; } }
		public GUIStyle horizontalScrollbarRightButton { get { return m_HorizontalScrollbarRightButton; } }
		public GUIStyle verticalScrollbar { get { return m_VerticalScrollbar; } }
		public GUIStyle verticalScrollbarThumb { get { return m_VerticalScrollbarThumb; } }
		public GUIStyle verticalScrollbarUpButton { get { return m_VerticalScrollbarUpButton; } }
		public GUIStyle verticalScrollbarDownButton { get { return m_VerticalScrollbarDownButton; } }
		public GUIStyle scrollView { get { return m_ScrollView; } }
		public GUISettings settings { get { return m_Settings; } }

		// The built-in styles and their names, in registration order.
		GUIStyle[] BuiltinStyles()
		{
			return new GUIStyle[] {
				m_Box, m_Button, m_Toggle, m_Label, m_Window, m_TextField, m_TextArea,
				m_HorizontalSlider, m_HorizontalSliderThumb, m_VerticalSlider, m_VerticalSliderThumb,
				m_HorizontalScrollbar, m_HorizontalScrollbarThumb, m_HorizontalScrollbarLeftButton, m_HorizontalScrollbarRightButton,
				m_VerticalScrollbar, m_VerticalScrollbarThumb, m_VerticalScrollbarUpButton, m_VerticalScrollbarDownButton,
				m_ScrollView,
			};
		}

		internal static readonly string[] s_BuiltinNames = {
			"box", "button", "toggle", "label", "window", "textfield", "textarea",
			"horizontalslider", "horizontalsliderthumb", "verticalslider", "verticalsliderthumb",
			"horizontalscrollbar", "horizontalscrollbarthumb", "horizontalscrollbarleftbutton", "horizontalscrollbarrightbutton",
			"verticalscrollbar", "verticalscrollbarthumb", "verticalscrollbarupbutton", "verticalscrollbardownbutton",
			"scrollview",
		};

		// Gives every missing built-in style an empty one: the stand-in skin
		// when the built-in skin cannot be had.
		internal void FillMissingStyles()
		{
			if (m_Box == null) m_Box = new GUIStyle();
			if (m_Button == null) m_Button = new GUIStyle();
			if (m_Toggle == null) m_Toggle = new GUIStyle();
			if (m_Label == null) m_Label = new GUIStyle();
			if (m_TextField == null) m_TextField = new GUIStyle();
			if (m_TextArea == null) m_TextArea = new GUIStyle();
			if (m_Window == null) m_Window = new GUIStyle();
			if (m_HorizontalSlider == null) m_HorizontalSlider = new GUIStyle();
			if (m_HorizontalSliderThumb == null) m_HorizontalSliderThumb = new GUIStyle();
			if (m_VerticalSlider == null) m_VerticalSlider = new GUIStyle();
			if (m_VerticalSliderThumb == null) m_VerticalSliderThumb = new GUIStyle();
			if (m_HorizontalScrollbar == null) m_HorizontalScrollbar = new GUIStyle();
			if (m_HorizontalScrollbarThumb == null) m_HorizontalScrollbarThumb = new GUIStyle();
			if (m_HorizontalScrollbarLeftButton == null) m_HorizontalScrollbarLeftButton = new GUIStyle();
			if (m_HorizontalScrollbarRightButton == null) m_HorizontalScrollbarRightButton = new GUIStyle();
			if (m_VerticalScrollbar == null) m_VerticalScrollbar = new GUIStyle();
			if (m_VerticalScrollbarThumb == null) m_VerticalScrollbarThumb = new GUIStyle();
			if (m_VerticalScrollbarUpButton == null) m_VerticalScrollbarUpButton = new GUIStyle();
			if (m_VerticalScrollbarDownButton == null) m_VerticalScrollbarDownButton = new GUIStyle();
			if (m_ScrollView == null) m_ScrollView = new GUIStyle();
		}

		// Null styles (a skin made by its constructor has a null custom style)
		// are skipped.
		void BuildStyleCache()
		{
			m_Styles = new Dictionary<string, GUIStyle>(StringComparer.Ordinal);
			GUIStyle[] builtins = BuiltinStyles();
			for (int i = 0; i < builtins.Length; i++)
			{
				if (builtins[i] == null)
					continue;
				builtins[i].name = s_BuiltinNames[i];
				m_Styles[s_BuiltinNames[i]] = builtins[i];
			}
			if (m_CustomStyles != null)
			{
				for (int i = 0; i < m_CustomStyles.Length; i++)
				{
					GUIStyle style = m_CustomStyles[i];
					if (style == null)
						continue;
					m_Styles[(style.name ?? "").ToLower()] = style;
				}
			}
			s_Error.stretchHeight = true;
			s_Error.normal.textColor = new Color(1, 0, 0, 1);
		}

		// The style of that name (any case), or null.
		public GUIStyle FindStyle(string styleName)
		{
			string key = (styleName ?? "").ToLower();
			if (this == null)
			{
				Debug.LogError("The GUI skin is missing: it was destroyed");
				return null;
			}
			if (m_Styles == null)
				BuildStyleCache();
			GUIStyle style;
			return m_Styles.TryGetValue(key, out style) ? style : null;
		}

		// The style of that name; a missing one is warned about and the error
		// style (red text) stands in.
		public GUIStyle GetStyle(string styleName)
		{
			GUIStyle style = FindStyle(styleName);
			if (style != null)
				return style;
			Event evt = Event.current;
			Debug.LogWarning("Unable to find style '" + styleName + "' in skin '" + name + "' " + (evt != null ? evt.type.ToString() : ""));
			return s_Error;
		}

		// Its font becomes the default font of all style drawing.
		public void MakeCurrent()
		{
			GUIStyle.SetDefaultFont(m_Font);
		}

		public IEnumerator GetEnumerator()
		{
			if (m_Styles == null)
				BuildStyleCache();
			return m_Styles.Values.GetEnumerator();
		}
	}
}
