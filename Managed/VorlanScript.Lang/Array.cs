using System;
using System.Collections;
using Boo.Lang;

namespace VorlanScript.Lang
{
	// The script language's dynamic array: any objects (null allowed) in
	// order, growing when an index past its end is set.
	public class Array : CollectionBase
	{
		// The separator of ToString.
		const string kSeparator = ",";

		// One enumerable item gives its items (a string its characters,
		// another array a copy of its elements); otherwise the items passed
		// are the elements, so that no items give an empty array.
		public Array(params object[] items)
		{
			if (items != null && items.Length == 1 && items[0] is IEnumerable)
				AddAll((IEnumerable)items[0]);
			else
				AddAll(items);
		}

		public int length
		{
			get { return Count; }
		}

		public void Add(object value)
		{
			Push(value);
		}

		// Appends value; the new number of elements.
		public int Push(object value)
		{
			InnerList.Add(value);
			return Count;
		}

		// Reading outside 0..length-1 raises ArgumentOutOfRangeException;
		// setting past the end first grows the array with nulls (a negative
		// index raises it too).
		public object this[int index]
		{
			get { return InnerList[index]; }
			set
			{
				EnsureLength(index + 1);
				InnerList[index] = value;
			}
		}

		// The elements as a built-in array of that element type; an element
		// that does not fit raises InvalidCastException.
		public System.Array ToTypedArray(Type elementType)
		{
			return InnerList.ToArray(elementType);
		}

		// The dynamic runtime's conversion: to a built-in array for an array
		// type, else the array itself.
		public object ConvertTo(Type targetType)
		{
			if (targetType.IsArray)
				return ToTypedArray(targetType.GetElementType());
			return this;
		}

		public string Join(string separator)
		{
			return Builtins.join(InnerList, separator);
		}

		public override string ToString()
		{
			return Join(kSeparator);
		}

		void AddAll(IEnumerable items)
		{
			if (items == null)
				throw new ArgumentNullException("items");
			foreach (object item in items)
				InnerList.Add(item);
		}

		void EnsureLength(int n)
		{
			while (Count < n)
				InnerList.Add(null);
		}
	}
}
