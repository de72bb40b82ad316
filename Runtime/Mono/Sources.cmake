list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Mono/MonoClasses.cpp
  Runtime/Mono/MonoScript.cpp
)
list(APPEND VORLAN_SCRIPTHOST_TEST_SOURCES
  Runtime/Mono/MonoScriptTests.cpp
)
