using System.Collections;
using VorlanEngine;

// The title screen, on the title camera: a timeline on titleTimer plays the
// title's music, clips and sound and shows the best values, then waits for a
// touch that opens the menu; a fresh touch on one of its three targets
// chooses a new game, the saved game or the demonstration, and darkens the
// screen. Once dark, the title's leftovers go, the street's camera and HUD
// come on and the run starts. The timer is also the state: below 10 the
// intro, 10-15 the title, 15 waiting for a touch, 20 the open menu, 25 the
// fade after a choice, 30 the run starting. The player sets it back to 0
// when a run ends.
public class TitleScreenManager : MonoBehaviour
{
	public Animation titleAnimation;
	public Animation titleAnimation2;
	public AudioSource titleSound;
	public AudioSource titleMusic;
	public AudioSource gameMusic;
	public GameObject newGameScreen;
	public GameObject continueScreen;
	public GameObject demoScreen;
	public FadeOverlay titleFade;
	public GameObject introEffectPrefab1;
	public GameObject introEffectPrefab2;
	public Playercontrol player;
	public GameObject startObject1;
	public GameObject startObject2;
	public Behaviour enableOnStart;
	public Behaviour disableOnStart;
	// The timeline's position in seconds, and its state.
	public float titleTimer = 0.0f;
	// Only the first run of the program gets the intro effects and the wait.
	public bool gameStarted = false;
	// The finger that opened the menu, until every finger has left.
	public bool touchHeld = false;

	const int WrapModeLoop = 2;
	const int PlayModeStopAll = 4;
	const float kRayLength = 100.0f;
	const float kFirstStartDelay = 2.0f;
	const float kIntroEffectGap = 0.1f;
	static readonly Vector3 kIntroEffect2Position = new Vector3(0.0f, 47.67181f, 16.04161f);
	static readonly Vector3 kIntroEffect1Position = new Vector3(0.0f, 48.735f, 9.368f);

	public void Start()
	{
		titleAnimation[GameNames.TitleClipIdle].layer = 2;
		titleAnimation[GameNames.TitleClipMenu].layer = 3;
		titleAnimation[GameNames.TitleClipIdle].wrapMode = WrapModeLoop;
		titleAnimation[GameNames.TitleClipOff].layer = -1;
		titleAnimation[GameNames.TitleClipOff].wrapMode = WrapModeLoop;
		titleAnimation2[GameNames.TitleClipOff].wrapMode = WrapModeLoop;
	}

	public void Update()
	{
		// The development keys: "[" forgets everything saved, "]" saves a new
		// game with two weapons.
		if (Input.GetKeyDown(GameNames.KeyDebugA))
		{
			PlayerPrefs.DeleteAll();
		}
		else if (Input.GetKeyDown(GameNames.KeyDebugB))
		{
			WriteNewGameDefaults();
			PlayerPrefs.SetInt(GameNames.SaveKeyUpgrade0, 2);
			PlayerPrefs.SetInt(GameNames.SaveKeyUpgrade2, 1);
		}

		if (titleTimer < 15.0f)
			titleTimer += Time.deltaTime;
		if (titleTimer >= 1.0f && titleTimer < 10.0f && !titleMusic.isPlaying)
			titleMusic.Play();
		if (titleTimer > 2.2f)
			titleAnimation.Play(GameNames.TitleClipIntro);
		if (titleTimer >= 4.0f && titleTimer < 10.0f)
		{
			titleSound.Play();
			player.ShowBestDay();
			titleTimer = 10.0f;
		}
		if (titleTimer > 11.2f && titleTimer < 15.0f)
		{
			titleTimer = 15.0f;
			titleAnimation.Play(GameNames.TitleClipIdle);
		}
		if (titleTimer == 15.0f && iPhoneInput.touchCount > 0)
		{
			titleTimer = 20.0f;
			titleAnimation.Play(GameNames.TitleClipMenu);
			touchHeld = true;
			if (PlayerPrefs.GetInt(GameNames.SaveKeyDay) == 0)
				titleAnimation2.Play(GameNames.TitleClipNoSave);
			else
				titleAnimation2.Play(GameNames.TitleClipSaved);
			Debug.Log(GameNames.LogMenuOpen);
		}
		if (iPhoneInput.touchCount == 0)
			touchHeld = false;
		if (titleTimer == 20.0f && iPhoneInput.touchCount > 0 && !touchHeld)
			Choose(iPhoneInput.GetTouch(0).position);
		if (titleTimer == 25.0f && titleFade.renderer.material.color.a >= 1.0f)
		{
			titleTimer = 30.0f;
			if (!gameStarted)
			{
				StartCoroutine_Auto(PlayIntroEffects());
				StartCoroutine_Auto(StartGameAfter(kFirstStartDelay));
			}
			else
			{
				StartCoroutine_Auto(StartGameAfter(0.0f));
			}
		}
	}

	// The target under the touch, through the title's own camera; anything
	// else leaves the menu open.
	void Choose(Vector2 point)
	{
		Ray ray = camera.ScreenPointToRay(new Vector3(point.x, point.y, 0.0f));
		RaycastHit hit;
		if (!Physics.Raycast(ray, out hit, kRayLength))
			return;
		string tag = hit.transform.gameObject.tag;
		if (tag == GameNames.TagNewGameTarget)
		{
			newGameScreen.active = true;
			titleTimer = 25.0f;
			WriteNewGameDefaults();
			Darken();
			Debug.Log(GameNames.LogChoseNewGame);
		}
		else if (tag == GameNames.TagContinueTarget)
		{
			continueScreen.active = true;
			titleTimer = 25.0f;
			Darken();
			Debug.Log(GameNames.LogChoseContinue);
		}
		else if (tag == GameNames.TagDemoTarget)
		{
			demoScreen.active = true;
			titleTimer = 25.0f;
			player.isDemo = true;
			Darken();
			Debug.Log(GameNames.LogChoseDemo);
		}
	}

	void Darken()
	{
		titleFade.gameObject.active = true;
		titleFade.fadeMode = GameNames.FadeModeDarken;
	}

	// The sixteen keys of the saved run with a new game's values, in their
	// order.
	public void WriteNewGameDefaults()
	{
		for (int i = 0; i < SavedProgress.Count; ++i)
			PlayerPrefs.SetInt(SavedProgress.Key(i), SavedProgress.NewGameValue(i));
	}

	public IEnumerator StartGameAfter(float delay)
	{
		return new StartGameRoutine(delay, this).GetEnumerator();
	}

	public IEnumerator PlayIntroEffects()
	{
		return new IntroEffectsRoutine(this).GetEnumerator();
	}

	public void Main()
	{
	}

	// The two spark bursts before the title's camera, 0.1 s apart.
	public sealed class IntroEffectsRoutine : ScriptRoutine
	{
		readonly TitleScreenManager manager;

		public IntroEffectsRoutine(TitleScreenManager manager)
		{
			this.manager = manager;
		}

		protected override bool Step(int point)
		{
			if (point == 0)
			{
				Instantiate(manager.introEffectPrefab2, kIntroEffect2Position, Quaternion.identity);
				return Yield(new WaitForSeconds(kIntroEffectGap), 2);
			}
			Instantiate(manager.introEffectPrefab1, kIntroEffect1Position, Quaternion.identity);
			return false;
		}
	}

	// After delay: the title's leftovers and screens go, its clips switch
	// off, the street's camera and HUD come on with the game's music, the
	// run starts and the title switches itself off.
	public sealed class StartGameRoutine : ScriptRoutine
	{
		readonly TitleScreenManager manager;
		readonly float delay;
		GameObject[] leftovers;
		int index;

		public StartGameRoutine(float delay, TitleScreenManager manager)
		{
			this.delay = delay;
			this.manager = manager;
		}

		protected override bool Step(int point)
		{
			if (point == 0)
				return Yield(new WaitForSeconds(delay), 2);
			leftovers = GameObject.FindGameObjectsWithTag(GameNames.TagTitleLeftover);
			for (index = 0; index < leftovers.Length; ++index)
				Destroy(leftovers[index]);
			manager.gameStarted = true;
			manager.newGameScreen.active = false;
			manager.continueScreen.active = false;
			manager.demoScreen.active = false;
			manager.titleAnimation2.Play(GameNames.TitleClipOff, PlayModeStopAll);
			manager.titleAnimation.Play(GameNames.TitleClipOff, PlayModeStopAll);
			manager.disableOnStart.enabled = false;
			manager.enableOnStart.enabled = true;
			manager.startObject2.active = true;
			manager.startObject1.active = true;
			manager.gameMusic.Play();
			manager.player.StartGame();
			manager.gameObject.active = false;
			return false;
		}
	}
}
