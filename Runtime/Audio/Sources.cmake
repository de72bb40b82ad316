list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Audio/AudioInterface.cpp
)
