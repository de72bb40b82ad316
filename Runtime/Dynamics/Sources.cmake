# The physics integration: the physics manager, rigid bodies, physic
# materials and constant forces over the physics kit (External/PhysicsKit).
list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Dynamics/BoxCollider.cpp
  Runtime/Dynamics/CapsuleCollider.cpp
  Runtime/Dynamics/Collider.cpp
  Runtime/Dynamics/ConstantForce.cpp
  Runtime/Dynamics/SphereCollider.cpp
  Runtime/Dynamics/PhysicsClasses.cpp
  Runtime/Dynamics/PhysicMaterial.cpp
  Runtime/Dynamics/PhysicsManager.cpp
  Runtime/Dynamics/PhysicsReports.cpp
  Runtime/Dynamics/Rigidbody.cpp
)
set(VORLAN_DYNAMICS_TEST_SOURCES
  Runtime/Dynamics/ColliderTests.cpp
  Runtime/Dynamics/PhysicsManagerTests.cpp
  Runtime/Dynamics/PhysicMaterialTests.cpp
  Runtime/Dynamics/PhysicsFuzzCorpusTests.cpp
  Runtime/Dynamics/RigidbodyTests.cpp
)
# The subsystem's internal calls (Runtime/Export/InternalCalls.txt, section NewDynamics).
list(APPEND VORLAN_BINDINGS_SOURCES Runtime/Dynamics/DynamicsBindings.cpp)
list(APPEND VORLAN_ENGINE_SOURCES Runtime/Dynamics/DynamicsBindings.cpp)
set_source_files_properties(Runtime/Dynamics/DynamicsBindings.cpp PROPERTIES COMPILE_OPTIONS -Wmissing-declarations)
