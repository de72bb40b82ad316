list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Misc/BuildSettings.cpp
  Runtime/Misc/CaptureScreenshot.cpp
  Runtime/Misc/DeviceSettings.cpp
  Runtime/Misc/MasterServerInterface.cpp
  Runtime/Misc/NotificationManager.cpp
  Runtime/Misc/Ping.cpp
  Runtime/Misc/MiscClasses.cpp
  Runtime/Misc/Pipeline.cpp
  Runtime/Misc/PlayerGraphics.cpp
  Runtime/Misc/PlayerPrefs.cpp
  Runtime/Misc/PlayerSettings.cpp
  Runtime/Misc/PreferencesStore.cpp
  Runtime/Misc/QualitySettings.cpp
  Runtime/Misc/ScreenManager.cpp
  Runtime/Misc/TimeManager.cpp
)
# The settings managers' tests that need no more than the services' object
# model (ServicesTestSupport.h).
list(APPEND VORLAN_SERVICES_TEST_SOURCES
  Runtime/Misc/BuildSettingsTests.cpp
  Runtime/Misc/InactiveManagersTests.cpp
  Runtime/Misc/NotificationManagerTests.cpp
  Runtime/Misc/SettingsSerializationTests.cpp
  Runtime/Misc/TimeManagerTests.cpp
)
list(APPEND VORLAN_PLAYER_TEST_SOURCES
  Runtime/Misc/CaptureScreenshotTests.cpp
  Runtime/Misc/PlayerPrefsTests.cpp
  Runtime/Misc/PlayerSettingsTests.cpp
  Runtime/Misc/QualitySettingsTests.cpp
  Runtime/Misc/ScreenManagerTests.cpp
)

list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Misc/ComponentRequirement.cpp
  Runtime/Misc/GameObjectUtility.cpp
)
list(APPEND VORLAN_CORE_ENGINE_TEST_SOURCES
  Runtime/Misc/ComponentRequirementTests.cpp
  Runtime/Misc/GameObjectUtilityTests.cpp
)

list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Misc/AssetBundle.cpp
  Runtime/Misc/BuiltinResourceTable.cpp
  Runtime/Misc/ResourceManager.cpp
  Runtime/Misc/SaveAndLoadHelper.cpp
  Runtime/Misc/TextAsset.cpp
)
list(APPEND VORLAN_SERIALIZE_ENGINE_TEST_SOURCES
  Runtime/Misc/AssetBundleTests.cpp
  Runtime/Misc/ResourceManagerTests.cpp
  Runtime/Misc/TextAssetTests.cpp
)

list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Misc/EngineInternalCalls.cpp
  Runtime/Misc/LevelLoading.cpp
  Runtime/Misc/Player.cpp
  Runtime/Misc/PlayerLoop.cpp
  Runtime/Misc/RequiredServices.cpp
)
list(APPEND VORLAN_SERIALIZE_ENGINE_TEST_SOURCES
  Runtime/Misc/SaveAndLoadHelperTests.cpp
)
list(APPEND VORLAN_PLAYER_TEST_SOURCES
  Runtime/Misc/LevelLoadingTests.cpp
  Runtime/Misc/PlayerLoopTests.cpp
  Runtime/Misc/PlayerTests.cpp
  Runtime/Misc/RequiredServicesTests.cpp
)
