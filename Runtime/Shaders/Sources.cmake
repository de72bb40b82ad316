list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Shaders/ShaderInterface.cpp
)
