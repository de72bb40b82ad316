using VorlanEngine;

namespace VorlanTests
{
	// A game object stored in an asset file (a prefab: the test data's
	// "prefabs/witness" resource, a magenta box with a tag, a script and a
	// child) is not in the world; Instantiate makes copies that are.
	public static class PrefabAssetTests
	{
		const string kPath = "prefabs/witness";
		const string kName = "Prefab Witness";
		const string kTag = "Respawn";
		const string kChild = "Prefab Child";
		// Where the prefab stands: in front of the first scene's camera.
		static readonly Vector3 kPlace = new Vector3(0.0f, 2.4f, -3.0f);

		static bool Magenta(Color pixel)
		{
			return pixel.r > 0.8f && pixel.g < 0.2f && pixel.b > 0.8f;
		}

		static Color PixelAt(Vector3 world)
		{
			Vector3 screen = Camera.main.INTERNAL_CALL_WorldToScreenPoint(ref world);
			return Native.ReadScreenPixel((int)screen.x, (int)screen.y);
		}

		[Test]
		public static void APrefabIsNeitherDrawnFoundNorUpdatedAndItsCopyIsAllThree()
		{
			GameObject prefab = (GameObject)Resources.Load(kPath, typeof(GameObject));
			Assert.IsNotNull(prefab);
			PrefabWitnessScript witness = (PrefabWitnessScript)prefab.GetComponent(typeof(PrefabWitnessScript));
			Assert.IsNotNull(witness);
			Assert.AreEqual(kPlace, prefab.transform.position);
			Assert.IsTrue(prefab.active, "the prefab's stored flag is off");

			Native.RunFrames(3);
			Assert.IsNull(GameObject.Find(kName));
			Assert.IsNull(GameObject.Find(kChild));
			Assert.IsNull(GameObject.FindWithTag(kTag));
			Assert.AreEqual(0, GameObject.FindGameObjectsWithTag(kTag).Length);
			Assert.AreEqual(0, witness.awakes + witness.starts + witness.updates);
			Assert.IsFalse(Magenta(PixelAt(kPlace)), "the prefab is drawn");

			GameObject copy = (GameObject)Object.Instantiate(prefab, kPlace, Quaternion.identity);
			try
			{
				Native.RunFrames(3);
				Assert.AreSame(copy, GameObject.Find(kName + "(Clone)"));
				Assert.AreSame(copy, GameObject.FindWithTag(kTag));
				Assert.AreEqual(1, GameObject.FindGameObjectsWithTag(kTag).Length);
				PrefabWitnessScript copied = (PrefabWitnessScript)copy.GetComponent(typeof(PrefabWitnessScript));
				Assert.AreEqual(1, copied.awakes);
				Assert.AreEqual(1, copied.starts);
				Assert.AreEqual(3, copied.updates);
				Assert.IsTrue(Magenta(PixelAt(kPlace)), "the copy is not drawn");
				Assert.AreSame(copy.transform.Find(kChild).gameObject, GameObject.Find(kChild));
				// The prefab itself is still out of the world.
				Assert.AreEqual(0, witness.awakes + witness.starts + witness.updates);
			}
			finally
			{
				Native.DestroyImmediate(copy);
			}
		}

		[Test]
		public static void SwitchingAPrefabOnOrOffOnlySetsItsStoredFlag()
		{
			GameObject prefab = (GameObject)Resources.Load(kPath, typeof(GameObject));
			PrefabWitnessScript witness = (PrefabWitnessScript)prefab.GetComponent(typeof(PrefabWitnessScript));
			prefab.active = false;
			try
			{
				Assert.IsFalse(prefab.active, "the flag did not change");
				// Instantiate switches every copy on, whatever its source's
				// flag says.
				GameObject copy = (GameObject)Object.Instantiate(prefab, kPlace, Quaternion.identity);
				try
				{
					Native.RunFrames(1);
					Assert.IsTrue(copy.active, "the copy of a prefab stored off is off");
					Assert.AreSame(copy, GameObject.Find(kName + "(Clone)"));
					PrefabWitnessScript copied = (PrefabWitnessScript)copy.GetComponent(typeof(PrefabWitnessScript));
					Assert.AreEqual(1, copied.starts);
				}
				finally
				{
					Native.DestroyImmediate(copy);
				}
				prefab.active = true;
				Assert.IsTrue(prefab.active, "the flag did not change back");
				Native.RunFrames(2);
				Assert.IsNull(GameObject.Find(kName));
				Assert.AreEqual(0, witness.awakes + witness.starts + witness.updates);
				Assert.IsFalse(Magenta(PixelAt(kPlace)), "the prefab is drawn");
			}
			finally
			{
				prefab.active = true;
			}
		}
	}
}
