using System.Runtime.InteropServices;

namespace VorlanEngine
{
	// A float's 32-bit pattern as a signed integer: the hash of each float
	// field of the value types. Unlike the class library's float hash it
	// keeps +0 and -0 apart, as the values' hash codes always have.
	[StructLayout(LayoutKind.Explicit)]
	internal struct FloatBits
	{
		[FieldOffset(0)] float m_Float;
		[FieldOffset(0)] int m_Bits;

		internal static int Of(float value)
		{
			FloatBits bits = new FloatBits();
			bits.m_Float = value;
			return bits.m_Bits;
		}
	}
}
