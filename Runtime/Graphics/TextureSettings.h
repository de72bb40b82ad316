#pragma once
// A texture's sampler settings (stored as "GLTextureSettings") and the two
// global anisotropy clamps they are applied with.
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// The lower and upper clamp of every texture's anisotropy (initially 1 and
// 16), set through SetAnisoLimits by the anisotropic filtering mode.
extern int gUserMinAniso;
extern int gUserMaxAniso;

struct TextureSettings
{
	int m_FilterMode;  // TextureFilterMode
	int m_Aniso;       // requested anisotropy level
	float m_MipBias;   // mip-map level-of-detail bias; applied per texture unit by the texture environments
	int m_WrapMode;    // TextureWrapMode

	TextureSettings() { Reset(); }

	// Bilinear filtering, anisotropy 1, no bias, repeat.
	void Reset();

	// Sets filtering, wrapping and anisotropy of the GL texture glName on the
	// device; nothing while the device has no texture of that name. The
	// anisotropy is 1 with noAniso or point filtering, else "m_Aniso"
	// clamped to gUserMinAniso .. gUserMaxAniso.
	void Apply(unsigned glName, TextureDimension dimension, bool hasMipMap, bool noAniso) const;
	// The anisotropy Apply passes.
	int GetAppliedAnisoLevel(bool noAniso) const;

	// Stores both clamps; logs "gUserMinAniso < 1" when min is below 1 and
	// "gUserMaxAniso > 16" when max is above 16, keeping the values.
	static void SetAnisoLimits(int min, int max);

	static const char* GetTypeString() { return "GLTextureSettings"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(m_FilterMode, "m_FilterMode", 0);
		transfer.Transfer(m_Aniso, "m_Aniso", 0);
		transfer.Transfer(m_MipBias, "m_MipBias", 0);
		transfer.Transfer(m_WrapMode, "m_WrapMode", 0);
	}
};
