namespace VorlanEngine
{
	// Messages of scripts in the engine's log.
	public sealed partial class Debug
	{
		// Logs the message's text ("Null" for null) as a script log message.
		public static void Log(object message)
		{
			INTERNAL_CALL_Internal_Log(0, message != null ? message.ToString() : "Null", null);
		}

		// The same, with the object the message is about.
		public static void Log(object message, Object context)
		{
			INTERNAL_CALL_Internal_Log(0, message != null ? message.ToString() : "Null", context);
		}
	}
}
