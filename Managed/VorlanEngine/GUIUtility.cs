using System;
using System.Collections.Generic;

namespace VorlanEngine
{
	// Whether a control joins keyboard navigation with the Tab key: 1 and every
	// value above 2 do, 0 and 2 do not.
	public enum FocusType
	{
		Native = 0,
		Keyboard = 1,
		Passive = 2,
	}

	// A control state object that wants to know when its control gains or
	// loses keyboard focus.
	public interface IKeyboardFocusListener
	{
		void OnKeyboardFocusGained();
		void OnKeyboardFocusLost();
	}

	// Frames every GUI pass and keeps the GUI's state between the controls of
	// one pass and between passes: control IDs matched by hint and call order,
	// the controls owning the mouse and the keyboard, per-control state
	// objects, the built-in skin, Tab navigation and coordinate conversions.
	// Main thread only.
	public partial class GUIUtility
	{
		// Where a keyed control lives.
		internal struct ControlRecord
		{
			public int windowID;
			public int controlID;
			public int scriptInstanceID;

			public ControlRecord(int windowID, int controlID, int scriptInstanceID)
			{
				this.windowID = windowID;
				this.controlID = controlID;
				this.scriptInstanceID = scriptInstanceID;
			}
		}

		// The control-ID sequence of one script or one window.
		internal sealed class IDList
		{
			internal struct Contents
			{
				public int hint;
				public int id;

				public Contents(int hint, int id)
				{
					this.hint = hint;
					this.id = id;
				}
			}

			// IDs of this list's controls that join Tab navigation, in
			// allocation order; rebuilt in every layout pass.
			internal readonly List<int> m_KeyboardIDs = new List<int>();
			// Every (hint, ID) pair ever handed out by this list.
			internal readonly List<Contents> m_Contents = new List<Contents>();
			// Where the next search starts.
			internal int m_Position;

			internal static readonly Dictionary<int, object> s_ControlStates = new Dictionary<int, object>();
			internal static readonly Dictionary<object, ControlRecord> s_KeyedControls = new Dictionary<object, ControlRecord>();
			internal static object s_NextControlKey;
			// Shared by all lists, so IDs are unique in the whole run; 0 is no control.
			internal static int s_NextID = 1;

			internal void BeginOnGUI(bool isLayout)
			{
				m_Position = 0;
				if (isLayout)
					m_KeyboardIDs.Clear();
			}

			// The n-th control with a hint in a pass gets the same ID in every
			// pass while the controls before it with that hint stay the same.
			internal int GetID(int hint, FocusType focusType)
			{
				Event evt = Event.current;
				if (evt != null && evt.type == EventType.Used)
					return -1;
				int id = -1;
				for (int i = m_Position; i < m_Contents.Count; i++)
				{
					if (m_Contents[i].hint != hint)
						continue;
					m_Position = i + 1;
					id = m_Contents[i].id;
					break;
				}
				if (id == -1)
				{
					id = s_NextID++;
					m_Contents.Add(new Contents(hint, id));
					m_Position = m_Contents.Count;
				}
				if (s_NextControlKey != null)
				{
					s_KeyedControls[s_NextControlKey] = new ControlRecord(s_WindowID, id, s_ScriptInstanceID);
					s_NextControlKey = null;
				}
				if (evt != null && evt.type == EventType.Layout && TakesKeyboardFocus(focusType))
					m_KeyboardIDs.Add(id);
				return id;
			}
		}

		internal static IDList s_IDList;
		// Script instance ID or window ID -> its ID list.
		internal static readonly Dictionary<int, IDList> s_IDLists = new Dictionary<int, IDList>();
		internal static int s_MouseControl;
		internal static int s_KeyboardControl;
		internal static GUISkin[] s_Skins = new GUISkin[3];
		internal static int s_SkinMode;
		internal static int s_ScriptInstanceID;
		internal static bool s_InsideGUI;
		internal static Vector2 s_ScreenOffset;
		// The window whose function runs now; -1 outside windows.
		internal static int s_WindowID = -1;
		// Logged once when the built-in skin cannot be had.
		static bool s_MissingSkinLogged;
		static GUISkin s_EmptySkin;

		// Called by the script host around every script's "OnGUI".
		internal static void BeginGUI(Event evt, int skinMode, int instanceID, bool useGUILayout)
		{
			s_InsideGUI = true;
			s_SkinMode = skinMode;
			s_ScriptInstanceID = instanceID;
			GUI.skin = null;
			Event.current = evt;
			GUI.ResetState();
			GUIClip.Begin(evt, evt.type);
			// Scroll views a pass left open are not closed by a later pass.
			GUI.s_ScrollViewStates.Clear();
			SelectIDList(instanceID, false, evt.type == EventType.Layout);
			if (useGUILayout)
				GUILayoutUtility.Begin(instanceID);
			GUI.changed = false;
		}

		// Lays the script's tree out after its layout event and, when the
		// windows follow this script, lays them out or draws them.
		internal static void EndGUI(bool layoutPass, bool endWindows)
		{
			try
			{
				if (layoutPass && Event.current.type == EventType.Layout)
					GUILayoutUtility.Layout();
				if (endWindows)
					GUI.EndWindows();
				SelectIDList(s_ScriptInstanceID, false, false);
				GUIClip.End(Event.current.type);
			}
			finally
			{
				s_InsideGUI = false;
			}
		}

		// True when the exception (or its inner exception) only left the pass
		// early: the clip stack is emptied and the pass ends quietly.
		internal static bool EndGUIFromException(Exception exception)
		{
			if (exception == null)
				return false;
			if (!(exception is ExitGUIException) && !(exception.InnerException is ExitGUIException))
				return false;
			GUIClip.EndThroughException();
			s_InsideGUI = false;
			return true;
		}

		internal static void SelectIDList(int instanceID, bool isWindow, bool isLayout)
		{
			IDList list;
			if (!s_IDLists.TryGetValue(instanceID, out list))
			{
				list = new IDList();
				s_IDLists.Add(instanceID, list);
			}
			s_IDList = list;
			GUILayoutUtility.SelectIDList(instanceID, isWindow);
			s_IDList.BeginOnGUI(isLayout);
		}

		// Drops the ID lists and the layout cache of a script instance that
		// was destroyed, with the states and keys of their IDs, so scripts
		// made anew do not grow the tables without end.
		internal static void ForgetScript(int instanceID)
		{
			GUILayoutUtility.ForgetScript(instanceID);
			IDList list;
			if (!s_IDLists.TryGetValue(instanceID, out list))
				return;
			s_IDLists.Remove(instanceID);
			if (s_IDList == list)
				s_IDList = null;
			for (int i = 0; i < list.m_Contents.Count; i++)
				IDList.s_ControlStates.Remove(list.m_Contents[i].id);
			List<object> keys = null;
			foreach (KeyValuePair<object, ControlRecord> entry in IDList.s_KeyedControls)
			{
				if (entry.Value.scriptInstanceID != instanceID)
					continue;
				if (keys == null)
					keys = new List<object>();
				keys.Add(entry.Key);
			}
			if (keys != null)
			{
				for (int i = 0; i < keys.Count; i++)
					IDList.s_KeyedControls.Remove(keys[i]);
			}
		}

		public static int NextControlID(FocusType focus)
		{
			return NextControlID(0, focus);
		}

		public static int NextControlID(int hint, FocusType focus)
		{
			if (s_IDList == null)
				SelectIDList(s_ScriptInstanceID, false, false);
			return s_IDList.GetID(hint, focus);
		}

		public static int NextControlID(GUIContent content, FocusType focus)
		{
			return NextControlID(content.hash, focus);
		}

		public static int mouseControl
		{
			get { return s_MouseControl; }
			set { s_MouseControl = value; }
		}

		// Setting tells the old control's state it lost focus and the new
		// one's it gained it (also when the value does not change), and makes
		// the running script the GUI manager's keyboard script.
		public static int keyboardControl
		{
			get { return s_KeyboardControl; }
			set
			{
				IKeyboardFocusListener old = FindControlState(typeof(IKeyboardFocusListener), s_KeyboardControl) as IKeyboardFocusListener;
				if (old != null)
					old.OnKeyboardFocusLost();
				s_KeyboardControl = value;
				SetKeyboardScriptInstanceID(s_ScriptInstanceID);
				IKeyboardFocusListener gained = FindControlState(typeof(IKeyboardFocusListener), value) as IKeyboardFocusListener;
				if (gained != null)
					gained.OnKeyboardFocusGained();
			}
		}

		// The state object of exactly this type under the ID, made with its
		// parameterless constructor (replacing any other) when there is none.
		public static object GetControlState(Type t, int controlID)
		{
			object state;
			if (IDList.s_ControlStates.TryGetValue(controlID, out state) && state != null && state.GetType() == t)
				return state;
			state = Activator.CreateInstance(t);
			IDList.s_ControlStates[controlID] = state;
			return state;
		}

		// The stored state object when it is an instance of the type; never makes one.
		public static object FindControlState(Type t, int controlID)
		{
			object state;
			if (IDList.s_ControlStates.TryGetValue(controlID, out state) && t.IsInstanceOfType(state))
				return state;
			return null;
		}

		internal static void SetNextControlKey(object key)
		{
			IDList.s_NextControlKey = key;
		}

		internal static void FocusControlByKey(object key)
		{
			ControlRecord record;
			if (key == null || !IDList.s_KeyedControls.TryGetValue(key, out record))
				return;
			if (s_KeyboardControl == record.controlID)
				return;
			keyboardControl = record.controlID;
			GUI.s_FocusedWindow = record.windowID;
			SetKeyboardScriptInstanceID(record.scriptInstanceID);
		}

		internal static int GetScriptInstanceID()
		{
			return s_ScriptInstanceID;
		}

		// Abandons the rest of the GUI pass quietly.
		public static void ExitGUI()
		{
			throw new ExitGUIException();
		}

		internal static void RequireGUIPass()
		{
			if (!s_InsideGUI)
				throw new ArgumentException("You can only call GUI functions from inside OnGUI.");
		}

		internal static bool TakesKeyboardFocus(FocusType focus)
		{
			return (int)focus == 1 || (int)focus > 2;
		}

		static bool IsTabDown(Event evt)
		{
			return evt != null && evt.type == EventType.KeyDown && evt.keyCode == 9;
		}

		internal static void MoveKeyboardFocus(int index, bool forward, bool acrossScripts)
		{
			List<int> ids = s_IDList.m_KeyboardIDs;
			if (index == -1)
				index = forward ? -1 : ids.Count;
			index += forward ? 1 : -1;
			if (index < 0)
			{
				if (acrossScripts)
					SetKeyboardDirection(-1);
				else if (ids.Count > 0)
					keyboardControl = ids[ids.Count - 1];
			}
			else if (index >= ids.Count)
			{
				if (acrossScripts)
					SetKeyboardDirection(1);
				else if (ids.Count > 0)
					keyboardControl = ids[0];
			}
			else
			{
				keyboardControl = ids[index];
			}
		}

		internal static void HandleTabKey()
		{
			Event evt = Event.current;
			List<int> ids = s_IDList.m_KeyboardIDs;
			if (evt.type == EventType.Layout && ids.Count > 0)
				SetHasKeyboardControl(true);
			if (IsTabDown(evt) && CurrentScriptHasKeyboardFocus())
			{
				MoveKeyboardFocus(ids.IndexOf(s_KeyboardControl), !evt.shift, true);
				evt.type = EventType.Used;
			}
		}

		// Tab inside a window wraps among the window's keyboard controls; -1
		// when the keyboard control is not one of them.
		internal static int HandleWindowTabKey()
		{
			Event evt = Event.current;
			if (!IsTabDown(evt))
				return 0;
			int index = s_IDList.m_KeyboardIDs.IndexOf(s_KeyboardControl);
			if (index == -1)
				return -1;
			MoveKeyboardFocus(index, !evt.shift, false);
			return 0;
		}

		internal static void TakeKeyboardFocusFromScript()
		{
			Event evt = Event.current;
			if (evt.type == EventType.Layout || !CurrentScriptHasKeyboardFocus())
				return;
			int direction = GetKeyboardDirection();
			if (s_IDList.m_KeyboardIDs.Count == 0)
			{
				SetKeyboardDirection(direction);
				return;
			}
			if (direction == 1)
			{
				SetKeyboardDirection(0);
				MoveKeyboardFocus(-1, true, true);
			}
			else if (direction == -1)
			{
				SetKeyboardDirection(0);
				MoveKeyboardFocus(-1, false, true);
			}
		}

		internal static GUISkin GetDefaultSkin()
		{
			return GetBuiltinSkin(s_SkinMode);
		}

		// The built-in skin of the mode, loaded again when it was destroyed.
		// Without one (the built-in file lacks it) one error is logged, once,
		// and a skin of empty styles stands in.
		internal static GUISkin GetBuiltinSkin(int skin)
		{
			if (s_Skins[0] == null)
				s_Skins[0] = Internal_LoadSkin(0, typeof(GUISkin)) as GUISkin;
			GUISkin result = s_Skins[skin];
			if (result == null && skin == 0)
			{
				if (!s_MissingSkinLogged)
				{
					s_MissingSkinLogged = true;
					Debug.LogError("The built-in GUI skin could not be loaded: controls draw with empty styles");
				}
				if (s_EmptySkin == null)
				{
					s_EmptySkin = new GUISkin();
					s_EmptySkin.FillMissingStyles();
				}
				return s_EmptySkin;
			}
			return result;
		}

		internal static bool mouseUsed
		{
			get { return GetMouseUsed(); }
			set { SetMouseUsed(value); }
		}

		public static Vector2 GUIPointToScreen(Vector2 p)
		{
			return GUIClip.Unclip(p) + s_ScreenOffset;
		}

		public static Vector2 ScreenPointToGUI(Vector2 p)
		{
			return GUIClip.Clip(p) - s_ScreenOffset;
		}

		public static void RotateGUIAbout(float angle, Vector2 pivot)
		{
			Matrix4x4 remembered = GUI.matrix;
			GUI.matrix = Matrix4x4.identity;
			Vector2 q = GUIPointToScreen(pivot);
			Matrix4x4 turn = Matrix4x4.TRS(new Vector3(q.x, q.y, 0), Quaternion.Euler(0, 0, angle), Vector3.one)
				* Matrix4x4.TRS(new Vector3(-q.x, -q.y, 0), Quaternion.identity, Vector3.one);
			GUI.matrix = turn * remembered;
		}

		public static void ScaleGUIAbout(Vector2 scale, Vector2 pivot)
		{
			Matrix4x4 previous = GUI.matrix;
			Vector2 q = GUIPointToScreen(pivot);
			Matrix4x4 grow = Matrix4x4.TRS(new Vector3(q.x, q.y, 0), Quaternion.identity, new Vector3(scale.x, scale.y, 1))
				* Matrix4x4.TRS(new Vector3(-q.x, -q.y, 0), Quaternion.identity, Vector3.one);
			GUI.matrix = grow * previous;
		}

		// Thin wrappers of the internal calls.
		internal static void SetDidGUIWindowsEatLastEvent(bool value) { INTERNAL_CALL_SetDidGUIWindowsEatLastEvent(value); }
		internal static Object Internal_LoadSkin(int skinNo, Type type) { return INTERNAL_CALL_Internal_LoadSkin(skinNo, type); }
		internal static void SetHasKeyboardControl(bool value) { INTERNAL_CALL_SetHasKeyboardControl(value); }
		internal static void SetKeyboardDirection(int direction) { INTERNAL_CALL_SetKeyboardDirection(direction); }
		internal static int GetKeyboardDirection() { return INTERNAL_CALL_GetKeyboardDirection(); }
		internal static bool CurrentScriptHasKeyboardFocus() { return INTERNAL_CALL_CurrentScriptHasKeyboardFocus(); }
		internal static bool GetMouseUsed() { return INTERNAL_CALL_GetMouseUsed(); }
		internal static void SetMouseUsed(bool value) { INTERNAL_CALL_SetMouseUsed(value); }
		internal static void SetKeyboardScriptInstanceID(int instanceID) { INTERNAL_CALL_SetKeyboardScriptInstanceID(instanceID); }
	}
}
