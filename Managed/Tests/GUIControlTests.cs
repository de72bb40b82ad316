using System;
using System.Collections.Generic;
using System.IO;
using VorlanEngine;

namespace VorlanTests
{
	// The GUI controls, played with queued GUI events and touch scripts:
	// buttons, hold buttons, toggles, labels and boxes, images, toolbars and
	// button grids, sliders and scrollbars, groups and scroll views.
	public static class GUIControlTests
	{
		static readonly Color kGreen = new Color(0, 1, 0, 1), kBlue = new Color(0, 0, 1, 1);
		const int kDown = (int)EventType.MouseDown, kUp = (int)EventType.MouseUp, kDrag = (int)EventType.MouseDrag;

		static void Queue(int type, float x, float y)
		{
			Native.QueueGUIEvent(type, x, y, 0, 0, 0, 0, 1);
		}

		// Runs frames with a script whose pass the test gives, then destroys it.
		static void WithScript(Action<GUIPassScript> pass, Action<GUIPassScript> play)
		{
			GUIPassScript script = GUIPassTests.MakeScript("Controls", pass);
			try
			{
				Native.RunFrames(1);
				play(script);
			}
			finally
			{
				GUIUtility.mouseControl = 0;
				Native.DestroyImmediate(script.gameObject);
			}
		}

		static Texture2D MakeTexture(int width, int height, Func<int, int, Color> pixel)
		{
			Texture2D texture = new Texture2D(width, height);
			Color[] pixels = new Color[width * height];
			for (int y = 0; y < height; y++)
			{
				for (int x = 0; x < width; x++)
					pixels[y * width + x] = pixel(x, y);
			}
			texture.INTERNAL_CALL_SetPixels(0, 0, width, height, pixels, 0);
			texture.INTERNAL_CALL_Apply(true);
			return texture;
		}

		static GUIStyle Filled(Texture2D background)
		{
			GUIStyle style = new GUIStyle();
			style.normal.background = background;
			return style;
		}

		[Test]
		public static void AButtonClicksOnlyWhenReleasedOverIt()
		{
			List<string> clicks = new List<string>();
			List<string> after = new List<string>();
			WithScript(delegate(GUIPassScript s) {
				EventType before = Event.current.type;
				if (GUI.Button(new Rect(10, 10, 100, 40), "B"))
					clicks.Add(before.ToString());
				if (before == EventType.MouseUp)
					after.Add(Event.current.type.ToString());
			}, delegate(GUIPassScript s) {
				// Press, move off, release: no click, the release used, the mouse let go.
				Queue(kDown, 50, 30);
				Queue(kDrag, 300, 300);
				Queue(kUp, 300, 300);
				Native.RunFrames(1);
				Assert.AreEqual(0, clicks.Count);
				Assert.AreEqual("Used", string.Join(",", after.ToArray()));
				Assert.AreEqual(0, GUIUtility.mouseControl);
				// Press and release on it: true in the release's pass only.
				Queue(kDown, 50, 30);
				Queue(kUp, 52, 31);
				Native.RunFrames(2);
				Assert.AreEqual("MouseUp", string.Join(",", clicks.ToArray()));
			});
		}

		[Test]
		public static void AHoldButtonIsTrueOnEveryRepaintWhileHeldOverIt()
		{
			List<bool> repaints = new List<bool>();
			WithScript(delegate(GUIPassScript s) {
				bool before = Event.current.type == EventType.Repaint;
				bool held = GUI.HoldButton(new Rect(10, 10, 100, 40), "H");
				if (before)
					repaints.Add(held);
			}, delegate(GUIPassScript s) {
				repaints.Clear();
				Queue(kDown, 50, 30);
				Native.RunFrames(3);
				Queue(kDrag, 300, 300);
				Native.RunFrames(1);
				Queue(kDrag, 60, 30);
				Native.RunFrames(1);
				Queue(kUp, 60, 30);
				Native.RunFrames(1);
				Assert.AreEqual("True,True,True,False,True,False", string.Join(",", repaints.ConvertAll(b => b.ToString()).ToArray()));
			});
		}

		[Test]
		public static void AToggleFlipsOnAClickOverIt()
		{
			bool value = false;
			List<bool> changed = new List<bool>();
			WithScript(delegate(GUIPassScript s) {
				bool release = Event.current.type == EventType.MouseUp;
				value = GUI.Toggle(new Rect(10, 10, 100, 20), value, "T");
				if (release)
					changed.Add(GUI.changed);
			}, delegate(GUIPassScript s) {
				Queue(kDown, 20, 15);
				Queue(kUp, 20, 15);
				Native.RunFrames(1);
				Assert.IsTrue(value, "flipped");
				Queue(kDown, 20, 15);
				Queue(kUp, 200, 200);
				Native.RunFrames(1);
				Assert.IsTrue(value, "released elsewhere: unchanged");
				Assert.AreEqual("True,False", string.Join(",", changed.ConvertAll(b => b.ToString()).ToArray()));
			});
		}

		// The ID the next button-hinted control would get: a label before it
		// shifts nothing, a new box does.
		[Test]
		public static void ALabelTakesNoIDAndABoxDoes()
		{
			string between = "";
			List<int> probes = new List<int>();
			WithScript(delegate(GUIPassScript s) {
				GUI.Button(new Rect(0, 0, 10, 10), "A");
				if (between == "label")
					GUI.Label(new Rect(0, 20, 10, 10), "L");
				else if (between == "box")
					GUI.Box(new Rect(0, 20, 10, 10), "X");
				GUI.Button(new Rect(0, 40, 10, 10), "B");
				if (Event.current.type == EventType.Repaint)
					probes.Add(GUIUtility.NextControlID(GUI.s_ButtonHint, FocusType.Native));
			}, delegate(GUIPassScript s) {
				between = "label";
				Native.RunFrames(1);
				between = "box";
				Native.RunFrames(1);
				Assert.AreEqual(probes[0], probes[1]);
				Assert.IsFalse(probes[2] == probes[1], "a box shifts the search");
			});
		}

		[Test]
		public static void DrawTextureFitsCropsAndStretches()
		{
			Camera camera = GUIDrawingTests.MakeBlackCamera();
			Texture2D wide = MakeTexture(256, 128, (x, y) => Color.white);
			// Two red columns, four green, two blue: cropped to the middle half
			// (bilinear filtering blends the edge texels in near its ends).
			Texture2D bands = MakeTexture(8, 4, (x, y) => x < 2 ? Color.red : x < 6 ? kGreen : kBlue);
			// Upper half red, lower half green.
			Texture2D halves = MakeTexture(4, 4, (x, y) => y >= 2 ? Color.red : kGreen);
			try
			{
				WithScript(delegate(GUIPassScript s) {
					GUI.DrawTexture(new Rect(20, 20, 100, 100), wide, ScaleMode.FitInside);
					GUI.DrawTexture(new Rect(160, 20, 100, 100), bands, ScaleMode.FillAndCrop);
					GUI.DrawTexture(new Rect(20, 160, 100, 100), halves);
					GUI.DrawTexture(new Rect(160, 160, 100, 20), wide, ScaleMode.FitInside, true, 1.0f);
				}, delegate(GUIPassScript s) {
					Rect fit = GUIDrawingTests.LitBounds(new Rect(10, 10, 120, 120), 0.5f, null);
					Assert.AreEqual(new Rect(20, 45, 100, 50), fit);
					for (int x = 170; x <= 250; x += 8)
					{
						Color c = GUIDrawingTests.GUIPixel(x, 70);
						Assert.IsTrue(c.g > 0.7f && c.r < 0.35f && c.b < 0.35f, "cropped to the green middle at " + x + ": " + c);
					}
					Assert.IsTrue(GUIDrawingTests.Near(Color.red, GUIDrawingTests.GUIPixel(70, 175), 8f / 255), "red on top");
					Assert.IsTrue(GUIDrawingTests.Near(kGreen, GUIDrawingTests.GUIPixel(70, 245), 8f / 255), "green below");
					// A given aspect of 1 fits a square whatever the texture.
					Rect square = GUIDrawingTests.LitBounds(new Rect(150, 150, 120, 40), 0.5f, null);
					Assert.AreEqual(new Rect(200, 160, 20, 20), square);
				});
			}
			finally
			{
				Native.DestroyImmediate(camera.gameObject);
				Native.DestroyImmediate(wide);
				Native.DestroyImmediate(bands);
				Native.DestroyImmediate(halves);
			}
		}

		[Test]
		public static void AToolbarReleasedFarAwayPicksTheNearestButton()
		{
			int selected = 0;
			bool changed = false;
			WithScript(delegate(GUIPassScript s) {
				selected = GUI.Toolbar(new Rect(0, 0, 200, 30), selected, new string[] { "a", "b", "c", "d" });
				changed |= GUI.changed;
			}, delegate(GUIPassScript s) {
				GUIStyle button = GUIUtility.GetDefaultSkin().button;
				Rect[] rects = GUI.CalcMouseRects(new Rect(0, 0, 200, 30), 4, 4, (200 - GUI.CalcTotalHorizSpacing(4, button, button, button, button)) / 4f, 30,
					button, button, button, button);
				Queue(kDown, rects[2].x + rects[2].width / 2, 15);
				Queue(kDrag, rects[1].x + rects[1].width / 2, 400);
				Queue(kUp, rects[1].x + rects[1].width / 2, 400);
				Native.RunFrames(1);
				Assert.AreEqual(1, selected);
				Assert.IsTrue(changed, "changed");
			});
		}

		[Test]
		public static void ButtonGridCellsAndTheirNearestSelection()
		{
			GUIStyle style = new GUIStyle();
			style.margin.left = style.margin.right = 4;
			style.margin.top = style.margin.bottom = 2;
			// Five contents in two columns: three rows, the last holding one.
			Rect[] rects = GUI.CalcMouseRects(new Rect(0, 0, 100, 64), 5, 2, 48, 20, style, style, style, style);
			Assert.AreEqual(new Rect(0, 0, 48, 20), rects[0]);
			Assert.AreEqual(new Rect(52, 0, 48, 20), rects[1]);
			Assert.AreEqual(new Rect(0, 44, 48, 20), rects[4]);
			Assert.AreEqual(4, GUI.CalcTotalHorizSpacing(2, style, style, style, style));
			Assert.AreEqual(12, GUI.CalcTotalHorizSpacing(4, style, style, style, style));
			Assert.AreEqual(0, GUI.CalcTotalHorizSpacing(1, style, style, style, style));
			// In a margin: the nearest; far away: none.
			Assert.AreEqual(1, GUI.GetButtonGridMouseSelection(rects, new Vector2(51, 5), true));
			Assert.AreEqual(-1, GUI.GetButtonGridMouseSelection(rects, new Vector2(51, 5), false));
			Assert.AreEqual(-1, GUI.GetButtonGridMouseSelection(rects, new Vector2(5000, 5), true));
			Assert.AreEqual(4, GUI.GetButtonGridMouseSelection(rects, new Vector2(10, 1000), true));
		}

		[Test]
		public static void AButtonGridNeedsColumns()
		{
			List<Type> raised = new List<Type>();
			WithScript(delegate(GUIPassScript s) {
				foreach (int columns in new int[] { 0, -2 })
				{
					try
					{
						GUI.ButtonGrid(new Rect(0, 0, 100, 100), 0, new string[] { "a", "b", "c" }, columns);
					}
					catch (Exception e)
					{
						raised.Add(e.GetType());
					}
				}
				Assert.AreEqual(3, GUI.ButtonGrid(new Rect(0, 0, 100, 100), 3, new string[0], 2));
			}, delegate(GUIPassScript s) {
				Assert.IsTrue(raised.Count >= 2, "raised");
				Assert.AreEqual(typeof(DivideByZeroException), raised[0]);
				Assert.AreEqual(typeof(ArgumentException), raised[1]);
			});
		}

		[Test]
		public static void SlidersPlaceAndDragTheirThumbs()
		{
			Camera camera = GUIDrawingTests.MakeBlackCamera();
			Texture2D white = MakeTexture(4, 4, (x, y) => Color.white);
			GUIStyle track = new GUIStyle();
			GUIStyle thumb = Filled(white);
			float value = 5, reversed = 5, flat = 3;
			try
			{
				WithScript(delegate(GUIPassScript s) {
					value = GUI.HorizontalSlider(new Rect(40, 100, 112, 20), value, 0, 10, track, thumb);
					reversed = GUI.HorizontalSlider(new Rect(40, 200, 112, 20), reversed, 10, 0, track, thumb);
					flat = GUI.HorizontalSlider(new Rect(40, 300, 112, 20), flat, 4, 4, track, thumb);
				}, delegate(GUIPassScript s) {
					// 10 pixels a unit: value 5 draws the 12-pixel thumb at x + 50.
					Assert.AreEqual(new Rect(90, 100, 12, 20), GUIDrawingTests.LitBounds(new Rect(30, 95, 140, 30), 0.5f, null));
					// Equal ends: the track only.
					Assert.AreEqual(-1f, GUIDrawingTests.LitBounds(new Rect(30, 295, 140, 30), 0.5f, null).width);
					// Reversed ends: dragging right lowers the value.
					Queue(kDown, 96, 210);
					Queue(kDrag, 116, 210);
					Queue(kUp, 116, 210);
					Queue(kDown, 60, 310);
					Queue(kUp, 60, 310);
					Native.RunFrames(1);
					Assert.AreEqual(3f, reversed);
					Assert.AreEqual(3f, flat);
					// A press on the track jumps the thumb's centre to the pointer.
					Queue(kDown, 136, 110);
					Queue(kUp, 136, 110);
					Native.RunFrames(1);
					Assert.AreEqual(9f, value);
				});
			}
			finally
			{
				Native.DestroyImmediate(camera.gameObject);
				Native.DestroyImmediate(white);
			}
		}

		[Test]
		public static void AScrollbarCutsItsArrowsAndStepsByThem()
		{
			Camera camera = GUIDrawingTests.MakeBlackCamera();
			Texture2D white = MakeTexture(4, 4, (x, y) => Color.white);
			GUIStyle track = Filled(white);
			GUIStyle thumb = new GUIStyle();
			GUIStyle dec = new GUIStyle();
			dec.fixedWidth = 15;
			GUIStyle inc = new GUIStyle();
			inc.fixedWidth = 15;
			float value = 85, backwards = 50;
			bool changed = false;
			try
			{
				WithScript(delegate(GUIPassScript s) {
					value = GUI.ScrollbarWorker(new Rect(0, 100, 200, 20), value, 10, 0, 100, track, thumb, dec, inc, true);
					backwards = GUI.ScrollbarWorker(new Rect(0, 200, 200, 20), backwards, 10, 100, 0, track, thumb, dec, inc, true);
					changed |= GUI.changed;
				}, delegate(GUIPassScript s) {
					Assert.AreEqual(new Rect(15, 100, 170, 20), GUIDrawingTests.LitBounds(new Rect(0, 95, 220, 30), 0.5f, null));
					// Held on the increment arrow: 85 + 10 clamped to 100 - 10.
					Queue(kDown, 190, 110);
					Native.RunFrames(1);
					Assert.AreEqual(90f, value);
					Assert.IsTrue(changed, "an arrow raises changed");
					Queue(kUp, 190, 110);
					// Backwards: the increment arrow lowers the value.
					Queue(kDown, 190, 210);
					Native.RunFrames(1);
					Assert.AreEqual(40f, backwards);
					Queue(kUp, 190, 210);
					Native.RunFrames(1);
				});
			}
			finally
			{
				Native.DestroyImmediate(camera.gameObject);
				Native.DestroyImmediate(white);
			}
		}

		static GUIStyle Bar(string name, float width, float height)
		{
			GUIStyle style = new GUIStyle();
			style.name = name;
			style.fixedWidth = width;
			style.fixedHeight = height;
			return style;
		}

		[Test]
		public static void ScrollViewsShowBarsScrollAndReserveTheirIDs()
		{
			GUIStyle horizontal = Bar("horizontalscrollbar", 0, 10);
			GUIStyle vertical = Bar("verticalscrollbar", 10, 0);
			Vector2 fits = new Vector2(5, 5), tall = new Vector2(0, 0), target = new Vector2(0, 0);
			Dictionary<EventType, int> probes = new Dictionary<EventType, int>();
			bool scrollTo = false;
			WithScript(delegate(GUIPassScript s) {
				fits = GUI.BeginScrollView(new Rect(0, 0, 100, 100), fits, new Rect(0, 0, 50, 50), horizontal, vertical);
				GUI.EndScrollView();
				tall = GUI.BeginScrollView(new Rect(0, 100, 100, 100), tall, new Rect(0, 0, 100, 1000), horizontal, vertical);
				GUI.EndScrollView();
				target = GUI.BeginScrollView(new Rect(0, 200, 100, 100), target, new Rect(0, 0, 1000, 1000), horizontal, vertical);
				if (scrollTo)
				{
					GUI.ScrollTo(new Rect(300, 0, 10, 10));
					GUI.ScrollTo(new Rect(0, 400, 10, 10));
					scrollTo = false;
				}
				GUI.EndScrollView();
				probes[Event.current.type] = GUIUtility.NextControlID(4711, FocusType.Passive);
			}, delegate(GUIPassScript s) {
				// Content that fits: no bars, the position forced to 0.
				Assert.AreEqual(new Vector2(0, 0), fits);
				// The layout pass reserves the bars' IDs as a pass with both bars.
				Assert.AreEqual(probes[EventType.Layout], probes[EventType.Repaint]);
				// A wheel of (0, 3) over the view adds 60 and is used.
				Native.QueueGUIScroll(50, 150, 0, 3);
				Native.RunFrames(1);
				Assert.AreEqual(new Vector2(0, 60), tall);
				Assert.IsFalse(probes.ContainsKey(EventType.ScrollWheel), "the wheel was used");
				// Two requests scroll to their bounding rectangle.
				scrollTo = true;
				Native.RunFrames(2);
				Assert.AreEqual(new Vector2(220, 320), target);
			});
		}

		// A scroll view a pass leaves open is not closed by a later pass.
		[Test]
		public static void OpenScrollViewsDoNotOutliveTheirPass()
		{
			bool leaveOpen = true;
			int open = -1;
			WithScript(delegate(GUIPassScript s) {
				open = GUI.s_ScrollViewStates.Count;
				GUI.BeginScrollView(new Rect(0, 0, 100, 100), new Vector2(0, 0), new Rect(0, 0, 50, 50));
				if (!leaveOpen)
					GUI.EndScrollView();
			}, delegate(GUIPassScript s) {
				Native.RunFrames(2);
				Assert.AreEqual(0, open);
				leaveOpen = false;
				Native.RunFrames(1);
				Assert.AreEqual(0, GUI.s_ScrollViewStates.Count);
			});
		}

		[Test]
		public static void GroupsAndScrollViewsClipAndOffsetTheirContent()
		{
			Camera camera = GUIDrawingTests.MakeBlackCamera();
			Texture2D white = MakeTexture(4, 4, (x, y) => Color.white);
			GUIStyle label = new GUIStyle();
			label.normal.textColor = Color.white;
			label.clipping = TextClipping.Overflow;
			float scroll = 0;
			try
			{
				WithScript(delegate(GUIPassScript s) {
					GUI.BeginGroup(new Rect(50, 50, 100, 100));
					GUI.Label(new Rect(0, 0, 300, 30), "WWWWWWWWWWWWWWWW", label);
					GUI.DrawTexture(new Rect(50, 40, 200, 30), white);
					GUI.EndGroup();
					Vector2 position = GUI.BeginScrollView(new Rect(50, 200, 100, 100), new Vector2(0, scroll), new Rect(0, 0, 80, 500));
					GUI.DrawTexture(new Rect(0, 40, 50, 10), white);
					GUI.EndScrollView();
					scroll = position.y;
				}, delegate(GUIPassScript s) {
					Rect group = GUIDrawingTests.LitBounds(new Rect(40, 40, 250, 120), 0.5f, null);
					Assert.IsTrue(group.width > 0 && group.xMax <= 150, "clipped at the group's right edge: " + group);
					Rect unscrolled = GUIDrawingTests.LitBounds(new Rect(50, 200, 60, 100), 0.5f, null);
					Assert.AreEqual(240f, unscrolled.y);
					scroll = 20;
					Native.RunFrames(1);
					Rect scrolled = GUIDrawingTests.LitBounds(new Rect(50, 200, 60, 100), 0.5f, null);
					Assert.AreEqual(220f, scrolled.y);
				});
			}
			finally
			{
				Native.DestroyImmediate(camera.gameObject);
				Native.DestroyImmediate(white);
			}
		}

		[Test]
		public static void PressedAndToggledControlsShowTheirStates()
		{
			Camera camera = GUIDrawingTests.MakeBlackCamera();
			try
			{
				WithScript(delegate(GUIPassScript s) {
					GUI.Button(new Rect(20, 20, 100, 40), "");
					GUI.Toggle(new Rect(20, 100, 100, 20), true, "");
				}, delegate(GUIPassScript s) {
					Queue(kDown, 70, 40);
					Native.RunFrames(1);
					Assert.IsTrue(GUIDrawingTests.Near(new Color(0.15f, 0.2f, 0.45f, 1), GUIDrawingTests.GUIPixel(70, 40), 0.04f),
						"the active image: " + GUIDrawingTests.GUIPixel(70, 40));
					Assert.IsTrue(GUIDrawingTests.Near(new Color(0.9f, 0.95f, 0.9f, 1), GUIDrawingTests.GUIPixel(27, 107), 0.05f),
						"the on image's mark: " + GUIDrawingTests.GUIPixel(27, 107));
					Queue(kUp, 70, 40);
					Native.RunFrames(1);
				});
			}
			finally
			{
				Native.DestroyImmediate(camera.gameObject);
			}
		}

		[Test]
		public static void ATapOnAButtonClicksItOnce()
		{
			List<string> log = new List<string>();
			string touchFile = Path.GetTempFileName();
			try
			{
				WithScript(delegate(GUIPassScript s) {
					if (GUI.Button(new Rect(10, 10, 100, 40), "Tap"))
						log.Add("clicked");
				}, delegate(GUIPassScript s) {
					File.WriteAllText(touchFile, "# TIME FINGER PHASE X Y\n2 1 began 60 30\n3 1 ended 60 30\n");
					Native.PlayInputScripts(touchFile, null);
					Native.RunFrames(4);
					Native.StopInputScripts();
					Assert.AreEqual("clicked", string.Join(",", log.ToArray()));
					File.WriteAllText(touchFile, "# TIME FINGER PHASE X Y\n2 1 began 200 30\n3 1 ended 200 30\n");
					Native.PlayInputScripts(touchFile, null);
					Native.RunFrames(4);
					Native.StopInputScripts();
					Assert.AreEqual("clicked", string.Join(",", log.ToArray()));
				});
			}
			finally
			{
				Native.RunFrames(1);
				File.Delete(touchFile);
			}
		}
	}
}
