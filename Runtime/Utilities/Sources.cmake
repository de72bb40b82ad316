list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Utilities/LogAssert.cpp
)
list(APPEND VORLAN_FOUNDATION_TEST_SOURCES
  Runtime/Utilities/LogAssertTests.cpp
)
