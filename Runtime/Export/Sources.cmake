list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Export/WWW.cpp
  Runtime/Export/WWWCurl.cpp
)
list(APPEND VORLAN_PLAYER_TEST_SOURCES
  Runtime/Export/WWWTests.cpp
)
