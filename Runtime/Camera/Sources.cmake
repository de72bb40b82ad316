list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Camera/BaseRenderer.cpp
  Runtime/Camera/Camera.cpp
  Runtime/Camera/CameraClasses.cpp
  Runtime/Camera/CameraRenderingInterface.cpp
  Runtime/Camera/CameraUtil.cpp
  Runtime/Camera/Culler.cpp
  Runtime/Camera/ImageFilters.cpp
  Runtime/Camera/IntermediateRenderer.cpp
  Runtime/Camera/Light.cpp
  Runtime/Camera/LightClassification.cpp
  Runtime/Camera/RenderLoopInterface.cpp
  Runtime/Camera/RenderManager.cpp
  Runtime/Camera/RenderQueue.cpp
  Runtime/Camera/RenderSettings.cpp
  Runtime/Camera/Renderer.cpp
  Runtime/Camera/Scene.cpp
)
list(APPEND VORLAN_CAMERA_TEST_SOURCES
  Runtime/Camera/CameraTests.cpp
  Runtime/Camera/CameraAllocationTests.cpp
  Runtime/Camera/CameraPixelTests.cpp
  Runtime/Camera/CameraUtilTests.cpp
  Runtime/Camera/CullingTests.cpp
  Runtime/Camera/ImageFiltersTests.cpp
  Runtime/Camera/RenderManagerTests.cpp
  Runtime/Camera/SceneTests.cpp
)
