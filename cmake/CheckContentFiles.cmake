# Fails when a file of Tools/DataBuilder, Tests/Content or (where the tree has
# a game) Game/Content is not listed in its folder's Sources.cmake (a content source, a shared header or an input the
# builder reads), or a listed file does not exist: the data folder depends
# only on the listed files, so an unlisted one would change the data without
# rebuilding it. Run as a script:
#
#   cmake -DROOT=<source root> -P cmake/CheckContentFiles.cmake
#
# Tests beside the content (*Tests.cpp, *TestSupport.h), Sources.cmake itself, and the
# game's builder program and the builder's determinism check (compiled into,
# or run on, vorlan-build, which the data depends on) are not listed.
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED ROOT)
  message(FATAL_ERROR "CheckContentFiles: pass -DROOT=<source root>")
endif()

set(VORLAN_TOOLS_TEST_SOURCES)
set(VORLAN_SHADER_TEST_SOURCES)
include(${ROOT}/Tools/DataBuilder/Sources.cmake)
include(${ROOT}/Tests/Content/Sources.cmake)
# Each folder with the lists of its Sources.cmake.
set(Tools/DataBuilder_LISTED ${VORLAN_DATA_BUILDER_SOURCES} ${VORLAN_DATA_BUILDER_HEADERS} ${VORLAN_DATA_BUILDER_INPUTS})
set(Tests/Content_LISTED ${VORLAN_TEST_CONTENT_SOURCES} ${VORLAN_TEST_CONTENT_HEADERS})
set(folders Tools/DataBuilder Tests/Content)
if(EXISTS ${ROOT}/Game/Content/Sources.cmake)
  include(${ROOT}/Game/Content/Sources.cmake)
  set(Game/Content_LISTED ${VORLAN_CONTENT_SOURCES} ${VORLAN_CONTENT_HEADERS} ${VORLAN_CONTENT_INPUTS})
  list(APPEND folders Game/Content)
endif()
set(unlisted Game/Content/BuilderMain.cpp Tools/DataBuilder/CompareBuilds.sh)

set(problems)
set(count 0)
foreach(folder IN LISTS folders)
  set(listed ${${folder}_LISTED})
  file(GLOB_RECURSE present RELATIVE "${ROOT}" "${ROOT}/${folder}/*")
  foreach(file IN LISTS present)
    if(file MATCHES "(Tests\\.cpp|TestSupport\\.h)$" OR file STREQUAL "${folder}/Sources.cmake" OR file IN_LIST unlisted)
      continue()
    endif()
    if(NOT file IN_LIST listed)
      list(APPEND problems "${file} is not listed in ${folder}/Sources.cmake")
    endif()
  endforeach()
  foreach(file IN LISTS listed)
    if(IS_ABSOLUTE "${file}")
      continue()
    endif()
    if(NOT EXISTS "${ROOT}/${file}")
      list(APPEND problems "${file} is listed in ${folder}/Sources.cmake but does not exist")
    endif()
  endforeach()
  list(LENGTH listed folderCount)
  math(EXPR count "${count} + ${folderCount}")
endforeach()

if(problems)
  list(JOIN problems "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "${count} content files listed")
