#pragma once
// Which vertex channel (position, normal, colour, texture coordinates,
// tangent) feeds which vertex input of the device (a component) for one
// pass. Bindings come from a pass's Bind statements, from the defaults a
// fixed-function pass needs, or from GPU programs; vertex-buffer drawing
// enables exactly the bound components. Main thread only.
//
// Components: 1 position, 2 colour, 3 normal, 4 texture coordinates for all
// units, 5-12 texture coordinates of units 0-7, 13-28 generic vertex
// attributes 0-15; 0 is never bound.
#include <string>

#include "Runtime/GfxDevice/VBO.h"

namespace DuvaveViz
{
enum VertexComponent
{
	kVertexCompNone = 0,
	kVertexCompVertex = 1,
	kVertexCompColor = 2,
	kVertexCompNormal = 3,
	kVertexCompTexCoord = 4,
	kVertexCompTexCoord0 = 5,
	kVertexCompTexCoord1 = 6,
	kVertexCompTexCoord7 = 12,
	kVertexCompAttrib0 = 13,
	kVertexCompAttrib15 = 28,
	kVertexCompCount = 29,
};

struct ChannelAssigns
{
	// Every component unbound, both masks 0.
	ChannelAssigns();

	// Binds the channel to the component when the pair is valid (position,
	// normal and colour to their own components; the UV sets and the tangent
	// to texture coordinates; anything to a generic attribute) and returns
	// true; otherwise adds the shader error "Invalid channel binding (%s to
	// %d)" and changes nothing.
	bool Bind(ShaderChannel source, VertexComponent target);
	// The component becomes unbound; the source mask keeps its bit.
	void Unbind(VertexComponent target);
	// Binds here every component bound in other, to the same channel.
	void MergeWith(const ChannelAssigns& other);

	ShaderChannel GetSourceForTarget(int target) const { return static_cast<ShaderChannel>(m_Channels[target]); }
	// Bit c: component c is bound.
	UInt32 GetTargetMap() const { return m_TargetMask; }
	// Bit s: channel s was bound to some component.
	UInt32 GetSourceMap() const { return m_SourceMask; }
	bool IsEmpty() const { return m_TargetMask == 0; }

	bool operator==(const ChannelAssigns& other) const;

	int m_Channels[kVertexCompCount];
	UInt32 m_TargetMask;
	UInt32 m_SourceMask;
};

// The channel whose name equals the upper-cased text; kShaderChannelNone when
// none does.
ShaderChannel GetShaderChannelFromName(const std::string& name);
}
