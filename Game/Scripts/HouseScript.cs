using VorlanEngine;

// The record of one house along the street: what it holds, how much, the
// texture it shows once searched and whether it has been searched. The
// player's house code fills and reads it; it does nothing by itself.
public class HouseScript : MonoBehaviour
{
	// GameNames.SaveKeyMoney for money, or an ammunition kind followed by a
	// grade digit.
	public string houseName = GameNames.SaveKeyMoney;
	// Put on the house's searched sign when the player searches it; set on
	// the prefab.
	public Texture houseTexture;
	// The money a money house gives.
	public int houseValue = 47;
	public bool searched = false;

	public void Main()
	{
	}
}
