# The game's scripts: compiled into the game's script assembly,
# VorlanGame.dll (Managed/Managed.cmake), which the data folder carries.
#
# VORLAN_GAME_SCRIPTS: the script components. The data builder makes one
#   script asset per file, named after it: a script's class has its file's
#   name.
# VORLAN_GAME_SCRIPT_SOURCES: further sources of the assembly that make no
#   script asset (the table of names, parts of a script split over files).
set(VORLAN_GAME_SCRIPTS
  Game/Scripts/DestroyAfterLongDelay.cs
  Game/Scripts/DestroyAfterShortDelay.cs
  Game/Scripts/DeviceSetup.cs
  Game/Scripts/FadeOverlay.cs
  Game/Scripts/HouseScript.cs
  Game/Scripts/MenuSequence.cs
  Game/Scripts/Playercontrol.cs
  Game/Scripts/PlayercontrolBackup.cs
  Game/Scripts/ScalePulse.cs
  Game/Scripts/ScrollingObject.cs
  Game/Scripts/TitleScreenManager.cs
  Game/Scripts/ZombieScript.cs
)
set(VORLAN_GAME_SCRIPT_SOURCES
  Game/Scripts/CachedClipState.cs
  Game/Scripts/GameNames.cs
  Game/Scripts/PlayercontrolBackupCombat.cs
  Game/Scripts/PlayercontrolBackupHud.cs
  Game/Scripts/PlayercontrolBackupUpdate.cs
  Game/Scripts/PlayercontrolCamera.cs
  Game/Scripts/PlayercontrolDay.cs
  Game/Scripts/PlayercontrolDeath.cs
  Game/Scripts/PlayercontrolDebris.cs
  Game/Scripts/PlayercontrolDemo.cs
  Game/Scripts/PlayercontrolHouses.cs
  Game/Scripts/PlayercontrolHud.cs
  Game/Scripts/PlayercontrolShop.cs
  Game/Scripts/PlayercontrolStart.cs
  Game/Scripts/PlayercontrolTouch.cs
  Game/Scripts/PlayercontrolUpdate.cs
  Game/Scripts/PlayercontrolWeapons.cs
  Game/Scripts/PlayercontrolZombies.cs
  Game/Scripts/SavedProgress.cs
  Game/Scripts/ScriptRoutine.cs
)
