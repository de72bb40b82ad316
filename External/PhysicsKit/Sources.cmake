# The physics kit: our own layer with the classes, descriptors and callbacks
# the physics integration calls, over Debian's Bullet (single precision).
# It uses only the foundation's math and Bullet.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
add_library(VorlanPhysicsKit STATIC
  External/PhysicsKit/NxActor.cpp
  External/PhysicsKit/NxFoundation.cpp
  External/PhysicsKit/NxMaterial.cpp
  External/PhysicsKit/NxPhysicsSDK.cpp
  External/PhysicsKit/NxScene.cpp
  External/PhysicsKit/NxShape.cpp
)
target_include_directories(VorlanPhysicsKit PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
# Bullet's headers appear only in the kit's own sources; the libraries link
# through the kit. Never BT_USE_DOUBLE_PRECISION: the packaged libraries are
# single precision.
target_include_directories(VorlanPhysicsKit PRIVATE ${BULLET_INCLUDE_DIRS})
target_link_libraries(VorlanPhysicsKit PUBLIC VorlanFoundation PRIVATE BulletDynamics BulletCollision LinearMath)
set(VORLAN_PHYSICSKIT_TEST_SOURCES
  External/PhysicsKit/NxActorTests.cpp
  External/PhysicsKit/NxMaterialTests.cpp
  External/PhysicsKit/NxQueryTests.cpp
  External/PhysicsKit/NxReportTests.cpp
  External/PhysicsKit/NxSceneTests.cpp
)
