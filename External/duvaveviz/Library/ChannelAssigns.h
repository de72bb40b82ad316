#pragma once
// Which vertex data channel (position, normal, colour, texture coordinates,
// tangent) feeds which vertex input of the device (a component). Bindings
// come from a pass's Bind statements, from the defaults a fixed-function
// pass needs, or from GPU programs; drawing enables exactly the bound
// components. Main thread only.
#include <string>

// The vertex channels, in interleaving order; a mask has bit 1 << channel.
enum ShaderChannel
{
	kShaderChannelNone = -1,
	kShaderChannelVertex = 0,
	kShaderChannelNormal = 1,
	kShaderChannelColor = 2,
	kShaderChannelTexCoord0 = 3,
	kShaderChannelTexCoord1 = 4,
	kShaderChannelTangent = 5,
	kShaderChannelCount = 6,
};

// "VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT".
extern const char* const kShaderChannelName[kShaderChannelCount];

// The device's vertex inputs. 0 is not used by bindings.
enum VertexComponent
{
	kVertexCompNone = 0,
	kVertexCompVertex = 1,
	kVertexCompColor = 2,
	kVertexCompNormal = 3,
	// Texture coordinates of every unit at once.
	kVertexCompTexCoord = 4,
	// Texture coordinates of units 0 to 7.
	kVertexCompTexCoord0 = 5,
	kVertexCompTexCoord7 = 12,
	// Generic vertex attributes 0 to 15.
	kVertexCompAttrib0 = 13,
	kVertexCompAttrib15 = 28,
	kVertexCompCount = 29
};

namespace DuvaveViz
{
class ChannelAssigns
{
public:
	// Every component unbound, both masks 0.
	ChannelAssigns();

	// Binds the channel to the component when the pair is valid: position to
	// the position, normal to the normal, colour to the colour, texture
	// coordinates and tangents to the texture-coordinate components, anything
	// to a generic attribute. Otherwise adds the shader error "Invalid
	// channel binding (%s to %d)" and changes nothing.
	bool Bind(ShaderChannel source, VertexComponent target);
	// The component becomes unbound; the source mask keeps the channel.
	void Unbind(VertexComponent target);
	// Binds here every component bound in other, to the same channel.
	void MergeWith(const ChannelAssigns& other);

	// The channel bound to the component, kShaderChannelNone when unbound.
	ShaderChannel GetSourceForTarget(VertexComponent target) const { return static_cast<ShaderChannel>(m_Channels[target]); }
	// Bit c: component c is bound.
	unsigned GetTargetMap() const { return m_TargetMask; }
	// Bit s: channel s has been bound to some component.
	unsigned GetSourceMap() const { return m_SourceMask; }
	bool IsEmpty() const { return m_TargetMask == 0; }

	bool operator==(const ChannelAssigns& other) const;

private:
	int m_Channels[kVertexCompCount];
	unsigned m_TargetMask;
	unsigned m_SourceMask;
};

// The channel whose name equals the upper-cased text; kShaderChannelNone when
// none does.
ShaderChannel GetShaderChannelFromName(const std::string& name);
}
