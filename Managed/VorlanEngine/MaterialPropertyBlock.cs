using System;
using System.Runtime.InteropServices;

namespace VorlanEngine
{
	// A few property values applied to a material for one draw. The native
	// block is the first field; the engine clears it when the block is
	// destroyed.
	[StructLayout(LayoutKind.Sequential)]
	public partial class MaterialPropertyBlock
	{
#pragma warning disable 169, 649 // written by the engine
		internal IntPtr m_Ptr;
#pragma warning restore 169, 649

		public MaterialPropertyBlock()
		{
			INTERNAL_CALL_InitBlock(this);
		}

		~MaterialPropertyBlock()
		{
			INTERNAL_CALL_DestroyBlock(this);
		}
	}
}
