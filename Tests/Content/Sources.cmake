# The engine's own content: the first scene (its meshes, textures, clip and
# sounds) that the engine's tests, the player's pixel tests and the
# benchmarks run on, and the files and helpers every content's data is made
# with (the data files' list, "mainData"'s managers and shaders, scene
# assets, authored clips, the loadable texts). Compiled into the library
# VorlanTestContent, which links only the data builder; a game's content may
# build on it. A test fails when a file of Tests/Content is listed nowhere
# (cmake/CheckContentFiles.cmake).
#
# VORLAN_TEST_CONTENT_SOURCES: the content functions and helpers.
# VORLAN_TEST_CONTENT_HEADERS: their headers.
set(VORLAN_TEST_CONTENT_SOURCES
  Tests/Content/Clips.cpp
  Tests/Content/Content.cpp
  Tests/Content/FirstScene.cpp
  Tests/Content/FirstSceneMeshes.cpp
  Tests/Content/FirstSceneTextures.cpp
  Tests/Content/MainData.cpp
  Tests/Content/Resources.cpp
  Tests/Content/SceneAssets.cpp
  Tests/Content/Shaders.cpp
)
set(VORLAN_TEST_CONTENT_HEADERS
  Tests/Content/Clips.h
  Tests/Content/Content.h
  Tests/Content/ContentNames.h
  Tests/Content/FirstSceneMeshes.h
  Tests/Content/FirstSceneTextures.h
  Tests/Content/MainData.h
  Tests/Content/SceneAssets.h
  Tests/Content/Shaders.h
)
list(APPEND VORLAN_TOOLS_TEST_SOURCES
  Tests/Content/ClipsTests.cpp
)
