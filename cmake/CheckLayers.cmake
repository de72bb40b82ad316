# Checks every include of the tree against the room table (Rooms.cmake): a
# file may include headers of its own room and of the rooms its room
# declares. Run as a script:
#
#   cmake -DROOT=<source root> -P cmake/CheckLayers.cmake
#
# ROOT may be relative to the current folder. What is read: every source file
# (.h, .hpp, .inl, .def, .c, .cc, .cpp, and the scanner's and grammar's .l and
# .y) under Runtime/, External/ and PlatformDependent/ and under the rooms'
# other folders. Each include is resolved as the compiler resolves it, the
# source root being the project's include folder: a quoted one from the
# including file's folder, then from ROOT; an angle-bracket one from ROOT.
# Includes that resolve to no file of ROOT (system and package headers) are
# not checked.
#
# The check fails on:
# - an include of a room that the including file's room does not declare;
# - a source file under Runtime/, External/ or PlatformDependent/ that lies in
#   no room (a new file belongs to a room before it builds);
# - a room that declares a room the table does not list above it (the rooms
#   are listed from the bottom, so the libraries cannot link in a circle);
# - a library that holds more than a quarter of the engine's lines (the lines
#   of the source files that lie in the rooms of the engine's libraries, the
#   tests not counted).
# It warns on a room it declares that a room never includes: the library
# then links one it does not need.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "CheckLayers: pass -DROOT=<source root>")
endif()
file(REAL_PATH "${ROOT}" ROOT)
include(${ROOT}/cmake/Rooms.cmake)

set(sourcePatterns h hpp inl def c cc cpp l y)

# The room of a path, remembered per path.
function(room_of path out)
  if(DEFINED ROOM_OF_${path})
    set(${out} "${ROOM_OF_${path}}" PARENT_SCOPE)
    return()
  endif()
  vorlan_room_of("${path}" room)
  set(ROOM_OF_${path} "${room}" PARENT_SCOPE)
  set(${out} "${room}" PARENT_SCOPE)
endfunction()

set(failures 0)

# The table itself: every declared room is a room listed above.
set(listed)
foreach(room IN LISTS VORLAN_ROOMS)
  foreach(declared IN LISTS VORLAN_ROOM_INCLUDES_${room})
    if(NOT declared IN_LIST listed)
      if(declared IN_LIST VORLAN_ROOMS)
        message("room ${room} declares ${declared}, which the table lists below it (cmake/Rooms.cmake lists the rooms from the bottom)")
      else()
        message("room ${room} declares ${declared}, which is no room (cmake/Rooms.cmake)")
      endif()
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
  list(APPEND listed ${room})
endforeach()

set(folders "${ROOT}/Runtime/" "${ROOT}/External/" "${ROOT}/PlatformDependent/")
foreach(room IN LISTS VORLAN_ROOMS)
  foreach(prefix IN LISTS VORLAN_ROOM_PATHS_${room})
    if(prefix MATCHES "/$" AND IS_DIRECTORY "${ROOT}/${prefix}")
      list(APPEND folders "${ROOT}/${prefix}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES folders)

set(files)
foreach(folder IN LISTS folders)
  set(globs)
  foreach(extension IN LISTS sourcePatterns)
    list(APPEND globs "${folder}*.${extension}")
  endforeach()
  file(GLOB_RECURSE found RELATIVE "${ROOT}" ${globs})
  list(APPEND files ${found})
endforeach()
list(REMOVE_DUPLICATES files)
list(SORT files)
list(LENGTH files fileCount)
if(fileCount EQUAL 0)
  message(FATAL_ERROR "CheckLayers: no source file found under ${ROOT}: is ROOT the source root?")
endif()

set(checked 0)
set(libraries)
set(engineLines 0)
foreach(room IN LISTS VORLAN_ROOMS)
  set(USED_${room})
  set(library ${VORLAN_ROOM_LIBRARY_${room}})
  if(NOT library STREQUAL "none" AND NOT library IN_LIST libraries)
    list(APPEND libraries ${library})
    set(LINES_${library} 0)
  endif()
endforeach()
foreach(file IN LISTS files)
  room_of("${file}" fileRoom)
  if(fileRoom STREQUAL "")
    message("${file} lies in no room: place its folder or the file in cmake/Rooms.cmake")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  set(library ${VORLAN_ROOM_LIBRARY_${fileRoom}})
  if(NOT library STREQUAL "none")
    file(READ "${ROOT}/${file}" content)
    string(REGEX REPLACE "[^\n]+" "" newlines "${content}")
    string(LENGTH "${newlines}" lineCount)
    math(EXPR LINES_${library} "${LINES_${library}} + ${lineCount}")
    math(EXPR engineLines "${engineLines} + ${lineCount}")
  endif()
  get_filename_component(fileFolder "${file}" DIRECTORY)
  file(STRINGS "${ROOT}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(included "${CMAKE_MATCH_1}")
      if(EXISTS "${ROOT}/${fileFolder}/${included}" AND NOT IS_DIRECTORY "${ROOT}/${fileFolder}/${included}")
        file(REAL_PATH "${ROOT}/${fileFolder}/${included}" target)
        file(RELATIVE_PATH target "${ROOT}" "${target}")
      elseif(EXISTS "${ROOT}/${included}" AND NOT IS_DIRECTORY "${ROOT}/${included}")
        set(target "${included}")
      else()
        continue()
      endif()
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
      set(included "${CMAKE_MATCH_1}")
      if(EXISTS "${ROOT}/${included}" AND NOT IS_DIRECTORY "${ROOT}/${included}")
        set(target "${included}")
      else()
        continue()
      endif()
    else()
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    room_of("${target}" targetRoom)
    if(targetRoom STREQUAL "" OR targetRoom STREQUAL fileRoom)
      continue()
    endif()
    if(targetRoom IN_LIST VORLAN_ROOM_INCLUDES_${fileRoom})
      if(NOT targetRoom IN_LIST USED_${fileRoom})
        list(APPEND USED_${fileRoom} ${targetRoom})
      endif()
      continue()
    endif()
    message("${file} (${fileRoom}) includes ${target} (${targetRoom}): the room does not declare it")
    math(EXPR failures "${failures} + 1")
  endforeach()
endforeach()

# Declared rooms that no file of the room includes. The tools and game rooms may
# include anything and declares every room for that.
set(unused 0)
foreach(room IN LISTS VORLAN_ROOMS)
  if(room STREQUAL "tools" OR room STREQUAL "game")
    continue()
  endif()
  foreach(declared IN LISTS VORLAN_ROOM_INCLUDES_${room})
    if(NOT declared IN_LIST USED_${room})
      message(WARNING "room ${room} declares ${declared} but includes nothing of it: take it out of its INCLUDES (cmake/Rooms.cmake)")
      math(EXPR unused "${unused} + 1")
    endif()
  endforeach()
endforeach()

# No library holds more than a quarter of the engine's lines.
set(largest "")
set(largestLines -1)
foreach(library IN LISTS libraries)
  if(LINES_${library} GREATER largestLines)
    set(largest ${library})
    set(largestLines ${LINES_${library}})
  endif()
  math(EXPR fourTimes "${LINES_${library}} * 4")
  if(fourTimes GREATER engineLines)
    message("library ${library} holds ${LINES_${library}} of the engine's ${engineLines} lines, more than a quarter: move a room of it into a library of its own (cmake/Rooms.cmake)")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(engineLines GREATER 0)
  math(EXPR largestPermille "(${largestLines} * 2000 / ${engineLines} + 1) / 2")
  math(EXPR largestPercent "${largestPermille} / 10")
  math(EXPR largestTenth "${largestPermille} % 10")
else()
  set(largestPercent 0)
  set(largestTenth 0)
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "CheckLayers: ${failures} fault(s) against the room table")
endif()
list(LENGTH VORLAN_ROOMS roomCount)
message("Rooms: ${roomCount} rooms, ${fileCount} files, ${checked} project includes, every one declared; ${unused} declared room(s) unused; the largest library, ${largest}, holds ${largestLines} of the engine's ${engineLines} lines (${largestPercent}.${largestTenth}%)")
