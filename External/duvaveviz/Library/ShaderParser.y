%{
// The shader text grammar: an LALR(1) parser over the tokens of the scanner
// (ShaderLexer.l) whose actions build the parsed shader as they reduce: its
// name and fallback, declared properties, subshaders (in categories or not),
// passes of every kind, render state, texture bindings and GPU programs.
//
// Render state is inherited: each block that carries state starts as a copy
// of the state of the block around it (the top of stateStack), and the
// outermost blocks start from the base state. The first token that does not
// fit ends the parse with a syntax error; the objects of the blocks left
// open are destroyed then. Main thread only; one parse at a time.
#include "External/duvaveviz/Library/ShaderParser.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "External/duvaveviz/Library/DuvaveViz.h"
#include "External/duvaveviz/Library/DuvaveVizErrors.h"
#include "External/duvaveviz/Library/IntShader.h"
#include "External/duvaveviz/Library/Pass.h"
#include "External/duvaveviz/Library/Program.h"
#include "External/duvaveviz/Library/PropertyInfoSheet.h"
#include "External/duvaveviz/Library/R2TPass.h"
#include "External/duvaveviz/Library/ScriptPass.h"
#include "External/duvaveviz/Library/ShaderLexer.h"
#include "External/duvaveviz/Library/SubProgram.h"
#include "External/duvaveviz/Library/SubShader.h"
#include "External/duvaveviz/Library/TexEnv.h"
#include "External/duvaveviz/Library/UsePass.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/Word.h"

// The parser's stack starts with room for 200 entries and doubles when full,
// up to 10000 entries (then the parse fails with a syntax error). It lives on
// the heap, never in the caller's stack frame.
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
#define YYSTACK_USE_ALLOCA 0

namespace DuvaveViz
{
std::string g_LastParsedShaderName;
}

namespace
{
using namespace DuvaveViz;

// The shader being built.
IntShader* thisShader = nullptr;
// The states of the blocks that are open; the top is the state the commands
// being read modify. The bottom entry of a parse is the base state (not
// owned); the entries above it are owned by the stack until their block ends.
std::vector<ShaderState*> stateStack;
bool s_AlreadyParsing = false;
int s_CurrentRendererType = 3;
bool s_IgnoreCurrentSubProgram = false;
bool s_ReportedSyntaxError = false;

// Objects of the construct being read. Constructs of one kind never nest, so
// one of each is enough; whatever a syntax error leaves here is destroyed
// when the parse ends.
std::unique_ptr<PropertyInfoSheet> s_Properties;
std::unique_ptr<PropertyInfoSheet> s_StaticProperties;
std::unique_ptr<ShaderState> s_TempState;
std::unique_ptr<TextureBinding> s_Binding;
std::unique_ptr<TexEnvProperty> s_TexProperty;
std::unique_ptr<Program> s_Program;
std::unique_ptr<SubProgram> s_SubProgram;
Matrix4x4f s_Matrix;
ShaderTagMap s_Tags;
ChannelAssigns s_Channels;
std::vector<std::string> s_Keywords;

void ClearConstructs()
{
	s_Properties.reset();
	s_StaticProperties.reset();
	s_TempState.reset();
	s_Binding.reset();
	s_TexProperty.reset();
	s_Program.reset();
	s_SubProgram.reset();
	s_Tags.clear();
	s_Channels = ChannelAssigns();
	s_Keywords.clear();
	s_IgnoreCurrentSubProgram = false;
}

ShaderState& Top()
{
	return *stateStack.back();
}

void Push(ShaderState* state)
{
	stateStack.push_back(state);
}

Pass* PopPass()
{
	Pass* pass = static_cast<Pass*>(stateStack.back());
	stateStack.pop_back();
	return pass;
}

// The block being read is a render-to-texture, off-screen or script pass
// whenever the grammar reads that pass kind's options.
R2TPass& TopR2TPass()
{
	return static_cast<R2TPass&>(Top());
}

OffScreenPass& TopOffScreenPass()
{
	return static_cast<OffScreenPass&>(Top());
}

ScriptPass& TopScriptPass()
{
	return static_cast<ScriptPass&>(Top());
}

// Numbers are floats; the integers read from them drop the fraction toward
// zero and saturate at the int range.
int ToInt(float value)
{
	if (value >= 2147483648.0F)
		return INT_MAX;
	if (value < -2147483648.0F)
		return INT_MIN;
	return static_cast<int>(value);
}

Vector4f Evaluate(const vec4& value)
{
	float v[4];
	value.get(v);
	return Vector4f(v[0], v[1], v[2], v[3]);
}

PropertyInfoSheet& Sheet(int isStatic)
{
	return isStatic ? *s_StaticProperties : *s_Properties;
}

// A combiner word: argument 1 in bits 0-7, the function in bits 8-15,
// argument 0 in bits 16-23, the scale in bits 24-31.
int CombinerWord(int argument0, int function, int argument1, int scale)
{
	const unsigned word = (static_cast<unsigned>(scale) << 24) | (static_cast<unsigned>(argument0) << 16)
		| (static_cast<unsigned>(function) << 8) | static_cast<unsigned>(argument1);
	return static_cast<int>(word);
}

// Named sub-programs skipped for the renderer: 0 skips Direct3D 9 ones, 1
// OpenGL ones, 2 both, any other renderer none.
bool SkipSubProgram(const char* name)
{
	const std::string text(name);
	const bool d3d9 = text.find("d3d9") != std::string::npos;
	const bool opengl = text.find("opengl") != std::string::npos;
	switch (s_CurrentRendererType)
	{
	case 0: return d3d9;
	case 1: return opengl;
	case 2: return d3d9 || opengl;
	default: return false;
	}
}

void FinishSubProgram()
{
	if (s_SubProgram != nullptr)
		s_Program->AddSubProgram(s_SubProgram.release());
	s_IgnoreCurrentSubProgram = false;
}

void AddSyntaxError(const char* tokenText)
{
	if (s_ReportedSyntaxError)
		return;
	s_ReportedSyntaxError = true;
	AddParseError(Format("Syntax error in %s: %s at line %i", g_LastParsedShaderName.c_str(), tokenText, yylineno), yylineno, 0);
}
}

void yyerror(const char* message)
{
	(void)message;
	AddSyntaxError(GetTokenText());
}
%}

%code requires {
#include <vector>
namespace DuvaveViz
{
class FloatVal;
class vec4;
class Pass;
struct TextureBinding;
}
}

%define api.token.prefix {TOK_}
%expect 2

%union {
	int i;
	float f;
	char* s;
	DuvaveViz::FloatVal* floatValue;
	DuvaveViz::vec4* vectorValue;
	DuvaveViz::Pass* pass;
	std::vector<DuvaveViz::Pass*>* passes;
	DuvaveViz::TextureBinding* binding;
	std::vector<DuvaveViz::TextureBinding*>* bindings;
}

%token <s> IDENT STRING PROPREF
%token <f> NUMBER
%token <i> CMPFUNC CULLMODE BLENDFACTOR ZWRITEMODE COLORMASK_VALUE FOGMODE TEXDIM TEXGENMODE CHANNEL COLORMATMODE COMBSRC
%token ON OFF
%token SHADER PROPERTIES FLOAT RANGE VECTOR STATIC CATEGORY SUBSHADER FALLBACK LOD TAGS NAME
%token PASS USEPASS GRABPASS OFFSCREENPASS SCRIPTPASS SCRIPTNAME
%token TEXTURESIZE TEXTURESCALE BORDERSCALE TEXTURENAME CLEARCOLOR CLEARDEPTH
%token BINDCHANNELS TEXCOUNT MATERIAL AMBIENT DIFFUSE SPECULAR EMISSION SHININESS COLOR BLENDCOLOR
%token LIGHTING ALPHATOMASK CULL BLEND SHADEMODEL FLAT SMOOTH OFFSET PROGRAM SUBPROGRAM LOCAL KEYWORDS
%token SEPARATESPECULAR BIND ZWRITE ZTEST ALPHATEST COLORMASK COLORMATERIAL FOG MATRIX SETTEXTURE
%token MODE DENSITY
%token CONSTANTCOLOR COMBINE ONE QUAD DOUBLE LERP DOT3 DOT3RGBA LIGHTMAPMODE TEXGEN
%token SCALE TRANSLATE

%type <i> OptionalProperties OptionalStatic OnOff Combiner CombinerArgument CombinerScale
%type <floatValue> FloatValue
%type <vectorValue> VectorValue
%type <pass> PassBlock
%type <passes> PassList
%type <binding> TextureBinding
%type <bindings> TextureBindingList

%destructor { std::free($$); } <s>
%destructor { delete $$; } <floatValue> <vectorValue> <binding>
%destructor { $$->Release(); } <pass>
%destructor { for (DuvaveViz::Pass* p : *$$) p->Release(); delete $$; } <passes>
%destructor { for (DuvaveViz::TextureBinding* b : *$$) delete b; delete $$; } <bindings>

%%

 /* ---- 1. Shader text ---- */

ShaderText
	: ShaderBlock
	| ProgramBlock { s_Program.reset(); }
	;

ShaderBlock
	: SHADER STRING { thisShader->name = $2; g_LastParsedShaderName = $2; }
	  '{' OptionalProperties
	  {
		if ($5)
			thisShader->MergeProperties(*s_Properties, *s_StaticProperties);
		s_Properties.reset();
		s_StaticProperties.reset();
	  }
	  ShaderBody '}' { std::free($2); }
	;

OptionalProperties
	: %empty { $$ = 0; }
	| PropertiesBlock { $$ = 1; }
	;

ShaderBody
	: %empty
	| ShaderBody CategoryBlock
	| ShaderBody SubShaderBlock
	| ShaderBody FallbackCommand
	;

CategoryBlock
	: CATEGORY '{' { Push(new ShaderState(Top())); } StateCommands ShaderBody '}'
	  {
		delete stateStack.back();
		stateStack.pop_back();
	  }
	;

SubShaderBlock
	: SUBSHADER '{' { Push(new SubShader(Top())); } StateCommands PassList '}'
	  {
		SubShader* subShader = static_cast<SubShader*>(stateStack.back());
		stateStack.pop_back();
		subShader->SetPasses(*$5);
		delete $5;
		thisShader->AddSubShader(subShader);
	  }
	;

PassList
	: PassBlock { $$ = new std::vector<Pass*>(1, $1); }
	| PassList PassBlock { $$ = $1; $$->push_back($2); }
	;

FallbackCommand
	: FALLBACK STRING { thisShader->fallbackName = $2; std::free($2); }
	| FALLBACK STRING ',' NUMBER { thisShader->fallbackName = $2; std::free($2); (void)$4; }
	| FALLBACK OFF { thisShader->fallbackOff = true; }
	;

 /* ---- 2. Passes ---- */

PassBlock
	: PASS '{' { Push(new Pass(Top())); } StateCommands TextureBindingList '}'
	  {
		$$ = PopPass();
		$$->SetTexEnvs(*$5);
		delete $5;
	  }
	| OFFSCREENPASS '{' { Push(new OffScreenPass(Top())); } OffscreenPassOptions StateCommands TextureBindingList '}'
	  {
		$$ = PopPass();
		$$->SetTexEnvs(*$6);
		delete $6;
	  }
	| SCRIPTPASS '{' { Push(new ScriptPass(Top())); } ScriptNameList
	  {
		if (TopScriptPass().m_ScriptName.empty())
			AddParseError(Format("Syntax error in %s: %s at line %i", g_LastParsedShaderName.c_str(), "No ScriptName given in ScriptPass", yylineno), yylineno, 0);
	  }
	  StateCommands TextureBindingList '}'
	  {
		$$ = PopPass();
		$$->SetTexEnvs(*$7);
		delete $7;
	  }
	| GRABPASS '{' { Push(new GrabPass(Top())); } RenderTexturePassOptions '}' { $$ = PopPass(); }
	| USEPASS STRING { $$ = new UsePass($2); std::free($2); }
	;

RenderTexturePassOptions
	: %empty
	| RenderTexturePassOptions RenderTexturePassOption
	;

OffscreenPassOptions
	: %empty
	| OffscreenPassOptions RenderTexturePassOption
	| OffscreenPassOptions CLEARCOLOR VectorValue { TopOffScreenPass().SetClearColor(*$3); delete $3; }
	| OffscreenPassOptions CLEARDEPTH { TopOffScreenPass().SetClearDepth(true); }
	;

 /* "Tags" and "Name" mean the same as the state commands of those names. */
RenderTexturePassOption
	: TEXTURESIZE NUMBER { TopR2TPass().m_FixedSize = ToInt($2); }
	| TEXTURESCALE NUMBER { TopR2TPass().m_FixedSize = 0; TopR2TPass().m_SizeFactor = $2; }
	| BORDERSCALE FloatValue { TopR2TPass().m_BorderWidth = *$2; delete $2; }
	| TagBlock { Top().AddTags(s_Tags); s_Tags.clear(); }
	| NAME STRING { Top().SetName($2); std::free($2); }
	| TEXTURENAME STRING { TopR2TPass().m_TextureName.Init($2); std::free($2); }
	;

ScriptNameList
	: %empty
	| ScriptNameList SCRIPTNAME STRING { TopScriptPass().m_ScriptName = $3; std::free($3); }
	;

 /* ---- 3. Declared properties ---- */

PropertiesBlock
	: PROPERTIES '{'
	  {
		s_Properties.reset(new PropertyInfoSheet());
		s_StaticProperties.reset(new PropertyInfoSheet());
	  }
	  PropertyList '}'
	;

PropertyList
	: %empty
	| PropertyList Property
	;

OptionalStatic
	: %empty { $$ = 0; }
	| STATIC { $$ = 1; }
	;

Property
	: IDENT '(' STRING ',' OptionalStatic COLOR ')' '=' VectorValue
	  {
		Sheet($5).AddColorProperty(FastPropertyName($1), $3, Evaluate(*$9));
		std::free($1); std::free($3); delete $9;
	  }
	| IDENT '(' STRING ',' OptionalStatic VECTOR ')' '=' VectorValue
	  {
		Sheet($5).AddVectorProperty(FastPropertyName($1), $3, Evaluate(*$9));
		std::free($1); std::free($3); delete $9;
	  }
	| IDENT '(' STRING ',' OptionalStatic FLOAT ')' '=' VectorValue
	  {
		Sheet($5).AddVectorProperty(FastPropertyName($1), $3, Evaluate(*$9));
		std::free($1); std::free($3); delete $9;
	  }
	| IDENT '(' STRING ',' OptionalStatic FLOAT ')' '=' NUMBER
	  {
		Sheet($5).AddFloatProperty(FastPropertyName($1), $3, $9);
		std::free($1); std::free($3);
	  }
	| IDENT '(' STRING ',' OptionalStatic RANGE '(' NUMBER ',' NUMBER ')' ')' '=' NUMBER
	  {
		Sheet($5).AddRangeProperty(FastPropertyName($1), $3, $14, $8, $10);
		std::free($1); std::free($3);
	  }
	| IDENT '(' STRING ',' OptionalStatic TEXDIM ')' '=' STRING
	  {
		TexEnvProperty* property = new TexEnvProperty();
		property->defaultTextureName.Init($9);
		property->declaredDimension = property->dimension = static_cast<TextureDimension>($6);
		Sheet($5).AddTexEnvProperty(FastPropertyName($1), $3, property);
		std::free($1); std::free($3); std::free($9);
	  }
	| IDENT '(' STRING ',' OptionalStatic TEXDIM ')' '=' STRING '{' { s_TexProperty.reset(new TexEnvProperty()); }
	  TexturePropertyOptions '}'
	  {
		TexEnvProperty* property = s_TexProperty.release();
		property->defaultTextureName.Init($9);
		property->declaredDimension = property->dimension = static_cast<TextureDimension>($6);
		Sheet($5).AddTexEnvProperty(FastPropertyName($1), $3, property);
		std::free($1); std::free($3); std::free($9);
	  }
	;

TexturePropertyOptions
	: %empty
	| TexturePropertyOptions TexturePropertyOption
	;

TexturePropertyOption
	: TEXDIM { s_TexProperty->dimension = static_cast<TextureDimension>($1); }
	| TEXGEN TEXGENMODE { s_TexProperty->texGen = static_cast<TexGenMode>($2); }
	| MATRIX '{' { s_Matrix.SetIdentity(); } MatrixTransformList '}'
	  {
		s_TexProperty->matrix = s_Matrix;
		s_TexProperty->matrixName = FastPropertyName();
		s_TexProperty->hasMatrix = true;
	  }
	| MATRIX PROPREF
	  {
		s_TexProperty->matrixName.Init($2);
		s_TexProperty->hasMatrix = true;
		std::free($2);
	  }
	| LIGHTMAPMODE { s_TexProperty->isLightmap = true; }
	;

 /* Each command overwrites the elements it sets; it does not multiply. */
MatrixTransformList
	: %empty
	| MatrixTransformList SCALE '(' NUMBER ',' NUMBER ',' NUMBER ')'
	  {
		s_Matrix.Get(0, 0) = $4;
		s_Matrix.Get(1, 1) = $6;
		s_Matrix.Get(2, 2) = $8;
	  }
	| MatrixTransformList TRANSLATE '(' NUMBER ',' NUMBER ',' NUMBER ')'
	  {
		s_Matrix.SetPosition(Vector3f($4, $6, $8));
	  }
	;

 /* ---- 4. State commands ---- */

StateCommands
	: %empty
	| StateCommands StateCommand
	;

StateCommand
	: TEXCOUNT NUMBER { (void)$2; }
	| LOD NUMBER { Top().lod = ToInt($2); }
	| NAME STRING { Top().SetName($2); std::free($2); }
	| TagBlock { Top().AddTags(s_Tags); s_Tags.clear(); }
	| BINDCHANNELS '{' { s_Channels = ChannelAssigns(); } ChannelBindList '}' { Top().AddChannels(s_Channels); }
	| MATERIAL '{' { s_TempState.reset(new ShaderState(Top())); } MaterialOptions '}'
	  {
		CopyMaterialVals(*s_TempState, Top());
		s_TempState.reset();
	  }
	| FOG '{' { s_TempState.reset(new ShaderState(Top())); } FogOptions '}'
	  {
		CopyFogVals(*s_TempState, Top());
		s_TempState.reset();
	  }
	| COLOR VectorValue { Top().color = *$2; delete $2; }
	| BLENDCOLOR VectorValue { Top().blendColor = *$2; delete $2; }
	| LIGHTING OnOff { Top().lighting = $2 != 0; }
	| ALPHATOMASK OnOff { Top().alphaToMask = $2 != 0; }
	| ZTEST CMPFUNC { Top().zTest = static_cast<CompareFunction>($2); }
	| ZWRITE ZWRITEMODE { Top().zWrite = static_cast<DepthWriteMode>($2); }
	| COLORMATERIAL COLORMATMODE { Top().colorMaterial = static_cast<ColorMaterialMode>($2); }
	| COLORMASK COLORMASK_VALUE { Top().colorMask = $2; }
	| ALPHATEST CMPFUNC FloatValue
	  {
		Top().alphaTest = static_cast<CompareFunction>($2);
		Top().alphaRef = *$3;
		delete $3;
	  }
	| ALPHATEST OFF { Top().alphaTest = static_cast<CompareFunction>(0); }
	| CULL CULLMODE { Top().cull = static_cast<CullMode>($2); }
	| CULL OFF { Top().cull = static_cast<CullMode>(0); }
	| BLEND BLENDFACTOR BLENDFACTOR
	  {
		Top().srcBlend = static_cast<BlendMode>($2);
		Top().dstBlend = static_cast<BlendMode>($3);
	  }
	| BLEND OFF
	  {
		Top().srcBlend = static_cast<BlendMode>(1);
		Top().dstBlend = static_cast<BlendMode>(0);
	  }
	| SHADEMODEL FLAT { Top().shadeModel = 1; }
	| SHADEMODEL SMOOTH { Top().shadeModel = 0; }
	| SEPARATESPECULAR OnOff { Top().separateSpecular = $2 != 0; }
	| OFFSET FloatValue ',' FloatValue
	  {
		Top().offsetFactor = *$2;
		Top().offsetUnits = *$4;
		delete $2;
		delete $4;
	  }
	| ProgramBlock
	  {
		Program* program = s_Program.release();
		Top().AddProgram(program);
		thisShader->AddProgram(program);
	  }
	;

MaterialOptions
	: %empty
	| MaterialOptions AMBIENT VectorValue { s_TempState->ambient = *$3; delete $3; }
	| MaterialOptions DIFFUSE VectorValue { s_TempState->diffuse = *$3; delete $3; }
	| MaterialOptions SPECULAR VectorValue { s_TempState->specular = *$3; delete $3; }
	| MaterialOptions EMISSION VectorValue { s_TempState->emission = *$3; delete $3; }
	| MaterialOptions SHININESS FloatValue { s_TempState->shininess = *$3; delete $3; }
	;

FogOptions
	: %empty
	| FogOptions COLOR VectorValue { s_TempState->fogColor = *$3; delete $3; }
	| FogOptions MODE FOGMODE { s_TempState->fogMode = $3; }
	| FogOptions MODE FloatValue
	  {
		s_TempState->fogMode = -1;
		s_TempState->fogModeValue = *$3;
		delete $3;
	  }
	| FogOptions DENSITY FloatValue { s_TempState->fogDensity = *$3; delete $3; }
	| FogOptions RANGE FloatValue ',' FloatValue
	  {
		s_TempState->fogStart = *$3;
		s_TempState->fogEnd = *$5;
		delete $3;
		delete $5;
	  }
	;

 /* A repeated key keeps the last value; keys compare without regard to case. */
TagBlock
	: TAGS '{' { s_Tags.clear(); } TagList '}'
	;

TagList
	: %empty
	| TagList IDENT '=' IDENT { s_Tags[$2] = $4; std::free($2); std::free($4); }
	| TagList STRING '=' STRING { s_Tags[$2] = $4; std::free($2); std::free($4); }
	;

ChannelBindList
	: ChannelBind
	| ChannelBindList ChannelBind
	;

ChannelBind
	: BIND STRING ',' CHANNEL
	  {
		s_Channels.Bind(GetShaderChannelFromName($2), static_cast<VertexComponent>($4));
		std::free($2);
	  }
	;

 /* ---- 5. Texture bindings ---- */

TextureBindingList
	: %empty { $$ = new std::vector<TextureBinding*>(); }
	| TextureBindingList TextureBinding { $$ = $1; $$->push_back($2); }
	;

TextureBinding
	: SETTEXTURE PROPREF
	  {
		$$ = new TextureBinding();
		$$->textureName.Init($2);
		std::free($2);
	  }
	| SETTEXTURE PROPREF '{' { s_Binding.reset(new TextureBinding()); } TextureBindingOptions '}'
	  {
		$$ = s_Binding.release();
		$$->textureName.Init($2);
		std::free($2);
	  }
	;

TextureBindingOptions
	: %empty
	| TextureBindingOptions CONSTANTCOLOR VectorValue
	  {
		s_Binding->constantColor = *$3;
		s_Binding->hasConstantColor = true;
		delete $3;
	  }
	| TextureBindingOptions COMBINE Combiner
	  {
		s_Binding->colorCombiner = static_cast<unsigned>($3);
		s_Binding->alphaCombiner = static_cast<unsigned>($3);
	  }
	| TextureBindingOptions COMBINE Combiner ',' Combiner
	  {
		// The alpha combiner reads the alpha form of both its arguments.
		s_Binding->colorCombiner = static_cast<unsigned>($3);
		s_Binding->alphaCombiner = static_cast<unsigned>($5) | 0x00040004U;
	  }
	| TextureBindingOptions MATRIX PROPREF { s_Binding->matrixName.Init($3); std::free($3); }
	;

Combiner
	: CombinerArgument CombinerScale { $$ = CombinerWord($1, 0, 0, $2); }
	| CombinerArgument '*' CombinerArgument CombinerScale { $$ = CombinerWord($1, 1, $3, $4); }
	| CombinerArgument '+' CombinerArgument CombinerScale { $$ = CombinerWord($1, 2, $3, $4); }
	| CombinerArgument '+' '-' CombinerArgument CombinerScale { $$ = CombinerWord($1, 3, $4, $5); }
	| CombinerArgument '-' CombinerArgument CombinerScale { $$ = CombinerWord($1, 4, $3, $4); }
	| CombinerArgument DOT3 CombinerArgument CombinerScale { $$ = CombinerWord($1, 6, $3, $4); }
	| CombinerArgument DOT3RGBA CombinerArgument CombinerScale { $$ = CombinerWord($1, 7, $3, $4); }
	| CombinerArgument LERP '(' COMBSRC ')' CombinerArgument CombinerScale { $$ = CombinerWord($1, 0x80 + $4, $6, $7); }
	| CombinerArgument '*' CombinerArgument '+' CombinerArgument CombinerScale { $$ = CombinerWord($1, 0xA0 + $3, $5, $6); }
	| CombinerArgument '*' CombinerArgument '+' '-' CombinerArgument CombinerScale { $$ = CombinerWord($1, 0xC0 + $3, $6, $7); }
	| CombinerArgument '*' CombinerArgument '-' CombinerArgument CombinerScale { $$ = CombinerWord($1, 0xE0 + $3, $5, $6); }
	;

CombinerArgument
	: COMBSRC { $$ = $1; }
	| ONE '-' COMBSRC { $$ = $3 + 8; }
	;

CombinerScale
	: %empty { $$ = 1; }
	| DOUBLE { $$ = 2; }
	| QUAD { $$ = 4; }
	;

 /* ---- 6. GPU program blocks ---- */

ProgramBlock
	: PROGRAM STRING '{' { s_Program.reset(new Program()); } ProgramContent '}' { std::free($2); }
	;

ProgramContent
	: %empty
	| SubProgramList
	| ProgramBodyStart ProgramItem ProgramItems { FinishSubProgram(); }
	;

SubProgramList
	: SubProgram
	| SubProgramList SubProgram
	;

SubProgram
	: SUBPROGRAM STRING '{' { s_IgnoreCurrentSubProgram = SkipSubProgram($2); } ProgramBodyStart ProgramItems '}'
	  {
		FinishSubProgram();
		std::free($2);
	  }
	| SUBPROGRAM '{' ProgramBodyStart ProgramItems '}' { FinishSubProgram(); }
	;

ProgramBodyStart
	: %empty { s_SubProgram.reset(s_IgnoreCurrentSubProgram ? nullptr : new DuvaveViz::SubProgram()); }
	;

ProgramItems
	: %empty
	| ProgramItems ProgramItem
	;

ProgramItem
	: STRING
	  {
		if (s_SubProgram != nullptr)
			s_SubProgram->SetString($1);
		std::free($1);
	  }
	| BIND STRING ',' CHANNEL
	  {
		if (s_SubProgram != nullptr)
			s_SubProgram->AddBinding(GetShaderChannelFromName($2), static_cast<VertexComponent>($4));
		std::free($2);
	  }
	| LOCAL NUMBER ',' VectorValue
	  {
		if (s_SubProgram != nullptr)
			s_SubProgram->GetParameters().AddVectorParam(ToInt($2), 4, $4->IsReference() ? $4->vectorName.GetName() : "", *$4);
		delete $4;
	  }
	| MATRIX NUMBER ',' PROPREF
	  {
		if (s_SubProgram != nullptr)
			s_SubProgram->GetParameters().AddMatrixParam(ToInt($2), FastPropertyName($4));
		std::free($4);
	  }
	| SETTEXTURE PROPREF '{' TEXDIM '}'
	  {
		if (s_SubProgram != nullptr)
			s_SubProgram->GetParameters().AddTextureParam($2, static_cast<TextureDimension>($4), -1);
		std::free($2);
	  }
	| KEYWORDS '{' { s_Keywords.clear(); } KeywordList '}'
	  {
		if (s_SubProgram != nullptr)
			s_SubProgram->SetKeywords(s_Keywords);
		s_Keywords.clear();
	  }
	;

KeywordList
	: %empty
	| KeywordList STRING { s_Keywords.push_back($2); std::free($2); }
	;

 /* ---- 7. Values ---- */

FloatValue
	: NUMBER { $$ = new FloatVal($1); }
	| PROPREF { $$ = new FloatVal(); $$->SetVar($1); std::free($1); }
	;

OnOff
	: ON { $$ = 1; }
	| OFF { $$ = 0; }
	;

VectorValue
	: '(' FloatValue ',' FloatValue ',' FloatValue ',' FloatValue ')'
	  {
		$$ = new vec4();
		$$->set(*$2, *$4, *$6, *$8);
		delete $2; delete $4; delete $6; delete $8;
	  }
	| '(' FloatValue ',' FloatValue ',' FloatValue ')'
	  {
		$$ = new vec4();
		$$->set(*$2, *$4, *$6);
		delete $2; delete $4; delete $6;
	  }
	| PROPREF { $$ = new vec4(); $$->SetVar($1); std::free($1); }
	;

%%

namespace DuvaveViz
{
IntShader* ParseShaderWithoutLinking(const char* text, size_t length)
{
	if (s_AlreadyParsing)
	{
		AddParseError("Already parsing (parser is not re-entrant)", -1, 0);
		return nullptr;
	}
	s_AlreadyParsing = true;
	SetParseErrorMarker();
	s_CurrentRendererType = GetGfxDevice().GetRendererType();

	IntShader* const previousThisShader = thisShader;
	IntShader* const previousCurrentShader = currentShader;
	g_LastParsedShaderName.clear();
	// Without a set-up library the commands start from a default state.
	static ShaderState s_DefaultState;
	const size_t depth = stateStack.size();
	stateStack.push_back(baseState != nullptr ? baseState : &s_DefaultState);

	IntShader* shader = new IntShader();
	thisShader = shader;
	currentShader = shader;
	s_ReportedSyntaxError = false;

	int result = 1;
	if (SetupLexer(text, length, false))
	{
		result = yyparse();
		TearDownLexer();
	}

	// The blocks a syntax error left open.
	while (stateStack.size() > depth + 1)
	{
		delete stateStack.back();
		stateStack.pop_back();
	}
	stateStack.pop_back();
	ClearConstructs();
	s_AlreadyParsing = false;

	thisShader = previousThisShader;
	currentShader = previousCurrentShader;
	if (result != 0 || HasParseErrorsSinceMarker())
	{
		delete shader;
		return nullptr;
	}
	return shader;
}

IntShader* ParseShader(const char* text, size_t length)
{
	IntShader* shader = ParseShaderWithoutLinking(text, length);
	if (shader == nullptr)
		return nullptr;

	// Linking reads the shader's own values, and may parse the shaders it
	// falls back to.
	IntShader* const previousCurrentShader = currentShader;
	currentShader = shader;
	const std::string parsedName = g_LastParsedShaderName;
	const bool linked = shader->Link();
	g_LastParsedShaderName = parsedName;
	currentShader = previousCurrentShader;
	if (linked && shader->GetSubShaderCount() > 0)
		return shader;
	if (linked && !shader->fallbackOff)
		AddParseError(Format("Shader '%s': no subshaders can run on this graphics card", shader->name.c_str()), -1, 6);
	delete shader;
	return nullptr;
}

IntShader* ParseShader(const char* text)
{
	return ParseShader(text, std::strlen(text));
}

size_t GetParserStateDepth()
{
	return stateStack.size();
}
}

void DuvaveViz::ReportUnterminatedComment()
{
	AddSyntaxError("/*");
}
