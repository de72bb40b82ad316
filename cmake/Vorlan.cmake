# Helpers shared by the test, benchmark and fuzz folders.

# vorlan_add_test_executable(NAME SOURCES...): one GoogleTest executable per
# subsystem, registered with CTest test by test, linking the whole engine.
function(vorlan_add_test_executable name)
  vorlan_add_room_test_executable(${name} VorlanEngine ${ARGN})
endfunction()

# vorlan_add_room_test_executable(NAME LIBRARY SOURCES...): the same, linking
# only LIBRARY (a room's library, with the libraries its rooms declare).
function(vorlan_add_room_test_executable name library)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE ${library} VorlanTestSupport GTest::gtest GTest::gtest_main)
  # Tests find their committed data (fixtures, corpora) from the source root.
  target_compile_definitions(${name} PRIVATE VORLAN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  include(GoogleTest)
  # A test may start the managed runtime (Managed/Managed.cmake).
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 ENVIRONMENT "${VORLAN_MONO_LEAK_SUPPRESSIONS}")
endfunction()
