using System.Collections;
using VorlanEngine;

// The scripted demonstration that the title screen offers: 29 timed steps
// that play the game by setting the same input flags as the touch buttons,
// show seven captions in front of the camera, raise one zombie ahead of the
// player, visit the street's house, switch to the shotgun, fire it twice,
// darken the screen and go back to the title.
public partial class Playercontrol
{
	// The demonstration's routine for this player; StartGame starts it, so
	// its first step runs inside StartGame.
	public IEnumerator RunDemo()
	{
		return new DemoRoutine(this).GetEnumerator();
	}

	// One step per MoveNext, the first at point 0 and step n (2 to 29) at
	// point n; each step but the last yields the wait before the next one.
	// The handles it keeps between steps: the latest caption, the zombie
	// with its script, the spawn effect and the fade.
	public sealed class DemoRoutine : ScriptRoutine
	{
		readonly Playercontrol player;
		Transform overlay;
		Transform zombie;
		ZombieScript zombieScript;
		Transform effect;
		FadeOverlay fade;

		// The demonstration's zombie: fixed stats whatever the day.
		const float kZombieAhead = -2.7f;
		const int kZombieHealth = 6;
		const float kZombieSpeed = 0.75f;
		const int kZombieReward = 18;
		const float kEffectSeconds = 3.0f;
		// The captions stand this far in front of the camera.
		const float kOverlayDepth = -16.5f;
		const float kShortCaption = 2.8f;
		const float kCaption = 3.5f;
		const int kLastStep = 29;

		public DemoRoutine(Playercontrol player)
		{
			this.player = player;
		}

		protected override bool Step(int point)
		{
			int n = point == 0 ? 1 : point;
			float wait = RunStep(n);
			if (n == kLastStep)
				return false;
			return Yield(new WaitForSeconds(wait), n + 1);
		}

		// Runs one step; the seconds to wait before the next.
		float RunStep(int n)
		{
			Playercontrol p = player;
			switch (n)
			{
			case 1:
				p.moveRightInput = 1;
				return 4.0f;
			case 2:
				p.moveRightInput = 0;
				return 0.3f;
			case 3:
				ShowOverlay(p.demoOverlay1, 0.0f, 0.0f, kShortCaption);
				return 3.2f;
			case 4:
				ShowOverlay(p.demoOverlay2, 0.0f, -0.3f, kCaption);
				return 3.8f;
			case 5:
				PressRight(true);
				return 0.7f;
			case 6:
				PressRight(false);
				PressLeft(true);
				return 1.0f;
			case 7:
				PressRight(true);
				PressLeft(false);
				return 0.8f;
			case 8:
				PressRight(false);
				return 0.6f;
			case 9:
				ShowOverlay(p.demoOverlay3, 0.0f, -0.5f, kCaption);
				return 3.5f;
			case 10:
				RaiseZombie();
				return 1.0f;
			case 11:
				p.automaticFire = true;
				p.fireInput = 1;
				return 1.8f;
			case 12:
				p.fireInput = 0;
				return 0.7f;
			case 13:
				PressRight(true);
				return 2.1f;
			case 14:
				PressRight(false);
				return 0.5f;
			case 15:
				ShowOverlay(p.demoOverlay4, 0.0f, 0.0f, kCaption);
				return 3.9f;
			case 16:
				EnterHouse();
				return 3.5f;
			case 17:
				ShowOverlay(p.demoOverlay5, -0.2f, 0.4f, kCaption);
				return 3.9f;
			case 18:
				player.ComeOutOfHouse();
				PressRight(true);
				return 1.0f;
			case 19:
				PressRight(false);
				return 0.4f;
			case 20:
				ShowOverlay(p.demoOverlay6, 0.2f, 0.4f, kCaption);
				return 3.9f;
			case 21:
				p.SelectWeapon(GameNames.WeaponNameB);
				return 1.5f;
			case 22:
				p.fireInput = 1;
				return 0.1f;
			case 23:
				p.fireInput = 0;
				return 1.0f;
			case 24:
				p.fireInput = 1;
				return 0.1f;
			case 25:
				p.fireInput = 0;
				return 2.0f;
			case 26:
				p.moveRightInput = 1;
				return 1.0f;
			case 27:
				ShowOverlay(p.demoOverlay7, 0.0f, 0.0f, kCaption);
				return 2.7f;
			case 28:
				p.screenFade.active = true;
				fade = p.ScreenFade();
				fade.fadeMode = GameNames.FadeModeDarken;
				return 1.2f;
			default:
				p.moveRightInput = 0;
				p.audio.Stop();
				p.ReturnToTitle();
				p.isDemo = false;
				return 0.0f;
			}
		}

		void PressRight(bool pressed)
		{
			player.moveRightInput = pressed ? 1 : 0;
			SetLocalY(player.rightButtonVisual, pressed ? kButtonHeldY : kButtonRestY);
		}

		void PressLeft(bool pressed)
		{
			player.moveLeftInput = pressed ? 1 : 0;
			SetLocalY(player.leftButtonVisual, pressed ? kButtonHeldY : kButtonRestY);
		}

		// A caption in front of the camera for a while.
		void ShowOverlay(Transform prefab, float dx, float dy, float seconds)
		{
			overlay = (Transform)Instantiate(prefab, player.cameraTransform.position + new Vector3(dx, dy, kOverlayDepth), Quaternion.identity);
			player.StartCoroutine_Auto(player.DestroyAfter(overlay.gameObject, seconds));
		}

		// A zombie rises out of the ground ahead of the player, with the
		// constants of an emerging spawn and the demonstration's own stats.
		void RaiseZombie()
		{
			Playercontrol p = player;
			zombie = (Transform)Instantiate(p.zombiePrefab, p.myTransform.position + new Vector3(kZombieAhead, -0.015f, 0.17f), Quaternion.identity);
			SetScaleX(zombie, -1.0f);
			zombie.gameObject.animation.Play(GameNames.ClipEmerge);
			zombieScript = (ZombieScript)zombie.GetComponent(GameNames.ZombieComponentName);
			zombieScript.emerging = true;
			zombieScript.health = kZombieHealth;
			zombieScript.speed = kZombieSpeed;
			zombieScript.reward = kZombieReward;
			effect = (Transform)Instantiate(p.spawnEffectPrefab, zombie.position + new Vector3(0.0f, 0.0f, 0.07f), Quaternion.identity);
			p.StartCoroutine_Auto(p.DestroyAfter(effect.gameObject, kEffectSeconds));
			p.zombieSpawnSound.pitch = Random.Range(0.9f, 1.2f);
			p.zombieSpawnSound.Play();
			p.RefreshZombieList();
		}

		// Goes into the street's only house; the day cycle's step walks the
		// player to the door and searches the house from the next frame on.
		void EnterHouse()
		{
			Playercontrol p = player;
			p.houseDoor = GameObject.Find(GameNames.DoorChildName).transform;
			p.houseAnimation = GameObject.FindWithTag(GameNames.TagHouse).animation;
			p.GoIntoHouse();
		}
	}
}
