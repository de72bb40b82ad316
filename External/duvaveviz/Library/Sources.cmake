list(APPEND VORLAN_ENGINE_SOURCES
  External/duvaveviz/Library/ChannelAssigns.cpp
  External/duvaveviz/Library/FastPropertyName.cpp
)
