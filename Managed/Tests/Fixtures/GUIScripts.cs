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
		for (int i = 0; i < 24; i++)
		{
			GUI.Label(new Rect(10, 8 + i * 19, 140, 18), labels[i]);
			GUI.Button(new Rect(170, 8 + i * 19, 140, 18), buttons[i]);
		}
	}
}

// The same script drawing nothing: what the passes alone cost.
public class GUIEmptyScript : MonoBehaviour
{
	void OnGUI()
	{
	}
}
