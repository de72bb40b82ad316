using System;
using System.Runtime.InteropServices;

namespace VorlanEngine
{
	// A float curve owned by the engine: the native curve is the first field,
	// made by the constructor and freed when the curve is finalized. Script
	// components store a curve field through the native curve's own stored
	// form.
	[StructLayout(LayoutKind.Sequential)]
	public partial class AnimationCurve
	{
#pragma warning disable 169, 649 // written by the engine
		internal IntPtr m_Ptr;
#pragma warning restore 169, 649

		// An empty curve.
		public AnimationCurve()
		{
			INTERNAL_CALL_Init(null);
		}

		~AnimationCurve()
		{
			INTERNAL_CALL_Cleanup();
		}
	}

	// One key of a curve, laid out as the engine's key: time, value, and the
	// slopes arriving at and leaving the key.
	[StructLayout(LayoutKind.Sequential)]
	public partial struct Keyframe
	{
		internal float m_Time;
		internal float m_Value;
		internal float m_InTangent;
		internal float m_OutTangent;
	}
}
