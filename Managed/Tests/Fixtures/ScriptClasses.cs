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

	// Constructors run by the engine (Runtime/Mono/MonoUtilityTests.cpp).
	public class CountingConstructor
	{
		public static int count;

		public CountingConstructor()
		{
			count++;
		}
	}

	public class ThrowingConstructor
	{
		public ThrowingConstructor()
		{
			throw new System.InvalidOperationException("thrown by a constructor");
		}
	}

	public class NoDefaultConstructor
	{
		public NoDefaultConstructor(int value)
		{
			CountingConstructor.count += value;
		}
	}
}
