using System;
using VorlanEngine;

namespace VorlanTests
{
	// Assets found by path in the resources and in asset bundles, and the
	// texts of text assets. "texts/credits" is the game's own resource, put
	// into the resources by the data builder; the other entries are listed by
	// the tests themselves.
	public static class ResourceBindingTests
	{
		const string kCreditsText = "Vorlan\nA street, a house and a lamp.\n";

		// A prefab (a game object with its transform and a light) and a text,
		// listed under "scripttests/" for the body.
		static void WithTestResources(Action<GameObject, TextAsset> body)
		{
			GameObject prefab = new GameObject("Resource Prefab");
			Component light = prefab.INTERNAL_CALL_AddComponent("Light");
			Assert.IsNotNull(light);
			TextAsset text = (TextAsset)AssetUtility.INTERNAL_CALL_CreateEngineObject("TextAsset");
			Native.AddResource("scripttests/prefab", prefab);
			Native.AddResource("scripttests/more/text", text);
			try
			{
				body(prefab, text);
			}
			finally
			{
				Native.RemoveResources("scripttests/prefab");
				Native.RemoveResources("scripttests/more/text");
				VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(prefab, false);
				VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(text, false);
			}
		}

		[Test]
		public static void AResourceTheBuilderStoredLoadsByItsPathInAnyCase()
		{
			TextAsset credits = (TextAsset)Resources.Load("texts/credits", typeof(TextAsset));
			Assert.IsNotNull(credits);
			Assert.AreEqual(kCreditsText, credits.text);
			Assert.AreEqual(kCreditsText, credits.ToString());
			Assert.AreEqual("Credits", credits.name);
			// The query is lower-cased; the stored keys are lower case.
			Assert.AreEqual(credits, Resources.Load("Texts/CREDITS", typeof(TextAsset)));
			Assert.AreEqual(credits, Resources.Load("texts/credits"));
			// Another type, another path or a folder finds nothing.
			Assert.IsNull(Resources.Load("texts/credits", typeof(Material)));
			Assert.IsNull(Resources.Load("texts/nothing", typeof(TextAsset)));
			Assert.IsNull(Resources.Load("texts", typeof(TextAsset)));
			Assert.IsNull(Resources.LoadAssetAtPath("Assets/Resources/Texts/Credits.txt", typeof(TextAsset)));
		}

		[Test]
		public static void AComponentTypeOnAPrefabsPathGivesItsComponent()
		{
			WithTestResources(delegate(GameObject prefab, TextAsset text) {
				Assert.AreEqual(prefab, Resources.Load("scripttests/prefab", typeof(GameObject)));
				Assert.AreEqual(prefab.transform, Resources.Load("scripttests/prefab", typeof(Transform)));
				Assert.AreEqual(prefab.light, Resources.Load("ScriptTests/Prefab", typeof(Light)));
				Assert.IsNull(Resources.Load("scripttests/prefab", typeof(Camera)));
			});
		}

		[Test]
		public static void LoadAllCollectsAFoldersAssetsAndPrefabComponentsAsObjects()
		{
			WithTestResources(delegate(GameObject prefab, TextAsset text) {
				VorlanEngine.Object[] lights = Resources.LoadAll("scripttests", typeof(Light));
				Assert.AreEqual(typeof(VorlanEngine.Object[]), lights.GetType());
				Assert.AreEqual(1, lights.Length);
				Assert.AreEqual(prefab.light, lights[0]);

				VorlanEngine.Object[] gameObjects = Resources.LoadAll("ScriptTests", typeof(GameObject));
				Assert.AreEqual(1, gameObjects.Length);
				Assert.AreEqual(prefab, gameObjects[0]);

				// In container (path) order: "scripttests/more/text" first.
				VorlanEngine.Object[] texts = Resources.LoadAll("scripttests", typeof(TextAsset));
				Assert.AreEqual(1, texts.Length);
				Assert.AreEqual(text, texts[0]);
				Assert.AreEqual(1, Resources.LoadAll("scripttests/more", typeof(TextAsset)).Length);
				// A folder path matches whole components only.
				Assert.AreEqual(0, Resources.LoadAll("scripttest", typeof(TextAsset)).Length);

				VorlanEngine.Object[] none = Resources.LoadAll("scripttests", typeof(Camera));
				Assert.AreEqual(typeof(VorlanEngine.Object[]), none.GetType());
				Assert.AreEqual(0, none.Length);
			});
		}

		[Test]
		public static void ANullTypeRaisesAnEmptyNullReference()
		{
			Action[] calls = {
				delegate { Resources.Load("texts/credits", null); },
				delegate { Resources.LoadAll("texts", null); },
			};
			foreach (Action call in calls)
				Assert.AreEqual("", Assert.Throws<NullReferenceException>(call).Message);
		}

		[Test]
		public static void TextStopsAtTheFirstZeroByteAndBytesKeepEverything()
		{
			TextAsset text = (TextAsset)AssetUtility.INTERNAL_CALL_CreateEngineObject("TextAsset");
			try
			{
				byte[] stored = { (byte)'a', (byte)'b', 0, (byte)'c', 0xC3, 0xA9 };
				Native.SetTextAssetBytes(text, stored);
				Assert.AreEqual("ab", text.text);
				byte[] bytes = text.bytes;
				Assert.AreEqual(stored.Length, bytes.Length);
				for (int i = 0; i < stored.Length; ++i)
					Assert.AreEqual(stored[i], bytes[i]);

				// UTF-8 reads as text; bytes that are no UTF-8 read as "".
				Native.SetTextAssetBytes(text, new byte[] { 0x7A, 0xC3, 0xBC, 0x72 });
				Assert.AreEqual("zür", text.text);
				Native.SetTextAssetBytes(text, new byte[] { 0x61, 0xFF, 0x62 });
				Assert.AreEqual("", text.text);
				Assert.AreEqual(3, text.bytes.Length);
			}
			finally
			{
				VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(text, false);
			}
			// A destroyed text asset raises.
			Assert.Throws<NullReferenceException>(delegate { string unused = text.text; });
			Assert.Throws<NullReferenceException>(delegate { byte[] unused = text.bytes; });
		}

		[Test]
		public static void AnAssetBundleFindsItsAssetsByNameAndType()
		{
			WithTestResources(delegate(GameObject prefab, TextAsset text) {
				AssetBundle bundle = Native.CreateAssetBundle(text);
				try
				{
					Native.AddBundleAsset(bundle, "assets/prefab.prefab", prefab);
					Native.AddBundleAsset(bundle, "assets/readme.txt", text);
					Assert.AreEqual(text, bundle.mainAsset);
					Assert.AreEqual(prefab.light, bundle.Load("Assets/Prefab.prefab", typeof(Light)));
					Assert.AreEqual(text, bundle.Load("assets/readme.txt"));
					Assert.IsNull(bundle.Load("assets/readme.txt", typeof(GameObject)));
					Assert.IsNull(bundle.Load("assets/missing", typeof(TextAsset)));

					// Every entry of the bundle, whatever its path.
					VorlanEngine.Object[] all = bundle.LoadAll();
					Assert.AreEqual(typeof(VorlanEngine.Object[]), all.GetType());
					// The prefab, its first component (a transform is an
					// object too) and the text.
					Assert.AreEqual(3, all.Length);
					Assert.AreEqual(1, bundle.LoadAll(typeof(Light)).Length);
					Assert.AreEqual("", Assert.Throws<NullReferenceException>(delegate { bundle.Load("assets/readme.txt", null); }).Message);
					Assert.AreEqual("", Assert.Throws<NullReferenceException>(delegate { bundle.LoadAll(null); }).Message);
					bundle.INTERNAL_CALL_Preload("assets/readme.txt");

					// A bundle that was not downloaded has no files to close.
					Native.BeginConsoleCapture();
					bundle.Unload(false);
					Assert.StartsWith("Resource file has already been unloaded.", Native.EndConsoleCapture());
				}
				finally
				{
					VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(bundle, false);
				}
				Assert.Throws<NullReferenceException>(delegate { VorlanEngine.Object unused = bundle.mainAsset; });
				Assert.Throws<NullReferenceException>(delegate { bundle.Load("assets/readme.txt", typeof(TextAsset)); });
			});
		}

		[Test]
		public static void BuiltinResourcesAreFoundByTypeAndName()
		{
			VorlanEngine.Object material = Resources.GetBuiltinResource(typeof(Material), "Default-Diffuse.mat", 0);
			Assert.IsNotNull(material);
			Assert.AreEqual("Default-Diffuse", material.name);
			Assert.IsNull(Resources.GetBuiltinResource(typeof(Texture), "Default-Diffuse.mat", 0));
			Assert.IsNull(Resources.GetBuiltinResource(typeof(Material), "No Such Resource", 0));
		}

		[Test]
		public static void AssetUtilityMakesEngineObjectsAndRefusesEditorWork()
		{
			VorlanEngine.Object made = AssetUtility.INTERNAL_CALL_CreateEngineObject("Material");
			Assert.IsNotNull(made);
			Assert.IsTrue(made is Material, "a material");
			VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(made, false);
			Assert.IsNull(AssetUtility.INTERNAL_CALL_CreateEngineObject("NoSuchClass"));
			// An abstract class makes nothing.
			Assert.IsNull(AssetUtility.INTERNAL_CALL_CreateEngineObject("Renderer"));
			// A second script host manager leaves the running one's classes
			// in place: engine objects still get their wrappers.
			AssetUtility.INTERNAL_CALL_CreateEngineObject("MonoManager");
			GameObject probe = new GameObject("Probe");
			Assert.IsTrue(probe.transform != null, "a wrapper after a second script host manager");
			VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(probe, false);

			Assert.IsTrue(AssetUtility.INTERNAL_CALL_GetObjectCountAtPath("mainData") > 0, "mainData holds objects");
			Assert.AreEqual(0, AssetUtility.INTERNAL_CALL_GetObjectCountAtPath("no such file"));
			Assert.IsNull(AssetUtility.INTERNAL_CALL_LoadWithPathAndFileID("mainData", -1));
			Assert.IsNull(AssetUtility.INTERNAL_CALL_LoadWithPathAndFileID("mainData", int.MaxValue));

			string[] expected = {
				"SaveAsset is not supported in the player!",
				"AddAssetToSameFile is not supported in the player!",
				"SaveAsset is not supported in the player!",
			};
			Action[] calls = {
				delegate { AssetUtility.INTERNAL_CALL_CreateAsset(null, "Assets/a.asset", "a"); },
				delegate { AssetUtility.INTERNAL_CALL_AddAssetToSameFile(null, null); },
				delegate { AssetUtility.INTERNAL_CALL_SaveAsset(null); },
			};
			for (int i = 0; i < calls.Length; ++i)
			{
				Native.BeginConsoleCapture();
				calls[i]();
				Assert.StartsWith(expected[i], Native.EndConsoleCapture());
			}
		}
	}
}
