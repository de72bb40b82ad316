list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Mono/MonoScript.cpp
)
list(APPEND VORLAN_SERIALIZE_TEST_SOURCES
  Runtime/Mono/MonoScriptTests.cpp
)
list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Mono/ScriptRuntimeInterface.cpp
)
