using VorlanEngine;

// The two zombie spawners of a normal run. Each counts its own timer down
// and, when it runs out, sends one zombie next to the player: a walking one
// 4.5 units away or one that climbs out of the ground 1.2 to 3.5 units away
// in a burst of dust, with the spawn sound. A sends its zombies to the
// player's -x side (ahead of a player walking the street), B to the +x side;
// B draws shorter intervals. The zombie's strength grows with the day.
public partial class Playercontrol
{
	public void UpdateZombieSpawnerA()
	{
		spawnTimerA = RunZombieSpawner(spawnTimerA, -1.0f, -1.0f, 1.0f, GameNames.SpawnerNameA);
	}

	public void UpdateZombieSpawnerB()
	{
		spawnTimerB = RunZombieSpawner(spawnTimerB, 1.0f, 1.0f, spawnIntervalFactorB, GameNames.SpawnerNameB);
	}

	// One frame of a spawner whose timer is timer; its zombies come on side
	// (-1 or +1 along x), an emerging one with the x scale emergingScale,
	// and its new intervals are scaled by intervalFactor. The timer's new
	// value: counted down, or, when it ran out, the next interval (an
	// overshoot below 0 is dropped). The draws of a firing come in this
	// order: emerging or not, for an emerging zombie its distance and the
	// sound's pitch, the speed, the reward, the health, the interval.
	float RunZombieSpawner(float timer, float side, float emergingScale, float intervalFactor, string spawnerName)
	{
		timer -= enteringHouse ? Time.deltaTime * houseSpawnSpeedup : Time.deltaTime;
		if (timer > 0.0f)
			return timer;

		bool emerge = !(Random.Range(0.0f, 1.0f) > emergeChance);
		Transform zombie;
		ZombieScript script;
		if (!emerge)
		{
			zombie = (Transform)Instantiate(zombiePrefab, myTransform.position + new Vector3(4.5f * side, -0.015f, 0.17f), Quaternion.identity);
			SetScaleX(zombie, -1.0f);
			script = (ZombieScript)zombie.GetComponent(GameNames.ZombieComponentName);
			script.emerging = false;
		}
		else
		{
			float distance = Random.Range(1.2f, 3.5f);
			zombie = (Transform)Instantiate(zombiePrefab, myTransform.position + new Vector3(distance * side, -0.015f, 0.17f), Quaternion.identity);
			SetScaleX(zombie, emergingScale);
			zombie.gameObject.animation.Play(GameNames.ClipEmerge);
			script = (ZombieScript)zombie.GetComponent(GameNames.ZombieComponentName);
			script.emerging = true;
			Transform effect = (Transform)Instantiate(spawnEffectPrefab, zombie.position + new Vector3(0.0f, 0.0f, 0.07f), Quaternion.identity);
			StartCoroutine_Auto(DestroyAfter(effect.gameObject, 3.0f));
			zombieSpawnSound.pitch = Random.Range(0.9f, 1.2f);
			zombieSpawnSound.Play();
		}

		script.speed = (zombieSpeedBase + day * zombieSpeedPerDay) * Random.Range(1.0f - zombieSpeedJitter, 1.0f + zombieSpeedJitter);
		int rewardBase = Mathf.Clamp(zombieRewardBase + day * zombieRewardPerDay, 1, 40);
		script.reward = rewardBase + Mathf.RoundToInt(Random.Range(-rewardBase * zombieRewardJitter, rewardBase * zombieRewardJitter));
		float healthBase = zombieHealthBase + day * zombieHealthPerDay;
		script.health = (int)(healthBase + (float)Mathf.RoundToInt(Random.Range(-healthBase * zombieHealthJitter, healthBase * zombieHealthJitter)));
		script.attackDamage = zombieDamageBase + Mathf.RoundToInt(day * zombieDamagePerDay);
		Debug.Log(string.Format(GameNames.LogZombieSpawned, spawnerName, emerge ? GameNames.SpawnEmerging : GameNames.SpawnWalking, script.health));

		float interval = Mathf.Clamp(spawnIntervalBase - day * spawnIntervalPerDay, spawnIntervalMin, spawnIntervalBase + spawnIntervalBase * spawnIntervalJitter);
		float jitter = Random.Range(-interval * spawnIntervalJitter, 0.0f);
		timer = Mathf.Clamp((interval + jitter) * intervalFactor, spawnIntervalMin, spawnIntervalBase);
		RefreshZombieList();
		return timer;
	}

	internal static void SetScaleX(Transform target, float x)
	{
		Vector3 scale = target.localScale;
		scale.x = x;
		target.localScale = scale;
	}
}
