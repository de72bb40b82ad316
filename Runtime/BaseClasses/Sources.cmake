list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/BaseClasses/BaseObject.cpp
  Runtime/BaseClasses/Behaviour.cpp
  Runtime/BaseClasses/BehaviourManager.cpp
  Runtime/BaseClasses/CoreClasses.cpp
  Runtime/BaseClasses/DelayedCallManager.cpp
  Runtime/BaseClasses/EngineMessages.cpp
  Runtime/BaseClasses/GameManager.cpp
  Runtime/BaseClasses/GameObject.cpp
  Runtime/BaseClasses/MessageHandler.cpp
  Runtime/BaseClasses/MessageIdentifier.cpp
  Runtime/BaseClasses/PPtr.cpp
  Runtime/BaseClasses/Tags.cpp
)
# The object model's tests, which bring the engine's object model up.
list(APPEND VORLAN_CORE_ENGINE_TEST_SOURCES
  Runtime/BaseClasses/BaseObjectTests.cpp
  Runtime/BaseClasses/BehaviourTests.cpp
  Runtime/BaseClasses/DelayedCallManagerTests.cpp
  Runtime/BaseClasses/GameManagerTests.cpp
  Runtime/BaseClasses/GameObjectTests.cpp
  Runtime/BaseClasses/MessageHandlerTests.cpp
  Runtime/BaseClasses/PPtrTests.cpp
  Runtime/BaseClasses/TagsTests.cpp
)
