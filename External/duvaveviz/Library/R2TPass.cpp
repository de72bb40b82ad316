#include "External/duvaveviz/Library/R2TPass.h"

#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace DuvaveViz
{
bool R2TPass::IsPassSupported()
{
	if (!gGraphicsCaps.hasRenderToTexture)
		return false;
	return Pass::IsPassSupported();
}

void R2TPass::CopyInto(R2TPass& copy) const
{
	copy.m_TextureBindings = m_TextureBindings;
	copy.m_BorderWidth = m_BorderWidth;
	copy.m_FixedSize = m_FixedSize;
	copy.m_SizeFactor = m_SizeFactor;
	copy.m_TextureName = m_TextureName;
}

Pass* GrabPass::Clone() const
{
	GrabPass* copy = new GrabPass(static_cast<const ShaderState&>(*this));
	CopyInto(*copy);
	return copy;
}

Pass* OffScreenPass::Clone() const
{
	OffScreenPass* copy = new OffScreenPass(static_cast<const ShaderState&>(*this));
	CopyInto(*copy);
	copy->m_ClearColor = m_ClearColor;
	copy->m_ClearColorFlag = m_ClearColorFlag;
	copy->m_ClearDepth = m_ClearDepth;
	return copy;
}
}
