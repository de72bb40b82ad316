namespace VorlanEngine
{
	// A bitmap font asset.
	public partial class Font
	{
		// Whether the font has a glyph for the character.
		public bool HasCharacter(char c)
		{
			return INTERNAL_CALL_HasCharacter(c);
		}
	}
}
