using System;
using VorlanEngine;
using VorlanTests;

// A frame of the street against our golden picture: the player with the
// shotgun just after a shot, its shell in the air, the zombie it killed
// falling with its debris flying, and a zombie killed by the shot before
// lying further on, its debris on the ground with their stains.
//
// VORLAN_REGENERATE_GOLDEN=1 writes the picture anew (GameTest.MatchesGolden).
public static class WeaponShotFrameTests
{
	const string kGolden = "Game/Tests/WeaponShot.golden.png";
	const float kStep = 1.0f / 30.0f;

	// Steps of the debris as the frame update runs it while a run plays.
	static void Steps(Playercontrol p, int count)
	{
		for (int i = 0; i < count; ++i)
		{
			GameTest.Frame(kStep);
			p.UpdateDebris();
		}
	}

	// A zombie of the scene's prefab at x, weak enough for one shot.
	static ZombieScript Zombie(Playercontrol p, float x)
	{
		Transform copy = (Transform)VorlanEngine.Object.Instantiate(p.zombiePrefab, new Vector3(x, 0.0f, 0.0f), Quaternion.identity);
		ZombieScript zombie = (ZombieScript)copy.GetComponent(GameNames.ZombieComponentName);
		zombie.health = 1;
		return zombie;
	}

	[Test]
	public static void AShotgunShotWithAKillsDebrisMatchesTheGoldenFrame()
	{
		GameTest.Begin();
		Playercontrol p = PlayercontrolTests.ScenePlayer();
		float x = p.myTransform.position.x;
		// The street camera 2 units ahead of the player: the player at the
		// left, the street ahead of it on the right.
		p.cameraTransform.position = new Vector3(x - 2.0f, 0.8321476f, 24.37534f);
		// The shotgun in hand (as its selection sets it, without the HUD).
		p.currentWeapon = GameNames.WeaponNameB;
		p.weaponIndex = 2;
		p.myRenderer.material.mainTexture = p.skinTextureB1;
		p.myAnimation.Play(GameNames.ClipStand2);
		Steps(p, 6);

		// A zombie 3.2 ahead, killed by a shot 0.8 s before the last one.
		ZombieScript first = Zombie(p, x - 3.2f);
		Steps(p, 1);
		p.RefreshZombieList();
		p.FireWeapon();
		Steps(p, 20);

		// A second zombie 2.4 ahead, killed by the last shot.
		ZombieScript second = Zombie(p, x - 2.4f);
		Steps(p, 4);
		p.RefreshZombieList();
		p.FireWeapon();
		Steps(p, 6);
		Assert.IsTrue(first.health <= 0 && second.health <= 0, "both zombies killed");

		GameTest.MatchesGolden(kGolden, "vorlan-weapon-shot");
	}
}
