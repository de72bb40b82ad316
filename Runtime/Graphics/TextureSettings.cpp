/*
 * Per-texture sampler settings are turned into one device call. Apply first asks the device
 * whether the GL name exists, then replaces stored filter and wrap values that fall outside their
 * enumerations. It passes the anisotropy from GetAppliedAnisoLevel, which reads the process-wide
 * clamps that SetAnisoLimits writes.
 */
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
	// The lower clamp runs first, so the upper one wins if the limits cross. For example, with
	// limits 9..16 an m_Aniso of 1 becomes 9, and 20 becomes 16.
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
	// The modes come from data files: a filter beyond the enumeration filters
	// bilinearly, a wrap mode beyond it is one the device lacks (it logs and
	// clamps).
	const int filter = m_FilterMode >= kTexFilterNearest && m_FilterMode < kTexFilterCount ? m_FilterMode : kTexFilterBilinear;
	const int wrap = m_WrapMode >= kTexWrapRepeat && m_WrapMode < kTexWrapModeCount ? m_WrapMode : kTexWrapModeCount - 1;
	device.SetTextureParams(glName, dimension, static_cast<TextureFilterMode>(filter), static_cast<TextureWrapMode>(wrap), GetAppliedAnisoLevel(noAniso), hasMipMap);
}

void TextureSettings::SetAnisoLimits(int min, int max)
{
	// The values are stored before they are checked, so an out-of-range limit still takes effect.
	gUserMinAniso = min;
	gUserMaxAniso = max;
	if (min < 1)
		ErrorString("gUserMinAniso < 1");
	if (max > 16)
		ErrorString("gUserMaxAniso > 16");
}
