list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Math/Vector2.cpp
  Runtime/Math/Vector3.cpp
  Runtime/Math/Quaternion.cpp
  Runtime/Math/Matrix3x3.cpp
  Runtime/Math/Matrix4x4.cpp
  Runtime/Math/Rand.cpp
)
list(APPEND VORLAN_FOUNDATION_TEST_SOURCES
  Runtime/Math/Vector3Tests.cpp
  Runtime/Math/QuaternionTests.cpp
  Runtime/Math/Matrix3x3Tests.cpp
  Runtime/Math/Matrix4x4Tests.cpp
  Runtime/Math/RandTests.cpp
)
