using System;
using System.Collections.Generic;

namespace VorlanEngine
{
	// The drag of one window, kept for the control ID of its drag handle.
	internal sealed class WindowDragState
	{
		public Vector2 grabOffset;
		public Rect startRect;
	}

	// GUI windows: movable panels that scripts declare in their pass and
	// that run their own functions, in their own coordinates, outside the
	// script. "BeginWindows" hands an input event to at most one window
	// before the scripts behind the windows see it; "EndWindows" lays the
	// windows out in a layout event and draws them back to front in a
	// repaint. A click brings a window to the front and gives it focus.
	public partial class GUI
	{
		public delegate void WindowFunction(int id);

		// One record per window ID.
		internal sealed class _Window
		{
			internal GUIStyle style;
			internal GUIContent title = new GUIContent();
			internal WindowFunction func;
			internal GUISkin skin;
			internal Rect rect;
			// Lower is further in front.
			internal int depth;
			internal int id;
			// Declared since the last layout event.
			internal bool used;
			// The rectangle was changed by a drag or the layout since the last declaration.
			internal bool moved;
			internal bool forceRect;
			internal Color color, backgroundColor, contentColor;
			internal Matrix4x4 matrix;
			internal bool enabled;

			// The windows known now, and the table the next layout event
			// fills; the two swap, so no layout event makes a table.
			internal static Dictionary<int, _Window> s_WindowTable = new Dictionary<int, _Window>();
			static Dictionary<int, _Window> s_NextWindowTable = new Dictionary<int, _Window>();
			internal static _Window s_RunningWindow;
			// The windows front-most first; refilled, never made anew.
			static readonly List<_Window> s_SortedWindows = new List<_Window>();

			internal int CompareTo(_Window other)
			{
				return depth - other.depth;
			}

			internal static _Window Get(int id)
			{
				_Window w;
				if (s_WindowTable.TryGetValue(id, out w))
					return w;
				Debug.LogError("No window with the ID " + id);
				return null;
			}

			internal static _Window Find(int id)
			{
				_Window w;
				return s_WindowTable.TryGetValue(id, out w) ? w : null;
			}

			// Every window of the table by depth, front-most first (a stable
			// insertion sort over the kept list: windows are few).
			internal static List<_Window> Sorted()
			{
				s_SortedWindows.Clear();
				foreach (KeyValuePair<int, _Window> entry in s_WindowTable)
				{
					_Window moving = entry.Value;
					int at = s_SortedWindows.Count;
					s_SortedWindows.Add(moving);
					for (; at > 0 && moving.CompareTo(s_SortedWindows[at - 1]) < 0; --at)
						s_SortedWindows[at] = s_SortedWindows[at - 1];
					s_SortedWindows[at] = moving;
				}
				return s_SortedWindows;
			}

			// Gives the windows the depths 0, 1, 2, ... front to back.
			internal static void Renumber()
			{
				List<_Window> sorted = Sorted();
				for (int i = 0; i < sorted.Count; i++)
					sorted[i].depth = i;
				s_WindowsDirty = false;
			}

			// The next layout event keeps only the windows declared before it.
			internal static Dictionary<int, _Window> KeepUsedWindows()
			{
				s_NextWindowTable.Clear();
				foreach (KeyValuePair<int, _Window> entry in s_WindowTable)
				{
					if (entry.Value.used)
						s_NextWindowTable.Add(entry.Key, entry.Value);
				}
				return s_NextWindowTable;
			}

			internal static void SwapTables()
			{
				Dictionary<int, _Window> kept = s_NextWindowTable;
				s_NextWindowTable = s_WindowTable;
				s_WindowTable = kept;
				s_NextWindowTable.Clear();
			}

			internal void RestoreGUIState()
			{
				GUI.color = color;
				GUI.backgroundColor = backgroundColor;
				GUI.contentColor = contentColor;
				GUI.matrix = matrix;
				GUI.skin = skin;
				GUI.enabled = enabled;
			}

			// Runs the window's function in the window's coordinates with its
			// own control IDs.
			internal void Run()
			{
				GUIUtility.SelectIDList(id, true, Event.current.type == EventType.Layout);
				s_RunningWindow = this;
				int outerWindow = GUIUtility.s_WindowID;
				GUIUtility.s_WindowID = id;
				GUIClip.Push(rect);
				try
				{
					GUIStyle.s_ShowKeyboardFocus = s_FocusedWindow == id;
					func(id);
				}
				finally
				{
					GUIStyle.s_ShowKeyboardFocus = true;
					Event evt = Event.current;
					GUIClip.Pop(evt, evt.type);
					GUIUtility.s_WindowID = outerWindow;
					s_RunningWindow = null;
				}
			}
		}

		// The depths are renumbered at the next mouse-down.
		internal static bool s_WindowsDirty;
		// Drag states by the control ID of their handle, apart from the
		// other controls' states.
		static readonly Dictionary<int, WindowDragState> s_WindowDragStates = new Dictionary<int, WindowDragState>();
		static readonly Rect kWholeWindow = new Rect(0, 0, 10000, 10000);

		public static Rect Window(int id, Rect windowRect, WindowFunction func, string text)
		{
			return WindowWorker(id, windowRect, func, GUIContent.Temp(text), skin.window, true);
		}

		public static Rect Window(int id, Rect windowRect, WindowFunction func, Texture image)
		{
			return WindowWorker(id, windowRect, func, GUIContent.Temp(image), skin.window, true);
		}

		public static Rect Window(int id, Rect windowRect, WindowFunction func, GUIContent title)
		{
			return WindowWorker(id, windowRect, func, title, skin.window, true);
		}

		public static Rect Window(int id, Rect windowRect, WindowFunction func, string text, GUIStyle style)
		{
			return WindowWorker(id, windowRect, func, GUIContent.Temp(text), style, true);
		}

		public static Rect Window(int id, Rect windowRect, WindowFunction func, Texture image, GUIStyle style)
		{
			return WindowWorker(id, windowRect, func, GUIContent.Temp(image), style, true);
		}

		public static Rect Window(int id, Rect windowRect, WindowFunction func, GUIContent title, GUIStyle style)
		{
			return WindowWorker(id, windowRect, func, title, style, true);
		}

		// Declares the window for this frame; its function runs only from
		// the window passes. Returns the window's rectangle, which follows a
		// drag or the layout once.
		internal static Rect WindowWorker(int id, Rect windowRect, WindowFunction func, GUIContent title, GUIStyle style, bool forceRect)
		{
			GUIUtility.RequireGUIPass();
			_Window w = _Window.Find(id);
			if (w == null)
			{
				w = new _Window();
				w.id = id;
				w.depth = _Window.s_WindowTable.Count;
				_Window.s_WindowTable.Add(id, w);
				s_WindowsDirty = true;
			}
			if (!w.moved)
				w.rect = windowRect;
			w.moved = false;
			w.style = style;
			w.title.text = title.text;
			w.title.image = title.image;
			w.title.tooltip = title.tooltip;
			w.func = func;
			w.used = true;
			w.enabled = s_Enabled;
			w.color = s_Color;
			w.backgroundColor = s_BackgroundColor;
			w.matrix = matrix;
			w.skin = skin;
			w.contentColor = s_ContentColor;
			w.forceRect = forceRect;
			return w.rect;
		}

		static _Window FindWindowAtPointer()
		{
			List<_Window> sorted = _Window.Sorted();
			for (int i = 0; i < sorted.Count; i++)
			{
				_Window w = sorted[i];
				matrix = w.matrix;
				if (w.rect.Contains(Event.current.mousePosition))
					return w;
			}
			return null;
		}

		// Called by the GUI manager before it hands an event to the scripts:
		// runs the one window the event is for. The windows' pass is ended
		// before returning, so nothing outside a pass looks like one.
		internal static void BeginWindows(Event evt, int skinMode)
		{
			GUIUtility.BeginGUI(evt, skinMode, 0, true);
			try
			{
				RouteToWindow(evt);
			}
			finally
			{
				GUIClip.EndThroughException();
				GUIUtility.s_InsideGUI = false;
			}
		}

		static void RouteToWindow(Event evt)
		{
			Matrix4x4 remembered = matrix;
			_Window w = null;
			switch (evt.type)
			{
				case EventType.Repaint:
					return;
				case EventType.Layout:
					foreach (KeyValuePair<int, _Window> entry in _Window.s_WindowTable)
						entry.Value.used = false;
					break;
				case EventType.MouseDown:
				{
					s_FocusedWindow = -1;
					bool reordered = false;
					List<_Window> sorted = _Window.Sorted();
					for (int i = 0; i < sorted.Count; i++)
					{
						_Window candidate = sorted[i];
						matrix = candidate.matrix;
						if (!candidate.rect.Contains(evt.mousePosition))
							continue;
						s_FocusedWindow = candidate.id;
						w = candidate;
						w.depth = -1;
						reordered = true;
						break;
					}
					if (reordered || s_WindowsDirty)
						_Window.Renumber();
					break;
				}
				case EventType.MouseUp:
				case EventType.MouseDrag:
					w = GUIUtility.mouseControl == 0 ? FindWindowAtPointer() : _Window.Find(s_FocusedWindow);
					break;
				case (EventType)9:
				case (EventType)10:
				case (EventType)15:
					w = FindWindowAtPointer();
					break;
				default:
					w = _Window.Find(s_FocusedWindow);
					break;
			}
			if (w != null)
			{
				w.RestoreGUIState();
				w.Run();
				GUIUtility.SetDidGUIWindowsEatLastEvent(true);
			}
			if (evt.type == EventType.KeyDown && evt.keyCode == 9)
				GUIUtility.HandleWindowTabKey();
			matrix = remembered;
		}

		// Run at the end of the pass the windows follow: lays out the windows
		// declared since the last layout event (forgetting the others) or
		// draws them back to front.
		internal static void EndWindows()
		{
			ResetState();
			EventType type = Event.current.type;
			if (type == EventType.Repaint)
			{
				List<_Window> sorted = _Window.Sorted();
				for (int i = sorted.Count - 1; i >= 0; i--)
				{
					_Window w = sorted[i];
					w.RestoreGUIState();
					bool hover = w.rect.Contains(Event.current.mousePosition);
					if (!ReferenceEquals(w.style, GUIStyle.none))
						w.style.Draw(w.rect, w.title, hover, false, s_FocusedWindow == w.id, false);
					if (hover)
						GUIUtility.mouseUsed = true;
					w.Run();
				}
			}
			else if (type == EventType.Layout)
			{
				// The kept windows run from the table the layout fills, so a
				// window function declaring windows changes no table being walked.
				foreach (KeyValuePair<int, _Window> entry in _Window.KeepUsedWindows())
				{
					_Window w = entry.Value;
					GUILayoutOption[] options = w.forceRect ? new GUILayoutOption[] { GUILayout.Width(w.rect.width), GUILayout.Height(w.rect.height) } : null;
					GUILayoutUtility.BeginWindow(w.id, w.style, options);
					w.RestoreGUIState();
					w.Run();
					GUILayoutUtility.LayoutCurrentCache();
				}
				_Window.SwapTables();
			}
		}

		// Makes the rectangle (in the window's coordinates) a handle that
		// drags the window whose function runs.
		public static void DragWindow(Rect position)
		{
			GUIUtility.RequireGUIPass();
			_Window w = _Window.s_RunningWindow;
			if (w == null)
			{
				Debug.LogError("Dragging a window can only be done from inside a window function");
				return;
			}
			int id = GUIUtility.NextControlID(FocusType.Passive);
			WindowDragState state;
			if (!s_WindowDragStates.TryGetValue(id, out state))
			{
				state = new WindowDragState();
				s_WindowDragStates.Add(id, state);
			}
			Event evt = Event.current;
			switch (evt.GetTypeForControl(id))
			{
				case EventType.MouseDown:
					if (position.Contains(evt.mousePosition) && GUIUtility.mouseControl == 0)
					{
						GUIUtility.mouseControl = id;
						evt.Use();
						Vector3 corner = w.matrix.MultiplyPoint(new Vector3(w.rect.x, w.rect.y, 0));
						state.grabOffset = GUIClip.GetAbsoluteMousePosition() - new Vector2(corner.x, corner.y);
						state.startRect = w.rect;
					}
					break;
				case EventType.MouseUp:
					if (GUIUtility.mouseControl == id)
					{
						GUIUtility.mouseControl = 0;
						evt.Use();
					}
					break;
				case EventType.MouseDrag:
					if (GUIUtility.mouseControl == id)
					{
						Vector2 moved = GUIClip.GetAbsoluteMousePosition() - state.grabOffset;
						Vector3 p = w.matrix.inverse.MultiplyPoint(new Vector3(moved.x, moved.y, 0));
						w.rect = new Rect(p.x, p.y, state.startRect.width, state.startRect.height);
						w.moved = true;
						evt.Use();
					}
					break;
			}
		}

		public static void DragWindow()
		{
			DragWindow(kWholeWindow);
		}

		public static void BringWindowToFront(int windowID)
		{
			GUIUtility.RequireGUIPass();
			_Window w = _Window.Get(windowID);
			if (w == null)
				return;
			w.depth = -1;
			s_WindowsDirty = true;
		}

		public static void BringWindowToBack(int windowID)
		{
			GUIUtility.RequireGUIPass();
			_Window w = _Window.Get(windowID);
			if (w == null)
				return;
			w.depth = 10000;
			s_WindowsDirty = true;
		}

		public static void FocusWindow(int windowID)
		{
			GUIUtility.RequireGUIPass();
			s_FocusedWindow = windowID;
		}

		public static void UnfocusWindow()
		{
			GUIUtility.RequireGUIPass();
			s_FocusedWindow = -1;
		}
	}
}
