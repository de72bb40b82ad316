#pragma once
// The fixed-function render state of one level of a shader (a category, a
// subshader or a pass): depth test and write, culling, blending, alpha test,
// colour mask, fog, lighting with material colours and polygon offset, plus
// the level's name, tags, vertex-channel bindings and GPU programs. Each
// nested level starts as a copy of the level around it; the outermost start
// from the base state (DuvaveViz::baseState).
//
// Colours and most numbers are FloatVal or vec4: constants, or property
// names resolved through the current shader each time the state is applied,
// so a state bound to a property (fog reading "_FogColor" from the scene
// sheet) follows the property's current value. Main thread only.
#include <map>
#include <string>

#include "External/duvaveviz/Library/ChannelAssigns.h"
#include "External/duvaveviz/Library/Vec4.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace DuvaveViz
{
class Program;

// Orders tag keys with ASCII letters folded, so keys match whatever their
// case.
struct compare_string_insensitive
{
	bool operator()(const std::string& a, const std::string& b) const;
};
typedef std::map<std::string, std::string, compare_string_insensitive> ShaderTagMap;

class ShaderState
{
public:
	// The defaults of Reset, with no name, tags, bindings or programs.
	ShaderState();
	// Every field but the name (empty in the copy); programs are shared.
	ShaderState(const ShaderState& other);
	ShaderState& operator=(const ShaderState&) = delete;
	virtual ~ShaderState() = default;

	// Every field to its default, except the name, the tags, the channel
	// bindings and hasUnsupportedProgram.
	void Reset();
	// Stores the name upper-cased.
	void SetName(const std::string& newName);
	// Adds each tag whose key (ignoring case) is not present yet.
	void AddTags(const ShaderTagMap& newTags);
	void AddChannels(const ChannelAssigns& newChannels);
	// Null is ignored. An unsupported program marks the state; a vertex
	// program becomes vertexProgram, a fragment program fragmentProgram, and
	// the program's channels join these.
	void AddProgram(Program* program);
	// Bit 1 asks for a vertex program, bit 2 for a fragment program; true
	// when each asked one is present.
	bool HasProgram(int mask) const;

	virtual ShaderTagMap& GetTags() { return tags; }
	virtual const ShaderTagMap& GetTags() const { return tags; }
	// Merges this state's bindings into out.
	virtual void CollectChannels(ChannelAssigns& out, bool& needsRenderTexture);
	virtual const ChannelAssigns& GetChannels() const { return channels; }
	// The shadow kinds its programs support (0 without programs).
	virtual int GetSupportsShadows() const;

	// False with a program the device cannot run, or with blend factors the
	// device lacks.
	bool IsShaderStateSupported() const;
	// Sets the whole state on the device (its cache drops what is already
	// set), every value evaluated now through the current shader. True.
	bool ApplyShaderState();

	std::string name;
	CompareFunction zTest;
	CompareFunction alphaTest;
	FloatVal alphaRef;
	FloatVal shininess;
	CullMode cull;
	DepthWriteMode zWrite;
	bool lighting;
	bool alphaToMask;
	BlendMode srcBlend;
	BlendMode dstBlend;
	int colorMask;                 // bits 3..0: red, green, blue, alpha
	vec4 color;
	vec4 blendColor;
	vec4 diffuse;
	vec4 ambient;
	vec4 specular;
	vec4 emission;
	int shadeModel;                // 1 flat, 0 smooth; not sent on OpenGL ES
	bool separateSpecular;
	FloatVal fogStart;
	FloatVal fogEnd;
	FloatVal fogDensity;
	FloatVal fogModeValue;         // read when fogMode is -1
	vec4 fogColor;
	int fogMode;                   // FogMode, or -1
	FloatVal offsetFactor;
	FloatVal offsetUnits;
	ChannelAssigns channels;
	Program* vertexProgram;        // owned by the shader
	Program* fragmentProgram;
	ShaderTagMap tags;
	ColorMaterialMode colorMaterial;
	int lod;
	bool hasUnsupportedProgram;
};

// The material colours and shininess, and the fog values, of one state into
// another.
void CopyMaterialVals(const ShaderState& from, ShaderState& to);
void CopyFogVals(const ShaderState& from, ShaderState& to);
}
