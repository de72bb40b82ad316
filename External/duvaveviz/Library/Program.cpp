/*
 * Keeps a GPU program's variants in three owned lists by the shader types their device program
 * covers: 1 vertex, 2 fragment, 3 both. It picks one variant per type by counting how many of each
 * variant's keywords are enabled. AddSubProgram fills the lists along with the requested and
 * available type masks that IsSupported compares. GetSubProgram caches its last choice against the
 * global enabled-keyword bits. The shadow and channel collectors each read only the
 * fragment-capable or vertex-capable lists.
 */
#include "External/duvaveviz/Library/Program.h"

#include <algorithm>

#include "External/duvaveviz/Library/ShaderKeywords.h"
#include "External/duvaveviz/Library/SubProgram.h"
#include "Runtime/Utilities/LogAssert.h"

namespace DuvaveViz
{
namespace
{
bool HasKeyword(const SubProgram& subProgram, int keyword)
{
	const std::vector<int>& keywords = subProgram.GetKeywords();
	return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}
}

Program::Program()
	: m_CachedKeywords(0)
	, m_AvailableTypes(0)
	, m_RequestedTypes(0)
	, m_ShadowSupport(0)
{
	// Three slots, so the cache can be indexed directly by ShaderType.
	m_CachedSubPrograms[0] = m_CachedSubPrograms[1] = m_CachedSubPrograms[2] = nullptr;
}

Program::~Program()
{
	// The program owns every kept variant.
	for (SubPrograms* list : {&m_BothSubPrograms, &m_VertexSubPrograms, &m_FragmentSubPrograms})
	{
		for (SubProgram* subProgram : *list)
			delete subProgram;
	}
}

void Program::AddSubProgram(SubProgram* subProgram)
{
	AssertOrReturn(subProgram != nullptr);
	const int types = subProgram->GetProgramTypes();
	// A rejected variant still adds its types to the requested mask. For example, a rejected
	// fragment variant (2) plus an accepted vertex variant (1) leaves requested 3, available 1 and
	// the program unsupported.
	if (!subProgram->HasSupportedProgram())
	{
		m_RequestedTypes |= types;
		delete subProgram;
		return;
	}
	SubPrograms* list = nullptr;
	// Mask 3 means the device program covers both types.
	if (types == 3)
		list = &m_BothSubPrograms;
	else if (types == kShaderVertex)
		list = &m_VertexSubPrograms;
	else if (types == kShaderFragment)
		list = &m_FragmentSubPrograms;
	// Any other mask, such as 0, is dropped without touching either type mask.
	if (list == nullptr)
	{
		delete subProgram;
		return;
	}
	list->push_back(subProgram);
	m_RequestedTypes |= types;
	m_AvailableTypes |= types;
}

bool Program::IsSupported() const
{
	// Zero is excluded so a program with no accepted variant is never supported, even when nothing
	// was requested.
	return m_AvailableTypes != 0 && m_AvailableTypes == m_RequestedTypes;
}

SubProgram* Program::GetSubProgram(ShaderType type)
{
	AssertOrReturn(type == kShaderVertex || type == kShaderFragment, nullptr);
	const UInt64 current = keywords::GetCurrentKeywords();
	// The cached variant is reused only while the enabled-keyword bits are unchanged.
	if (m_CachedSubPrograms[type] != nullptr && current == m_CachedKeywords)
		return m_CachedSubPrograms[type];

	const SubPrograms& typed = type == kShaderVertex ? m_VertexSubPrograms : m_FragmentSubPrograms;
	SubProgram* best = nullptr;
	int bestCount = -1;
	// Both-type variants are scanned first, so they win ties against the type's own variants.
	const SubPrograms* const candidates[] = {&m_BothSubPrograms, &typed};
	for (const SubPrograms* list : candidates)
	{
		for (SubProgram* candidate : *list)
		{
			int count = 0;
			for (int keyword : candidate->GetKeywords())
			{
				// Keyword indices outside 0 to kMaxKeywords - 1 are skipped, which keeps the shift
				// in range. Listed keywords that are disabled simply don't count.
				if (keyword >= 0 && keyword < keywords::kMaxKeywords && (current >> keyword) & 1)
					++count;
			}
			// The strict comparison keeps the earlier candidate on a tie. Starting bestCount at -1
			// lets the first candidate win when every count is 0.
			if (count > bestCount)
			{
				best = candidate;
				bestCount = count;
			}
		}
	}
	// Nothing is cached without a candidate, so the next call searches again.
	if (best == nullptr)
		return nullptr;

	m_CachedKeywords = current;
	// The other slots share m_CachedKeywords, so they are cleared. A slot filled under the old
	// keywords would otherwise pass the check at the top as a hit.
	m_CachedSubPrograms[0] = m_CachedSubPrograms[1] = m_CachedSubPrograms[2] = nullptr;
	m_CachedSubPrograms[type] = best;
	return best;
}

void Program::ComputeSupportsShadows()
{
	const int native = keywords::Create("SHADOWS_NATIVE");
	const int screen = keywords::Create("SHADOWS_SCREEN");
	const int cube = keywords::Create("SHADOWS_CUBE");
	m_ShadowSupport = 0;
	// Only variants that run on the fragment unit are scanned for shadow keywords.
	for (const SubPrograms* list : {&m_BothSubPrograms, &m_FragmentSubPrograms})
	{
		for (const SubProgram* subProgram : *list)
		{
			if (HasKeyword(*subProgram, native))
				m_ShadowSupport |= kShadowNative;
			if (HasKeyword(*subProgram, screen))
				m_ShadowSupport |= kShadowScreen;
			if (HasKeyword(*subProgram, cube))
				m_ShadowSupport |= kShadowCube;
		}
	}
	// Screen shadows survive only alongside native ones, so a screen-only program ends at 0.
	if (!(m_ShadowSupport & kShadowNative))
		m_ShadowSupport &= ~kShadowScreen;
}

void Program::CollectChannelsAndShadows(ChannelAssigns& out)
{
	ComputeSupportsShadows();
	// Channels are merged from the variants that run on the vertex unit.
	for (const SubPrograms* list : {&m_BothSubPrograms, &m_VertexSubPrograms})
	{
		for (const SubProgram* subProgram : *list)
			out.MergeWith(subProgram->GetChannels());
	}
}

void Program::CollectFragmentChannels(ChannelAssigns& out)
{
	// When a vertex-capable variant exists, its program supplies the channels and the fragment
	// variants add none.
	if (!m_BothSubPrograms.empty() || !m_VertexSubPrograms.empty())
		return;
	for (const SubProgram* subProgram : m_FragmentSubPrograms)
		subProgram->CollectFragmentChannels(out);
}
}
