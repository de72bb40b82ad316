using System;
using System.Collections;
using System.Collections.Generic;
using VorlanEngine;

// A script for the web download tests (Managed/Tests/WWWBindingTests.cs),
// in the global namespace like the game's scripts.
public class DownloadScript : MonoBehaviour
{
	public static List<string> log = new List<string>();

	// Starts a download, yields it, then writes whether it is done and its
	// text.
	public IEnumerator Fetch(string url)
	{
		using (WWW www = new WWW(url))
		{
			log.Add("started");
			yield return www;
			log.Add("resumed, done " + www.isDone + ": " + www.data);
		}
	}
}
