list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Animation/AnimationClasses.cpp
)
list(APPEND VORLAN_ANIMATION_TEST_SOURCES
  Runtime/Animation/AnimationClassesTests.cpp
)
