list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Camera/RenderLoopInterface.cpp
)
