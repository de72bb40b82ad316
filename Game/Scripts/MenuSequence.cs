using VorlanEngine;

// The menu of a level of its own: the title's timeline, clips, targets and
// fade, without music, best values, development keys or player. The touch
// that opens the menu also chooses, and once the screen is dark the street's
// level loads (asked again every frame until it does).
public class MenuSequence : MonoBehaviour
{
	public Animation menuAnimation;
	public Animation menuAnimation2;
	public AudioSource menuSound;
	public GameObject targetScreen1;
	public GameObject targetScreen2;
	public GameObject targetScreen3;
	public FadeOverlay menuFade;
	// The timeline's position in seconds, and its state (as the title's).
	public float menuTimer = 0.0f;

	const int WrapModeLoop = 2;
	const float kRayLength = 100.0f;

	public void Start()
	{
		menuAnimation[GameNames.TitleClipIdle].layer = 2;
		menuAnimation[GameNames.TitleClipMenu].layer = 3;
		menuAnimation[GameNames.TitleClipIdle].wrapMode = WrapModeLoop;
	}

	public void Update()
	{
		if (menuTimer < 15.0f)
			menuTimer += Time.deltaTime;
		if (menuTimer > 2.2f)
			menuAnimation.Play(GameNames.TitleClipIntro);
		if (menuTimer >= 4.0f && menuTimer < 10.0f)
		{
			menuSound.Play();
			menuTimer = 10.0f;
		}
		if (menuTimer > 11.2f && menuTimer < 15.0f)
		{
			menuTimer = 15.0f;
			menuAnimation.Play(GameNames.TitleClipIdle);
		}
		if (menuTimer == 15.0f && iPhoneInput.touchCount > 0)
		{
			menuTimer = 20.0f;
			menuAnimation.Play(GameNames.TitleClipMenu);
			if (PlayerPrefs.GetInt(GameNames.SaveKeyDay) == 0)
				menuAnimation2.Play(GameNames.TitleClipNoSave);
			else
				menuAnimation2.Play(GameNames.TitleClipSaved);
			Debug.Log(GameNames.LogMenuOpen);
		}
		if (menuTimer == 20.0f && iPhoneInput.touchCount > 0)
			Choose(iPhoneInput.GetTouch(0).position);
		if (menuTimer == 25.0f && menuFade.renderer.material.color.a >= 1.0f)
			Application.LoadLevel(GameNames.MenuNextLevel);
	}

	// The target under the touch, through the main camera.
	void Choose(Vector2 point)
	{
		Ray ray = Camera.main.ScreenPointToRay(new Vector3(point.x, point.y, 0.0f));
		RaycastHit hit;
		if (!Physics.Raycast(ray, out hit, kRayLength))
			return;
		string tag = hit.transform.gameObject.tag;
		if (tag == GameNames.TagNewGameTarget)
		{
			targetScreen1.active = true;
			menuTimer = 25.0f;
			WriteNewGameDefaults();
			Darken();
			Debug.Log(GameNames.LogChoseNewGame);
		}
		else if (tag == GameNames.TagContinueTarget)
		{
			targetScreen2.active = true;
			menuTimer = 25.0f;
			Darken();
			Debug.Log(GameNames.LogChoseContinue);
		}
		else if (tag == GameNames.TagDemoTarget)
		{
			targetScreen3.active = true;
			menuTimer = 25.0f;
			Darken();
			Debug.Log(GameNames.LogChoseDemo);
		}
	}

	void Darken()
	{
		menuFade.gameObject.active = true;
		menuFade.fadeMode = GameNames.FadeModeDarken;
	}

	// The sixteen keys of the saved run with this menu's new-game values, in
	// their order: less ammunition than the title's new game.
	static readonly int[] kNewGameValues = { 100, 20, 100, 5, 50, 1, 0, 0, 100, 100, 1, 1, 0, 0, 0, 0 };

	public void WriteNewGameDefaults()
	{
		SavedProgress.Save(kNewGameValues);
	}

	public void Main()
	{
	}
}
