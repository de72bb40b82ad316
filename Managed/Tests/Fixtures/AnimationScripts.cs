using System;
using System.Collections.Generic;
using VorlanEngine;

// Receives the events of a played clip: each handler records what it read
// ("function:data@time"), and some edit or destroy what is being played.
public class AnimationEventRecorder : MonoBehaviour
{
	public static readonly List<string> Log = new List<string>();
	public static AnimationClip Clip;
	public static AnimationEvent Kept;
	public static AnimationState Sender;
	public static Exception Raised;

	static void Record(AnimationEvent e)
	{
		Log.Add(e.functionName + ":" + e.data + "@" + e.time);
	}

	public void Step(AnimationEvent e)
	{
		Record(e);
	}

	public void Inspect(AnimationEvent e)
	{
		Record(e);
		Sender = e.animationState;
		Kept = e;
		try
		{
			e.time = 5;
		}
		catch (Exception raised)
		{
			Raised = raised;
		}
	}

	// Adds events until the clip's event list must grow.
	public void AddEvents(AnimationEvent e)
	{
		Record(e);
		for (int i = 0; i < 64; ++i)
		{
			AnimationEvent added = new AnimationEvent();
			added.functionName = "Added";
			added.time = 100 + i;
			Clip.INTERNAL_CALL_AddEvent(added);
		}
	}

	public void DestroyClip(AnimationEvent e)
	{
		Record(e);
		VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(Clip, true);
	}

	public void ReleaseStates(AnimationEvent e)
	{
		Record(e);
		VorlanTests.Native.ReleasePlayedStates();
	}

	public void Rewind(AnimationEvent e)
	{
		Record(e);
		e.animationState.time = 0;
	}
}

// Public fields that animation curves drive: a float and a bool; an int,
// which no curve binds.
public class AnimatedFields : MonoBehaviour
{
	public float level;
	public bool lit;
	public int count;
}
