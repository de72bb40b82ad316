using VorlanEngine;

// An enemy: walks to the player, bites it and dies with a reward. For now
// only the script the zombies' prefab carries, with the hit points a shot
// lowers.
public class ZombieScript : MonoBehaviour
{
	public int health = 10;

	public void Main()
	{
	}

	// A shot's hit: the damage comes off the hit points in full.
	public void TakeDamage(int damage, object weaponName)
	{
		health -= damage;
	}
}
