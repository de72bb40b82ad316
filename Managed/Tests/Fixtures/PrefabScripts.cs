using VorlanEngine;

// The script of the test data's prefab (Tests/ScriptHost/ScriptTestData.cpp,
// Managed/Tests/PrefabAssetTests.cs): counts the messages that reach it.
public class PrefabWitnessScript : MonoBehaviour
{
	public int awakes;
	public int starts;
	public int updates;

	void Awake()
	{
		++awakes;
	}

	void Start()
	{
		++starts;
	}

	void Update()
	{
		++updates;
	}
}
