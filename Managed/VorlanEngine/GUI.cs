using System;
using System.Collections.Generic;

namespace VorlanEngine
{
	// Thrown by GUIUtility.ExitGUI to abandon the rest of a GUI pass; the pass
	// then ends quietly.
	public sealed class ExitGUIException : Exception
	{
	}

	// The class scripts draw controls through during a GUI pass. Its shared
	// state: the current skin, the tints and the enabled flag (both mirrored
	// into the native style drawing), the changed flag, the GUI matrix and
	// depth (held natively) and the tooltip texts. Every pass begins with the
	// default skin, white tints, enabled, unchanged and no tooltip.
	public partial class GUI
	{
		static GUISkin s_Skin;
		internal static Action s_SkinChanged;
		static bool s_Changed;
		static Color s_Color = new Color(1, 1, 1, 1);
		static Color s_BackgroundColor = new Color(1, 1, 1, 1);
		static Color s_ContentColor = new Color(1, 1, 1, 1);
		static bool s_Enabled = true;
		static string s_Tooltip = "";
		static string s_MouseTooltip = "";
		// The window that has keyboard focus; -1 for none.
		internal static int s_FocusedWindow = -1;

		public static GUISkin skin
		{
			get
			{
				GUIUtility.RequireGUIPass();
				return s_Skin;
			}
			set
			{
				GUIUtility.RequireGUIPass();
				if (value == null)
					value = GUIUtility.GetDefaultSkin();
				s_Skin = value;
				value.MakeCurrent();
				if (s_SkinChanged != null)
					s_SkinChanged();
			}
		}

		public static bool changed
		{
			get { return s_Changed; }
			set { s_Changed = value; }
		}

		// The three tints travel together: native drawing always holds all three.
		public static Color color
		{
			get { return s_Color; }
			set
			{
				s_Color = value;
				UpdateColors();
			}
		}

		public static Color backgroundColor
		{
			get { return s_BackgroundColor; }
			set
			{
				s_BackgroundColor = value;
				UpdateColors();
			}
		}

		public static Color contentColor
		{
			get { return s_ContentColor; }
			set
			{
				s_ContentColor = value;
				UpdateColors();
			}
		}

		public static bool enabled
		{
			get { return s_Enabled; }
			set
			{
				s_Enabled = value;
				INTERNAL_CALL_Internal_SetEnabled(value);
			}
		}

		public static Matrix4x4 matrix
		{
			get { return GUIClip.GetMatrix(); }
			set { GUIClip.SetMatrix(value); }
		}

		public static string tooltip
		{
			get { return s_Tooltip.Length != 0 ? s_Tooltip : s_MouseTooltip; }
		}

		public static void SetNextControlName(string name)
		{
			GUIUtility.SetNextControlKey(name);
		}

		public static void FocusControl(string name)
		{
			GUIUtility.FocusControlByKey(name);
		}

		static void UpdateColors()
		{
			INTERNAL_CALL_Internal_UpdateColors(ref s_Color, ref s_BackgroundColor, ref s_ContentColor);
		}

		internal static void ResetState()
		{
			s_Color = new Color(1, 1, 1, 1);
			s_BackgroundColor = s_Color;
			s_ContentColor = s_Color;
			enabled = true;
			s_MouseTooltip = "";
			s_Tooltip = "";
			UpdateColors();
		}
	}
}
