using System;
using VorlanEngine;
using VorlanTests;

// A frame of the street against our golden picture: the player with the
// shotgun just after a shot, its shell in the air, the debris of a zombie
// killed by it flying and that of one killed 0.8 s before on the ground
// with its stains. The two kills are thrown the way the zombies throw
// them (spawners B and A at their offsets), without zombies of their own.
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

	[Test]
	public static void AShotgunShotWithAKillsDebrisMatchesTheGoldenFrame()
	{
		// The scene loaded twice: the first reload of a run draws the
		// backdrop a shade differently from every later one (its windows'
		// edges by a tenth of a pixel), so the frame is taken as in any
		// place of the run.
		GameTest.Begin();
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

		// A zombie 3.2 ahead killed by a shot: its debris from 1.2 above it.
		p.SpawnDebrisA(new Vector3(x - 3.2f, 1.2f, 0.0f), 0.0f);
		Steps(p, 24);

		// The shot, and a zombie 2.4 ahead torn by it, thrown back with its
		// push.
		p.FireWeapon();
		float distance = 2.4f;
		p.SpawnDebrisB(new Vector3(x - distance, 0.6f, 0.0f), (distance - 2.7f) * -p.myTransform.localScale.x * 5.0f);
		Steps(p, 6);

		GameTest.MatchesGolden(kGolden, "vorlan-weapon-shot");
	}
}
