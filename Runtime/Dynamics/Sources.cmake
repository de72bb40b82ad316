list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Dynamics/PhysicsInterface.cpp
)
