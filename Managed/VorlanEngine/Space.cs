namespace VorlanEngine
{
	// The space in which Transform.Translate and Rotate move and turn.
	public enum Space
	{
		World = 0,
		Self = 1,
	}
}
