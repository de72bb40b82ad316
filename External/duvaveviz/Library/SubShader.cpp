/*
 * Manages one subshader's passes, each holding one reference. The copy constructor clones every
 * pass, and the destructor and SetPasses release the passes they drop. IsSubShaderSupported lets
 * unsupported shadow passes through, recognised by their LIGHTMODE tag. ResolveUsePasses splices
 * the passes a use-pass resolves to into its place. CollectChannels rebuilds this subshader's own
 * channel set on each call before merging it outward.
 */
#include "External/duvaveviz/Library/SubShader.h"

#include "External/duvaveviz/Library/Pass.h"
#include "Runtime/Utilities/Word.h"

namespace DuvaveViz
{
namespace
{
bool IsShadowPass(const Pass& pass)
{
	const ShaderTagMap& passTags = pass.GetTags();
	const ShaderTagMap::const_iterator found = passTags.find("LIGHTMODE");
	if (found == passTags.end())
		return false;
	// The comparison ignores case, so a LIGHTMODE value in any letter case matches the
	// shadow-caster or shadow-collector name.
	return stricmp(found->second.c_str(), kPassLightModeTypeNames[kPassLightModeShadowCaster]) == 0
		|| stricmp(found->second.c_str(), kPassLightModeTypeNames[kPassLightModeShadowCollector]) == 0;
}
}

SubShader::SubShader(const SubShader& other)
	: ShaderState(other)
{
	m_Passes.reserve(other.m_Passes.size());
	// Each copy owns its own clones, so destroying one subshader releases only its own passes.
	for (const Pass* pass : other.m_Passes)
		m_Passes.push_back(pass->Clone());
}

SubShader::~SubShader()
{
	for (Pass* pass : m_Passes)
		pass->Release();
}

void SubShader::SetPasses(const std::vector<Pass*>& passes)
{
	// The old passes are released, and the new list is stored as it is, without adding references.
	for (Pass* pass : m_Passes)
		pass->Release();
	m_Passes = passes;
}

bool SubShader::IsSubShaderSupported()
{
	for (Pass* pass : m_Passes)
	{
		// Stops at the first pass that is unsupported and is not a shadow pass; an empty pass list
		// counts as supported.
		if (!pass->IsPassSupported() && !IsShadowPass(*pass))
			return false;
	}
	return true;
}

void SubShader::FindNamedPasses(const std::string& passName, std::vector<Pass*>& out) const
{
	out.clear();
	for (Pass* pass : m_Passes)
	{
		if (pass->name == passName)
			out.push_back(pass);
	}
}

void SubShader::ResolveUsePasses()
{
	std::vector<Pass*> found;
	for (size_t i = 0; i < m_Passes.size(); ++i)
	{
		found.clear();
		// A pass stays in place when its resolve fails or names no passes.
		if (!m_Passes[i]->ResolveUsePasses(found) || found.empty())
			continue;
		// Example: with passes [A, U, B], where U resolves to X and Y, U is released and the list
		// becomes [A, X, Y, B].
		m_Passes[i]->Release();
		m_Passes.erase(m_Passes.begin() + static_cast<std::ptrdiff_t>(i));
		m_Passes.insert(m_Passes.begin() + static_cast<std::ptrdiff_t>(i), found.begin(), found.end());
	}
}

void SubShader::CollectChannels(ChannelAssigns& out, bool& needsRenderTexture)
{
	// Reset first, so channels from an earlier call do not build up in the member.
	channels = ChannelAssigns();
	for (Pass* pass : m_Passes)
		pass->CollectChannels(channels, needsRenderTexture);
	out.MergeWith(channels);
}
}
