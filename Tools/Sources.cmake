# The data builder (Tools/DataBuilder/Sources.cmake), the content of the
# engine's tests built with it (Tests/Content/Sources.cmake), and the dump
# tool's library. The libraries, executables and the data they build are
# made in Tools/CMakeLists.txt.
include(Tools/DataBuilder/Sources.cmake)
set(VORLAN_DUMP_SOURCES
  Tools/Dump/SerializedFileDump.cpp
)
list(APPEND VORLAN_TOOLS_TEST_SOURCES
  Tools/Dump/SerializedFileDumpTests.cpp
)
