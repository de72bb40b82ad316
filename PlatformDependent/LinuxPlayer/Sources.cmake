list(APPEND VORLAN_ENGINE_SOURCES
  PlatformDependent/LinuxPlayer/OpenURL.cpp
  PlatformDependent/LinuxPlayer/PreferencesFile.cpp
)
list(APPEND VORLAN_PLAYER_TEST_SOURCES
  PlatformDependent/LinuxPlayer/OpenURLTests.cpp
  PlatformDependent/LinuxPlayer/PreferencesFileTests.cpp
)
list(APPEND VORLAN_ENGINE_SOURCES
  PlatformDependent/LinuxPlayer/AppController.cpp
  PlatformDependent/LinuxPlayer/ClassGroups.cpp
  PlatformDependent/LinuxPlayer/EntryPoints.cpp
  PlatformDependent/LinuxPlayer/GLContext.cpp
  PlatformDependent/LinuxPlayer/InputScript.cpp
  PlatformDependent/LinuxPlayer/InputStatePrinter.cpp
  PlatformDependent/LinuxPlayer/SDLLibrary.cpp
  PlatformDependent/LinuxPlayer/ShellPlayerGraphics.cpp
  PlatformDependent/LinuxPlayer/ShellTouches.cpp
  PlatformDependent/LinuxPlayer/TouchRecorder.cpp
  PlatformDependent/LinuxPlayer/WindowKeyInput.cpp
  PlatformDependent/LinuxPlayer/WindowTouchInput.cpp
)
list(APPEND VORLAN_PLAYER_TEST_SOURCES
  PlatformDependent/LinuxPlayer/FirstSceneAllocationTests.cpp
  PlatformDependent/LinuxPlayer/GLContextTests.cpp
  PlatformDependent/LinuxPlayer/InputScriptTests.cpp
  PlatformDependent/LinuxPlayer/TickScheduleTests.cpp
  PlatformDependent/LinuxPlayer/TouchRecorderTests.cpp
  PlatformDependent/LinuxPlayer/WindowKeyInputTests.cpp
  PlatformDependent/LinuxPlayer/WindowTouchInputTests.cpp
)
