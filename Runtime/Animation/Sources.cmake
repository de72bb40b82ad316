# The animation subsystem: curves and their editing, clips and their events,
# playback states, the Animation component with its binding and blending.
list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Animation/Animation.cpp
  Runtime/Animation/AnimationClasses.cpp
  Runtime/Animation/AnimationClip.cpp
  Runtime/Animation/AnimationCurve.cpp
  Runtime/Animation/AnimationCurveUtility.cpp
  Runtime/Animation/AnimationEvent.cpp
  Runtime/Animation/AnimationManager.cpp
  Runtime/Animation/AnimationState.cpp
)
list(APPEND VORLAN_ANIMATION_TEST_SOURCES
  Runtime/Animation/AnimationClassesTests.cpp
  Runtime/Animation/AnimationCurveTests.cpp
  Runtime/Animation/AnimationCurveUtilityTests.cpp
)
# The tests that bring the engine's object model up.
list(APPEND VORLAN_ANIMATION_ENGINE_TEST_SOURCES
  Runtime/Animation/AnimationBindingTests.cpp
  Runtime/Animation/AnimationClipTests.cpp
  Runtime/Animation/AnimationPixelTests.cpp
  Runtime/Animation/AnimationPlaybackTests.cpp
  Runtime/Animation/AnimationStateTests.cpp
)
