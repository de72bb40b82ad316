# The physics kit: our own layer with the classes, descriptors and callbacks
# the physics integration calls, over Debian's Bullet (single precision).
# It uses only the foundation's math and Bullet (linked in CMakeLists.txt).
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
list(APPEND VORLAN_ENGINE_SOURCES
  External/PhysicsKit/NxActor.cpp
  External/PhysicsKit/NxController.cpp
  External/PhysicsKit/NxCooking.cpp
  External/PhysicsKit/NxFoundation.cpp
  External/PhysicsKit/NxJoint.cpp
  External/PhysicsKit/NxMaterial.cpp
  External/PhysicsKit/NxPhysicsSDK.cpp
  External/PhysicsKit/NxScene.cpp
  External/PhysicsKit/NxShape.cpp
  External/PhysicsKit/NxWheelShape.cpp
)
set(VORLAN_PHYSICSKIT_TEST_SOURCES
  External/PhysicsKit/NxActorTests.cpp
  External/PhysicsKit/NxControllerTests.cpp
  External/PhysicsKit/NxCookingTests.cpp
  External/PhysicsKit/NxJointTests.cpp
  External/PhysicsKit/NxMaterialTests.cpp
  External/PhysicsKit/NxQueryTests.cpp
  External/PhysicsKit/NxReportTests.cpp
  External/PhysicsKit/NxSceneTests.cpp
  External/PhysicsKit/NxWheelShapeTests.cpp
)
