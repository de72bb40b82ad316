using VorlanEngine;

// A clip's state kept for a script that reads or sets it every frame. Every
// lookup (animation[name]) makes a new handle of the state, an object with a
// finalizer that the collector keeps until its finalizer has run, so a
// lookup per frame leaves garbage that piles up in the managed heap; kept
// here, a frame makes none. The state is looked up again when the animation
// or the name asked for is not the one of the last lookup (names compared as
// the same string: pass names that are built once), when the animation has
// been destroyed, after a lookup that found no such clip, and after Forget.
// An animation keeps its states while its game object stays active and its
// clips stay as they are; a script that might outlive that forgets the
// state (the player does at the start of every run).
public sealed class CachedClipState
{
	Animation animation;
	string name;
	AnimationState state;

	// animation[clip], or null when it has no such clip; a null animation
	// raises as the lookup does.
	public AnimationState Of(Animation owner, string clip)
	{
		if (state == null || !object.ReferenceEquals(owner, animation) || !object.ReferenceEquals(clip, name) || owner == null)
		{
			state = owner[clip];
			animation = owner;
			name = clip;
		}
		return state;
	}

	public void Forget()
	{
		animation = null;
		name = null;
		state = null;
	}
}
