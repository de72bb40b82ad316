list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Audio/AudioClasses.cpp
)
list(APPEND VORLAN_AUDIO_TEST_SOURCES
  Runtime/Audio/AudioClassesTests.cpp
)
