namespace VorlanEngine
{
	// Value types copied between the engine and scripts field for field; the
	// fields are in the order of their native counterparts. The math value
	// types have files of their own (Vector3.cs, Quaternion.cs, ...).

	// A 32-bit layer mask.
	public partial struct LayerMask
	{
		public int m_Mask;
	}

	public partial struct Resolution
	{
		public int width, height, refreshRate;
	}

	public struct TreeInstance
	{
	}

	public struct NetworkMessageInfo
	{
	}
}
