using System.Collections;

// A coroutine of the game's scripts: the generator that a coroutine method
// makes with the values it captures, and the enumerator that the engine
// steps, in one. A named routine holds those values and the handles it keeps
// between steps, and writes only its steps; this class keeps the point
// where it stands and what its last step yielded.
public abstract class ScriptRoutine : IEnumerable, IEnumerator
{
	// The point: 0 before the first step, 1 once finished (MoveNext then
	// returns false, again and again) and from 2 up the point after one of
	// the yields.
	const int kFinished = 1;
	int state;
	object current;

	// A fresh enumerator: a copy of the routine as it was made, at its
	// first step. Meant for a routine that has not stepped itself (the
	// handles a step keeps are copied as they stand).
	public IEnumerator GetEnumerator()
	{
		ScriptRoutine fresh = (ScriptRoutine)MemberwiseClone();
		fresh.state = 0;
		fresh.current = null;
		return fresh;
	}

	public object Current
	{
		get { return current; }
	}

	public bool MoveNext()
	{
		if (state != kFinished && Step(state))
			return true;
		current = null;
		state = kFinished;
		return false;
	}

	public void Reset()
	{
		throw new System.NotSupportedException();
	}

	// Runs the steps from point on, up to the next yield (return Yield(...))
	// or to the end (return false).
	protected abstract bool Step(int point);

	// Pauses with value as the enumerator's current; the next MoveNext runs
	// Step(resumeAt), resumeAt from 2 up.
	protected bool Yield(object value, int resumeAt)
	{
		current = value;
		state = resumeAt;
		return true;
	}
}
