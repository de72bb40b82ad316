# The game's scripts: compiled into the game's script assembly,
# VorlanGame.dll (Managed/Managed.cmake), which the data folder carries. The
# data builder makes one script asset per file, named after it: a script's
# class has its file's name.
set(VORLAN_GAME_SCRIPTS
  Game/Scripts/Spinner.cs
)
