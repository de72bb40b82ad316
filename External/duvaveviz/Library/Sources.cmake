list(APPEND VORLAN_ENGINE_SOURCES
  External/duvaveviz/Library/BuiltinShaderTexts.cpp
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
  External/duvaveviz/Library/R2TPass.cpp
  External/duvaveviz/Library/ScriptPass.cpp
  External/duvaveviz/Library/ShaderKeywords.cpp
  External/duvaveviz/Library/ShaderState.cpp
  External/duvaveviz/Library/SubProgram.cpp
  External/duvaveviz/Library/SubShader.cpp
  External/duvaveviz/Library/TexEnv.cpp
  External/duvaveviz/Library/UsePass.cpp
  External/duvaveviz/Library/Vec4.cpp
)

# The shader text parser: the grammar (bison) and the scanner (flex) are
# generated into the build tree and compiled into the runtime layer (see the
# top CMakeLists). The generated files are compiled without the three
# warnings their skeletons provoke (sign comparisons, unused functions and
# parameters).
find_package(BISON 3.0 REQUIRED)
find_package(FLEX 2.6 REQUIRED)
set(VORLAN_SHADER_PARSER_DIR ${CMAKE_BINARY_DIR}/Generated/duvaveviz)
file(MAKE_DIRECTORY ${VORLAN_SHADER_PARSER_DIR})
bison_target(VorlanShaderParser ${CMAKE_CURRENT_LIST_DIR}/ShaderParser.y ${VORLAN_SHADER_PARSER_DIR}/ShaderParser.cpp
  DEFINES_FILE ${VORLAN_SHADER_PARSER_DIR}/ShaderParserTokens.h
  COMPILE_FLAGS "-Werror=conflicts-sr -Werror=conflicts-rr")
flex_target(VorlanShaderLexer ${CMAKE_CURRENT_LIST_DIR}/ShaderLexer.l ${VORLAN_SHADER_PARSER_DIR}/ShaderLexer.cpp)
add_flex_bison_dependency(VorlanShaderLexer VorlanShaderParser)
set(VORLAN_SHADER_PARSER_SOURCES ${BISON_VorlanShaderParser_OUTPUT_SOURCE} ${FLEX_VorlanShaderLexer_OUTPUTS})
set_source_files_properties(${VORLAN_SHADER_PARSER_SOURCES} PROPERTIES COMPILE_OPTIONS "-Wno-sign-compare;-Wno-unused-function;-Wno-unused-parameter")
list(APPEND VORLAN_RENDERING_TEST_SOURCES
  External/duvaveviz/Library/ChannelAssignsTests.cpp
  External/duvaveviz/Library/DuvaveVizErrorsTests.cpp
  External/duvaveviz/Library/DuvaveVizTests.cpp
  External/duvaveviz/Library/GlobalPropertySheetTests.cpp
  External/duvaveviz/Library/IntShaderTests.cpp
  External/duvaveviz/Library/PassTests.cpp
  External/duvaveviz/Library/ProgramTests.cpp
  External/duvaveviz/Library/PropertyInfoSheetTests.cpp
  External/duvaveviz/Library/ShaderKeywordsTests.cpp
  External/duvaveviz/Library/ShaderLexerTests.cpp
  External/duvaveviz/Library/ShaderParserTests.cpp
  External/duvaveviz/Library/ShaderStateTests.cpp
  External/duvaveviz/Library/Vec4Tests.cpp
)
list(APPEND VORLAN_SHADER_TEST_SOURCES
  External/duvaveviz/Library/PropertySheetTests.cpp
  External/duvaveviz/Library/ShaderPixelTests.cpp
  External/duvaveviz/Library/SpecialPassTests.cpp
  External/duvaveviz/Library/TexEnvTests.cpp
)
