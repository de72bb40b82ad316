using VorlanEngine;

// Script classes of the object-binding tests (Managed/Tests/
// ObjectBindingTests.cs), in the global namespace like a game's scripts.

// A script the searches look for.
public class SearchedScript : MonoBehaviour
{
}

public class SearchedSubScript : SearchedScript
{
}

// A scriptable object (not a component).
public class BindingAsset : ScriptableObject
{
	public int value = 19;
}

// A scriptable object class that has no script asset.
public class UnlistedAsset : ScriptableObject
{
}
