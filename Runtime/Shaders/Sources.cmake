list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Shaders/BuiltinMaterial.cpp
  Runtime/Shaders/CGProgram.cpp
  Runtime/Shaders/Material.cpp
  Runtime/Shaders/MaterialPropertyBlock.cpp
  Runtime/Shaders/ScriptMapper.cpp
  Runtime/Shaders/Shader.cpp
  Runtime/Shaders/ShaderClasses.cpp
  Runtime/Shaders/VorlanPropertySheet.cpp
)
list(APPEND VORLAN_SHADER_TEST_SOURCES
  Runtime/Shaders/MaterialTests.cpp
  Runtime/Shaders/ShaderAssetTests.cpp
)
