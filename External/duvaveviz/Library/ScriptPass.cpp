#include "External/duvaveviz/Library/ScriptPass.h"

namespace DuvaveViz
{
Pass* ScriptPass::Clone() const
{
	ScriptPass* copy = new ScriptPass(static_cast<const ShaderState&>(*this));
	copy->m_TextureBindings = m_TextureBindings;
	copy->m_ScriptName = m_ScriptName;
	return copy;
}
}
