list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/GfxDevice/GfxDevice.cpp
)
