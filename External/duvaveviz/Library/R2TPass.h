#pragma once
// Passes that render into a temporary texture: the grab pass copies the
// current target into "_GrabTexture" (once per frame and camera, shared by
// every grab pass), the off-screen pass renders the object into
// "_OffScreenTexture". Each texture is published in the scene sheet with a
// matrix that projects the drawn object's own positions to the screen, so
// that a later pass can sample what lies behind the object.
//
// The temporary textures live in shared slots (0 grab, 1 off-screen), taken
// from the render-buffer pool at the size the pass asks for (fixed, or a
// factor of the active target or the screen) and kept across frames; the
// slots hold them as a temporary-buffer user, so the pool's clean-up has
// them returned and the slots emptied before it destroys them.
//
// Both need render textures and rendering into them. This device has no
// render targets, so both are unsupported here and their subshaders are
// dropped when the shader links. Main thread only.
#include <vector>

#include "External/duvaveviz/Library/Pass.h"

class RenderTexture;

namespace DuvaveViz
{
class IntShader;

class R2TPass : public Pass
{
public:
	R2TPass(const ShaderState& state, int slot) : Pass(state), m_Slot(slot) {}

	// Render textures enabled and the device able to render into them; then
	// the ordinary test.
	bool IsPassSupported() override;

	// The slot's temporary texture at the pass's size: m_FixedSize square
	// when set, else the active render texture's size (the screen's without
	// one) times m_SizeFactor, truncated. A texture of another size is
	// returned to the pool and a new one taken. Null when the pool gives
	// none.
	RenderTexture* GetSizedTexture();
	// The scene sheet's "_BorderSize" = border width x rt's width x 0.1.
	void CalcBorderSize(RenderTexture& rt) const;
	// While the render queue draws an object: binds rt as the scene sheet's
	// texture of that name with the matrix from the object's own positions
	// to the screen's texture space (object-linear tex-gen). Nothing
	// otherwise.
	static void SetScreenTexture(RenderTexture* rt, FastPropertyName name);
	// Forgets every slot's texture (the pool destroyed its temporaries).
	static void DidClearAllTempRenderTextures();
	// The slots' textures, null where empty.
	static const std::vector<RenderTexture*>& GetSlotTextures();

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
	// The shader needs a render texture.
	void CollectChannels(ChannelAssigns& out, bool& needsRenderTexture) override;
	// Copies the current target into the slot's texture, unless that was
	// done already in this frame for this camera, and publishes it as
	// "_GrabTexture". Draws nothing itself: false.
	bool ApplyPass() override;

	// The parsed grab blitter, made on first use.
	static IntShader* GetBlitter();
};

class OffScreenPass : public R2TPass
{
public:
	explicit OffScreenPass(const ShaderState& state) : R2TPass(state, 1) {}
	Pass* Clone() const override;
	// Makes the slot's texture the target, clears it, loads the current
	// camera's matrices and applies the pass's state; the clean-up before
	// the next pass restores the previous target and publishes the texture
	// as "_OffScreenTexture".
	bool ApplyPass() override;

	void SetClearColor(const vec4& color)
	{
		m_ClearColor = color;
		m_ClearColorFlag = true;
	}
	void SetClearDepth(bool clear) { m_ClearDepth = clear; }

	vec4 m_ClearColor;             // read only when m_ClearColorFlag is set
	bool m_ClearColorFlag = false;
	bool m_ClearDepth = false;

private:
	static void Cleanup();
};
}
