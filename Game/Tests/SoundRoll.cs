using System;
using VorlanEngine;

// The script of the headless sound run (Player.GameSoundsHeard), on an object
// of its own that only that run's data holds: from kFirst seconds on it plays
// each source of the player's script, then the player's own (logged by its clip's name, footstepSound), one every
// kSpacing seconds, and stops each kHeard seconds after its Play, so the mix
// holds every sound in a window of its own with silence between them. Each
// Play is logged as "sound roll: play NAME at SECONDS" (the game time of the
// frame that played it); "sound roll: done" follows the last Stop.
public class SoundRoll : MonoBehaviour
{
	public const float kFirst = 0.5f;
	public const float kSpacing = 1.5f;
	public const float kHeard = 1.0f;

	string[] names;
	AudioSource[] sources;
	int next;
	AudioSource playing;
	float stopAt;

	void Start()
	{
		// The scene starts at the title, whose music would play over the
		// roll: the street is switched on at once, its sounds with it.
		GameTest.LeaveTitle();
		GameObject player = GameObject.Find("player");
		Playercontrol control = (Playercontrol)player.GetComponent(typeof(Playercontrol));
		names = new string[GameSoundsTests.kSources.Length + 1];
		sources = new AudioSource[names.Length];
		for (int i = 0; i < GameSoundsTests.kSources.Length; ++i)
		{
			names[i] = GameSoundsTests.kSources[i];
			sources[i] = (AudioSource)typeof(Playercontrol).GetField(names[i]).GetValue(control);
		}
		names[names.Length - 1] = "footstepSound";
		sources[names.Length - 1] = (AudioSource)player.GetComponent(typeof(AudioSource));
	}

	void Update()
	{
		float now = Time.time;
		if (playing != null && now >= stopAt)
		{
			playing.Stop();
			playing = null;
			if (next == sources.Length)
				Debug.Log("sound roll: done");
		}
		if (next < sources.Length && now >= kFirst + next * kSpacing)
		{
			playing = sources[next];
			playing.Play();
			stopAt = now + kHeard;
			Debug.Log("sound roll: play " + names[next] + " at " + now.ToString("F4"));
			++next;
		}
	}
}
