list(APPEND VORLAN_ENGINE_SOURCES
  PlatformDependent/LinuxPlayer/OpenURL.cpp
  PlatformDependent/LinuxPlayer/PreferencesStore.cpp
)
list(APPEND VORLAN_PLAYER_TEST_SOURCES
  PlatformDependent/LinuxPlayer/OpenURLTests.cpp
  PlatformDependent/LinuxPlayer/PreferencesStoreTests.cpp
)
