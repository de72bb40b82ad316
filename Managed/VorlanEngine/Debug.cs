namespace VorlanEngine
{
	// Messages of scripts in the engine's log: logs, warnings and errors,
	// each with the object it is about, if any.
	public partial class Debug
	{
		// Level 0 log, 1 warning, 2 error.
		private static void Internal_Log(int level, string text, Object context)
		{
			INTERNAL_CALL_Internal_Log(level, text, context);
		}

		// Logs the message's text ("Null" for null) as a script log message.
		public static void Log(object message)
		{
			Internal_Log(0, message != null ? message.ToString() : "Null", null);
		}

		// The same, with the object the message is about.
		public static void Log(object message, Object context)
		{
			Internal_Log(0, message != null ? message.ToString() : "Null", context);
		}

		// A warning or an error: the message must not be null.
		public static void LogWarning(object message)
		{
			Internal_Log(1, message.ToString(), null);
		}

		public static void LogWarning(object message, Object context)
		{
			Internal_Log(1, message.ToString(), context);
		}

		public static void LogError(object message)
		{
			Internal_Log(2, message.ToString(), null);
		}

		public static void LogError(object message, Object context)
		{
			Internal_Log(2, message.ToString(), context);
		}

		// The player draws no debug lines.
		public static void DrawLine(Vector3 start, Vector3 end)
		{
			DrawLine(start, end, Color.white);
		}

		public static void DrawLine(Vector3 start, Vector3 end, Color color)
		{
			INTERNAL_CALL_DrawLine(ref start, ref end, ref color);
		}

		// The player has no debugger to break into: nothing happens.
		public static void Break()
		{
			INTERNAL_CALL_Break();
		}
	}
}
