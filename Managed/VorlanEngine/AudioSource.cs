namespace VorlanEngine
{
	// A game object's sound: scripts start and stop its clip, and set its
	// volume and pitch (the generated members).
	public partial class AudioSource
	{
		// Plays the source's clip; a paused clip goes on, a playing one
		// starts again.
		public void Play()
		{
			INTERNAL_CALL_Play();
		}

		// Stops the source's clip; sounds played once go on.
		public void Stop()
		{
			INTERNAL_CALL_Stop();
		}
	}
}
