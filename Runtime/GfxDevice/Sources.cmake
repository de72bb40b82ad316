list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/GfxDevice/GpuProgram.cpp
  Runtime/GfxDevice/GpuProgramParameters.cpp
  Runtime/GfxDevice/GraphicsCaps.cpp
  Runtime/GfxDevice/RenderTextureInterface.cpp
  Runtime/GfxDevice/VBO.cpp
  Runtime/GfxDevice/opengles/CombinerGLES.cpp
  Runtime/GfxDevice/opengles/GLESFunctions.cpp
  Runtime/GfxDevice/opengles/GfxDeviceGLES.cpp
  Runtime/GfxDevice/opengles/VBOGLES.cpp
  Runtime/GfxDevice/opengles/TexturesGLES.cpp
)
list(APPEND VORLAN_DEVICE_TEST_SOURCES
  Runtime/GfxDevice/GraphicsCapsTests.cpp
  Runtime/GfxDevice/VBOTests.cpp
  Runtime/GfxDevice/opengles/CombinerGLESTests.cpp
  Runtime/GfxDevice/opengles/VBOGLESTests.cpp
)
# The GPU programs' tests read the shader values of the parameters.
list(APPEND VORLAN_RENDERING_TEST_SOURCES
  Runtime/GfxDevice/GpuProgramTests.cpp
)
list(APPEND VORLAN_GFXDEVICE_TEST_SOURCES
  Runtime/GfxDevice/opengles/GfxDeviceGLESTests.cpp
  Runtime/GfxDevice/opengles/GfxDevicePixelTests.cpp
  Runtime/GfxDevice/opengles/TexturesGLESTests.cpp
)
