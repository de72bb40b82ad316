# The GUI, fonts and text: the immediate-mode GUI (Runtime/GUI), the screen
# overlays (Runtime/Camera/RenderLayers) and the fonts and text meshes
# (Runtime/Filters/Misc).
list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Camera/RenderLayers/GUIElement.cpp
  Runtime/Camera/RenderLayers/GUILayer.cpp
  Runtime/Camera/RenderLayers/GUIText.cpp
  Runtime/Camera/RenderLayers/GUITexture.cpp
  Runtime/Camera/RenderLayers/RenderLayer.cpp
  Runtime/Filters/Misc/Font.cpp
  Runtime/Filters/Misc/TextMesh.cpp
  Runtime/Filters/Misc/TextMeshGenerator.cpp
  Runtime/Filters/Misc/TextMeshGenerator2.cpp
  Runtime/Filters/Misc/UTF16String.cpp
  Runtime/GUI/GUIClasses.cpp
  Runtime/GUI/GUIClip.cpp
  Runtime/GUI/GUIManager.cpp
  Runtime/GUI/GUIStyle.cpp
)
# The internal calls of fonts, text meshes, GUI elements and screen drawing.
set(VORLAN_GUI_BINDINGS_SOURCES
  Runtime/Camera/RenderLayers/GUIElementBindings.cpp
  Runtime/Filters/Misc/FontBindings.cpp
  Runtime/GUI/GUIBindings.cpp
  Runtime/GUI/HandlesBindings.cpp
)
list(APPEND VORLAN_BINDINGS_SOURCES ${VORLAN_GUI_BINDINGS_SOURCES})
list(APPEND VORLAN_ENGINE_SOURCES ${VORLAN_GUI_BINDINGS_SOURCES})
set_source_files_properties(${VORLAN_GUI_BINDINGS_SOURCES} PROPERTIES COMPILE_OPTIONS -Wmissing-declarations)
list(APPEND VORLAN_GUI_TEST_SOURCES
  Runtime/GUI/GUIClassesTests.cpp
)
list(APPEND VORLAN_GUI_ENGINE_TEST_SOURCES
  Runtime/GUI/GUITestSupport.h
  Runtime/Camera/RenderLayers/GUILayerTests.cpp
  Runtime/Camera/RenderLayers/GUITexturePixelTests.cpp
  Runtime/Camera/RenderLayers/GUITextureTests.cpp
  Runtime/Camera/RenderLayers/GUITextTests.cpp
  Runtime/Filters/Misc/FontTests.cpp
  Runtime/Filters/Misc/TextMeshGenerator2Tests.cpp
  Runtime/Filters/Misc/TextMeshGeneratorTests.cpp
  Runtime/Filters/Misc/TextMeshTests.cpp
  Runtime/Filters/Misc/TextMeshPixelTests.cpp
  Runtime/GUI/GUIClipTests.cpp
  Runtime/GUI/GUIManagerTests.cpp
  Runtime/GUI/GUIStylePixelTests.cpp
  Runtime/GUI/GUIStyleTests.cpp
)
