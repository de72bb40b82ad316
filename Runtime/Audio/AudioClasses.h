#pragma once
// Registers the audio classes of the class table (home Audio): the audio
// manager, clips, sources and listeners.
void RegisterAudioSubsystemClasses();
