// The names of the game scene's objects that the tests look up (the data
// builder names them so: Game/Content/ContentNames.h).
public static class SceneNames
{
	public const string StreetCamera = "Street Camera";
	public const string HudCamera = "HUD Camera";
	public const string HudRoot = "weaponIcons";
	public const string ScreenFade = "screenFade";
	public const string DayEndSign = "dayEndSign";
	public const string DayEndSignCard = "Card";
	public const string Background1 = "background1";
	public const string Background2 = "background2";
	public const string StreetLimit = "streetLimit";
	public const string DayEndMarker = "dayEndMarker";
	public const string DeviceSetupObject = "Device Setup";
}
