# Audio: the audio manager and the OpenAL output, clips, voices and the
# streaming thread, sources and the listener, the background-music player
# and our audio-queue layer (External/AudioQueue) that it streams through.
list(APPEND VORLAN_ENGINE_SOURCES
  External/AudioQueue/AudioQueue.cpp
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
  Runtime/Audio/AudioClassesTests.cpp
)
list(APPEND VORLAN_AUDIO_ENGINE_TEST_SOURCES
  Runtime/Audio/AudioClipTests.cpp
  Runtime/Audio/AudioListenerTests.cpp
  Runtime/Audio/AudioManagerTests.cpp
  Runtime/Audio/AudioOutputTests.cpp
  Runtime/Audio/AudioSourceTests.cpp
  Runtime/Audio/BackgroundMusicTests.cpp
  Runtime/Audio/BackgroundTrackMgrTests.cpp
  Runtime/Audio/PlayingSourceTests.cpp
)
# The internal calls of the audio classes and of the WWW members that make
# clips: listed with the other bindings, so that the generated table finds
# their functions (cmake/InternalCalls.cmake).
list(APPEND VORLAN_BINDINGS_SOURCES Runtime/Audio/AudioBindings.cpp)
list(APPEND VORLAN_ENGINE_SOURCES Runtime/Audio/AudioBindings.cpp)
set_source_files_properties(Runtime/Audio/AudioBindings.cpp PROPERTIES COMPILE_OPTIONS -Wmissing-declarations)
