using System;
using VorlanEngine;

// The script of the player's runs that check what reaches the scripts from
// the command line and the window (Player.RandomSeed, Player.WindowLandscape),
// on an object of its own that only those runs' data holds: as the scene
// starts it logs the first draw of the scripts' generator ("run report:
// first draw VALUE"), and it logs every touch that begins or ends with its
// position on the screen ("run report: touch Began at X Y").
public class RunReport : MonoBehaviour
{
	void Start()
	{
		Debug.Log("run report: first draw " + VorlanEngine.Random.value.ToString("R"));
	}

	void Update()
	{
		for (int i = 0; i < iPhoneInput.touchCount; ++i)
		{
			iPhoneTouch touch = iPhoneInput.GetTouch(i);
			if (touch.phase == iPhoneTouchPhase.Began || touch.phase == iPhoneTouchPhase.Ended)
				Debug.Log("run report: touch " + touch.phase + " at " + touch.position.x.ToString("R") + " " + touch.position.y.ToString("R"));
		}
	}
}
