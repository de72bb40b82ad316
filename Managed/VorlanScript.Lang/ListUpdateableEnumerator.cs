using System.Collections;

namespace VorlanScript.Lang
{
	// The enumerator of a for-in loop over a dynamic array or an array of
	// values: the loop can replace the current element (Update). The count
	// is read at every step, so elements appended during the loop are seen.
	public class ListUpdateableEnumerator : IEnumerator
	{
		IList m_List;
		int m_Index;

		public ListUpdateableEnumerator(IList list)
		{
			m_List = list;
			m_Index = -1;
		}

		public bool MoveNext()
		{
			++m_Index;
			return m_Index < m_List.Count;
		}

		public object Current
		{
			get { return m_List[m_Index]; }
		}

		public void Reset()
		{
			m_Index = -1;
		}

		public void Update(object newValue)
		{
			m_List[m_Index] = newValue;
		}
	}
}
