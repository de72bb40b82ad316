list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/GUI/GUIInterface.cpp
)
