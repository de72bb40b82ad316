using System.Runtime.InteropServices;

namespace VorlanEngine
{
	// The phases of a touch.
	public enum iPhoneTouchPhase
	{
		Began = 0,
		Moved = 1,
		Stationary = 2,
		Ended = 3,
		Canceled = 4,
	}

	// One touch of this frame, copied whole from the engine's touch record
	// (the fields are in the record's order). Positions are pixels from the
	// bottom-left of the screen.
	[StructLayout(LayoutKind.Sequential)]
	public partial struct iPhoneTouch
	{
		private int m_FingerId;
		private Vector2 m_Position;
		private Vector2 m_PositionDelta;
		private float m_TimeDelta;
		private int m_TapCount;
		private iPhoneTouchPhase m_Phase;

		// The touch's slot, the same for as long as the finger is down.
		public int fingerId { get { return m_FingerId; } }
		public Vector2 position { get { return m_Position; } }
		// The movement during this frame.
		public Vector2 deltaPosition { get { return m_PositionDelta; } }
		// Seconds between this touch's events during this frame.
		public float deltaTime { get { return m_TimeDelta; } }
		public int tapCount { get { return m_TapCount; } }
		public iPhoneTouchPhase phase { get { return m_Phase; } }
	}

	// One accelerometer reading, in g on the device's axes.
	[StructLayout(LayoutKind.Sequential)]
	public partial struct iPhoneAccelerationEvent
	{
		private Vector3 m_Acceleration;
		private float m_TimeDelta;

		public Vector3 acceleration { get { return m_Acceleration; } }
		// Seconds since the reading before it.
		public float deltaTime { get { return m_TimeDelta; } }
	}

	// This frame's touches and accelerometer readings.
	public partial class iPhoneInput
	{
		// Touch index, from 0 to touchCount - 1; another index raises
		// VorlanException "Index out of bounds.".
		public static iPhoneTouch GetTouch(int index)
		{
			return INTERNAL_CALL_GetTouch(index);
		}

		// Reading index, from 0 to accelerationEventCount - 1; another index
		// raises VorlanException "Index out of bounds.".
		public static iPhoneAccelerationEvent GetAccelerationEvent(int index)
		{
			return INTERNAL_CALL_GetAccelerationEvent(index);
		}
	}
}
