# The animation subsystem: curves and their editing.
list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Animation/AnimationClasses.cpp
  Runtime/Animation/AnimationCurve.cpp
  Runtime/Animation/AnimationCurveUtility.cpp
)
list(APPEND VORLAN_ANIMATION_TEST_SOURCES
  Runtime/Animation/AnimationClassesTests.cpp
  Runtime/Animation/AnimationCurveTests.cpp
  Runtime/Animation/AnimationCurveUtilityTests.cpp
)
