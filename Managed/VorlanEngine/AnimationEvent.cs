using System;
using System.Runtime.InteropServices;

namespace VorlanEngine
{
	// A timed script call of an animation clip. A script-made event owns its
	// record (m_Source 1) and may change it; an event that an animation
	// delivers views the clip's record (m_Source 0), reads it only during the
	// call and reaches nothing afterwards.
	[StructLayout(LayoutKind.Sequential)]
	public partial class AnimationEvent
	{
#pragma warning disable 169, 649 // written by the engine
		internal IntPtr m_Ptr;
		internal int m_Source;
#pragma warning restore 169, 649

		~AnimationEvent()
		{
			if (m_Source != 0)
				INTERNAL_CALL_Destroy();
		}
	}
}
