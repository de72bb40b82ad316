namespace VorlanEngine
{
	// One lightmap of the scene, as LightmapSettings.lightmaps hands it out
	// and takes it.
	public partial class LightmapPack
	{
		public Texture2D lightmap;
	}
}
