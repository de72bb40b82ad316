# Web downloads.
list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Export/CurlLibrary.cpp
  Runtime/Export/WWW.cpp
  Runtime/Export/WWWCurl.cpp
)
list(APPEND VORLAN_PLAYER_TEST_SOURCES
  Runtime/Export/WWWTests.cpp
)

# The script API's native bindings: the native functions of the internal
# calls, each file declaring the functions it defines through the generated
# InternalCallDeclarations.h. The registration tables and the managed
# declarations are generated from InternalCalls.txt (cmake/InternalCalls.cmake);
# the generator checks that every bound native function is defined in one of
# these files.
set(VORLAN_BINDINGS_SOURCES
  Runtime/Export/Generated/AnimationBindings.cpp
  Runtime/Export/Generated/AnimationCurveBindings.cpp
  Runtime/Export/Generated/ApplicationBindings.cpp
  Runtime/Export/Generated/BindingConventions.cpp
  Runtime/Export/Generated/CameraBindings.cpp
  Runtime/Export/Generated/ComponentBindings.cpp
  Runtime/Export/Generated/GraphicsBindingSupport.cpp
  Runtime/Export/Generated/LightBindings.cpp
  Runtime/Export/Generated/MaterialBindings.cpp
  Runtime/Export/Generated/MathBindings.cpp
  Runtime/Export/Generated/MeshBindings.cpp
  Runtime/Export/Generated/MonoMaterialPropertyBlock.cpp
  Runtime/Export/Generated/NetworkingBindings.cpp
  Runtime/Export/Generated/ParticleBindings.cpp
  Runtime/Export/Generated/ObjectBindings.cpp
  Runtime/Export/Generated/PlayerPrefsBindings.cpp
  Runtime/Export/Generated/RendererBindings.cpp
  Runtime/Export/Generated/ResourceBindings.cpp
  Runtime/Export/Generated/ScreenGraphicsBindings.cpp
  Runtime/Export/Generated/SystemInfoBindings.cpp
  Runtime/Export/Generated/TextureBindings.cpp
  Runtime/Export/Generated/TimeInputDebugBindings.cpp
  Runtime/Export/Generated/TransformBindings.cpp
  Runtime/Export/Generated/WWWBindings.cpp
  Runtime/Export/Generated/iPhoneInputBindings.cpp
)
list(APPEND VORLAN_ENGINE_SOURCES ${VORLAN_BINDINGS_SOURCES})
# A definition that differs from its generated declaration is an error here,
# not a missing symbol at link time.
set_source_files_properties(${VORLAN_BINDINGS_SOURCES} PROPERTIES COMPILE_OPTIONS -Wmissing-declarations)
list(APPEND VORLAN_SCRIPTHOST_TEST_SOURCES
  Runtime/Export/Generated/AnimationCurveBindingsTests.cpp
  Runtime/Export/Generated/BindingConventionsTests.cpp
  Runtime/Export/Generated/InternalCallTableTests.cpp
  Runtime/Export/Generated/MathBindingsTests.cpp
  Runtime/Export/Generated/ObjectBindingsTests.cpp
  Runtime/Export/Generated/ScreenGraphicsBindingsTests.cpp
)
