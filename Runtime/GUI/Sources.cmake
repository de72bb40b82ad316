list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/GUI/GUIClasses.cpp
)
list(APPEND VORLAN_GUI_TEST_SOURCES
  Runtime/GUI/GUIClassesTests.cpp
)
