using VorlanEngine;

// The title screen: starts a new game, continues the saved one or runs the
// demonstration. For now only its timeline's position, which the player
// script sets back to 0 when a run ends.
public class TitleScreenManager : MonoBehaviour
{
	// The timeline's position in seconds.
	public float titleTimer = 0.0f;

	public void Main()
	{
	}
}
