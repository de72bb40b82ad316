# Web downloads.
list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Export/WWW.cpp
  Runtime/Export/WWWCurl.cpp
)
list(APPEND VORLAN_PLAYER_TEST_SOURCES
  Runtime/Export/WWWTests.cpp
)

# The script API's native bindings: the native functions of the internal
# calls.
list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Export/Generated/ComponentBindings.cpp
  Runtime/Export/Generated/MathBindings.cpp
  Runtime/Export/Generated/TransformBindings.cpp
)
