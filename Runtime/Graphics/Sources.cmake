list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Graphics/Transform.cpp
)
list(APPEND VORLAN_FOUNDATION_TEST_SOURCES
  Runtime/Graphics/TransformTests.cpp
)
