#pragma once
// Passes that render into a temporary texture: the grab pass copies the
// current target into "_GrabTexture", the off-screen pass renders the object
// into "_OffScreenTexture". The shader text gives their size (fixed, or a
// factor of the current target), border width and texture name; the
// off-screen pass also its clears. This device has no render textures, so
// both are unsupported here and their subshaders are dropped when the
// shader links. Main thread only.
#include "External/duvaveviz/Library/Pass.h"

namespace DuvaveViz
{
class R2TPass : public Pass
{
public:
	R2TPass(const ShaderState& state, int slot) : Pass(state), m_Slot(slot) {}

	// Render textures and rendering into textures are both needed.
	bool IsPassSupported() override;

	FloatVal m_BorderWidth;
	int m_FixedSize = 0;           // 0: relative to the current target
	float m_SizeFactor = 0.5F;
	FastPropertyName m_TextureName;
	int m_Slot;                    // the shared temporary texture's index

protected:
	// The render-to-texture fields and texture bindings into copy.
	void CopyInto(R2TPass& copy) const;
};

class GrabPass : public R2TPass
{
public:
	explicit GrabPass(const ShaderState& state) : R2TPass(state, 0) {}
	Pass* Clone() const override;
};

class OffScreenPass : public R2TPass
{
public:
	explicit OffScreenPass(const ShaderState& state) : R2TPass(state, 1) {}
	Pass* Clone() const override;

	void SetClearColor(const vec4& color)
	{
		m_ClearColor = color;
		m_ClearColorFlag = true;
	}
	void SetClearDepth(bool clear) { m_ClearDepth = clear; }

	vec4 m_ClearColor;             // read only when m_ClearColorFlag is set
	bool m_ClearColorFlag = false;
	bool m_ClearDepth = false;
};
}
