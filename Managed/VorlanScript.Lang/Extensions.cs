namespace VorlanScript.Lang
{
	// The string operations of the script language, registered with the
	// dynamic runtime as extension members (VorlanRuntimeServices).
	public static class Extensions
	{
		// The string's length in characters.
		public static int get_length(string s)
		{
			return s.Length;
		}

		// A char equals a string of exactly that one character; a null
		// string raises NullReferenceException.
		public static bool op_Equality(char lhs, string rhs)
		{
			return rhs.Length == 1 && rhs[0] == lhs;
		}
	}
}
