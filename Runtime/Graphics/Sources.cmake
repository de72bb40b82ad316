list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Graphics/DrawUtil.cpp
  Runtime/Graphics/GameObjectBounds.cpp
  Runtime/Graphics/Transform.cpp
)
list(APPEND VORLAN_FOUNDATION_TEST_SOURCES
  Runtime/Graphics/GameObjectBoundsTests.cpp
  Runtime/Graphics/TransformTests.cpp
)
list(APPEND VORLAN_GFXDEVICE_TEST_SOURCES
  Runtime/Graphics/DrawUtilTests.cpp
)
