using VorlanEngine;

// An enemy: walks to the player, bites it and dies with a reward. For now
// only the script the zombies' prefab carries.
public class ZombieScript : MonoBehaviour
{
	public void Main()
	{
	}
}
