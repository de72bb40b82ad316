list(APPEND VORLAN_ENGINE_SOURCES
  External/PVRTC/PVRTCDecompressor.cpp
)
list(APPEND VORLAN_DEVICE_TEST_SOURCES
  External/PVRTC/PVRTCDecompressorTests.cpp
)
