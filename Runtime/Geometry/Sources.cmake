list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Geometry/AABB.cpp
  Runtime/Geometry/Intersection.cpp
  Runtime/Geometry/PerlinNoise.cpp
)
list(APPEND VORLAN_FOUNDATION_TEST_SOURCES
  Runtime/Geometry/AABBTests.cpp
  Runtime/Geometry/ColorTests.cpp
  Runtime/Geometry/IntersectionTests.cpp
  Runtime/Geometry/PerlinNoiseTests.cpp
  Runtime/Geometry/RectTests.cpp
)
