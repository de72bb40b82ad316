# The data builder (Tools/DataBuilder/Sources.cmake; the game's content
# functions it builds are listed by Game/Content/Sources.cmake), and the dump
# tool's library. The libraries, executables and the data they build are
# made in Tools/CMakeLists.txt.
include(Tools/DataBuilder/Sources.cmake)
set(VORLAN_DUMP_SOURCES
  Tools/Dump/SerializedFileDump.cpp
)
list(APPEND VORLAN_TOOLS_TEST_SOURCES
  Tools/Dump/SerializedFileDumpTests.cpp
)
