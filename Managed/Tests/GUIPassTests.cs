using System;
using System.Collections.Generic;
using VorlanEngine;

namespace VorlanTests
{
	// GUI passes run from scripts' "OnGUI": control IDs, keyboard focus,
	// events and their key descriptions, the GUI class's state, contents,
	// skins, and how passes end; the gizmo and event bindings.
	public static class GUIPassTests
	{
		internal static GUIPassScript MakeScript(string name, Action<GUIPassScript> pass)
		{
			Native.RegisterScript("GUIPassScript");
			GameObject go = Native.CreateGameObject(name);
			GUIPassScript script = (GUIPassScript)Native.AddComponent(go, "GUIPassScript");
			script.pass = pass;
			return script;
		}

		// The IDs of three controls of one hint per pass, then two.
		[Test]
		public static void ControlIDsStayMatchedFromPassToPass()
		{
			int count = 3;
			List<int[]> passes = new List<int[]>();
			bool usedPass = false;
			GUIPassScript script = MakeScript("IDs", delegate(GUIPassScript s) {
				if (Event.current.type != EventType.Repaint)
					return;
				if (usedPass)
					Event.current.Use();
				int[] ids = new int[count + 1];
				for (int i = 0; i < count; i++)
					ids[i] = GUIUtility.NextControlID(12345, FocusType.Passive);
				ids[count] = GUIUtility.NextControlID(new GUIContent("other"), FocusType.Passive);
				passes.Add(ids);
			});
			try
			{
				Native.RunFrames(2);
				Assert.AreEqual(2, passes.Count);
				int[] first = passes[0];
				Assert.IsTrue(first[0] > 0 && first[1] != first[0] && first[2] != first[1] && first[2] != first[0], "three different IDs");
				for (int i = 0; i < 4; i++)
					Assert.AreEqual(first[i], passes[1][i]);
				// Without the first of the three, the other two take the first two IDs.
				count = 2;
				Native.RunFrames(1);
				int[] shorter = passes[2];
				Assert.AreEqual(first[0], shorter[0]);
				Assert.AreEqual(first[1], shorter[1]);
				Assert.AreEqual(first[3], shorter[2]);
				// Every ID of a pass whose event is used is -1.
				usedPass = true;
				Native.RunFrames(1);
				foreach (int id in passes[3])
					Assert.AreEqual(-1, id);
			}
			finally
			{
				Native.DestroyImmediate(script.gameObject);
			}
		}

		class FocusRecorder : IKeyboardFocusListener
		{
			public List<string> calls = new List<string>();
			public void OnKeyboardFocusGained() { calls.Add("gained"); }
			public void OnKeyboardFocusLost() { calls.Add("lost"); }
		}

		class OtherState
		{
		}

		[Test]
		public static void ControlStatesAndKeyboardFocusListeners()
		{
			const int id = 987001;
			FocusRecorder recorder = (FocusRecorder)GUIUtility.GetControlState(typeof(FocusRecorder), id);
			Assert.AreSame(recorder, GUIUtility.GetControlState(typeof(FocusRecorder), id));
			Assert.IsNull(GUIUtility.FindControlState(typeof(OtherState), id));
			Assert.IsNull(GUIUtility.FindControlState(typeof(FocusRecorder), id + 1));
			try
			{
				GUIUtility.keyboardControl = id;
				recorder.calls.Clear();
				GUIUtility.keyboardControl = id;
				Assert.AreEqual("lost,gained", string.Join(",", recorder.calls.ToArray()));
				GUIUtility.keyboardControl = 0;
				Assert.AreEqual("lost,gained,lost", string.Join(",", recorder.calls.ToArray()));
				// Another type under the same ID replaces the state.
				object other = GUIUtility.GetControlState(typeof(OtherState), id);
				Assert.IsTrue(other is OtherState, "replaced");
				Assert.IsNull(GUIUtility.FindControlState(typeof(FocusRecorder), id));
			}
			finally
			{
				GUIUtility.keyboardControl = 0;
			}
		}

		// A destroyed script's ID lists go with the states and keys of their
		// controls, and its layout cache with them; a live script that stops
		// drawing keeps them.
		[Test]
		public static void ADestroyedScriptsControlsAreForgotten()
		{
			int id = 0;
			bool draw = true;
			GUIPassScript script = MakeScript("Forgotten", delegate(GUIPassScript s) {
				if (!draw)
					return;
				GUI.SetNextControlName("forgotten field");
				id = GUIUtility.NextControlID(4242, FocusType.Keyboard);
				GUIUtility.GetControlState(typeof(OtherState), id);
			});
			int instanceID = script.GetHashCode();
			Native.RunFrames(1);
			Assert.IsTrue(id > 0, "an ID");
			draw = false;
			Native.RunFrames(3);
			Assert.IsTrue(GUIUtility.s_IDLists.ContainsKey(instanceID), "a live script keeps its list");
			Assert.IsTrue(GUILayoutUtility.s_StoredLayouts.ContainsKey(instanceID), "a live script keeps its layout cache");
			Assert.IsNotNull(GUIUtility.FindControlState(typeof(OtherState), id));
			Native.DestroyImmediate(script.gameObject);
			Assert.IsFalse(GUIUtility.s_IDLists.ContainsKey(instanceID), "the list is dropped");
			Assert.IsFalse(GUILayoutUtility.s_StoredLayouts.ContainsKey(instanceID), "the layout cache is dropped");
			Assert.IsNull(GUIUtility.FindControlState(typeof(OtherState), id));
			Assert.IsFalse(GUIUtility.IDList.s_KeyedControls.ContainsKey("forgotten field"), "the key is dropped");
		}

		// Named controls take focus by name; Tab inside a window wraps among
		// its keyboard controls.
		[Test]
		public static void NamedControlsAndTabInsideAWindow()
		{
			int[] ids = new int[3];
			GUIPassScript script = MakeScript("Tabs", delegate(GUIPassScript s) {
				for (int i = 0; i < 3; i++)
				{
					GUI.SetNextControlName("field " + i);
					ids[i] = GUIUtility.NextControlID(777, FocusType.Keyboard);
				}
				GUIUtility.NextControlID(777, FocusType.Passive);
				if (Event.current.type == EventType.Layout)
					GUI.FocusControl(s.label);
				else if (Event.current.type == EventType.KeyDown)
					GUIUtility.HandleWindowTabKey();
			});
			try
			{
				script.label = "field 2";
				Native.RunFrames(1);
				Assert.AreEqual(ids[2], GUIUtility.keyboardControl);
				script.label = "";
				Native.QueueGUIEvent((int)EventType.KeyDown, 0, 0, 0, 9, 0, 0, 0);
				Native.RunFrames(1);
				Assert.AreEqual(ids[0], GUIUtility.keyboardControl);
				Native.QueueGUIEvent((int)EventType.KeyDown, 0, 0, 0, 9, 0, (int)Event.Modifiers.Shift, 0);
				Native.RunFrames(1);
				Assert.AreEqual(ids[2], GUIUtility.keyboardControl);
			}
			finally
			{
				GUIUtility.keyboardControl = 0;
				Native.DestroyImmediate(script.gameObject);
			}
		}

		[Test]
		public static void KeyDescriptionsGiveKeyEvents()
		{
			var cases = new[] {
				new { key = "#up", character = 0, code = 273, modifiers = Event.Modifiers.Shift | Event.Modifiers.FunctionKey },
				new { key = "a", character = 97, code = 97, modifiers = (Event.Modifiers)0 },
				new { key = "^a", character = 0, code = 97, modifiers = Event.Modifiers.Control },
				new { key = "&space", character = 32, code = 0, modifiers = Event.Modifiers.Alt },
				new { key = "%return", character = 10, code = 13, modifiers = Event.Modifiers.Command },
				new { key = "[5]", character = 53, code = 261, modifiers = (Event.Modifiers)0 },
				new { key = "F15", character = 0, code = 296, modifiers = Event.Modifiers.FunctionKey },
				new { key = "pgup", character = 0, code = 280, modifiers = Event.Modifiers.FunctionKey },
				new { key = "$", character = 36, code = 36, modifiers = (Event.Modifiers)0 },
			};
			foreach (var c in cases)
			{
				Event evt = Event.KeyboardEvent(c.key);
				Assert.AreEqual(EventType.KeyDown, evt.type);
				Assert.AreEqual(c.character, (int)evt.character);
				Assert.AreEqual(c.code, evt.keyCode);
				Assert.AreEqual(c.modifiers, evt.modifiers);
			}
			Assert.AreEqual(10101, Event.KeyboardEvent("up").GetHashCode());
			Assert.AreEqual(273 * 37, new Event { type = EventType.KeyDown, keyCode = 273 }.GetHashCode());
			Assert.Throws<IndexOutOfRangeException>(delegate { Event.KeyboardEvent(""); });
			Assert.Throws<IndexOutOfRangeException>(delegate { Event.KeyboardEvent("#^"); });
			Native.BeginConsoleCapture();
			Event unknown = Event.KeyboardEvent("nokey");
			string log = Native.EndConsoleCapture();
			Assert.Contains("nokey", log);
			Assert.AreEqual(110, unknown.keyCode);
		}

		[Test]
		public static void EventsCompareByKeyOrPosition()
		{
			Event a = Event.KeyboardEvent("#a");
			Assert.IsTrue(a.Equals(Event.KeyboardEvent("#a")), "equal keys");
			Assert.IsFalse(a.Equals(Event.KeyboardEvent("a")), "other modifiers");
			Assert.IsFalse(a.Equals("a"), "another type");
			Event mouse = new Event { type = EventType.MouseDown };
			mouse.m_MousePosition = new Vector2(3, 4);
			Event repaint = new Event { type = EventType.Repaint };
			repaint.m_MousePosition = new Vector2(3, 4);
			Event otherRepaint = new Event { type = EventType.Repaint };
			otherRepaint.m_MousePosition = new Vector2(3, 4);
			Assert.IsFalse(mouse.Equals(repaint), "mouse and repaint");
			Assert.IsFalse(repaint.Equals(otherRepaint), "two repaints");
			Assert.IsTrue(repaint.Equals(repaint), "the same object");
			Event other = new Event { type = EventType.MouseDown };
			other.m_MousePosition = new Vector2(3, 4);
			Assert.IsTrue(mouse.Equals(other), "same position");
			Assert.AreEqual(mouse.GetHashCode(), other.GetHashCode());
		}

		[Test]
		public static void TheCurrentEventIsFilteredByEnabledAndClip()
		{
			Event saved = Event.current;
			try
			{
				GUIClip.enabled = true;
				var cases = new[] {
					new { stored = EventType.MouseDown, enabled = false, clip = true, reads = EventType.Ignore },
					new { stored = EventType.KeyDown, enabled = false, clip = true, reads = EventType.Ignore },
					new { stored = EventType.Repaint, enabled = false, clip = true, reads = EventType.Repaint },
					new { stored = EventType.Layout, enabled = false, clip = true, reads = EventType.Layout },
					new { stored = EventType.Used, enabled = false, clip = true, reads = EventType.Used },
					new { stored = EventType.MouseDown, enabled = true, clip = false, reads = EventType.Ignore },
					new { stored = EventType.MouseUp, enabled = true, clip = false, reads = EventType.Ignore },
					new { stored = EventType.MouseDrag, enabled = true, clip = false, reads = EventType.MouseDrag },
					new { stored = EventType.MouseDown, enabled = true, clip = true, reads = EventType.MouseDown },
				};
				foreach (var c in cases)
				{
					Event evt = new Event { type = c.stored };
					Event.current = evt;
					GUI.enabled = c.enabled;
					GUIClip.enabled = c.clip;
					Assert.AreEqual(c.reads, evt.type);
					Assert.AreEqual(c.enabled, Native.NativeGUIEnabled());
					// Another event than the current one reads its stored type.
					Assert.AreEqual(c.stored, new Event { type = c.stored }.type);
				}
				// While a control holds the mouse, a drag outside the clip reaches
				// only that control; key events the keyboard control too.
				GUI.enabled = true;
				GUIClip.enabled = false;
				Event drag = new Event { type = EventType.MouseDrag };
				Event.current = drag;
				GUIUtility.mouseControl = 5;
				Assert.AreEqual(EventType.MouseDrag, drag.GetTypeForControl(5));
				Assert.AreEqual(EventType.Ignore, drag.GetTypeForControl(6));
				Event key = new Event { type = EventType.KeyDown };
				Event.current = key;
				GUIUtility.keyboardControl = 7;
				Assert.AreEqual(EventType.KeyDown, key.GetTypeForControl(7));
				Assert.AreEqual(EventType.Ignore, key.GetTypeForControl(8));
				GUIUtility.mouseControl = 0;
				Assert.AreEqual(EventType.MouseDrag, drag.GetTypeForControl(6));
			}
			finally
			{
				GUIUtility.mouseControl = 0;
				GUIUtility.keyboardControl = 0;
				GUI.enabled = true;
				GUIClip.enabled = true;
				Event.current = saved;
			}
		}

		[Test]
		public static void ContentHashesAndTemporaries()
		{
			Assert.AreEqual(3589, new GUIContent("a").hash);
			Assert.AreEqual(3565098, new GUIContent("abc").hash);
			Assert.AreEqual(0, new GUIContent("").hash);
			GUIContent nothing = new GUIContent((string)null);
			Assert.IsNull(nothing.text);
			Assert.AreEqual(0, nothing.hash);
			GUIContent tip = new GUIContent("abc");
			tip.tooltip = "other";
			Assert.AreEqual(3565098, tip.hash);
			GUIContent first = GUIContent.Temp("a");
			Assert.AreSame(first, GUIContent.Temp("b"));
			Assert.AreEqual("b", first.text);
			GUIContent image = GUIContent.Temp((Texture)null);
			Assert.AreEqual("b", first.text);
			GUIContent both = GUIContent.Temp("c", null);
			Assert.IsFalse(ReferenceEquals(both, first) || ReferenceEquals(both, image), "a temporary of its own");
			Assert.AreEqual("b", first.text);
			GUIContent[] none = GUIContent.Temp(new string[0]);
			Assert.AreEqual(0, none.Length);
			GUIContent[] two = GUIContent.Temp(new string[] { "x", null });
			Assert.IsFalse(ReferenceEquals(two[0], first), "new contents");
			Assert.IsNull(two[1].text);
		}

		[Test]
		public static void EveryColourSetterPushesAllThreeColours()
		{
			try
			{
				Color red = new Color(1, 0, 0, 1), green = new Color(0, 1, 0, 1), blue = new Color(0, 0, 1, 0.5f);
				GUI.color = red;
				Assert.AreEqual(red, Native.NativeGUIColor(0));
				GUI.backgroundColor = green;
				Assert.AreEqual(red, Native.NativeGUIColor(0));
				Assert.AreEqual(green, Native.NativeGUIColor(1));
				GUI.contentColor = blue;
				Assert.AreEqual(red, Native.NativeGUIColor(0));
				Assert.AreEqual(green, Native.NativeGUIColor(1));
				Assert.AreEqual(blue, Native.NativeGUIColor(2));
			}
			finally
			{
				GUI.color = Color.white;
				GUI.backgroundColor = Color.white;
				GUI.contentColor = Color.white;
			}
		}

		// Each pass begins with the default skin, white tints, enabled,
		// unchanged and no tooltip.
		[Test]
		public static void EveryPassBeginsFromTheDefaultState()
		{
			List<string> seen = new List<string>();
			int skinChanges = 0;
			GUIPassScript script = MakeScript("State", delegate(GUIPassScript s) {
				seen.Add(string.Format("{0} {1} {2} {3} {4} '{5}'", GUI.skin == GUIUtility.GetDefaultSkin(), GUI.color.Equals(Color.white),
					GUI.enabled, GUI.changed, Native.NativeGUIColor(0).Equals(Color.white), GUI.tooltip));
				GUI.color = Color.red;
				GUI.enabled = false;
				GUI.changed = true;
				GUI.s_SkinChanged = delegate { skinChanges++; };
				GUI.skin = null;
				GUI.s_SkinChanged = null;
			});
			try
			{
				Native.RunFrames(2);
				Assert.IsTrue(seen.Count >= 2, "passes ran");
				foreach (string state in seen)
					Assert.AreEqual("True True True False True ''", state);
				Assert.AreEqual(seen.Count, skinChanges);
				Assert.Throws<ArgumentException>(delegate { GUISkin outside = GUI.skin; });
				Assert.Throws<ArgumentException>(delegate { GUI.skin = null; });
			}
			finally
			{
				Native.DestroyImmediate(script.gameObject);
				GUI.enabled = true;
				GUI.color = Color.white;
			}
		}

		[Test]
		public static void TheBuiltinSkinLoadsOnceAndAgainAfterItIsUnloaded()
		{
			GUISkin skin = GUIUtility.GetBuiltinSkin(0);
			Assert.IsTrue(skin != null, "the built-in skin");
			Assert.AreSame(skin, GUIUtility.GetBuiltinSkin(0));
			Assert.AreEqual("GameSkin", skin.name);
			Assert.IsTrue(skin.font != null, "the built-in font");
			Assert.IsTrue(skin.button.normal.background != null, "the button's image");
			Assert.AreEqual("button", skin.button.name);
			Assert.AreEqual(15f, skin.verticalScrollbarUpButton.fixedHeight);
			Assert.AreSame(skin.horizontalScrollbarThumb, skin.FindStyle(skin.horizontalScrollbar.name + "thumb"));
			Assert.AreSame(skin.verticalScrollbarDownButton, skin.FindStyle(skin.verticalScrollbar.name + "downbutton"));
			Assert.Throws<IndexOutOfRangeException>(delegate { GUIUtility.GetBuiltinSkin(3); });
			Native.UnloadAsset(skin);
			GUISkin again = GUIUtility.GetBuiltinSkin(0);
			Assert.IsTrue(again != null, "loaded again");
			Assert.IsFalse(ReferenceEquals(skin, again), "a new object");
			Native.BeginConsoleCapture();
			Assert.IsNull(GUIUtility.Internal_LoadSkin(1, typeof(GUISkin)));
			Assert.Contains("Asked for builtin editor skin in a player - This should NEVER happen", Native.EndConsoleCapture());
		}

		[Test]
		public static void SkinsFindStylesByLowerCaseName()
		{
			GUISkin skin = new GUISkin();
			try
			{
				// A constructed skin has a null custom style: skipped.
				Assert.IsNull(skin.FindStyle("box"));
				skin = new GUISkin();
				skin.FillMissingStyles();
				GUIStyle custom = new GUIStyle();
				custom.name = "Box";
				GUIStyle mine = new GUIStyle();
				mine.name = "MyStyle";
				skin.m_CustomStyles = new GUIStyle[] { null, custom, mine };
				Assert.AreSame(custom, skin.FindStyle("BOX"));
				Assert.AreSame(mine, skin.FindStyle("mystyle"));
				Assert.AreSame(mine, skin.GetStyle("MYSTYLE"));
				Assert.IsFalse(ReferenceEquals(custom, skin.box), "the box property keeps the built-in style");
				int count = 0;
				foreach (GUIStyle style in skin)
				{
					count++;
					Assert.IsFalse(ReferenceEquals(style, skin.box), "the replaced style is not enumerated");
				}
				Assert.AreEqual(21, count);
				// The table is built once.
				skin.m_CustomStyles = new GUIStyle[0];
				Assert.AreSame(mine, skin.FindStyle("mystyle"));

				Native.BeginConsoleCapture();
				GUIStyle error = skin.GetStyle("nosuchstyle");
				string log = Native.EndConsoleCapture();
				Assert.IsNull(skin.FindStyle("nosuchstyle"));
				Assert.AreEqual(new Color(1, 0, 0, 1), error.normal.textColor);
				Assert.IsTrue(error.stretchHeight, "the error style stretches");
				Assert.AreEqual(1, log.Split(new string[] { "Unable to find style 'nosuchstyle'" }, StringSplitOptions.None).Length - 1);
			}
			finally
			{
				Native.DestroyImmediate(skin);
			}
		}

		[Test]
		public static void ExitGUIEndsAPassQuietlyAndOtherExceptionsAreLogged()
		{
			List<string> after = new List<string>();
			bool throwOther = false;
			GUIPassScript script = MakeScript("Exits", delegate(GUIPassScript s) {
				if (Event.current.type != EventType.Repaint)
					return;
				GUIClip.Push(new Rect(0, 0, 10, 10));
				if (throwOther)
					throw new InvalidOperationException("not an exit");
				GUIUtility.ExitGUI();
				after.Add("ran on");
			});
			try
			{
				Native.BeginConsoleCapture();
				Native.RunFrames(1);
				string log = ConsoleText.EndCapture();
				Assert.AreEqual("", log);
				Assert.AreEqual(0, after.Count);
				Assert.AreEqual(0, Native.GUIClipDepth());
				Assert.IsFalse(GUIUtility.s_InsideGUI, "the pass ended");
				throwOther = true;
				Native.BeginConsoleCapture();
				Native.RunFrames(1);
				log = Native.EndConsoleCapture();
				Assert.Contains("not an exit", log);
				Assert.Contains("GUIPassTests", log);
			}
			finally
			{
				// The next pass begins afresh.
				script.pass = null;
				Native.RunFrames(1);
				Native.DestroyImmediate(script.gameObject);
			}
		}

		[Test]
		public static void AClipLeftPushedInARepaintIsReported()
		{
			GUIPassScript script = MakeScript("Unbalanced", delegate(GUIPassScript s) {
				if (Event.current.type == EventType.Repaint)
					GUIClip.Push(new Rect(0, 0, 10, 10));
			});
			try
			{
				Native.BeginConsoleCapture();
				Native.RunFrames(1);
				Assert.Contains("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced (type:7)", Native.EndConsoleCapture());
			}
			finally
			{
				Native.DestroyImmediate(script.gameObject);
			}
		}

		[Test]
		public static void ScriptsReceiveEventsInTheirDepthOrder()
		{
			List<string> order = new List<string>();
			Action<GUIPassScript> pass = delegate(GUIPassScript s) {
				GUI.depth = s.label == "front" ? -1 : 2;
				EventType type = Event.current.type;
				if (type == EventType.MouseDown || type == EventType.Repaint)
					order.Add(type + " " + s.label);
			};
			GUIPassScript back = MakeScript("Back", pass);
			back.label = "back";
			GUIPassScript front = MakeScript("Front", pass);
			front.label = "front";
			try
			{
				Native.RunFrames(1);
				order.Clear();
				Native.QueueGUIEvent((int)EventType.MouseDown, 5, 5, 0, 0, 0, 0, 1);
				Native.RunFrames(1);
				Assert.AreEqual("MouseDown front,MouseDown back,Repaint back,Repaint front", string.Join(",", order.ToArray()));
			}
			finally
			{
				Native.DestroyImmediate(back.gameObject);
				Native.DestroyImmediate(front.gameObject);
			}
		}

		[Test]
		public static void TheManagedEventHoldsTheNativeRecordInline()
		{
			Assert.AreEqual("", Native.EventLayoutMismatch());
			Event source = Event.KeyboardEvent("#a");
			Native.SetEventCommandName(source, "Copy");
			Event destination = new Event();
			Event.INTERNAL_CALL_CopyInternal(source, destination);
			Assert.AreEqual(97, destination.keyCode);
			Assert.AreEqual(Event.Modifiers.Shift, destination.modifiers);
			Assert.AreEqual("Copy", Native.EventCommandName(destination));
			destination.keyCode = 98;
			Native.SetEventCommandName(destination, "Paste");
			Assert.AreEqual(97, source.keyCode);
			Assert.AreEqual("Copy", Native.EventCommandName(source));
			Assert.Throws<NullReferenceException>(delegate { Event.INTERNAL_CALL_CopyInternal(null, destination); });
			Assert.Throws<NullReferenceException>(delegate { Event.INTERNAL_CALL_CopyInternal(source, null); });
		}

		[Test]
		public static void GizmosDoNothingInAPlayer()
		{
			Gizmos.color = Color.red;
			Assert.AreEqual(Color.white, Gizmos.color);
			Matrix4x4 moved = Matrix4x4.TRS(new Vector3(1, 2, 3), Quaternion.identity, Vector3.one);
			Gizmos.matrix = moved;
			Assert.AreEqual(Matrix4x4.identity, Gizmos.matrix);
			Vector3 a = new Vector3(0, 0, 0), b = new Vector3(1, 1, 1);
			Rect r = new Rect(0, 0, 1, 1);
			Gizmos.INTERNAL_CALL_DrawLine(ref a, ref b);
			Gizmos.INTERNAL_CALL_DrawWireSphere(ref a, 1);
			Gizmos.INTERNAL_CALL_DrawSphere(ref a, 1);
			Gizmos.INTERNAL_CALL_DrawWireCube(ref a, ref b);
			Gizmos.INTERNAL_CALL_DrawCube(ref a, ref b);
			Gizmos.INTERNAL_CALL_DrawIcon(ref a, "icon");
			Gizmos.INTERNAL_CALL_DrawGUITexture(ref r, null, 0, 0, 0, 0, null);
			Gizmos.INTERNAL_CALL_DrawFrustum(ref a, 60, 10, 1, 1);
		}
	}
}
