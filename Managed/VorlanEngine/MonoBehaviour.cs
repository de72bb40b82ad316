using System.Collections;

namespace VorlanEngine
{
	public partial class MonoBehaviour
	{
		// Runs the routine up to its first yield and on from there as its
		// yields say; the handle of the running coroutine, or null when it
		// has already ended.
		public Coroutine StartCoroutine_Auto(IEnumerator routine)
		{
			return INTERNAL_CALL_StartCoroutine_Auto(routine);
		}
	}
}
