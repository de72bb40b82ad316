namespace VorlanEngine
{
	// The classes of the engine's built-in script assets (the built-in
	// resource file refers to them by file ID), so that each resolves when
	// the script host rebuilds the scripts. Nothing in this program uses
	// their members yet. (GUISkin has its own file.)

	public class Terrain : MonoBehaviour
	{
	}

	public class ViewArea : MonoBehaviour
	{
	}

	public class BoundingVolumeArea : MonoBehaviour
	{
	}
}
