list(APPEND VORLAN_ENGINE_SOURCES
  External/duvaveviz/Library/ChannelAssigns.cpp
  External/duvaveviz/Library/DuvaveViz.cpp
  External/duvaveviz/Library/DuvaveVizErrors.cpp
  External/duvaveviz/Library/FastPropertyName.cpp
  External/duvaveviz/Library/GlobalPropertySheet.cpp
  External/duvaveviz/Library/IntShader.cpp
  External/duvaveviz/Library/Pass.cpp
  External/duvaveviz/Library/Program.cpp
  External/duvaveviz/Library/PropertyInfoSheet.cpp
  External/duvaveviz/Library/PropertySheet.cpp
  External/duvaveviz/Library/ShaderKeywords.cpp
  External/duvaveviz/Library/ShaderState.cpp
  External/duvaveviz/Library/SubProgram.cpp
  External/duvaveviz/Library/SubShader.cpp
  External/duvaveviz/Library/TexEnv.cpp
  External/duvaveviz/Library/Vec4.cpp
)
list(APPEND VORLAN_SHADER_TEST_SOURCES
)
