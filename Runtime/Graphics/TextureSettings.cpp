#include "Runtime/Graphics/TextureSettings.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/LogAssert.h"

int gUserMinAniso = 1;
int gUserMaxAniso = 16;

void TextureSettings::Reset()
{
	m_FilterMode = kTexFilterBilinear;
	m_Aniso = 1;
	m_MipBias = 0.0F;
	m_WrapMode = kTexWrapRepeat;
}

int TextureSettings::GetAppliedAnisoLevel(bool noAniso) const
{
	if (noAniso || m_FilterMode == kTexFilterNearest)
		return 1;
	int aniso = m_Aniso;
	if (aniso < gUserMinAniso)
		aniso = gUserMinAniso;
	if (aniso > gUserMaxAniso)
		aniso = gUserMaxAniso;
	return aniso;
}

void TextureSettings::Apply(unsigned glName, TextureDimension dimension, bool hasMipMap, bool noAniso) const
{
	GfxDevice& device = GetGfxDevice();
	if (!device.IsTextureCreated(glName))
		return;
	device.SetTextureParams(glName, dimension, static_cast<TextureFilterMode>(m_FilterMode), static_cast<TextureWrapMode>(m_WrapMode),
		GetAppliedAnisoLevel(noAniso), hasMipMap);
}

void TextureSettings::SetAnisoLimits(int min, int max)
{
	gUserMinAniso = min;
	gUserMaxAniso = max;
	if (min < 1)
		ErrorString("gUserMinAniso < 1");
	if (max > 16)
		ErrorString("gUserMaxAniso > 16");
}
