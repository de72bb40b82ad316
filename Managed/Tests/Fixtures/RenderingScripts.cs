using VorlanEngine;

// Script classes for the rendering tests (Managed/Tests/
// FirstScenePixelTests.cs), in the global namespace like the game's scripts.

// Changes a renderer's material colour and a light's intensity from its
// Update, as a game script would; what to change is set by the test.
public class SceneTinter : MonoBehaviour
{
	public static Renderer target;
	public static Color color;
	public static Light lamp;
	public static float intensity;
	public static int updates;

	void Update()
	{
		if (target != null)
			target.material.color = color;
		if (lamp != null)
			lamp.intensity = intensity;
		++updates;
	}
}
