#pragma once
// The classes of home Audio in the class table: the audio manager, clips,
// sources and the listener.

// Records the start-up hooks of every class of home Audio.
void RegisterAudioSubsystemClasses();
