using VorlanEngine;

// Records whether its game object's audio source plays in the first frame's
// Update and in its LateUpdate.
public class AudioPlayProbe : MonoBehaviour
{
	public bool playingInFirstUpdate;
	public bool playingInFirstLateUpdate;
	public int updates;
	int lateUpdates;

	void Update()
	{
		if (updates++ == 0)
			playingInFirstUpdate = audio.isPlaying;
	}

	void LateUpdate()
	{
		if (lateUpdates++ == 0)
			playingInFirstLateUpdate = audio.isPlaying;
	}
}
