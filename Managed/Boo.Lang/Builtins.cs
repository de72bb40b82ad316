using System;
using System.Collections;
using System.Text;

namespace Boo.Lang
{
	// The script language's built-in functions that its runtime library
	// calls.
	public static class Builtins
	{
		// The items' texts in order with the separator between them; a null
		// item gives the empty text.
		public static string join(IEnumerable items, string separator)
		{
			if (items == null)
				throw new ArgumentNullException("items");
			StringBuilder text = new StringBuilder();
			bool first = true;
			foreach (object item in items)
			{
				if (!first)
					text.Append(separator);
				first = false;
				if (item != null)
					text.Append(item.ToString());
			}
			return text.ToString();
		}
	}
}
