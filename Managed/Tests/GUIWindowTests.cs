using System;
using System.Collections.Generic;
using VorlanEngine;

namespace VorlanTests
{
	// GUI windows played with queued GUI events: focus and depth by clicks,
	// routing of key and pointer events, forgetting undeclared windows,
	// dragging, Tab inside a window, and their pixels.
	public static class GUIWindowTests
	{
		const int kDown = (int)EventType.MouseDown, kUp = (int)EventType.MouseUp, kDrag = (int)EventType.MouseDrag;

		static void Queue(int type, float x, float y)
		{
			Native.QueueGUIEvent(type, x, y, 0, 0, 0, 0, 1);
		}

		// Two overlapping windows, 1 declared first (in front), 2 behind it;
		// each function logs "id:event" for the events it sees.
		sealed class TwoWindows
		{
			public Rect a = new Rect(10, 10, 100, 100), b = new Rect(50, 50, 100, 100);
			public bool declareB = true;
			public List<string> log = new List<string>();
			public GUI.WindowFunction extra;
		}

		static void WithWindows(TwoWindows w, Action play)
		{
			GUI.WindowFunction logged = delegate(int id) {
				w.log.Add(id + ":" + Event.current.type);
				if (w.extra != null)
					w.extra(id);
			};
			GUIPassScript script = GUIPassTests.MakeScript("Windows", delegate(GUIPassScript s) {
				w.a = GUI.Window(1, w.a, logged, "A", GUIStyle.none);
				if (w.declareB)
					w.b = GUI.Window(2, w.b, logged, "B", GUIStyle.none);
			});
			try
			{
				Native.RunFrames(1);
				w.log.Clear();
				play();
			}
			finally
			{
				Native.DestroyImmediate(script.gameObject);
				ForgetWindows();
			}
		}

		// Without scripts no layout event forgets the windows: the next test
		// starts with none.
		static void ForgetWindows()
		{
			GUIUtility.mouseControl = 0;
			GUIUtility.keyboardControl = 0;
			GUI.s_FocusedWindow = -1;
			GUI.s_WindowsDirty = false;
			GUI._Window.s_WindowTable.Clear();
		}

		static string Depths()
		{
			GUI._Window one = GUI._Window.Find(1), two = GUI._Window.Find(2);
			return (one != null ? one.depth.ToString() : "-") + "," + (two != null ? two.depth.ToString() : "-");
		}

		static string Seen(List<string> log, string type)
		{
			List<string> seen = log.FindAll(entry => entry.EndsWith(":" + type));
			return string.Join(",", seen.ToArray());
		}

		[Test]
		public static void AClickFocusesTheFrontWindowUnderIt()
		{
			TwoWindows w = new TwoWindows();
			WithWindows(w, delegate {
				// New windows start behind the ones before them.
				Assert.AreEqual("0,1", Depths());
				// The overlap: the front window takes the click and focus.
				Queue(kDown, 70, 70);
				Native.RunFrames(1);
				Assert.AreEqual(1, GUI.s_FocusedWindow);
				Assert.AreEqual("0,1", Depths());
				Assert.AreEqual("1:MouseDown", Seen(w.log, "MouseDown"));
				// Only the back window under the pointer: it comes to the front.
				w.log.Clear();
				Queue(kDown, 140, 140);
				Native.RunFrames(1);
				Assert.AreEqual(2, GUI.s_FocusedWindow);
				Assert.AreEqual("1,0", Depths());
				Assert.AreEqual("2:MouseDown", Seen(w.log, "MouseDown"));
				// Outside every window: no focus, no window runs, no renumbering.
				w.log.Clear();
				Queue(kDown, 300, 300);
				Native.RunFrames(1);
				Assert.AreEqual(-1, GUI.s_FocusedWindow);
				Assert.AreEqual("", Seen(w.log, "MouseDown"));
				Assert.AreEqual("1,0", Depths());
			});
		}

		[Test]
		public static void KeysGoToTheFocusedWindowOnly()
		{
			TwoWindows w = new TwoWindows();
			WithWindows(w, delegate {
				GUITextFieldTests.Key('k', 'k', 0);
				Native.RunFrames(1);
				Assert.AreEqual("", Seen(w.log, "KeyDown"));
				Queue(kDown, 140, 140);
				Queue(kUp, 140, 140);
				GUITextFieldTests.Key('k', 'k', 0);
				Native.RunFrames(1);
				Assert.AreEqual("2:KeyDown", Seen(w.log, "KeyDown"));
				// The repaint draws back to front: the focused window last.
				w.log.Clear();
				Native.RunFrames(1);
				Assert.AreEqual("1:Repaint,2:Repaint", Seen(w.log, "Repaint"));
			});
		}

		[Test]
		public static void AWindowNotDeclaredInALayoutIsForgotten()
		{
			TwoWindows w = new TwoWindows();
			WithWindows(w, delegate {
				w.declareB = false;
				Native.RunFrames(1);
				Assert.IsNull(GUI._Window.Find(2));
				Assert.AreEqual("1:Layout,1:Repaint", string.Join(",", w.log.ToArray()));
			});
		}

		[Test]
		public static void ADragMovesTheWindowAndTheNextDeclarationReturnsIt()
		{
			TwoWindows w = new TwoWindows();
			w.declareB = false;
			w.extra = delegate(int id) { GUI.DragWindow(); };
			WithWindows(w, delegate {
				Queue(kDown, 20, 20);
				Queue(kDrag, 35, 30);
				// Off the window: the drag still goes to the focused window.
				Queue(kDrag, 250, 400);
				Queue(kDrag, 50, 40);
				Queue(kUp, 50, 40);
				Native.RunFrames(1);
				Assert.AreEqual(new Rect(40, 30, 100, 100), w.a);
				Assert.AreEqual(0, GUIUtility.mouseControl);
			});
		}

		// The drag state and a field whose ID is the drag handle's plus 100
		// keep their own states: the field keeps its text and cursor.
		[Test]
		public static void ADragStateLeavesOtherControlsStatesAlone()
		{
			TwoWindows w = new TwoWindows();
			w.declareB = false;
			w.a = new Rect(10, 10, 200, 200);
			string text = "";
			int dragID = 0, fieldID = 0;
			w.extra = delegate(int id) {
				GUI.DragWindow(new Rect(0, 0, 200, 20));
				dragID = GUIUtility.s_IDList.m_Contents[GUIUtility.s_IDList.m_Position - 1].id;
				for (int i = 0; i < 99; i++)
					GUIUtility.NextControlID(77, FocusType.Passive);
				text = GUI.TextField(new Rect(10, 50, 150, 30), text);
				fieldID = GUIUtility.s_IDList.m_Contents[GUIUtility.s_IDList.m_Position - 1].id;
			};
			WithWindows(w, delegate {
				Assert.AreEqual(dragID + 100, fieldID);
				Queue(kDown, 40, 70);
				Queue(kUp, 40, 70);
				GUITextFieldTests.Type("ab");
				Native.RunFrames(1);
				Queue(kDown, 30, 15);
				Queue(kDrag, 60, 15);
				Queue(kUp, 60, 15);
				Native.RunFrames(1);
				Assert.AreEqual(new Rect(40, 10, 200, 200), w.a);
				Queue(kDown, 90, 70);
				Queue(kUp, 90, 70);
				GUITextFieldTests.Type("c");
				Native.RunFrames(1);
				Assert.AreEqual("abc", text);
				Assert.IsTrue(GUIUtility.FindControlState(typeof(TextEditor), fieldID) != null, "the field's editor is kept");
			});
		}

		[Test]
		public static void TabInAFocusedWindowWrapsAmongItsFields()
		{
			TwoWindows w = new TwoWindows();
			w.declareB = false;
			int[] ids = new int[2];
			w.extra = delegate(int id) {
				for (int i = 0; i < 2; i++)
				{
					ids[i] = GUIUtility.NextControlID(FocusType.Keyboard);
					GUI.TextFieldWorker(new Rect(5, 10 + i * 40, 80, 30), ids[i], GUIContent.Temp(""), false, -1, GUI.skin.textField);
				}
			};
			WithWindows(w, delegate {
				Queue(kDown, 30, 30);
				Queue(kUp, 30, 30);
				Native.RunFrames(1);
				Assert.AreEqual(ids[0], GUIUtility.keyboardControl);
				GUITextFieldTests.Key(9, 9, 0);
				Native.RunFrames(1);
				Assert.AreEqual(ids[1], GUIUtility.keyboardControl);
				GUITextFieldTests.Key(9, 9, 0);
				Native.RunFrames(1);
				Assert.AreEqual(ids[0], GUIUtility.keyboardControl);
			});
		}

		// A window that takes the last event of a dispatch leaves no GUI pass
		// open behind it.
		[Test]
		public static void TheWindowsPassEndsWithTheWindows()
		{
			TwoWindows w = new TwoWindows();
			w.declareB = false;
			w.extra = delegate(int id) { GUI.DragWindow(); };
			WithWindows(w, delegate {
				Event down = new Event();
				down.type = EventType.MouseDown;
				down.m_MousePosition = new Vector2(20, 20);
				GUI.BeginWindows(down, 0);
				Assert.AreEqual(EventType.Used, down.type);
				Assert.IsFalse(GUIUtility.s_InsideGUI, "the pass ended");
				Assert.AreEqual(0, Native.GUIClipDepth());
				Assert.Throws<ArgumentException>(delegate { GUI.Label(new Rect(0, 0, 10, 10), "x"); });
				GUIUtility.mouseControl = 0;
			});
		}

		// Layout events reuse the two window tables and every routed event the
		// one sorted list.
		[Test]
		public static void WindowTablesAreReusedFromFrameToFrame()
		{
			TwoWindows w = new TwoWindows();
			List<object> tables = new List<object>();
			w.extra = delegate(int id) {
				if (!tables.Contains(GUI._Window.s_WindowTable))
					tables.Add(GUI._Window.s_WindowTable);
			};
			WithWindows(w, delegate {
				object sorted = GUI._Window.Sorted();
				for (int i = 0; i < 4; i++)
				{
					Queue(kDown, 70 + i, 70);
					Queue(kUp, 70 + i, 70);
					Native.RunFrames(1);
				}
				Assert.AreEqual(2, tables.Count);
				Assert.AreSame(sorted, GUI._Window.Sorted());
			});
		}

		[Test]
		public static void StackingCallsAndDragsOutsideWindowsLogErrors()
		{
			string log = "";
			GUIPassScript script = GUIPassTests.MakeScript("Stacking", delegate(GUIPassScript s) {
				if (Event.current.type != EventType.Repaint)
					return;
				Native.BeginConsoleCapture();
				GUI.BringWindowToFront(4242);
				GUI.DragWindow();
				log = Native.EndConsoleCapture();
			});
			try
			{
				Native.RunFrames(1);
				Assert.Contains("4242", log);
				Assert.Contains("window function", log);
				Assert.Throws<ArgumentException>(delegate { GUI.FocusWindow(1); });
			}
			finally
			{
				Native.DestroyImmediate(script.gameObject);
			}
		}

		static Texture2D Solid(Color color)
		{
			Texture2D texture = new Texture2D(4, 4);
			Color[] pixels = new Color[16];
			for (int i = 0; i < pixels.Length; i++)
				pixels[i] = color;
			texture.INTERNAL_CALL_SetPixels(0, 0, 4, 4, pixels, 0);
			texture.INTERNAL_CALL_Apply(true);
			return texture;
		}

		// Window 2 (green, blue when focused) behind window 1 (red) is dragged
		// 30 pixels right by its exposed corner: the next frame draws it
		// there, focused and over window 1.
		[Test]
		public static void ADraggedWindowIsDrawnWhereItWasDraggedOnTop()
		{
			Camera camera = GUIDrawingTests.MakeBlackCamera();
			Texture2D red = Solid(new Color(1, 0, 0, 1)), green = Solid(new Color(0, 1, 0, 1)), blue = Solid(new Color(0, 0, 1, 1));
			GUIStyle front = new GUIStyle(), back = new GUIStyle();
			front.normal.background = red;
			back.normal.background = green;
			back.onNormal.background = blue;
			front.hover.background = red;
			back.hover.background = green;
			back.onHover.background = blue;
			Rect a = new Rect(20, 20, 100, 100), b = new Rect(60, 60, 100, 100);
			GUI.WindowFunction drag = delegate(int id) { GUI.DragWindow(); };
			GUIPassScript script = GUIPassTests.MakeScript("Drawn windows", delegate(GUIPassScript s) {
				a = GUI.Window(1, a, drag, "", front);
				b = GUI.Window(2, b, drag, "", back);
			});
			try
			{
				Native.RunFrames(1);
				Assert.IsTrue(GUIDrawingTests.Near(new Color(1, 0, 0, 1), GUIDrawingTests.GUIPixel(100, 100), 0.05f), "window 1 in front");
				Assert.IsTrue(GUIDrawingTests.Near(new Color(0, 1, 0, 1), GUIDrawingTests.GUIPixel(140, 140), 0.05f), "window 2 behind");
				Queue(kDown, 140, 140);
				Queue(kDrag, 170, 140);
				Queue(kUp, 170, 140);
				Native.RunFrames(1);
				Assert.AreEqual(new Rect(90, 60, 100, 100), b);
				Rect lit = GUIDrawingTests.LitBounds(new Rect(0, 0, 250, 250), 0.5f, null);
				Assert.AreEqual(new Rect(20, 20, 170, 140), lit);
				Assert.IsTrue(GUIDrawingTests.Near(new Color(0, 0, 1, 1), GUIDrawingTests.GUIPixel(100, 100), 0.05f), "window 2 on top, focused: " + GUIDrawingTests.GUIPixel(100, 100));
				Assert.IsTrue(GUIDrawingTests.Near(new Color(0, 0, 1, 1), GUIDrawingTests.GUIPixel(185, 155), 0.05f), "window 2's new right edge");
				Assert.IsTrue(GUIDrawingTests.Near(new Color(0, 0, 0, 1), GUIDrawingTests.GUIPixel(75, 150), 0.05f), "its old place is empty: " + GUIDrawingTests.GUIPixel(75, 150));
			}
			finally
			{
				Native.DestroyImmediate(script.gameObject);
				ForgetWindows();
				Native.DestroyImmediate(camera.gameObject);
				Native.DestroyImmediate(red);
				Native.DestroyImmediate(green);
				Native.DestroyImmediate(blue);
			}
		}
	}
}
