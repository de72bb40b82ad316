using System;
using System.Collections.Generic;
using System.Reflection;
using VorlanEngine;
using VorlanTests;

// What the game's scripts rely on the scene for: every reference of every
// game script is set, the door's name belongs to one child of each house
// and to nothing else (the demonstration finds the door by name anywhere in
// the scene), and the demonstration's seven captions.
public static class DemoContentTests
{
	// References a run sets, not the scene: the house being visited and the
	// houses being placed, the rising loot, the weapon's icon; a zombie's
	// own parts and the player, which it takes when it wakes (the prefab's
	// script is checked too: it has not woken).
	static readonly string[] kSetDuringARun = {
		"Playercontrol.houseDoor", "Playercontrol.houseAnimation", "Playercontrol.lootPopup",
		"Playercontrol.lastHouse", "Playercontrol.chosenHousePrefab", "Playercontrol.currentWeaponIcon",
		"ZombieScript.myTransform", "ZombieScript.myAnimation", "ZombieScript.playerTransform",
		"ZombieScript.bodyRenderer", "ZombieScript.player",
	};

	static bool IsGameScript(MonoBehaviour script)
	{
		return script.GetType().Assembly == typeof(Playercontrol).Assembly;
	}

	[Test]
	public static void EveryReferenceOfEveryGameScriptInTheSceneIsSet()
	{
		GameTest.Begin();
		List<string> missing = new List<string>();
		int scripts = 0;
		foreach (VorlanEngine.Object found in Native.FindObjectsOfType(typeof(MonoBehaviour), 2))
		{
			MonoBehaviour script = (MonoBehaviour)found;
			if (!IsGameScript(script))
				continue;
			++scripts;
			foreach (FieldInfo field in script.GetType().GetFields(BindingFlags.Public | BindingFlags.Instance))
			{
				if (!typeof(VorlanEngine.Object).IsAssignableFrom(field.FieldType))
					continue;
				string name = script.GetType().Name + "." + field.Name;
				if (Array.IndexOf(kSetDuringARun, name) >= 0)
					continue;
				if (!Native.IsAlive((VorlanEngine.Object)field.GetValue(script)))
					missing.Add(name + " on " + script.gameObject.name);
			}
		}
		Assert.IsTrue(scripts > 0, "the scene holds game scripts");
		Assert.IsTrue(missing.Count == 0, "unset references: " + string.Join(", ", missing.ToArray()));
	}

	// Every game object of the scene with the door's name, active or not
	// (the house prefabs' own doors are not in the scene).
	static List<GameObject> Doors(Playercontrol p)
	{
		Transform[] prefabs = { p.housePrefabs, p.housePrefab2, p.housePrefab3, p.housePrefab4 };
		List<GameObject> doors = new List<GameObject>();
		foreach (VorlanEngine.Object found in Native.FindObjectsOfType(typeof(GameObject), 2))
		{
			GameObject go = (GameObject)found;
			if (go.name == GameNames.DoorChildName && Native.IsAlive(go) && Array.IndexOf(prefabs, go.transform.parent) < 0)
				doors.Add(go);
		}
		return doors;
	}

	static int Named(Transform root, string name)
	{
		int count = root.name == name ? 1 : 0;
		for (int i = 0; i < root.childCount; ++i)
			count += Named(root.GetChild(i), name);
		return count;
	}

	[Test]
	public static void TheDoorsNameBelongsToOneChildOfEachHouseAndToNothingElse()
	{
		GameTest.Begin();
		Playercontrol p = PlayercontrolTests.ScenePlayer();
		foreach (Transform house in new[] { p.housePrefabs, p.housePrefab2, p.housePrefab3, p.housePrefab4 })
		{
			Assert.AreEqual(1, Named(house, GameNames.DoorChildName));
			Assert.IsTrue(house.Find(GameNames.DoorChildName) != null, house.name + "'s door is its own child");
		}
		Assert.AreEqual(0, Doors(p).Count);

		// The demonstration's street: the one door is its house's.
		p.isDemo = true;
		p.StartGame();
		List<GameObject> doors = Doors(p);
		Assert.AreEqual(1, doors.Count);
		Assert.AreSame(GameObject.FindWithTag(GameNames.TagHouse).transform, doors[0].transform.parent);

		// A day's street: one door per house, each its house's child.
		GameTest.Begin();
		p = PlayercontrolTests.ScenePlayer();
		p.housesPerDay = 3;
		p.StartGame();
		GameObject[] houses = GameObject.FindGameObjectsWithTag(GameNames.TagHouse);
		Assert.AreEqual(3, houses.Length);
		doors = Doors(p);
		Assert.AreEqual(houses.Length, doors.Count);
		foreach (GameObject door in doors)
			Assert.IsTrue(door.transform.parent.GetComponent(typeof(HouseScript)) != null, "a door under a house");
	}

	static Transform[] Captions(Playercontrol p)
	{
		return new[] { p.demoOverlay1, p.demoOverlay2, p.demoOverlay3, p.demoOverlay4, p.demoOverlay5, p.demoOverlay6, p.demoOverlay7 };
	}

	// Each caption: a band of 4 x 1 units facing the camera, inside the
	// screen where the demonstration puts it, its picture a translucent dark
	// band with white text on it, a picture of its own.
	[Test]
	public static void TheSevenCaptionsAreWhiteTextOnADarkBand()
	{
		GameTest.Begin();
		Playercontrol p = PlayercontrolTests.ScenePlayer();
		List<Texture2D> pictures = new List<Texture2D>();
		foreach (Transform prefab in Captions(p))
		{
			Transform copy = (Transform)VorlanEngine.Object.Instantiate(prefab, p.cameraTransform.position + new Vector3(0.0f, 0.0f, -16.5f), Quaternion.identity);
			Renderer band = null;
			foreach (Component part in Native.GetComponents(copy.gameObject, typeof(Renderer)))
				band = (Renderer)part;
			for (int i = 0; band == null && i < copy.childCount; ++i)
				band = copy.GetChild(i).renderer;
			Assert.IsTrue(band != null, prefab.name + " draws");
			Mesh mesh = ((MeshFilter)band.GetComponent(typeof(MeshFilter))).sharedMesh;
			Bounds bounds = mesh.bounds;
			GameTest.AreNear(2.0f, bounds.m_Extents.x, 0.001f, prefab.name + " half width");
			GameTest.AreNear(0.5f, bounds.m_Extents.y, 0.001f, prefab.name + " half height");
			foreach (float sx in new[] { -2.0f, 2.0f })
			{
				foreach (float sy in new[] { -0.5f, 0.5f })
				{
					Vector3 corner = band.transform.position + new Vector3(sx, sy, 0.0f);
					Vector3 screen = p.touchCamera.INTERNAL_CALL_WorldToScreenPoint(ref corner);
					Assert.IsTrue(screen.x > 0.0f && screen.x < 480.0f && screen.y > 0.0f && screen.y < 320.0f, prefab.name + " corner on screen at " + screen);
				}
			}

			Texture2D picture = (Texture2D)band.sharedMaterial.mainTexture;
			int width = picture.INTERNAL_CALL_Internal_GetWidth();
			int height = picture.INTERNAL_CALL_Internal_GetHeight();
			Color[] pixels = picture.INTERNAL_CALL_GetPixels(0, 0, width, height, 0);
			int dark = 0;
			int white = 0;
			foreach (Color c in pixels)
			{
				if (c.r < 0.05f && c.g < 0.05f && c.b < 0.05f && c.a > 0.4f && c.a < 0.8f)
					++dark;
				else if (c.r > 0.95f && c.g > 0.95f && c.b > 0.95f && c.a > 0.95f)
					++white;
			}
			Assert.IsTrue(dark > pixels.Length / 2, prefab.name + ": the band is mostly translucent dark (" + dark + " of " + pixels.Length + ")");
			Assert.IsTrue(white > pixels.Length / 20, prefab.name + ": white letters on it (" + white + " of " + pixels.Length + ")");
			foreach (Texture2D other in pictures)
				Assert.IsTrue(Differ(other, picture), prefab.name + " has a picture of its own");
			pictures.Add(picture);
			VorlanEngine.Object.Destroy(copy.gameObject);
		}
	}

	static bool Differ(Texture2D a, Texture2D b)
	{
		int width = a.INTERNAL_CALL_Internal_GetWidth();
		int height = a.INTERNAL_CALL_Internal_GetHeight();
		Color[] pa = a.INTERNAL_CALL_GetPixels(0, 0, width, height, 0);
		Color[] pb = b.INTERNAL_CALL_GetPixels(0, 0, width, height, 0);
		if (pa.Length != pb.Length)
			return true;
		for (int i = 0; i < pa.Length; ++i)
		{
			if (pa[i].r != pb[i].r || pa[i].a != pb[i].a)
				return true;
		}
		return false;
	}
}
