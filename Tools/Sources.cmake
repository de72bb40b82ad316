# The data builder's framework with the game's content functions
# (Game/Content/Sources.cmake), and the dump tool's library. The executables
# and the data they build are made in Tools/CMakeLists.txt.
set(VORLAN_DATA_BUILDER_SOURCES
  ${VORLAN_CONTENT_SOURCES}
  Tools/DataBuilder/DataBuilder.cpp
  Tools/DataBuilder/WebStreamPacker.cpp
)
set(VORLAN_DUMP_SOURCES
  Tools/Dump/SerializedFileDump.cpp
)
list(APPEND VORLAN_TOOLS_TEST_SOURCES
  Tools/DataBuilder/DataBuilderTests.cpp
  Tools/DataBuilder/WebStreamPackerTests.cpp
  Tools/Dump/SerializedFileDumpTests.cpp
)
