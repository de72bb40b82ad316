list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Animation/AnimationInterface.cpp
)
