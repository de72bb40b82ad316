using VorlanEngine;

namespace VorlanTests
{
	// Preferences as scripts use them. The test host keeps them in a
	// preferences file of its own; PlayerPrefsRestartTests reads them back
	// after the host has restarted.
	public static class PlayerPrefsBindingTests
	{
		const string kKey = "VorlanTests.PlayerPrefs";

		[Test]
		public static void ValuesReadBackByTypeAndAcrossTypes()
		{
			PlayerPrefs.SetInt(kKey, 42);
			Assert.AreEqual(42, PlayerPrefs.GetInt(kKey));
			Assert.AreEqual(42.0f, PlayerPrefs.GetFloat(kKey));
			Assert.AreEqual("42", PlayerPrefs.GetString(kKey));
			Assert.IsTrue(PlayerPrefs.HasKey(kKey), "has the key");

			PlayerPrefs.SetFloat(kKey, 3.7f);
			Assert.AreEqual(3.7f, PlayerPrefs.GetFloat(kKey));
			Assert.AreEqual(3, PlayerPrefs.GetInt(kKey));

			PlayerPrefs.SetString(kKey, "Zürich ∞");
			Assert.AreEqual("Zürich ∞", PlayerPrefs.GetString(kKey));
			Assert.AreEqual(0, PlayerPrefs.GetInt(kKey));

			PlayerPrefs.SetInt(kKey, int.MinValue);
			Assert.AreEqual(int.MinValue, PlayerPrefs.GetInt(kKey));

			PlayerPrefs.DeleteKey(kKey);
			Assert.IsFalse(PlayerPrefs.HasKey(kKey), "deleted");
		}

		[Test]
		public static void MissingKeysReadTheirDefaults()
		{
			const string missing = "VorlanTests.NeverWritten";
			PlayerPrefs.DeleteKey(missing);
			Assert.AreEqual(0, PlayerPrefs.GetInt(missing));
			Assert.AreEqual(-5, PlayerPrefs.GetInt(missing, -5));
			Assert.AreEqual(0.0f, PlayerPrefs.GetFloat(missing));
			Assert.AreEqual(2.5f, PlayerPrefs.GetFloat(missing, 2.5f));
			Assert.AreEqual("", PlayerPrefs.GetString(missing));
			Assert.AreEqual("fallback", PlayerPrefs.GetString(missing, "fallback"));
			// A null default reads as the empty string, never null.
			Assert.AreEqual("", PlayerPrefs.GetString(missing, null));
			Assert.IsFalse(PlayerPrefs.HasKey(missing), "still missing");
		}

		[Test]
		public static void DeleteAllRemovesEveryKey()
		{
			PlayerPrefs.SetInt(kKey + ".a", 1);
			PlayerPrefs.SetString(kKey + ".b", "two");
			PlayerPrefs.DeleteAll();
			Assert.IsFalse(PlayerPrefs.HasKey(kKey + ".a"), "a");
			Assert.IsFalse(PlayerPrefs.HasKey(kKey + ".b"), "b");
		}
	}

	// Preferences outlive the player: a run of the host with the filter
	// "PlayerPrefsRestartTests.Step1" stores them and quits, and a second run
	// on the same preferences file with "PlayerPrefsRestartTests.Step2" finds
	// them (Tests/ScriptHost/PlayerPrefsRestartTest.sh). In a run of every
	// test the two steps run in this order in one process.
	public static class PlayerPrefsRestartTests
	{
		const string kInt = "VorlanTests.Restart.Int";
		const string kFloat = "VorlanTests.Restart.Float";
		const string kString = "VorlanTests.Restart.String";
		const string kDeleted = "VorlanTests.Restart.Deleted";
		// The quality level before the first step, and the one it chose.
		const string kQualityBefore = "VorlanTests.Restart.QualityBefore";
		const string kQualityChosen = "VorlanTests.Restart.QualityChosen";

		[Test]
		public static void Step1WritesValuesBeforeTheRestart()
		{
			PlayerPrefs.SetInt(kInt, 1234567);
			PlayerPrefs.SetFloat(kFloat, 0.1f);
			PlayerPrefs.SetString(kString, "day 12, 30 kills");
			PlayerPrefs.SetInt(kDeleted, 1);
			// A quality level set from a script is kept in the preferences.
			int quality = QualitySettings.currentLevel;
			PlayerPrefs.SetInt(kQualityBefore, quality);
			PlayerPrefs.SetInt(kQualityChosen, quality == 1 ? 2 : 1);
			QualitySettings.currentLevel = quality == 1 ? 2 : 1;
			// A few frames pass, as in a game; one change comes after them.
			Native.RunFrames(2);
			PlayerPrefs.DeleteKey(kDeleted);
		}

		[Test]
		public static void Step2ReadsThemAfterTheRestart()
		{
			Assert.AreEqual(1234567, PlayerPrefs.GetInt(kInt));
			Assert.AreEqual(0.1f, PlayerPrefs.GetFloat(kFloat));
			Assert.AreEqual("day 12, 30 kills", PlayerPrefs.GetString(kString));
			Assert.IsFalse(PlayerPrefs.HasKey(kDeleted), "a deleted key stays deleted");
			Assert.AreEqual(PlayerPrefs.GetInt(kQualityChosen), QualitySettings.currentLevel);
			QualitySettings.currentLevel = PlayerPrefs.GetInt(kQualityBefore);
		}
	}
}
