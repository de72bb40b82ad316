# The engine's layers, lowest first. Each layer is one static library that
# links only the layers below it, and a file may include headers of its own
# layer or of lower ones only. A lower layer reaches a higher one through an
# interface the higher one installs (Runtime/Utilities/Service.h).
#
#   foundation  utilities, math, geometry
#   core        objects, the class table, game objects, components, messages,
#               transforms, behaviours, tags and layers, and the transfer
#               protocol every class describes its data with (transfer
#               functions, type trees, file caches, the bounded reader of
#               stored metadata)
#   serialize   serialized files, the persistent manager, transfer utilities,
#               web streams
#   runtime     the subsystems: settings, time, input, scene loading and
#               resources, the player and its loop, the script host, graphics
#               and the rest
#   shell       the Linux application shell (PlatformDependent)
#   tools       the data builder, the dump tool, the game's content; and every
#               test, benchmark and fuzz target, which may include anything
#
# A path belongs to the layer of the longest prefix listed below; file-name
# prefixes (no trailing slash) place single files in a layer other than their
# folder's. Test sources beside the engine code (*Tests.cpp, *TestSupport.h,
# *TestHelpers.h) belong to the tools layer.

set(VORLAN_LAYERS foundation core serialize runtime shell tools)

set(VORLAN_LAYER_PATHS_foundation
  Runtime/Utilities/
  Runtime/Math/
  Runtime/Geometry/
)
set(VORLAN_LAYER_PATHS_core
  Runtime/BaseClasses/
  Runtime/Serialize/BoundedReader.
  Runtime/Graphics/Transform.
  Runtime/Graphics/GameObjectBounds.
  Runtime/Serialize/TransferFunctions/
  Runtime/Serialize/CacheWrap.
  Runtime/Serialize/FileCache.
  Runtime/Serialize/MemoryCacher.
  Runtime/Serialize/SerializationFwd.
  Runtime/Serialize/TypeTree.
)
set(VORLAN_LAYER_PATHS_serialize
  Runtime/Serialize/
)
set(VORLAN_LAYER_PATHS_runtime
  Runtime/
  External/
  # Delayed calls run on the time manager's clock.
  Runtime/BaseClasses/DelayedCallManager.
)
set(VORLAN_LAYER_PATHS_shell
  PlatformDependent/
)
set(VORLAN_LAYER_PATHS_tools
  Tools/
  Game/
  Tests/
  Benchmarks/
  Fuzz/
)

# vorlan_layer_of(PATH OUT): the layer of a path relative to the source root,
# or "" when it lies in no layer.
function(vorlan_layer_of path out)
  if(path MATCHES "(Tests\\.cpp|TestSupport\\.h|TestHelpers\\.h)$")
    set(${out} tools PARENT_SCOPE)
    return()
  endif()
  set(best "")
  set(bestLength -1)
  foreach(layer IN LISTS VORLAN_LAYERS)
    foreach(prefix IN LISTS VORLAN_LAYER_PATHS_${layer})
      string(LENGTH "${prefix}" length)
      string(SUBSTRING "${path}" 0 ${length} head)
      if(head STREQUAL prefix AND length GREATER bestLength)
        set(best ${layer})
        set(bestLength ${length})
      endif()
    endforeach()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# vorlan_layer_index(LAYER OUT): the layer's height, 0 for foundation.
function(vorlan_layer_index layer out)
  list(FIND VORLAN_LAYERS "${layer}" index)
  set(${out} ${index} PARENT_SCOPE)
endfunction()
