/*
 * Builds and compares per-pass tables of which shader channel feeds each vertex component. Each
 * table is an array indexed by component that holds a channel, plus a target bitmask and a source
 * bitmask kept alongside it. Bind checks the pair with IsValidBinding; on failure it reports a
 * parse error, and otherwise it sets the array slot and both masks. Unbind clears only the slot
 * and the target bit. MergeWith replays another table's bound components through Bind.
 */
#include "External/duvaveviz/Library/ChannelAssigns.h"

#include "External/duvaveviz/Library/DuvaveVizErrors.h"
#include "Runtime/Utilities/Word.h"

namespace DuvaveViz
{
namespace
{
bool IsValidBinding(ShaderChannel source, int target)
{
	// Any real channel may feed a generic attribute (components 13-28). Component 0 fails every
	// check, e.g. Color to 0 reaches the switch and 0 != kVertexCompColor.
	if (target >= kVertexCompAttrib0 && target <= kVertexCompAttrib15)
		return source > kShaderChannelNone && source < kShaderChannelCount;
	switch (source)
	{
		case kShaderChannelVertex:
			return target == kVertexCompVertex;
		case kShaderChannelNormal:
			return target == kVertexCompNormal;
		case kShaderChannelColor:
			return target == kVertexCompColor;
		case kShaderChannelTexCoord0:
		case kShaderChannelTexCoord1:
		case kShaderChannelTangent:
			return target >= kVertexCompTexCoord && target <= kVertexCompTexCoord7;
		default:
			return false;
	}
}
}

ChannelAssigns::ChannelAssigns()
	: m_TargetMask(0)
	, m_SourceMask(0)
{
	for (int& channel : m_Channels)
		channel = kShaderChannelNone;
}

bool ChannelAssigns::Bind(ShaderChannel source, VertexComponent target)
{
	if (!IsValidBinding(source, target))
	{
		const char* name = source > kShaderChannelNone && source < kShaderChannelCount ? kShaderChannelName[source] : "<none>";
		AddParseError(Format("Invalid channel binding (%s to %d)", name, static_cast<int>(target)), -1, 0);
		return false;
	}
	m_Channels[target] = source;
	m_TargetMask |= 1u << target;
	m_SourceMask |= 1u << source;
	return true;
}

void ChannelAssigns::Unbind(VertexComponent target)
{
	if (target < 0 || target >= kVertexCompCount)
		return;
	m_Channels[target] = kShaderChannelNone;
	// The source bit stays set, so after unbinding, GetSourceMap can still list a channel that no
	// component reads now.
	m_TargetMask &= ~(1u << target);
}

void ChannelAssigns::MergeWith(const ChannelAssigns& other)
{
	for (int target = 0; target < kVertexCompCount; ++target)
	{
		// Each binding goes through Bind, so it is validated again and overwrites whatever this
		// table had on that component; merging a table into itself rewrites identical pairs.
		if (other.m_TargetMask & (1u << target))
			Bind(static_cast<ShaderChannel>(other.m_Channels[target]), static_cast<VertexComponent>(target));
	}
}

bool ChannelAssigns::operator==(const ChannelAssigns& other) const
{
	// The masks take part in the comparison, so two tables with the same array can still differ
	// when only one of them kept a source bit through Unbind.
	if (m_TargetMask != other.m_TargetMask || m_SourceMask != other.m_SourceMask)
		return false;
	for (int target = 0; target < kVertexCompCount; ++target)
	{
		if (m_Channels[target] != other.m_Channels[target])
			return false;
	}
	return true;
}

ShaderChannel GetShaderChannelFromName(const std::string& name)
{
	// The name is upper-cased and compared against the name table, so the match ignores case; an
	// empty or unknown name falls through to kShaderChannelNone.
	const std::string upper = ToUpper(name);
	for (int channel = 0; channel < kShaderChannelCount; ++channel)
	{
		if (upper == kShaderChannelName[channel])
			return static_cast<ShaderChannel>(channel);
	}
	return kShaderChannelNone;
}
}
