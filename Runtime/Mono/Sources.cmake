list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Mono/MainThreadCallQueue.cpp
  Runtime/Mono/MonoClasses.cpp
  Runtime/Mono/MonoManager.cpp
  Runtime/Mono/MonoRuntime.cpp
  Runtime/Mono/MonoScript.cpp
  Runtime/Mono/MonoUtility.cpp
)
list(APPEND VORLAN_SCRIPTHOST_TEST_SOURCES
  Runtime/Mono/MainThreadCallQueueTests.cpp
  Runtime/Mono/MonoManagerTests.cpp
  Runtime/Mono/MonoScriptTests.cpp
  Runtime/Mono/MonoUtilityTests.cpp
)
