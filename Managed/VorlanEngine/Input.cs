namespace VorlanEngine
{
	// The input manager's state as scripts read it: keys by code or name,
	// the simulated mouse (its buttons are held by fingers on the screen),
	// the named axes and buttons, and this frame's touches.
	public partial class Input
	{
		// Held, or went down this frame. A code outside the key sets, and a
		// name the key table does not know, raise VorlanException.
		public static bool GetKey(KeyCode key)
		{
			return INTERNAL_CALL_GetKeyInt((int)key);
		}

		public static bool GetKey(string name)
		{
			return INTERNAL_CALL_GetKeyString(name);
		}

		// Went down this frame.
		public static bool GetKeyDown(KeyCode key)
		{
			return INTERNAL_CALL_GetKeyDownInt((int)key);
		}

		public static bool GetKeyDown(string name)
		{
			return INTERNAL_CALL_GetKeyDownString(name);
		}

		// Went up this frame.
		public static bool GetKeyUp(KeyCode key)
		{
			return INTERNAL_CALL_GetKeyUpInt((int)key);
		}

		public static bool GetKeyUp(string name)
		{
			return INTERNAL_CALL_GetKeyUpString(name);
		}

		// Mouse button 0, 1 or 2 is held by one, two or three fingers; a
		// button that is no mouse button reads false.
		public static bool GetMouseButton(int button)
		{
			return INTERNAL_CALL_GetMouseButton(button);
		}

		public static bool GetMouseButtonDown(int button)
		{
			return INTERNAL_CALL_GetMouseButtonDown(button);
		}

		public static bool GetMouseButtonUp(int button)
		{
			return INTERNAL_CALL_GetMouseButtonUp(button);
		}

		// The value of the named axis, smoothed; unknown names read 0.
		public static float GetAxis(string axisName)
		{
			return INTERNAL_CALL_GetAxis(axisName);
		}

		// The same without smoothing.
		public static float GetAxisRaw(string axisName)
		{
			return INTERNAL_CALL_GetAxisRaw(axisName);
		}

		// Whether a button of the named axis is held, went down or went up
		// this frame; unknown names read false.
		public static bool GetButton(string buttonName)
		{
			return INTERNAL_CALL_GetButton(buttonName);
		}

		public static bool GetButtonDown(string buttonName)
		{
			return INTERNAL_CALL_GetButtonDown(buttonName);
		}

		public static bool GetButtonUp(string buttonName)
		{
			return INTERNAL_CALL_GetButtonUp(buttonName);
		}

		public static void ResetInputAxes()
		{
			INTERNAL_CALL_ResetInputAxes();
		}

		// The touches of this frame, in the order iPhoneInput.GetTouch gives
		// them; a new array at every read.
		public static iPhoneTouch[] touches
		{
			get
			{
				int count = iPhoneInput.touchCount;
				iPhoneTouch[] result = new iPhoneTouch[count];
				for (int i = 0; i < count; ++i)
					result[i] = iPhoneInput.GetTouch(i);
				return result;
			}
		}
	}
}
