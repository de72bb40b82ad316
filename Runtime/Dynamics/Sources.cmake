# Physics: the physics manager, rigid bodies, colliders, physic materials and
# constant forces over the physics kit (External/PhysicsKit), in the physics
# room's library.
list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Dynamics/BoxCollider.cpp
  Runtime/Dynamics/CapsuleCollider.cpp
  Runtime/Dynamics/CharacterController.cpp
  Runtime/Dynamics/CharacterJoint.cpp
  Runtime/Dynamics/Collider.cpp
  Runtime/Dynamics/ConfigurableJoint.cpp
  Runtime/Dynamics/ConstantForce.cpp
  Runtime/Dynamics/MemoryStream.cpp
  Runtime/Dynamics/MeshCollider.cpp
  Runtime/Dynamics/MeshCooking.cpp
  Runtime/Dynamics/FixedJoint.cpp
  Runtime/Dynamics/HingeJoint.cpp
  Runtime/Dynamics/Joint.cpp
  Runtime/Dynamics/PhysicMaterial.cpp
  Runtime/Dynamics/PhysicsClasses.cpp
  Runtime/Dynamics/PhysicsManager.cpp
  Runtime/Dynamics/PhysicsReports.cpp
  Runtime/Dynamics/RaycastCollider.cpp
  Runtime/Dynamics/Rigidbody.cpp
  Runtime/Dynamics/SphereCollider.cpp
  Runtime/Dynamics/WheelCollider.cpp
  Runtime/Dynamics/SpringJoint.cpp
)
list(APPEND VORLAN_PHYSICS_TEST_SOURCES
  Runtime/Dynamics/MemoryStreamTests.cpp
  Runtime/Dynamics/PhysicsClassesTests.cpp
)
# Tests that start the object model of the player (InitializeObjectModel).
list(APPEND VORLAN_PHYSICS_ENGINE_TEST_SOURCES
  Runtime/Dynamics/CharacterControllerTests.cpp
  Runtime/Dynamics/ColliderTests.cpp
  Runtime/Dynamics/MeshColliderTests.cpp
  Runtime/Dynamics/JointTests.cpp
  Runtime/Dynamics/PhysicMaterialTests.cpp
  Runtime/Dynamics/PhysicsFuzzCorpusTests.cpp
  Runtime/Dynamics/PhysicsManagerTests.cpp
  Runtime/Dynamics/RigidbodyTests.cpp
  Runtime/Dynamics/WheelColliderTests.cpp
)
# The managed records the bindings fill, checked against the script host's
# assemblies.
list(APPEND VORLAN_SCRIPTHOST_TEST_SOURCES
  Runtime/Dynamics/PhysicsRecordLayoutTests.cpp
)
# The subsystem's internal calls (Runtime/Export/InternalCalls.txt, section
# NewDynamics): listed with the other bindings, so that the generated table
# finds their functions (cmake/InternalCalls.cmake).
list(APPEND VORLAN_BINDINGS_SOURCES Runtime/Dynamics/DynamicsBindings.cpp Runtime/Dynamics/JointBindings.cpp)
list(APPEND VORLAN_ENGINE_SOURCES Runtime/Dynamics/DynamicsBindings.cpp Runtime/Dynamics/JointBindings.cpp)
set_source_files_properties(Runtime/Dynamics/DynamicsBindings.cpp Runtime/Dynamics/JointBindings.cpp PROPERTIES COMPILE_OPTIONS -Wmissing-declarations)
