# Helpers shared by the test, benchmark and fuzz folders.

# vorlan_add_test_executable(NAME SOURCES...): one GoogleTest executable per
# subsystem, registered with CTest test by test, linking the whole engine.
function(vorlan_add_test_executable name)
  vorlan_add_room_test_executable(${name} VorlanEngine ${ARGN})
endfunction()

# The headers almost every test includes (GoogleTest, the standard library,
# logging and the object model's transfer protocol), compiled once into one
# precompiled header that every test executable reuses: each test file then
# parses only what is its own.
set(VORLAN_TEST_PRECOMPILED_HEADERS
  <algorithm> <cmath> <cstring> <functional> <map> <memory> <set> <string> <vector>
  <gtest/gtest.h>
  "${PROJECT_SOURCE_DIR}/Runtime/Utilities/LogAssert.h"
  "${PROJECT_SOURCE_DIR}/Runtime/BaseClasses/GameObject.h"
  "${PROJECT_SOURCE_DIR}/Runtime/Graphics/Transform.h"
  "${PROJECT_SOURCE_DIR}/Runtime/Serialize/TransferFunctions/SerializeObject.h"
  "${PROJECT_SOURCE_DIR}/Tests/LogCapture.h")
function(vorlan_test_precompiled_headers)
  if(NOT TARGET VorlanTestPrecompiled)
    add_library(VorlanTestPrecompiled OBJECT ${PROJECT_SOURCE_DIR}/Tests/Precompiled.cpp)
    target_link_libraries(VorlanTestPrecompiled PRIVATE VorlanCore GTest::gtest)
    target_precompile_headers(VorlanTestPrecompiled PRIVATE ${VORLAN_TEST_PRECOMPILED_HEADERS})
  endif()
endfunction()

# vorlan_add_room_test_executable(NAME LIBRARY SOURCES...): the same, linking
# only LIBRARY (a room's library, with the libraries its rooms declare).
function(vorlan_add_room_test_executable name library)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE ${library} VorlanTestSupport GTest::gtest GTest::gtest_main)
  vorlan_test_precompiled_headers()
  target_precompile_headers(${name} REUSE_FROM VorlanTestPrecompiled)
  # Tests find their committed data (fixtures, corpora) from the source root.
  target_compile_definitions(${name} PRIVATE VORLAN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  include(GoogleTest)
  # A test may start the managed runtime (Managed/Managed.cmake).
  # The tests are listed when CTest runs, not at every build.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 ENVIRONMENT "${VORLAN_MONO_LEAK_SUPPRESSIONS}")
endfunction()
