# The game's C# tests: compiled with the tests' framework
# (Managed/Tests/Framework) into VorlanGameTests.dll (Managed/Managed.cmake),
# run inside the engine host on the game's data (Game.CSharpTests,
# Tests/CMakeLists.txt).
set(VORLAN_GAME_TESTS
  Game/Tests/BackupTests.cs
  Game/Tests/BusyStreet.cs
  Game/Tests/CameraFollowTests.cs
  Game/Tests/DayCycleTests.cs
  Game/Tests/DeathTests.cs
  Game/Tests/DebrisTests.cs
  Game/Tests/DemoContentTests.cs
  Game/Tests/DemoTests.cs
  Game/Tests/FadeOverlayTests.cs
  Game/Tests/FrameUpdateTests.cs
  Game/Tests/GameControlsTests.cs
  Game/Tests/GameNamesTests.cs
  Game/Tests/GameSceneTests.cs
  Game/Tests/GameSoundsTests.cs
  Game/Tests/GameTest.cs
  Game/Tests/HouseContentTests.cs
  Game/Tests/HouseSearchTests.cs
  Game/Tests/HudTests.cs
  Game/Tests/MenuTests.cs
  Game/Tests/PlayerFigureTests.cs
  Game/Tests/PlayercontrolTests.cs
  Game/Tests/RunReport.cs
  Game/Tests/SceneNames.cs
  Game/Tests/SceneReloadTests.cs
  Game/Tests/ScriptArithmeticTests.cs
  Game/Tests/ShopTests.cs
  Game/Tests/SmallBehaviourTests.cs
  Game/Tests/SoundRoll.cs
  Game/Tests/TitleTests.cs
  Game/Tests/TouchTests.cs
  Game/Tests/WeaponKillTests.cs
  Game/Tests/WeaponShotFrameTests.cs
  Game/Tests/WeaponTests.cs
  Game/Tests/ZombieContentTests.cs
  Game/Tests/ZombieSpawnerTests.cs
  Game/Tests/ZombieTests.cs
)
