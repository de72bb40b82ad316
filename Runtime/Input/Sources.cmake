list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Input/InputInterface.cpp
)
