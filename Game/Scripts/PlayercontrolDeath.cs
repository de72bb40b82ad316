using System.Collections;
using VorlanEngine;
using Array = VorlanScript.Lang.Array;

// The end of a life and of a run: a bite, the health bar, the death with
// its game-over board, and the way back to the title.
public partial class Playercontrol
{
	// The health bar's flicker: its length, and the panel's two heights.
	internal const float kHealthBarShakeLength = 0.6f;
	internal const float kHealthBarRestY = 3.5f;
	internal const float kHealthBarFlashY = 1.867f;
	// The height of the death's burst above the player.
	internal const float kDeathBurstHeight = 1.5f;
	const int kDeathPlayMode = 4;
	// Where the game-over board stands before the street camera.
	const float kBoardDistance = -19.0f;
	// The times of the game-over sequence.
	const float kBoardDelay = 1.4f;
	const float kDarkenDelay = 1.0f;
	const float kReturnDelay = 5.0f;
	// Where a run leaves the player and the street camera.
	static readonly Vector3 kTitlePlayerPosition = new Vector3(6.093491f, 0.0f, 0.0f);
	static readonly Vector3 kTitleCameraPosition = new Vector3(0.0f, 0.8321476f, 24.37534f);

	// The board the last death put up, removed on the way back to the title
	// so that no board stands in the street of a later run.
	Transform gameOverBoard;

	// A bite of amount: health falls (unless invulnerable), one of the two
	// hurt sounds plays in turn, and the player flinches with two flying
	// pieces or, at 0 health or below, dies: a normal run is marked as over
	// and its best day and kills are kept, a burst of debris flies, the dead
	// skin, clip and sound, and the game-over sequence starts.
	public void TakeDamage(int amount)
	{
		if (!invulnerable)
			health -= amount;
		Flinch(ref hurtSoundToggle, hurtSound1, hurtSound2, health, myAnimation, weaponIndex);
		if (health > 0)
		{
			ThrowHurtPiece();
			ThrowHurtPiece();
			return;
		}

		Debug.Log(string.Format(GameNames.LogPlayerDied, day, kills));
		// The demonstration saves nothing: its death leaves the saved run and
		// the best values alone.
		if (!isDemo)
		{
			PlayerPrefs.SetInt(GameNames.SaveKeyDay, 0);
			if (PlayerPrefs.GetInt(GameNames.SaveKeyBestKills) < kills)
				PlayerPrefs.SetInt(GameNames.SaveKeyBestKills, kills);
			if (PlayerPrefs.GetInt(GameNames.SaveKeyBestDay) < day)
				PlayerPrefs.SetInt(GameNames.SaveKeyBestDay, day);
		}
		SpawnDebrisA(myTransform.position + new Vector3(0.0f, kDeathBurstHeight, 0.0f), 0.0f);
		myRenderer.material.mainTexture = deadSkinTexture;
		myAnimation[GameNames.ClipDeath].normalizedTime = 0.0f;
		myAnimation.Play(GameNames.ClipDeath, kDeathPlayMode);
		deathSound.Play();
		// A player without a source of its own still ends the run.
		AudioSource own = audio;
		if (own != null)
			own.Stop();
		StartCoroutine_Auto(GameOverSequence());
	}

	// The next blood piece of the pool, thrown up from the player; it
	// follows its flight and leaves a stain where it lands.
	// A record's reaction to a bite, before its pieces fly or it dies: one
	// of the two hurt sounds in turn (toggle 0 the first), and while
	// health is above 0 the flinch clip from its start.
	internal static void Flinch(ref int toggle, AudioSource first, AudioSource second, int health, Animation clips, int weaponIndex)
	{
		if (toggle == 0)
		{
			toggle = 1;
			first.pitch = Random.Range(0.9f, 1.1f);
			first.Play();
		}
		else
		{
			second.pitch = Random.Range(0.9f, 1.1f);
			second.Play();
			toggle = 0;
		}

		if (health > 0)
		{
			string hit = GameNames.ClipHitPrefix + weaponIndex;
			clips[hit].normalizedTime = 0.0f;
			clips.Play(hit, 0);
		}
	}

	void ThrowHurtPiece()
	{
		ThrowHurtPiece(myTransform, debrisPool, ref poolIndex1, debrisPieces1, debrisVelocityX, debrisVelocityY, debrisSpin, debrisKind);
	}

	// The same for a player's record: player, its pool, the next index of
	// its blood pool and its five parallel Arrays of pieces in flight.
	internal static void ThrowHurtPiece(Transform player, Transform pool, ref int poolIndex1, Array pieces, Array velocityX, Array velocityY,
		Array spins, Array kinds)
	{
		Transform piece = pool.Find(GameNames.DebrisName1 + poolIndex1);
		float dx = Random.Range(-0.1f, 0.1f);
		float dy = Random.Range(0.3f, 1.0f);
		piece.position = player.position + new Vector3(dx, dy, 0.0f);
		Vector3 angles = piece.localEulerAngles;
		angles.z = Random.Range(0.0f, 360.0f);
		piece.localEulerAngles = angles;
		float s = Random.Range(0.6f, 1.7f);
		piece.localScale = new Vector3(s, s, s);
		poolIndex1 = NextPoolIndex(poolIndex1, kDebrisPool1Size);
		pieces.Add(piece);
		velocityX.Add(Random.Range(-4.2f, 4.2f));
		velocityY.Add(Random.Range(6.1f, 12.2f));
		spins.Add(kFollowFlight);
		kinds.Add(kKindMark3);
	}

	public void UpdateHealthBar()
	{
		UpdateHealthBar(health, maxHealth, ref shownHealth, ref healthBarShake, healthBarFill, healthBarPanel);
	}

	// Keeps both bars (fill and panel) at health / maxHealth (held to 0..1:
	// a health below 0 or a maxHealth of 0 would mirror the bar or make it
	// no number), and flickers the panel for 0.6 s after every change of
	// health; shownHealth is the health drawn, shake the flicker's time left.
	internal static void UpdateHealthBar(int health, int maxHealth, ref int shownHealth, ref float shake, Transform fill, Transform panel)
	{
		if (health != shownHealth)
		{
			float r = (float)health / (float)maxHealth;
			if (!(r >= 0.0f))
				r = 0.0f;
			else if (r > 1.0f)
				r = 1.0f;
			Vector3 scale = fill.localScale;
			scale.x = r;
			fill.localScale = scale;
			scale = panel.localScale;
			scale.x = r;
			panel.localScale = scale;
			shownHealth = health;
			shake = kHealthBarShakeLength;
		}
		Vector3 place = panel.localPosition;
		if (shake > 0.0f)
		{
			shake -= Time.deltaTime;
			if (place.y == kHealthBarRestY)
				place.y = kHealthBarFlashY;
			else if (place.y == kHealthBarFlashY)
				place.y = kHealthBarRestY;
			else
				return;
			panel.localPosition = place;
		}
		else if (place.y != kHealthBarRestY)
		{
			place.y = kHealthBarRestY;
			panel.localPosition = place;
		}
	}

	// Puts the scene back into its title state and ends the run. The
	// counters keep their values until the next run's start sets them.
	public void ReturnToTitle()
	{
		myTransform.position = kTitlePlayerPosition;
		cameraTransform.position = kTitleCameraPosition;
		for (int i = 0; i < zombies.Length; ++i)
			Destroy(zombies[i]);
		foreach (GameObject prop in GameObject.FindGameObjectsWithTag(GameNames.TagStreetProp))
			SetLocalY(prop.transform, kStowedY);
		foreach (GameObject house in GameObject.FindGameObjectsWithTag(GameNames.TagHouse))
			Destroy(house);
		// The last board goes with the run it closed.
		if (gameOverBoard != null)
			Destroy(gameOverBoard.gameObject);
		gameOverBoard = null;
		// Weapon E's hiss and roar would sound on over the title.
		idleSoundE1.Stop();
		loopSoundE2.Stop();
		loopSoundE3.Stop();
		titleScreenObject.active = true;
		cameraTransform.gameObject.active = false;
		disableOnTitle.enabled = false;
		enableOnTitle.enabled = true;
		FadeOverlay fade = ScreenFade();
		fade.fadeMode = GameNames.FadeModeClear;
		fade.fadeTimer = 0.0f;
		// Switched off transparent: the next darkening starts from clear
		// rather than jumping to black.
		Color clear = fade.renderer.material.color;
		clear.a = 0.0f;
		fade.renderer.material.color = clear;
		screenFade.active = false;
		FadeOverlay titleFade = (FadeOverlay)titleFadeObject.GetComponent(typeof(FadeOverlay));
		titleFade.fadeMode = GameNames.FadeModeClear;
		titleFade.fadeTimer = 0.0f;
		titleFadeObject.active = true;
		titleScreenManager.titleTimer = 0.0f;
		SelectWeapon(GameNames.WeaponNameDefault);
		isPlaying = false;
		Debug.Log(GameNames.LogBackToTitle);
		// The screen is dark and the title starts over: a full collection
		// here frees what the run left in the managed heap (and what the
		// run before left in objects destroyed as it ended), so that the
		// heap comes back to the same size at every title instead of
		// growing run after run until the collector's own limit.
		System.GC.Collect();
	}

	public IEnumerator GameOverSequence()
	{
		return new GameOverRoutine(this).GetEnumerator();
	}

	// 1.4 s after the fatal hit the board with the day and the kills; 1.0 s
	// later the screen starts to darken; 5.0 s later the title.
	public sealed class GameOverRoutine : ScriptRoutine
	{
		Transform board;
		string numberText;
		Transform digit;
		FadeOverlay fade;
		readonly Playercontrol owner;
		int digitIndex;

		public GameOverRoutine(Playercontrol player)
		{
			owner = player;
		}

		protected override bool Step(int point)
		{
			switch (point)
			{
			case 0:
				return Yield(new WaitForSeconds(kBoardDelay), 2);
			case 2:
				owner.gameOverSound.Play();
				board = (Transform)Instantiate(owner.gameOverBoardPrefab, owner.cameraTransform.position + new Vector3(0.0f, 0.0f, kBoardDistance),
					Quaternion.identity);
				owner.gameOverBoard = board;
				BuildNumber(owner.day, GameNames.GameOverDaySlotName);
				BuildNumber(owner.kills, GameNames.GameOverKillSlotName);
				return Yield(new WaitForSeconds(kDarkenDelay), 3);
			case 3:
				owner.screenFade.active = true;
				fade = owner.ScreenFade();
				fade.fadeMode = GameNames.FadeModeDarken;
				return Yield(new WaitForSeconds(kReturnDelay), 4);
			default:
				owner.ReturnToTitle();
				return false;
			}
		}

		// The digits of value under the board's slots prefix + 1, 2, ...,
		// the leading digit in slot 1, at a third of their size; these copies
		// stay.
		void BuildNumber(int value, string prefix)
		{
			numberText = value.ToString();
			for (digitIndex = 0; digitIndex < numberText.Length; ++digitIndex)
			{
				digit = owner.AttachDigit(numberText.Substring(digitIndex, 1), new Vector3(0.0f, 0.0f, 0.0f), board, prefix + (digitIndex + 1),
					kKeptDigitScale);
				if (digit != null)
					Destroy(digit.GetComponent(typeof(DestroyAfterLongDelay)));
			}
		}
	}
}
