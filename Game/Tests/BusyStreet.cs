using System;
using VorlanEngine;

// The script of the busy street's benchmark (Benchmarks/BusyStreetBenchmark.cpp),
// on an object of its own that only that benchmark's data holds. Until the
// preference kKey reads 1 it does nothing (the scene stays at its title);
// then it starts a normal run with the player invulnerable, puts kZombies
// zombies on the street around the player and from then on, every frame,
// throws more debris whenever fewer than kDebris pieces are in flight. The
// spawners are held back, so the street holds those zombies and no others.
public class BusyStreet : MonoBehaviour
{
	public const string kKey = "busy street";
	public const int kZombies = 30;
	public const int kDebris = 100;
	const float kSpacing = 0.4f;
	const float kHeldBack = 1000.0f;

	Playercontrol control;
	bool busy;
	int throws;

	void Start()
	{
		control = (Playercontrol)GameObject.Find("player").GetComponent(typeof(Playercontrol));
	}

	void Update()
	{
		if (!busy)
		{
			if (PlayerPrefs.GetInt(kKey) != 1)
				return;
			Fill();
			busy = true;
		}
		control.spawnTimerA = kHeldBack;
		control.spawnTimerB = kHeldBack;
		while (control.debrisPieces1.length < kDebris)
		{
			// From seven spots along the crowd, in turn.
			float x = (throws % 7 - 3) * 1.0f;
			control.SpawnDebrisB(control.myTransform.position + new Vector3(x, 1.0f, 0.2f), 0.0f);
			++throws;
		}
	}

	void Fill()
	{
		GameTest.LeaveTitle();
		control.isDemo = false;
		control.StartGame();
		control.invulnerable = true;
		Vector3 first = control.myTransform.position + new Vector3(-kZombies * kSpacing * 0.5f, -0.015f, 0.17f);
		for (int i = 0; i < kZombies; ++i)
		{
			Transform zombie = (Transform)Instantiate(control.zombiePrefab, first + new Vector3(i * kSpacing, 0.0f, 0.0f), Quaternion.identity);
			ZombieScript script = (ZombieScript)zombie.GetComponent(GameNames.ZombieComponentName);
			script.emerging = false;
		}
		control.RefreshZombieList();
		Debug.Log("busy street: " + kZombies + " zombies");
	}
}
