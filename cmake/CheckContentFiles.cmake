# Fails when a file of Game/Content is not listed in Game/Content/Sources.cmake
# (a content source, a shared header or an input the builder reads), or a
# listed file does not exist: the data folder depends only on the listed
# files, so an unlisted one would change the data without rebuilding it. Run
# as a script:
#
#   cmake -DROOT=<source root> -P cmake/CheckContentFiles.cmake
#
# Tests beside the content (*Tests.cpp) and Sources.cmake itself are not data
# sources.
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED ROOT)
  message(FATAL_ERROR "CheckContentFiles: pass -DROOT=<source root>")
endif()

set(VORLAN_TOOLS_TEST_SOURCES)
include(${ROOT}/Game/Content/Sources.cmake)
set(listed ${VORLAN_CONTENT_SOURCES} ${VORLAN_CONTENT_HEADERS} ${VORLAN_CONTENT_INPUTS})

file(GLOB_RECURSE present RELATIVE "${ROOT}" "${ROOT}/Game/Content/*")
set(problems)
foreach(file IN LISTS present)
  if(file MATCHES "Tests\\.cpp$" OR file STREQUAL "Game/Content/Sources.cmake")
    continue()
  endif()
  if(NOT file IN_LIST listed)
    list(APPEND problems "${file} is not listed in Game/Content/Sources.cmake")
  endif()
endforeach()
foreach(file IN LISTS listed)
  if(IS_ABSOLUTE "${file}")
    continue()
  endif()
  if(NOT EXISTS "${ROOT}/${file}")
    list(APPEND problems "${file} is listed in Game/Content/Sources.cmake but does not exist")
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n" text)
  message(FATAL_ERROR "${text}")
endif()
list(LENGTH listed count)
message(STATUS "${count} content files listed")
