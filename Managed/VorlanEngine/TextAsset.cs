namespace VorlanEngine
{
	// A text stored in the game's data.
	public partial class TextAsset
	{
		// The text itself.
		public override string ToString()
		{
			return text;
		}
	}
}
