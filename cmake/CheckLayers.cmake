# Fails when a source file includes a header of a higher layer (see
# Layers.cmake). Run as a script:
#
#   cmake -DROOT=<source root> -P cmake/CheckLayers.cmake
#
# Every .h and .cpp under the layered folders of ROOT is read; each quoted
# include is resolved from ROOT (the project's include root) or, failing
# that, from the including file's folder. Includes that resolve to no file of
# ROOT (system and package headers) are not checked.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "CheckLayers: pass -DROOT=<source root>")
endif()

set(folders)
foreach(layer IN LISTS VORLAN_LAYERS)
  foreach(prefix IN LISTS VORLAN_LAYER_PATHS_${layer})
    if(prefix MATCHES "/$" AND IS_DIRECTORY "${ROOT}/${prefix}")
      list(APPEND folders "${ROOT}/${prefix}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES folders)

set(files)
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE found RELATIVE "${ROOT}" "${folder}*.h" "${folder}*.cpp")
  list(APPEND files ${found})
endforeach()
list(REMOVE_DUPLICATES files)
list(SORT files)

set(violations 0)
set(checked 0)
foreach(file IN LISTS files)
  vorlan_layer_of("${file}" fileLayer)
  if(fileLayer STREQUAL "")
    continue()
  endif()
  vorlan_layer_index(${fileLayer} fileHeight)
  get_filename_component(fileFolder "${file}" DIRECTORY)
  file(STRINGS "${ROOT}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
    if(EXISTS "${ROOT}/${included}")
      set(target "${included}")
    elseif(EXISTS "${ROOT}/${fileFolder}/${included}")
      file(RELATIVE_PATH target "${ROOT}" "${ROOT}/${fileFolder}/${included}")
    else()
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    vorlan_layer_of("${target}" targetLayer)
    if(targetLayer STREQUAL "")
      continue()
    endif()
    vorlan_layer_index(${targetLayer} targetHeight)
    if(targetHeight GREATER fileHeight)
      message("${file} (${fileLayer}) includes ${target} (${targetLayer})")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH files fileCount)
if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) reach a higher layer")
endif()
message("Layers: ${fileCount} files, ${checked} project includes, none reaches a higher layer")
