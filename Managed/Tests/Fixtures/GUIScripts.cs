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
