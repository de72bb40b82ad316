namespace VorlanEngine
{
	// The native GUI clip stack, driven with the current event.
	public partial class GUIClip
	{
		internal static void Push(Rect screenRect)
		{
			Push(screenRect, new Vector2(0, 0));
		}

		internal static void Push(Rect screenRect, Vector2 scrollOffset)
		{
			Event evt = Event.current;
			Vector2 renderOffset = new Vector2(0, 0);
			INTERNAL_CALL_Push(evt, (int)evt.type, ref screenRect, ref scrollOffset, ref renderOffset, false);
		}

		internal static void Pop(Event evt, EventType type)
		{
			INTERNAL_CALL_Pop(evt, (int)type);
		}

		internal static void Begin(Event evt, EventType type)
		{
			INTERNAL_CALL_Begin(evt, (int)type);
		}

		internal static void End(EventType type)
		{
			INTERNAL_CALL_End((int)type);
		}

		internal static void EndThroughException()
		{
			INTERNAL_CALL_EndThroughException();
		}

		internal static Vector2 Unclip(Vector2 pos)
		{
			return INTERNAL_CALL_Unclip(ref pos);
		}

		internal static Vector2 Clip(Vector2 absolutePos)
		{
			return INTERNAL_CALL_Clip(ref absolutePos);
		}

		internal static Matrix4x4 GetMatrix()
		{
			return INTERNAL_CALL_GetMatrix();
		}

		internal static void SetMatrix(Matrix4x4 m)
		{
			Event evt = Event.current;
			INTERNAL_CALL_SetMatrix(evt, (int)evt.type, ref m);
		}

		internal static Vector2 GetAbsoluteMousePosition()
		{
			return INTERNAL_CALL_GetAbsoluteMousePosition();
		}
	}
}
