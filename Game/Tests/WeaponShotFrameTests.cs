using System;
using System.IO;
using VorlanEngine;
using VorlanTests;

// A frame of the street against our golden picture: the player with the
// shotgun just after a shot, its shell in the air, the debris of a zombie
// killed by it flying and that of one killed 0.8 s before on the ground
// with its stains. The two kills are thrown the way the zombies throw
// them (spawners B and A at their offsets), without zombies of their own.
//
// VORLAN_REGENERATE_GOLDEN=1 writes the picture anew (after a change meant
// to change it; look at it before committing it).
public static class WeaponShotFrameTests
{
	const string kGolden = "Game/Tests/WeaponShot.golden.png";
	const float kStep = 1.0f / 30.0f;
	// Within this many steps of 255 in each channel of each pixel.
	const int kTolerance = 8;

	// Steps of the debris as the frame update runs it while a run plays.
	static void Steps(Playercontrol p, int count)
	{
		for (int i = 0; i < count; ++i)
		{
			GameTest.Frame(kStep);
			p.UpdateDebris();
		}
	}

	// The project's folder: the first folder up from the data's that holds
	// the golden picture's folder.
	static string SourceFolder()
	{
		for (DirectoryInfo folder = new DirectoryInfo(Application.dataPath); folder != null; folder = folder.Parent)
		{
			if (Directory.Exists(Path.Combine(folder.FullName, Path.GetDirectoryName(kGolden))))
				return folder.FullName;
		}
		Assert.Fail("no folder above " + Application.dataPath + " holds " + kGolden);
		return null;
	}

	static Texture2D Load(string file)
	{
		Texture2D texture = new Texture2D(4, 4);
		Assert.IsTrue(texture.INTERNAL_CALL_LoadImage(File.ReadAllBytes(file)), "a picture in " + file);
		return texture;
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

		string shot = Path.Combine(Path.GetTempPath(), "vorlan-weapon-shot-" + Guid.NewGuid().ToString("N") + ".png");
		try
		{
			Application.CaptureScreenshot(shot);
			GameTest.Frames(1);
			string golden = Path.Combine(SourceFolder(), kGolden);
			if (Environment.GetEnvironmentVariable("VORLAN_REGENERATE_GOLDEN") == "1")
			{
				File.Copy(shot, golden, true);
				Debug.Log("The golden picture " + golden + " was written anew.");
				return;
			}
			Assert.IsTrue(File.Exists(golden), "there is no golden picture " + golden);
			Texture2D frame = Load(shot);
			Texture2D expected = Load(golden);
			int width = frame.INTERNAL_CALL_Internal_GetWidth();
			int height = frame.INTERNAL_CALL_Internal_GetHeight();
			Assert.AreEqual(expected.INTERNAL_CALL_Internal_GetWidth(), width);
			Assert.AreEqual(expected.INTERNAL_CALL_Internal_GetHeight(), height);
			Color[] a = frame.INTERNAL_CALL_GetPixels(0, 0, width, height, 0);
			Color[] b = expected.INTERNAL_CALL_GetPixels(0, 0, width, height, 0);
			int differing = 0;
			int first = -1;
			for (int i = 0; i < a.Length; ++i)
			{
				float most = Math.Max(Math.Max(Math.Abs(a[i].r - b[i].r), Math.Abs(a[i].g - b[i].g)), Math.Abs(a[i].b - b[i].b));
				if (most * 255.0f > kTolerance + 0.5f)
				{
					if (first < 0)
						first = i;
					++differing;
				}
			}
			if (differing > 0)
			{
				// The frame stays for a look.
				string kept = Path.Combine(Path.GetTempPath(), "vorlan-weapon-shot-failed.png");
				File.Copy(shot, kept, true);
				Assert.Fail(differing + " pixels differ from " + golden + ", the first at (" + first % width + ", " + first / width + "); the frame is " + kept);
			}
		}
		finally
		{
			File.Delete(shot);
		}
	}
}
