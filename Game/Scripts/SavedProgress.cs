using VorlanEngine;

// The saved run: sixteen int preferences, always written and read in this
// order, each with its new game's value and the range a sound value lies in.
// The title screen writes the new game's values before a new run; a run
// reads what is stored, and a stored value outside its range (from a damaged
// or tampered store) takes the new game's value instead, with a warning
// naming the key, so that no later step indexes a table out of range or
// divides by a health of 0.
public static class SavedProgress
{
	// Field access by position in the saved order.
	delegate int Getter(Playercontrol player);
	delegate void Setter(Playercontrol player, int value);

	sealed class Entry
	{
		public string key;
		public int newGame;
		public int min;
		public int max;
		public Getter get;
		public Setter set;

		public Entry(string key, int newGame, int min, int max, Getter get, Setter set)
		{
			this.key = key;
			this.newGame = newGame;
			this.min = min;
			this.max = max;
			this.get = get;
			this.set = set;
		}
	}

	// Health is checked against the maximum health once both are read.
	const int kHealthIndex = 8;
	const int kMaxHealthIndex = 9;

	static readonly Entry[] kEntries = {
		new Entry(GameNames.SaveKeyAmmo1, 100, 0, 999, p => p.ammo1, (p, v) => p.ammo1 = v),
		new Entry(GameNames.SaveKeyAmmo2, 30, 0, 999, p => p.ammo2, (p, v) => p.ammo2 = v),
		new Entry(GameNames.SaveKeyAmmo3, 100, 0, 999, p => p.ammo3, (p, v) => p.ammo3 = v),
		new Entry(GameNames.SaveKeyAmmo4, 10, 0, 999, p => p.ammo4, (p, v) => p.ammo4 = v),
		new Entry(GameNames.SaveKeyAmmo5, 100, 0, 999, p => p.ammo5, (p, v) => p.ammo5 = v),
		new Entry(GameNames.SaveKeyDay, 1, 1, 99, p => p.day, (p, v) => p.day = v),
		new Entry(GameNames.SaveKeyKills, 0, 0, 9999, p => p.kills, (p, v) => p.kills = v),
		new Entry(GameNames.SaveKeyMoney, 0, 0, 9999, p => p.money, (p, v) => p.money = v),
		new Entry(GameNames.SaveKeyHealth, 100, 1, int.MaxValue, p => p.health, (p, v) => p.health = v),
		new Entry(GameNames.SaveKeyMaxHealth, 100, 1, int.MaxValue, p => p.maxHealth, (p, v) => p.maxHealth = v),
		new Entry(GameNames.SaveKeyUpgrade0, 1, 1, 5, p => p.upgradeLevel0, (p, v) => p.upgradeLevel0 = v),
		new Entry(GameNames.SaveKeyUpgrade1, 1, 1, 3, p => p.upgradeLevel1, (p, v) => p.upgradeLevel1 = v),
		new Entry(GameNames.SaveKeyUpgrade2, 0, 0, 3, p => p.upgradeLevel2, (p, v) => p.upgradeLevel2 = v),
		new Entry(GameNames.SaveKeyUpgrade3, 0, 0, 3, p => p.upgradeLevel3, (p, v) => p.upgradeLevel3 = v),
		new Entry(GameNames.SaveKeyUpgrade4, 0, 0, 3, p => p.upgradeLevel4, (p, v) => p.upgradeLevel4 = v),
		new Entry(GameNames.SaveKeyUpgrade5, 0, 0, 3, p => p.upgradeLevel5, (p, v) => p.upgradeLevel5 = v),
	};

	// The number of saved keys, and each in order.
	public static int Count
	{
		get { return kEntries.Length; }
	}

	public static string Key(int index)
	{
		return kEntries[index].key;
	}

	// The new game's value of the key at index.
	public static int NewGameValue(int index)
	{
		return kEntries[index].newGame;
	}

	// Writes the sixteen keys from the player's fields, in order.
	public static void Save(Playercontrol player)
	{
		int[] values = new int[kEntries.Length];
		for (int i = 0; i < kEntries.Length; ++i)
			values[i] = kEntries[i].get(player);
		Save(values);
	}

	// Writes the sixteen values, in the keys' order (the older player script
	// saves its own fields through this, the older menu its new game).
	public static void Save(int[] values)
	{
		for (int i = 0; i < kEntries.Length; ++i)
			PlayerPrefs.SetInt(kEntries[i].key, values[i]);
	}

	// Reads the sixteen keys into the player's fields, in order.
	public static void Load(Playercontrol player)
	{
		int[] values = Load();
		for (int i = 0; i < kEntries.Length; ++i)
			kEntries[i].set(player, values[i]);
	}

	// The sixteen stored values, read in the keys' order (a missing key
	// reads as 0); a value outside its range takes the new game's value, and
	// health is held to the maximum health read with it.
	public static int[] Load()
	{
		int[] values = new int[kEntries.Length];
		for (int i = 0; i < kEntries.Length; ++i)
		{
			Entry entry = kEntries[i];
			int value = PlayerPrefs.GetInt(entry.key);
			if (i != kHealthIndex && (value < entry.min || value > entry.max))
				value = Refuse(entry, value, entry.max);
			values[i] = value;
		}
		Entry health = kEntries[kHealthIndex];
		int maxHealth = values[kMaxHealthIndex];
		if (values[kHealthIndex] < health.min || values[kHealthIndex] > maxHealth)
			values[kHealthIndex] = System.Math.Min(Refuse(health, values[kHealthIndex], maxHealth), maxHealth);
		return values;
	}

	// Sets the player's sixteen fields to the new game's values.
	public static void SetNewGame(Playercontrol player)
	{
		foreach (Entry entry in kEntries)
			entry.set(player, entry.newGame);
	}

	// Warns that the stored value is refused; the new game's value.
	static int Refuse(Entry entry, int value, int max)
	{
		Debug.LogWarning(string.Format(GameNames.LogSavedValueRefused, entry.key, value, entry.min, max, entry.newGame));
		return entry.newGame;
	}
}
