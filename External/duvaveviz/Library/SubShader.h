#pragma once
// One alternative implementation of a shader: a render state and its passes,
// each pass holding one reference. The shader keeps the subshaders this
// device can run, in text order followed by its fallback's. Main thread
// only.
#include <string>
#include <vector>

#include "External/duvaveviz/Library/ShaderState.h"

namespace DuvaveViz
{
class Pass;

class SubShader : public ShaderState
{
public:
	SubShader() = default;
	explicit SubShader(const ShaderState& state) : ShaderState(state) {}
	// The state, and a clone of every pass.
	SubShader(const SubShader& other);
	// Releases every pass.
	~SubShader() override;

	// Takes the passes' references (the grammar hands the pass list over).
	void SetPasses(const std::vector<Pass*>& passes);
	const std::vector<Pass*>& GetPasses() const { return m_Passes; }
	Pass* GetPass(int index) const { return m_Passes[index]; }
	int GetPassCount() const { return static_cast<int>(m_Passes.size()); }

	// Every pass is supported, or is a shadow-caster or shadow-collector
	// pass (tolerated unsupported: the render queue never runs them here).
	bool IsSubShaderSupported();
	// Every pass whose (upper-cased) name equals name exactly, into a
	// cleared out.
	void FindNamedPasses(const std::string& passName, std::vector<Pass*>& out) const;
	// Each use-pass is replaced, in place, by the passes it names.
	void ResolveUsePasses();
	// The channels of every pass, gathered afresh into this subshader's own,
	// then merged into out.
	void CollectChannels(ChannelAssigns& out, bool& needsRenderTexture) override;

private:
	std::vector<Pass*> m_Passes;
};
}
