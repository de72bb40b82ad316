# The engine's rooms, from the bottom: each room is a set of folders (and
# single files where a folder is split between rooms) with the rooms it may
# include, all of them listed above it. A file may include headers of its own
# room and of the rooms its room declares, nothing else; cmake/CheckLayers.cmake
# checks every include of the tree against this table. A room lower down
# reaches one higher up only through an interface the higher one installs
# (Runtime/Utilities/Service.h).
#
# Each room belongs to one static library, which links only the libraries of
# the rooms it declares (a room declares only rooms it includes: the check
# warns on the others). No library holds more than a quarter of the engine's
# lines (the check fails otherwise).
#
# Where a new file goes: into the folder of its subsystem; it then belongs to
# that folder's room. A path belongs to the room of the longest prefix listed
# below; prefixes without a trailing slash place single files (any extension)
# in a room other than their folder's. Test sources beside the engine code
# (*Tests.cpp, *TestSupport.h and .cpp, *TestHelpers.h) belong to the tools
# room, those of the game (under Game/) to the game's.
#
# vorlan_room(NAME LIBRARY <target or none> PATHS <prefixes> INCLUDES <rooms>)

set(VORLAN_ROOMS)
macro(vorlan_room name)
  cmake_parse_arguments(VORLAN_ROOM_ARG "" "LIBRARY" "PATHS;INCLUDES" ${ARGN})
  list(APPEND VORLAN_ROOMS ${name})
  set(VORLAN_ROOM_LIBRARY_${name} ${VORLAN_ROOM_ARG_LIBRARY})
  set(VORLAN_ROOM_PATHS_${name} ${VORLAN_ROOM_ARG_PATHS})
  set(VORLAN_ROOM_INCLUDES_${name} ${VORLAN_ROOM_ARG_INCLUDES})
endmacro()

# Utilities, math and geometry.
vorlan_room(foundation LIBRARY VorlanFoundation
  PATHS
    Runtime/Utilities/
    Runtime/Math/
    Runtime/Geometry/
  INCLUDES)

# Objects, the class table, game objects, components, messages, transforms,
# behaviours, tags and layers, and the transfer protocol every class
# describes its data with (transfer functions, type trees, file caches, the
# bounded reader of stored metadata).
vorlan_room(core LIBRARY VorlanCore
  PATHS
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
  INCLUDES foundation)

# Serialized files, the persistent manager, transfer utilities, web streams.
vorlan_room(serialize LIBRARY VorlanSerialize
  PATHS
    Runtime/Serialize/
  INCLUDES foundation core)

# The settings managers, time, delayed calls, resources, text assets, asset
# bundles and preferences; keyframed curves (stored by scripts, evaluated by
# animation and particles); and the seams through which the rooms below the
# subsystems reach animation, physics, audio, the GUI, particles, the
# scripts (the built-in scripts' assets) and the player (its graphics).
vorlan_room(services LIBRARY VorlanServices
  PATHS
    Runtime/Misc/
    Runtime/BaseClasses/DelayedCallManager.
    Runtime/Animation/AnimationCurve.
    Runtime/Animation/AnimationInterface.h
    Runtime/Dynamics/PhysicsInterface.h
    Runtime/Audio/AudioInterface.h
    Runtime/GUI/GUIInterface.h
    Runtime/Filters/Particles/ParticleInterface.h
  INCLUDES foundation core serialize)

# Touches, the accelerometer, input events, axes and the input manager.
vorlan_room(input LIBRARY VorlanInput
  PATHS
    Runtime/Input/
  INCLUDES foundation core services)

# The words of the shader language that the graphics device speaks too:
# shader property names, the values written as constants or property names
# (whose evaluation against the current shader, Vec4.cpp, is rendering's),
# a pass's texture stage, and the shader errors.
vorlan_room(shadervocabulary LIBRARY VorlanDevice
  PATHS
    External/duvaveviz/Library/FastPropertyName.
    External/duvaveviz/Library/Vec4.h
    External/duvaveviz/Library/TextureBinding.h
    External/duvaveviz/Library/DuvaveVizErrors.
  INCLUDES foundation)

# The graphics device over OpenGL ES, its capabilities, vertex buffers and
# their channel assignments, and the image formats and decoders it uploads
# from. It reaches the shaders' texture environments through a seam
# (TextureBindingInterface.h).
vorlan_room(device LIBRARY VorlanDevice
  PATHS
    Runtime/GfxDevice/
    External/Blitter/
    External/PVRTC/
    External/duvaveviz/Library/ChannelAssigns.
    Runtime/Graphics/DXTDecompression.
    Runtime/Graphics/Image.
    Runtime/Graphics/JpegMemorySource.
    Runtime/Graphics/TextureFormat.
  INCLUDES foundation services shadervocabulary)

# Textures and their PNG and JPEG decoding, render textures and the hook
# through which the player reaches them, cameras, culling, the render loop,
# lights, shaders and the shader language (with the parameters its program
# blocks declare), materials, meshes and skinning, and the render layers'
# base class that cameras draw.
vorlan_room(rendering LIBRARY VorlanRendering
  PATHS
    Runtime/Graphics/
    Runtime/GfxDevice/GpuProgramParameters.
    Runtime/GfxDevice/RenderTextureInterface.
    Runtime/Camera/
    Runtime/Camera/RenderLayers/RenderLayer.
    Runtime/Shaders/
    External/duvaveviz/
    Runtime/Filters/Mesh/
    Runtime/Filters/Deformation/
  INCLUDES foundation core serialize services shadervocabulary device)

# The script host and the script API's bindings of the rooms above, web
# downloads and the networking stubs; the game-object utilities, which add,
# remove and find components knowing script classes and their required
# components.
vorlan_room(scripts LIBRARY VorlanScripts
  PATHS
    Runtime/Misc/GameObjectUtility.
    Runtime/Mono/
    Runtime/Export/
    Runtime/Network/
  INCLUDES foundation core serialize services input shadervocabulary device rendering)

# Animation clips, states, curve binding and blending, the Animation
# component and its manager, and their bindings.
vorlan_room(animation LIBRARY VorlanAnimation
  PATHS
    Runtime/Animation/
    Runtime/Export/Generated/AnimationBindings.
    Runtime/Export/Generated/AnimationCurveBindings.
  INCLUDES foundation core serialize services shadervocabulary rendering scripts)

# Our physics kit over Bullet: the classes, descriptors and callbacks the
# physics integration calls. Bullet is linked here and nowhere else.
vorlan_room(physicskit LIBRARY VorlanPhysicsKit
  PATHS
    External/PhysicsKit/
  INCLUDES foundation)

# Physics over the physics kit, and its bindings.
vorlan_room(physics LIBRARY VorlanPhysics
  PATHS
    Runtime/Dynamics/
    Runtime/Export/Generated/PhysicsBindings.
  INCLUDES foundation core services rendering scripts physicskit)

# Sound over OpenAL, music over our audio queue, and their bindings.
vorlan_room(audio LIBRARY VorlanAudio
  PATHS
    Runtime/Audio/
    External/AudioQueue/
    Runtime/Export/Generated/AudioBindings.
  INCLUDES foundation core services scripts)

# Fonts, text meshes, screen overlays (GUI elements and the GUI layer) and the
# immediate-mode GUI, and their bindings.
vorlan_room(gui LIBRARY VorlanGUI
  PATHS
    Runtime/GUI/
    Runtime/Camera/RenderLayers/
    Runtime/Filters/Misc/
    Runtime/Export/Generated/GUIBindings.
  INCLUDES foundation core services input device rendering scripts)

# Particle systems, line and trail renderers, and their bindings.
vorlan_room(particles LIBRARY VorlanParticles
  PATHS
    Runtime/Filters/Particles/
    Runtime/Filters/Misc/LineRenderer.
    Runtime/Filters/Misc/TrailRenderer.
    Runtime/Filters/Misc/LineBuilder.
    Runtime/Export/Generated/ParticleBindings.
  INCLUDES foundation core services device rendering scripts physics)

# The player: start-up and shutdown, the player loop, level loading, saving
# and loading the data files, the class registration of every subsystem, the
# internal calls' registration tables and the bindings of the application's
# levels, the list of the seams it needs; its graphics (the window rectangle passed to the render manager,
# PNG files) and the screenshots.
vorlan_room(player LIBRARY VorlanPlayer
  PATHS
    Runtime/Misc/CaptureScreenshot.
    Runtime/Misc/Player.
    Runtime/Misc/PlayerGraphics.
    Runtime/Misc/PlayerLoop.
    Runtime/Misc/RequiredServices.
    Runtime/Misc/LevelLoading.
    Runtime/Misc/SaveAndLoadHelper.
    Runtime/Misc/EngineInternalCalls.
    Runtime/Export/Generated/ApplicationBindings.
  INCLUDES foundation core serialize services input device rendering scripts animation physics audio gui particles)

# The Linux application shell.
vorlan_room(shell LIBRARY VorlanShell
  PATHS
    PlatformDependent/
  INCLUDES foundation core services input device scripts audio player)

# The data builder, the dump tool, the engine tests' content; and every
# test, benchmark and fuzz target of the engine, which may include anything
# of the engine but nothing of the game.
vorlan_room(tools LIBRARY none
  PATHS
    Tools/
    Tests/
    Benchmarks/
    Fuzz/
  INCLUDES foundation core serialize services input shadervocabulary device rendering scripts animation physicskit physics audio gui particles player shell)

# The game: its content, its tests and its benchmarks, built on the engine,
# its tests and its tools (the engine builds and tests without it).
vorlan_room(game LIBRARY none
  PATHS
    Game/
  INCLUDES foundation core serialize services input shadervocabulary device rendering scripts animation physicskit physics audio gui particles player shell tools)

# vorlan_room_of(PATH OUT): the room of a path relative to the source root,
# or "" when it lies in no room.
function(vorlan_room_of path out)
  if(path MATCHES "^Game/")
    set(${out} game PARENT_SCOPE)
    return()
  endif()
  if(path MATCHES "(Tests\\.cpp|TestSupport\\.(h|cpp)|TestHelpers\\.h)$")
    set(${out} tools PARENT_SCOPE)
    return()
  endif()
  set(best "")
  set(bestLength -1)
  foreach(room IN LISTS VORLAN_ROOMS)
    foreach(prefix IN LISTS VORLAN_ROOM_PATHS_${room})
      string(LENGTH "${prefix}" length)
      if(length GREATER bestLength)
        string(SUBSTRING "${path}" 0 ${length} head)
        if(head STREQUAL prefix)
          set(best ${room})
          set(bestLength ${length})
        endif()
      endif()
    endforeach()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()
