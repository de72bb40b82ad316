list(APPEND VORLAN_ENGINE_SOURCES
  External/Blitter/Blitter.cpp
)
