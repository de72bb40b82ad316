#include "External/duvaveviz/Library/ChannelAssigns.h"

#include "External/duvaveviz/Library/DuvaveVizErrors.h"
#include "Runtime/Utilities/Word.h"

const char* const kShaderChannelName[kShaderChannelCount] = {"VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT"};

namespace DuvaveViz
{
namespace
{
bool CheckChannelBinding(ShaderChannel source, VertexComponent target)
{
	if (target >= kVertexCompAttrib0 && target <= kVertexCompAttrib15)
		return true;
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
	// Attributes accept any channel, but an out-of-range one is still no
	// channel.
	const bool knownSource = source >= kShaderChannelVertex && source < kShaderChannelCount;
	const bool knownTarget = target > kVertexCompNone && target < kVertexCompCount;
	if (!knownSource || !knownTarget || !CheckChannelBinding(source, target))
	{
		AddParseError(Format("Invalid channel binding (%s to %d)", knownSource ? kShaderChannelName[source] : "<none>", static_cast<int>(target)), -1, 0);
		return false;
	}
	m_Channels[target] = source;
	m_TargetMask |= 1U << target;
	m_SourceMask |= 1U << source;
	return true;
}

void ChannelAssigns::Unbind(VertexComponent target)
{
	if (target <= kVertexCompNone || target >= kVertexCompCount)
		return;
	m_Channels[target] = kShaderChannelNone;
	m_TargetMask &= ~(1U << target);
}

void ChannelAssigns::MergeWith(const ChannelAssigns& other)
{
	for (int target = 0; target < kVertexCompCount; ++target)
	{
		if (other.m_TargetMask & (1U << target))
			Bind(static_cast<ShaderChannel>(other.m_Channels[target]), static_cast<VertexComponent>(target));
	}
}

bool ChannelAssigns::operator==(const ChannelAssigns& other) const
{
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
	const std::string upper = ToUpper(name);
	for (int channel = 0; channel < kShaderChannelCount; ++channel)
	{
		if (upper == kShaderChannelName[channel])
			return static_cast<ShaderChannel>(channel);
	}
	return kShaderChannelNone;
}
}
