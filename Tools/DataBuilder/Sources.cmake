# The data builder: its framework and the engine's own content (the built-in
# resources with their meshes, textures, font and shader texts, the engine's
# other shader texts, the sound synthesiser, the music encoder, and the
# helpers any content builds its objects with). The engine tests' content
# (Tests/Content/Sources.cmake) and a game's are built with it. A game's data
# folder is rebuilt whenever any file listed here changes, and a test fails
# when a file of Tools/DataBuilder is listed nowhere
# (cmake/CheckContentFiles.cmake).
#
# VORLAN_DATA_BUILDER_SOURCES: compiled into the library VorlanDataBuilder,
#   which does not depend on any game's content.
# VORLAN_DATA_BUILDER_HEADERS: its headers.
# VORLAN_DATA_BUILDER_INPUTS: files the builder reads while it runs (the
#   engine's shader texts): not compiled, so listed here for the data to
#   depend on them.
set(VORLAN_DATA_BUILDER_SOURCES
  Tools/DataBuilder/BuiltinFont.cpp
  Tools/DataBuilder/BuiltinMeshes.cpp
  Tools/DataBuilder/BuiltinResources.cpp
  Tools/DataBuilder/BuiltinSkin.cpp
  Tools/DataBuilder/BuiltinTextures.cpp
  Tools/DataBuilder/ContentHelpers.cpp
  Tools/DataBuilder/DataBuilder.cpp
  Tools/DataBuilder/Music.cpp
  Tools/DataBuilder/ScriptFields.cpp
  Tools/DataBuilder/ShaderAssets.cpp
  Tools/DataBuilder/Sounds.cpp
  Tools/DataBuilder/WebStreamPacker.cpp
)
set(VORLAN_DATA_BUILDER_HEADERS
  Tools/DataBuilder/BuiltinFont.h
  Tools/DataBuilder/BuiltinMeshes.h
  Tools/DataBuilder/BuiltinResources.h
  Tools/DataBuilder/BuiltinSkin.h
  Tools/DataBuilder/BuiltinTextures.h
  Tools/DataBuilder/ContentHelpers.h
  Tools/DataBuilder/DataBuilder.h
  Tools/DataBuilder/Music.h
  Tools/DataBuilder/ScriptFields.h
  Tools/DataBuilder/ShaderAssets.h
  Tools/DataBuilder/Sounds.h
  Tools/DataBuilder/WebStreamPacker.h
)
set(VORLAN_DATA_BUILDER_INPUTS
  Tools/DataBuilder/Shaders/Alpha-Diffuse.shader
  Tools/DataBuilder/Shaders/Font.shader
  Tools/DataBuilder/Shaders/GUI-Texture.shader
  Tools/DataBuilder/Shaders/Normal-Diffuse.shader
  Tools/DataBuilder/Shaders/Normal-VertexLit.shader
  Tools/DataBuilder/Shaders/Particle-Additive.shader
  Tools/DataBuilder/Shaders/Projector-Multiply.shader
  Tools/DataBuilder/Shaders/Skybox-SixFaces.shader
)
list(APPEND VORLAN_TOOLS_TEST_SOURCES
  Tools/DataBuilder/BuiltinFontTests.cpp
  Tools/DataBuilder/BuiltinMeshesTests.cpp
  Tools/DataBuilder/BuiltinResourcesTests.cpp
  Tools/DataBuilder/ContentHelpersTests.cpp
  Tools/DataBuilder/DataBuilderTests.cpp
  Tools/DataBuilder/ScriptFieldsTests.cpp
  Tools/DataBuilder/WebStreamPackerTests.cpp
)
# Drawn on the headless surface: with the shader library's tests.
list(APPEND VORLAN_SHADER_TEST_SOURCES
  Tools/DataBuilder/ShadersPixelTests.cpp
)
