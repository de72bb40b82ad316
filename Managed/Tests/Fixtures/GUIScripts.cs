using System;
using System.Collections.Generic;
using VorlanEngine;

// Script classes for the GUI tests (Managed/Tests/GUI*Tests.cs): a script
// whose "OnGUI" runs the pass a test gives it.
public class GUIPassScript : MonoBehaviour
{
	// Run by every GUI pass of this script; the script itself is passed.
	internal Action<GUIPassScript> pass;
	// The type of the current event at the start of each pass, in order.
	internal List<EventType> seen = new List<EventType>();
	internal string label = "";

	void OnGUI()
	{
		seen.Add(Event.current.type);
		if (pass != null)
			pass(this);
	}
}

// The GUI frame benchmark's screen (Benchmarks/GUIFrameBenchmark.cpp): 24
// labels and 24 buttons on a 320 x 480 screen.
public class GUIBenchmarkScript : MonoBehaviour
{
	internal static readonly string[] labels = MakeTexts("Label ");
	internal static readonly string[] buttons = MakeTexts("Button ");

	static string[] MakeTexts(string prefix)
	{
		string[] texts = new string[24];
		for (int i = 0; i < texts.Length; i++)
			texts[i] = prefix + (i + 1);
		return texts;
	}

	void OnGUI()
	{
		DrawControls();
	}

	internal static void DrawControls()
	{
		for (int i = 0; i < 24; i++)
		{
			GUI.Label(new Rect(10, 8 + i * 19, 140, 18), labels[i]);
			GUI.Button(new Rect(170, 8 + i * 19, 140, 18), buttons[i]);
		}
	}
}

// The benchmark's screen with one window over it: a label, a button and a
// drag handle in the window.
public class GUIWindowBenchmarkScript : MonoBehaviour
{
	static GUI.WindowFunction s_Window;
	Rect m_Rect = new Rect(40, 120, 240, 160);

	void OnGUI()
	{
		GUIBenchmarkScript.DrawControls();
		if (s_Window == null)
			s_Window = DrawWindow;
		m_Rect = GUI.Window(1, m_Rect, s_Window, "Window");
	}

	static void DrawWindow(int id)
	{
		GUI.Label(new Rect(10, 30, 200, 20), "In a window");
		GUI.Button(new Rect(10, 60, 200, 30), "Window button");
		GUI.DragWindow();
	}

	// What a window's layout event makes anew: its cache's root and windows
	// groups and the two size options of its rectangle.
	// Kept so the benchmark measures the allocations alone.
	internal static GUILayoutGroup s_Root, s_Windows;
	internal static GUILayoutOption[] s_Options;

	internal static void MakeWindowLayout()
	{
		s_Root = new GUILayoutGroup();
		s_Windows = new GUILayoutGroup();
		s_Options = new GUILayoutOption[] { GUILayout.Width(240), GUILayout.Height(160) };
	}
}

// The same script drawing nothing: what the passes alone cost.
public class GUIEmptyScript : MonoBehaviour
{
	void OnGUI()
	{
	}
}
