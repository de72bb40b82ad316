# The GUI, fonts and text: the immediate-mode GUI (Runtime/GUI), the screen
# overlays (Runtime/Camera/RenderLayers) and the fonts and text meshes
# (Runtime/Filters/Misc). Their tests form the GUI test executable.
list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Filters/Misc/Font.cpp
  Runtime/Filters/Misc/TextMesh.cpp
  Runtime/Filters/Misc/TextMeshGenerator.cpp
  Runtime/GUI/GUIClasses.cpp
)
# The internal calls of fonts and text meshes.
set(VORLAN_GUI_BINDINGS_SOURCES
  Runtime/Filters/Misc/FontBindings.cpp
)
list(APPEND VORLAN_BINDINGS_SOURCES ${VORLAN_GUI_BINDINGS_SOURCES})
list(APPEND VORLAN_ENGINE_SOURCES ${VORLAN_GUI_BINDINGS_SOURCES})
set_source_files_properties(${VORLAN_GUI_BINDINGS_SOURCES} PROPERTIES COMPILE_OPTIONS -Wmissing-declarations)
set(VORLAN_GUI_TEST_SOURCES
  Runtime/Filters/Misc/FontTests.cpp
  Runtime/Filters/Misc/TextMeshGeneratorTests.cpp
  Runtime/Filters/Misc/TextMeshTests.cpp
  Runtime/Filters/Misc/TextMeshPixelTests.cpp
)
