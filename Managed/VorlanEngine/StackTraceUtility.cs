using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Reflection;
using System.Text;

namespace VorlanEngine
{
	// Turns managed stack traces and exceptions into the text the engine logs.
	// Each frame reads "Namespace.Type:Method(ParameterTypes) (at file:line)";
	// the engine finds the source location of a logged exception by the
	// "(at " before the file name and the ":" before the line number. File
	// names are shown relative to the project folder.
	public class StackTraceUtility
	{
		// The project folder before the engine sets one, and what the project
		// folder is replaced with in traces.
		const string kProjectFolderReplacement = "";
		const string kLineEnd = "\n";

		// FormatStackTrace's texts.
		const string kNamespaceSeparator = ".";
		const string kMemberSeparator = ":";
		const string kParametersOpen = "(";
		const string kParameterSeparator = ", ";
		const string kClose = ")";
		const string kLocation = " (at ";

		// FilterAndJoinLines' markers: the outermost frames of the engine's
		// own calls into scripts are dropped.
		const string kOutermostInvoke = "VorlanEngine.MonoBehaviour:Invoke";
		const string kOutermostBehaviour = "VorlanEngine.MonoBehaviour:";
		const string kOutermostSetupCoroutine = "VorlanEngine.SetupCoroutine:";

		// Frames of the class library and the language runtimes.
		static readonly string[] kSystemFramePrefixes = {
			"System.",
			"Mono.",
			"VorlanScript.Lang.",
			"Boo.Lang.",
			"VorlanEngine.StackTraceUtility:",
			"VorlanEngine.SetupCoroutine:",
		};

		// CleanTraceText's markers, for the runtime's own trace lines such as
		// "  at Ns.Type.Method (System.Int32 x) [0x00011] in file.cs:12 ".
		const string kWrapperFrame = "at (wrapper";
		static readonly string[] kDroppedLineMarkers = {
			"--- End of inner exception stack trace ---",
			"--- End of stack trace from previous location",
			"VorlanEngine.StackTraceUtility.",
			// The engine's managed loop over the scripts of an update pass:
			// a script's trace reads the same however the engine called it.
			"VorlanEngine.ScriptPass.",
		};
		const string kAtPrefix = "at ";
		const string kOffsetOpen = " [0x";
		const string kOffsetClose = "] in ";
		const string kFileMarker = " in ";

		const string kMessageSeparator = ": ";

		static string projectFolder = kProjectFolderReplacement;

		// File names in traces are shown relative to folder.
		public static void SetProjectFolder(string folder)
		{
			projectFolder = folder;
			if (!string.IsNullOrEmpty(folder))
				projectFolder = folder + "/";
		}

		// The current call stack without the caller's own frame.
		public static string ExtractStackTrace()
		{
			StackTrace trace = new StackTrace(1, true);
			return FormatStackTrace(trace);
		}

		// The exception (or, when it has one, its inner exception) with its
		// message, the traces of it and its inner exceptions, and the current
		// call stack.
		public static string ExtractStringFromException(Exception exception)
		{
			Exception described = exception.InnerException != null ? exception.InnerException : exception;
			string message = described.Message != null ? described.Message : "";
			string traces = kProjectFolderReplacement;
			for (Exception e = exception; e != null; e = e.InnerException)
				traces = traces + e.StackTrace + kLineEnd;

			StringBuilder text = new StringBuilder(traces.Length + message.Length + 100);
			text.Append(described.GetType().ToString());
			if (message.Trim().Length != 0)
			{
				text.Append(kMessageSeparator);
				text.Append(message);
			}
			if (message.IndexOf('\n') >= 0)
				text.Append(kLineEnd);
			text.Append(kLineEnd);
			text.Append(CleanTraceText(traces));
			text.Append(FormatStackTrace(new StackTrace(1, true)));
			return text.ToString();
		}

		static string FormatStackTrace(StackTrace trace)
		{
			List<string> lines = new List<string>();
			for (int i = 0; i < trace.FrameCount; ++i)
			{
				StackFrame frame = trace.GetFrame(i);
				MethodBase method = frame.GetMethod();
				if (method == null || method.DeclaringType == null)
					continue;
				Type type = method.DeclaringType;
				StringBuilder line = new StringBuilder(255);
				if (!string.IsNullOrEmpty(type.Namespace))
				{
					line.Append(type.Namespace);
					line.Append(kNamespaceSeparator);
				}
				line.Append(type.Name);
				line.Append(kMemberSeparator);
				line.Append(method.Name);
				line.Append(kParametersOpen);
				ParameterInfo[] parameters = method.GetParameters();
				for (int p = 0; p < parameters.Length; ++p)
				{
					if (p != 0)
						line.Append(kParameterSeparator);
					line.Append(parameters[p].ParameterType.Name);
				}
				line.Append(kClose);

				string file = frame.GetFileName();
				if (file != null)
				{
					if (projectFolder.Length != 0 && file.StartsWith(projectFolder, StringComparison.Ordinal))
						file = file.Substring(projectFolder.Length);
					line.Append(kLocation);
					line.Append(file);
					line.Append(kMemberSeparator);
					line.Append(frame.GetFileLineNumber());
					line.Append(kClose);
				}
				lines.Add(line.ToString());
			}
			return FilterAndJoinLines(lines);
		}

		static string CleanTraceText(string text)
		{
			List<string> lines = new List<string>();
			foreach (string piece in text.Split('\n'))
			{
				if (piece.Length == 0)
					continue;
				string line = piece.Trim();
				if (line.StartsWith(kWrapperFrame, StringComparison.Ordinal) || ContainsAny(line, kDroppedLineMarkers))
					continue;
				if (line.IndexOf(kAtPrefix, StringComparison.Ordinal) >= 0)
					line = line.Substring(3);
				int open = line.IndexOf(kOffsetOpen, StringComparison.Ordinal);
				if (open >= 0)
				{
					int close = line.IndexOf(kOffsetClose, open, StringComparison.Ordinal);
					if (close >= 0)
						line = line.Remove(open, close + 1 - open);
				}
				if (projectFolder.Length != 0)
					line = line.Replace(projectFolder, kProjectFolderReplacement);
				int file = line.LastIndexOf(kFileMarker, StringComparison.Ordinal);
				if (file >= 0)
				{
					line = line.Remove(file, kFileMarker.Length);
					line = line.Insert(file, kLocation);
					line = line + kClose;
				}
				lines.Add(line);
			}
			return FilterAndJoinLines(lines);
		}

		static bool ContainsAny(string line, string[] markers)
		{
			for (int i = 0; i < markers.Length; ++i)
			{
				if (line.IndexOf(markers[i], StringComparison.Ordinal) >= 0)
					return true;
			}
			return false;
		}

		// Drops the engine's outermost frames, collapses every run of system
		// frames to its last line and joins the lines.
		static string FilterAndJoinLines(List<string> lines)
		{
			if (lines.Count > 0 && lines[lines.Count - 1].StartsWith(kOutermostInvoke, StringComparison.Ordinal))
			{
				lines.RemoveAt(lines.Count - 1);
				while (lines.Count > 0 && lines[lines.Count - 1].StartsWith(kOutermostBehaviour, StringComparison.Ordinal))
					lines.RemoveAt(lines.Count - 1);
			}
			else if (lines.Count > 0 && lines[lines.Count - 1].StartsWith(kOutermostSetupCoroutine, StringComparison.Ordinal))
			{
				lines.RemoveAt(lines.Count - 1);
			}

			for (int i = 0; i < lines.Count; ++i)
			{
				if (!IsSystemFrameLine(lines[i]))
					continue;
				int end = i;
				while (end + 1 < lines.Count && IsSystemFrameLine(lines[end + 1]))
					++end;
				lines.RemoveRange(i, end - i);
			}

			StringBuilder joined = new StringBuilder(lines.Count * 100);
			foreach (string line in lines)
			{
				joined.Append(line);
				joined.Append(kLineEnd);
			}
			return joined.ToString();
		}

		static bool IsSystemFrameLine(string line)
		{
			for (int i = 0; i < kSystemFramePrefixes.Length; ++i)
			{
				if (line.StartsWith(kSystemFramePrefixes[i], StringComparison.Ordinal))
					return true;
			}
			return false;
		}
	}
}
