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

// Logs the visibility messages its game object receives ("<name> became
// visible", "<name> became invisible"); with destroyWhenVisible set it
// destroys its renderer when it becomes visible, as a script may.
public class VisibilityLogger : MonoBehaviour
{
	public static bool destroyWhenVisible;

	void OnBecameVisible()
	{
		Debug.Log(name + " became visible");
		if (destroyWhenVisible)
			VorlanTests.Native.DestroyImmediate(renderer);
	}

	void OnBecameInvisible()
	{
		Debug.Log(name + " became invisible");
	}
}

// The script object of a shader's script pass: records what reached it
// ("visible", "apply", "cleanup", "invisible"), and at each "apply" the
// material and renderer its two fields held.
public class ScriptPassRecorder : ScriptableObject
{
	public Material material;
	public Renderer drawnRenderer;

	public static string log = "";
	public static Material appliedMaterial;
	public static Renderer appliedRenderer;
	public static ScriptPassRecorder applying;

	bool OnApply()
	{
		log += "apply ";
		applying = this;
		appliedMaterial = material;
		appliedRenderer = drawnRenderer;
		return true;
	}

	void OnCleanup()
	{
		log += "cleanup ";
	}

	void OnBecameVisible()
	{
		log += "visible ";
	}

	void OnBecameInvisible()
	{
		log += "invisible ";
	}
}
