# Audio: the audio manager and the OpenAL output, clips, voices and the
# streaming thread, sources and the listener, the background-music player.
list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Audio/AudioClasses.cpp
  Runtime/Audio/AudioClip.cpp
  Runtime/Audio/AudioListener.cpp
  Runtime/Audio/AudioManager.cpp
  Runtime/Audio/AudioOutput.cpp
  Runtime/Audio/AudioPlacement.cpp
  Runtime/Audio/AudioSource.cpp
  Runtime/Audio/BackgroundTrackMgr.cpp
  Runtime/Audio/PlayingSource.cpp
  Runtime/Audio/VorbisStream.cpp
  Runtime/Audio/WavFileWriter.cpp
)
list(APPEND VORLAN_AUDIO_TEST_SOURCES
  Runtime/Audio/AudioClipTests.cpp
  Runtime/Audio/AudioManagerTests.cpp
  Runtime/Audio/AudioOutputTests.cpp
  Runtime/Audio/PlayingSourceTests.cpp
)
