using System;
using System.Collections.Generic;

namespace VorlanTests
{
	// Captured console text as the tests compare it.
	public static class ConsoleText
	{
		// The console without the reports of the first scene's turning lamp
		// (every quarter turn, at whatever frame the tests before reached:
		// tests that wait for a transfer run as many frames as it takes),
		// each with the empty line that may follow it.
		public static string WithoutSpinnerReports(string console)
		{
			List<string> kept = new List<string>();
			string[] lines = console.Split('\n');
			for (int i = 0; i < lines.Length; ++i)
			{
				if (lines[i].StartsWith("Spinner: "))
				{
					if (i + 1 < lines.Length - 1 && lines[i + 1] == "")
						++i;
					continue;
				}
				kept.Add(lines[i]);
			}
			return string.Join("\n", kept.ToArray());
		}

		// What the console showed between BeginConsoleCapture and now, without
		// the lamp's reports.
		public static string EndCapture()
		{
			return WithoutSpinnerReports(Native.EndConsoleCapture());
		}
	}
}
