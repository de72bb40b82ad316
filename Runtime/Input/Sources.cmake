list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Input/Accelerometer.cpp
  Runtime/Input/InputAxis.cpp
  Runtime/Input/InputClasses.cpp
  Runtime/Input/InputEvent.cpp
  Runtime/Input/InputInterface.cpp
  Runtime/Input/InputManager.cpp
  Runtime/Input/KeyNames.cpp
  Runtime/Input/TouchInput.cpp
)
list(APPEND VORLAN_INPUT_TEST_SOURCES
  Runtime/Input/KeyNamesTests.cpp
)
list(APPEND VORLAN_PLAYER_TEST_SOURCES
  Runtime/Input/InputAxisTests.cpp
  Runtime/Input/InputEventTests.cpp
  Runtime/Input/InputManagerTests.cpp
  Runtime/Input/TouchInputTests.cpp
)
