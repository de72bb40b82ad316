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

// Handlers of animation events that destroy, deactivate or change what the
// animation manager is updating: the game object, its Animation, the clip
// played, another animated object in the manager's list, the clips and
// states of the Animation.
public class AnimationVandal : MonoBehaviour
{
	public static GameObject Other;
	public static AnimationClip Clip;
	public static readonly List<string> Log = new List<string>();

	Animation Animation()
	{
		return (Animation)VorlanTests.Native.GetComponentByName(gameObject, "Animation");
	}

	public void After(AnimationEvent e)
	{
		Log.Add("After");
	}

	public void DestroyTheObject(AnimationEvent e)
	{
		Log.Add("DestroyTheObject");
		VorlanTests.Native.Destroy(gameObject, 0);
	}

	public void DestroyTheObjectNow(AnimationEvent e)
	{
		Log.Add("DestroyTheObjectNow");
		VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(gameObject, true);
	}

	public void DestroyTheAnimation(AnimationEvent e)
	{
		Log.Add("DestroyTheAnimation");
		VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(Animation(), true);
	}

	public void DestroyTheClip(AnimationEvent e)
	{
		Log.Add("DestroyTheClip");
		VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(Clip, true);
	}

	public void DestroyTheOther(AnimationEvent e)
	{
		Log.Add("DestroyTheOther");
		VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(Other, true);
	}

	public void DestroyTheOthersAnimation(AnimationEvent e)
	{
		Log.Add("DestroyTheOthersAnimation");
		VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(VorlanTests.Native.GetComponentByName(Other, "Animation"), true);
	}

	public void RemoveTheClipByName(AnimationEvent e)
	{
		Log.Add("RemoveTheClipByName");
		Animation().INTERNAL_CALL_RemoveClip2(Clip.name);
	}

	public void RemoveTheClip(AnimationEvent e)
	{
		Log.Add("RemoveTheClip");
		Animation().INTERNAL_CALL_RemoveClip(Clip);
	}

	public void AddTheClip(AnimationEvent e)
	{
		Log.Add("AddTheClip");
		Animation().INTERNAL_CALL_AddClip(Clip, Clip.name, int.MinValue, int.MaxValue, true);
	}

	public void StopAll(AnimationEvent e)
	{
		Log.Add("StopAll");
		Animation().INTERNAL_CALL_Stop();
	}

	public void DeactivateTheObject(AnimationEvent e)
	{
		Log.Add("DeactivateTheObject");
		VorlanTests.Native.SetActive(gameObject, false);
	}
}
