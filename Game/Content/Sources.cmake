# The game's content: the data files of the game and the content functions
# that fill them, built with the data builder's helpers and the engine's own
# content (Tools/DataBuilder/Sources.cmake, Tests/Content/Sources.cmake).
# The data folder is rebuilt whenever any file listed here changes
# (Game/CMakeLists.txt), and a test fails when a file of Game/Content is
# listed nowhere.
#
# VORLAN_CONTENT_SOURCES: the content functions, compiled into the library
#   VorlanGameContent, which only the game's builders and tests link.
# VORLAN_CONTENT_HEADERS: the headers they share (names, file list).
# VORLAN_CONTENT_INPUTS: files the builder reads while it runs (the game's
#   own shader texts, ...): not compiled, so listed here for the data to
#   depend on them. Paths from the project root, or absolute for files made
#   by the build.
set(VORLAN_CONTENT_SOURCES
  Game/Content/Content.cpp
  Game/Content/Figures.cpp
  Game/Content/GameArt.cpp
  Game/Content/GameControls.cpp
  Game/Content/GameDebris.cpp
  Game/Content/GameDigits.cpp
  Game/Content/GameHouses.cpp
  Game/Content/GameNames.cpp
  Game/Content/GameOverlays.cpp
  Game/Content/GamePlayer.cpp
  Game/Content/GameScene.cpp
  Game/Content/GameShop.cpp
  Game/Content/GameTitle.cpp
  Game/Content/GameZombie.cpp
  Game/Content/MainData.cpp
  Game/Content/Shaders.cpp
  Game/Content/Sounds/GameSounds.cpp
  Game/Content/StreetArt.cpp
)
set(VORLAN_CONTENT_HEADERS
  Game/Content/Content.h
  Game/Content/ContentNames.h
  Game/Content/Figures.h
  Game/Content/GameArt.h
  Game/Content/GameControls.h
  Game/Content/GameDebris.h
  Game/Content/GameDigits.h
  Game/Content/GameHouses.h
  Game/Content/GameNames.h
  Game/Content/GameOverlays.h
  Game/Content/GamePlayer.h
  Game/Content/GameShop.h
  Game/Content/GameTitle.h
  Game/Content/GameZombie.h
  Game/Content/Shaders.h
  Game/Content/Sounds/GameSounds.h
  Game/Content/StreetArt.h
)
set(VORLAN_CONTENT_INPUTS
  Game/Content/Shaders/Unlit-Additive.shader
  Game/Content/Shaders/Unlit-Cutout.shader
  Game/Content/Shaders/Unlit-Transparent.shader
  Game/Content/Shaders/Unlit.shader
)
set(VORLAN_GAME_CONTENT_TEST_SOURCES
  Game/Content/GameContentHelpersTests.cpp
  Game/Content/GameDataTests.cpp
  Game/Content/ShadersTests.cpp
  Game/Content/Sounds/GameSoundsTests.cpp
)
