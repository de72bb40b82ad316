list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Dynamics/PhysicsClasses.cpp
)
list(APPEND VORLAN_PHYSICS_TEST_SOURCES
  Runtime/Dynamics/PhysicsClassesTests.cpp
)
