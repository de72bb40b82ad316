#pragma once
// A GPU program declared by a pass: its variants (sub-programs), sorted by
// the shader types their device programs provide, and the choice of the
// variant that best matches the enabled shader keywords. A program is
// supported when it has accepted variants for every type any variant asked
// for. On this device no variant is ever accepted, so every program is
// unsupported and the pass that declares it is dropped when its shader is
// linked. Owned by the shader. Main thread only.
#include <vector>

#include "External/duvaveviz/Library/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Utilities/Types.h"

namespace DuvaveViz
{
class SubProgram;

class Program
{
public:
	enum ShadowSupport
	{
		kShadowNative = 1,
		kShadowScreen = 2,
		kShadowCube = 4
	};

	Program();
	// Destroys every variant.
	~Program();
	Program(const Program&) = delete;
	Program& operator=(const Program&) = delete;

	// Takes the variant. A supported device program of mask 1, 2 or 3 is
	// kept in its list and its mask recorded as requested and available; a
	// missing or unsupported one only records its mask as requested; the
	// variant is destroyed unless kept.
	void AddSubProgram(SubProgram* subProgram);
	bool IsSupported() const;
	// The variant for the type whose keywords best match the enabled ones:
	// the first of the both-types and then the type's variants with the
	// strictly highest count of enabled keywords; null without candidates.
	// Cached until the enabled keywords change.
	SubProgram* GetSubProgram(ShaderType type);

	// Native, screen and cube shadows by the variants' keywords (screen
	// shadows only with native ones).
	void ComputeSupportsShadows();
	// ComputeSupportsShadows, then the channels of the variants that run on
	// the vertex unit into out.
	void CollectChannelsAndShadows(ChannelAssigns& out);
	// Without vertex variants: the fragment variants' texture channels.
	void CollectFragmentChannels(ChannelAssigns& out);

	int GetAvailableTypes() const { return m_AvailableTypes; }
	int GetRequestedTypes() const { return m_RequestedTypes; }
	int GetShadowSupport() const { return m_ShadowSupport; }

private:
	typedef std::vector<SubProgram*> SubPrograms;

	SubPrograms m_BothSubPrograms;
	SubPrograms m_VertexSubPrograms;
	SubPrograms m_FragmentSubPrograms;
	UInt64 m_CachedKeywords;
	SubProgram* m_CachedSubPrograms[3];
	int m_AvailableTypes;
	int m_RequestedTypes;
	int m_ShadowSupport;
};
}
