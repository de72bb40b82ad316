#pragma once
// A use-pass imports the named passes of another shader: its text is the
// other shader's name, a '/' and the (upper-case) pass name. Linking replaces
// it, inside its subshader, by references to the passes found; while it is
// unresolved it is unsupported and draws nothing. Main thread only.
#include <string>

#include "External/duvaveviz/Library/Pass.h"

namespace DuvaveViz
{
class UsePass : public Pass
{
public:
	explicit UsePass(const char* path) : m_PassPath(path) {}

	// Splits the text at its last '/': a text without one, or with it first,
	// adds the parse error "UsePass: unable to separate shader/passname part
	// in '<text>'". The shader is found through the shader name map; each
	// pass of its first subshader named like the part after the '/' is added
	// to out as a new PassReference. False when nothing could be looked up.
	bool ResolveUsePasses(std::vector<Pass*>& out) override;
	bool ApplyPass() override { return false; }
	bool IsPassSupported() override { return false; }
	Pass* Clone() const override;

	const std::string& GetPassPath() const { return m_PassPath; }

	// Stands for one pass of another shader, holding one reference to it;
	// the drawing operations go to that pass.
	class PassReference : public Pass
	{
	public:
		explicit PassReference(Pass* pass);
		~PassReference() override;

		bool ApplyPass() override { return m_Pass->ApplyPass(); }
		bool IsPassSupported() override { return m_Pass->IsPassSupported(); }
		ShaderTagMap& GetTags() override { return m_Pass->GetTags(); }
		const ShaderTagMap& GetTags() const override { return m_Pass->GetTags(); }
		const ChannelAssigns& GetChannels() const override { return m_Pass->GetChannels(); }
		void CollectChannels(ChannelAssigns& out, bool& needsRenderTexture) override { m_Pass->CollectChannels(out, needsRenderTexture); }
		void BuildDefaultChannels() override { m_Pass->BuildDefaultChannels(); }
		int GetSupportsShadows() const override { return m_Pass->GetSupportsShadows(); }
		Pass* Clone() const override { return new PassReference(m_Pass); }

		Pass* GetReferencedPass() const { return m_Pass; }

	private:
		Pass* m_Pass;
	};

private:
	std::string m_PassPath;
};
}
