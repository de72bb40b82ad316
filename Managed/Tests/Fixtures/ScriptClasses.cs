using VorlanEngine;

namespace VorlanTests
{
	// Script classes as a game defines them, for the engine's class lookups
	// (Runtime/Mono/MonoManagerTests.cpp).
	public class PlayerScript : MonoBehaviour
	{
	}

	public class DerivedScript : PlayerScript
	{
	}

	public class SettingsAsset : ScriptableObject
	{
	}

	public class PlainClass
	{
	}
}
