/*
 * Resolves a use-pass's text into wrappers around another shader's passes, and clones use-passes.
 * Each PassReference calls Ref on the pass it wraps when made and Release when destroyed, so every
 * wrapper, clones included, holds its own reference.
 */
#include "External/duvaveviz/Library/UsePass.h"

#include "External/duvaveviz/Library/DuvaveVizErrors.h"
#include "External/duvaveviz/Library/IntShader.h"
#include "External/duvaveviz/Library/SubShader.h"
#include "Runtime/Shaders/ShaderInterface.h"

namespace DuvaveViz
{
bool UsePass::ResolveUsePasses(std::vector<Pass*>& out)
{
	const std::string::size_type slash = m_PassPath.rfind('/');
	// For "Foo/BASE" slash is 3: shader "Foo", pass "BASE". For "/BASE" slash is 0 and the shader
	// name would be empty.
	if (slash == std::string::npos || slash == 0)
	{
		AddParseError("UsePass: unable to separate shader/passname part in '" + m_PassPath + "'", -1, 0);
		return false;
	}
	IntShader* shader = Service<ShaderInterface>::Get().FindDuvaveVizShader(m_PassPath.substr(0, slash));
	// An unknown shader, or one without subshaders, fails with no parse error.
	if (shader == nullptr || shader->GetSubShaderCount() == 0)
		return false;
	shader->GetSubShaders()[0]->FindNamedPasses(m_PassPath.substr(slash + 1), out);
	// Wraps every entry of out in place, so the caller gets references, not the found passes.
	for (Pass*& pass : out)
		pass = new PassReference(pass);
	return true;
}

Pass* UsePass::Clone() const
{
	UsePass* copy = new UsePass(m_PassPath.c_str());
	// The copy carries only the path and texture bindings.
	copy->m_TextureBindings = m_TextureBindings;
	return copy;
}

UsePass::PassReference::PassReference(Pass* pass)
	: m_Pass(pass)
{
	m_Pass->Ref();
	name = pass->name;
}

UsePass::PassReference::~PassReference()
{
	m_Pass->Release();
}
}
