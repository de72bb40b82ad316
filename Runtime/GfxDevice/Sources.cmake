list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/GfxDevice/GfxDevice.cpp
  Runtime/GfxDevice/VBO.cpp
  Runtime/GfxDevice/opengles/VBOGLES.cpp
)
