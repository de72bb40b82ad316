list(APPEND VORLAN_ENGINE_SOURCES
  External/Blitter/Blitter.cpp
)
list(APPEND VORLAN_DEVICE_TEST_SOURCES
  External/Blitter/BlitterTests.cpp
)
