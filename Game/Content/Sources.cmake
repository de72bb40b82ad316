# The game's content: everything the game's data files are made from. The data
# folder is rebuilt whenever any file listed here changes (Tools/CMakeLists.txt),
# and a test fails when a file of Game/Content is listed nowhere.
#
# VORLAN_CONTENT_SOURCES: the content functions, compiled into the data
#   builder.
# VORLAN_CONTENT_HEADERS: the headers they share (names, helpers).
# VORLAN_CONTENT_INPUTS: files the builder reads while it runs (shader texts,
#   images, fonts, script assemblies, ...): not compiled, so listed here for
#   the data to depend on them. Paths from the project root, or absolute for
#   files made by the build.
set(VORLAN_CONTENT_SOURCES
  Game/Content/BuiltinFont.cpp
  Game/Content/BuiltinResources.cpp
  Game/Content/Content.cpp
  Game/Content/ContentHelpers.cpp
  Game/Content/FirstScene.cpp
  Game/Content/MainData.cpp
  Game/Content/Meshes.cpp
  Game/Content/Music.cpp
  Game/Content/Resources.cpp
  Game/Content/ScriptFields.cpp
  Game/Content/Shaders.cpp
  Game/Content/Sounds.cpp
  Game/Content/Textures.cpp
)
set(VORLAN_CONTENT_HEADERS
  Game/Content/BuiltinFont.h
  Game/Content/Content.h
  Game/Content/ContentHelpers.h
  Game/Content/ContentNames.h
  Game/Content/Meshes.h
  Game/Content/Music.h
  Game/Content/ScriptFields.h
  Game/Content/Shaders.h
  Game/Content/Sounds.h
  Game/Content/Textures.h
)
set(VORLAN_CONTENT_INPUTS
  Game/Content/Shaders/Alpha-Diffuse.shader
  Game/Content/Shaders/Font.shader
  Game/Content/Shaders/GUI-Texture.shader
  Game/Content/Shaders/Normal-Diffuse.shader
  Game/Content/Shaders/Normal-VertexLit.shader
  Game/Content/Shaders/Particle-Additive.shader
  Game/Content/Shaders/Projector-Multiply.shader
)
list(APPEND VORLAN_TOOLS_TEST_SOURCES
  Game/Content/ContentHelpersTests.cpp
  Game/Content/MeshesTests.cpp
  Game/Content/ScriptFieldsTests.cpp
  Game/Content/ShadersTests.cpp
)
# Drawn on the headless surface: with the shader library's tests.
list(APPEND VORLAN_SHADER_TEST_SOURCES
  Game/Content/ShadersPixelTests.cpp
)
