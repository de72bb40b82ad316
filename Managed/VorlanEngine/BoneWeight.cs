namespace VorlanEngine
{
	// The skin weights of one vertex: four weights, then the four bones they
	// belong to; the engine's bone influence field for field.
	public partial struct BoneWeight
	{
		public float weight0, weight1, weight2, weight3;
		public int boneIndex0, boneIndex1, boneIndex2, boneIndex3;
	}
}
