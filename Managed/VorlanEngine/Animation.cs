using System.Collections;

namespace VorlanEngine
{
	// Plays animation clips on its game object's hierarchy: scripts play and
	// cross-fade its clips by name and walk its states (the generated
	// members reach the rest). Play modes are ints: 0 stops the other states
	// of the target's layer, 4 every other state, 1 queues.
	public partial class Animation : IEnumerable
	{
		// The state of the clip named name (compared exactly), or null.
		public AnimationState this[string name]
		{
			get { return INTERNAL_CALL_GetState(name); }
		}

		// Plays the default clip; false when it is missing or not attached.
		public bool Play()
		{
			return Play(0);
		}

		public bool Play(int mode)
		{
			return INTERNAL_CALL_PlayDefaultAnimation(mode);
		}

		// False when no clip has the name.
		public bool Play(string animation)
		{
			return INTERNAL_CALL_Play(animation, 0);
		}

		public bool Play(string animation, int mode)
		{
			return INTERNAL_CALL_Play(animation, mode);
		}

		// Fades the named state in and the others of its layer out over
		// fadeLength seconds.
		public void CrossFade(string animation, float fadeLength)
		{
			INTERNAL_CALL_CrossFade(animation, fadeLength, 0);
		}

		// Raises VorlanException for an index outside 0 .. GetStateCount() - 1.
		public AnimationState GetStateAtIndex(int index)
		{
			return INTERNAL_CALL_GetStateAtIndex(index);
		}

		public int GetStateCount()
		{
			return INTERNAL_CALL_GetStateCount();
		}

		public IEnumerator GetEnumerator()
		{
			return new Animation.Enumerator(this);
		}

		// The states by index, the count read again at every step.
		public sealed class Enumerator : IEnumerator
		{
			Animation outer;
			int currentIndex = -1;

			internal Enumerator(Animation outer)
			{
				this.outer = outer;
			}

			public object Current
			{
				get { return outer.GetStateAtIndex(currentIndex); }
			}

			public bool MoveNext()
			{
				int childCount = outer.GetStateCount();
				currentIndex++;
				return currentIndex < childCount;
			}

			public void Reset()
			{
				currentIndex = -1;
			}
		}
	}

	public partial class AnimationState
	{
		// Restricts the state to mix and every transform below it.
		public void AddMixingTransform(Transform mix)
		{
			INTERNAL_CALL_AddMixingTransform(mix, true);
		}
	}
}
