list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Utilities/LogAssert.cpp
  Runtime/Utilities/CopyPaste.cpp
  Runtime/Utilities/File.cpp
  Runtime/Utilities/MemoryPool.cpp
  Runtime/Utilities/Mutex.cpp
  Runtime/Utilities/PathNameUtility.cpp
  Runtime/Utilities/SystemInfo.cpp
  Runtime/Utilities/Thread.cpp
  Runtime/Utilities/TimeSinceStartup.cpp
  Runtime/Utilities/UTF8.cpp
  Runtime/Utilities/Word.cpp
)
list(APPEND VORLAN_FOUNDATION_TEST_SOURCES
  Runtime/Utilities/LogAssertTests.cpp
  Runtime/Utilities/BitUtilityTests.cpp
  Runtime/Utilities/DateTimeTests.cpp
  Runtime/Utilities/delayed_setTests.cpp
  Runtime/Utilities/FileTests.cpp
  Runtime/Utilities/LinkedListTests.cpp
  Runtime/Utilities/MemoryPoolTests.cpp
  Runtime/Utilities/PathNameUtilityTests.cpp
  Runtime/Utilities/ThreadTests.cpp
  Runtime/Utilities/UTF8Tests.cpp
  Runtime/Utilities/vector_setTests.cpp
  Runtime/Utilities/WordTests.cpp
)
