list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Camera/Camera.cpp
  Runtime/Camera/CameraClasses.cpp
  Runtime/Camera/CameraUtil.cpp
  Runtime/Camera/ImageFilters.cpp
  Runtime/Camera/RenderLoopInterface.cpp
  Runtime/Camera/RenderManager.cpp
)
list(APPEND VORLAN_CAMERA_TEST_SOURCES
  Runtime/Camera/CameraTests.cpp
  Runtime/Camera/CameraAllocationTests.cpp
  Runtime/Camera/CameraPixelTests.cpp
  Runtime/Camera/CameraUtilTests.cpp
  Runtime/Camera/ImageFiltersTests.cpp
  Runtime/Camera/RenderManagerTests.cpp
)
