list(APPEND VORLAN_ENGINE_SOURCES
  External/PVRTC/PVRTCDecompressor.cpp
)
