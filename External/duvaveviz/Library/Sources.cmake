list(APPEND VORLAN_ENGINE_SOURCES
  External/duvaveviz/Library/FastPropertyName.cpp
)
