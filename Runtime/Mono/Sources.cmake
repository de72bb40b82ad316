list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Mono/Coroutine.cpp
  Runtime/Mono/MainThreadCallQueue.cpp
  Runtime/Mono/MonoBehaviour.cpp
  Runtime/Mono/MonoClasses.cpp
  Runtime/Mono/MonoExportUtility.cpp
  Runtime/Mono/MonoManager.cpp
  Runtime/Mono/MonoRuntime.cpp
  Runtime/Mono/MonoScript.cpp
  Runtime/Mono/MonoScriptHost.cpp
  Runtime/Mono/MonoShaderScripts.cpp
  Runtime/Mono/MonoUtility.cpp
  Runtime/Mono/ScriptArrayTransfer.cpp
  Runtime/Mono/ScriptFieldTransfer.cpp
  Runtime/Mono/ScriptPassRunner.cpp
)
list(APPEND VORLAN_SCRIPTS_TEST_SOURCES
  Runtime/Mono/MainThreadCallQueueTests.cpp
)
list(APPEND VORLAN_SCRIPTHOST_TEST_SOURCES
  Runtime/Mono/CoroutineTests.cpp
  Runtime/Mono/ManagedLayoutTests.cpp
  Runtime/Mono/MonoBehaviourTests.cpp
  Runtime/Mono/MonoExportUtilityTests.cpp
  Runtime/Mono/MonoManagerTests.cpp
  Runtime/Mono/MonoRuntimeTests.cpp
  Runtime/Mono/MonoScriptTests.cpp
  Runtime/Mono/MonoUtilityTests.cpp
  Runtime/Mono/ScriptArrayTransferTests.cpp
  Runtime/Mono/ScriptFieldTransferTests.cpp
  Runtime/Mono/ScriptPassRunnerTests.cpp
)
