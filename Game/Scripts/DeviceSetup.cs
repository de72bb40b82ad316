using VorlanEngine;

// Sets the device up for the game once, when its scene starts: the screen
// turns to landscape and never darkens while the game waits for a touch.
// Then the component removes itself; its game object stays.
public class DeviceSetup : MonoBehaviour
{
	public void Start()
	{
		iPhoneSettings.verticalOrientation = false;
		iPhoneSettings.screenCanDarken = false;
		Destroy(this);
	}

	public void Main()
	{
	}
}
