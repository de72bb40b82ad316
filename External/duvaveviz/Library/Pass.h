#pragma once
// A pass: one draw of an object with one render state and up to a device's
// worth of texture stages. It is a render state plus its texture bindings,
// the device's combiner set built from them, a reference count (use-passes
// share passes between subshaders) and the options read from its tags: the
// light mode under which the render queue runs it, the render options it
// requires and the light-texture counts it serves. Applying a pass sets its
// state on the device and then its texture stages. Main thread only.
#include <vector>

#include "External/duvaveviz/Library/ShaderState.h"
#include "External/duvaveviz/Library/TextureBinding.h"
#include "Runtime/Utilities/Types.h"

class TextureBindingInterface;

namespace DuvaveViz
{
class TexEnv;

// Light modes, by index: "VERTEX", "VERTEXORNONE", "VERTEXONLY",
// "PIXELONLY", "PIXEL", "VERTEXORPIXEL", "VERTEXANDPIXEL", "PIXELORNONE",
// "NONE", "ALWAYS", "SHADOWCASTER", "SHADOWCOLLECTOR".
enum PassLightModeType
{
	kPassLightModeVertex = 0,
	kPassLightModeVertexOrNone,
	kPassLightModeVertexOnly,
	kPassLightModePixelOnly,
	kPassLightModePixel,
	kPassLightModeVertexOrPixel,
	kPassLightModeVertexAndPixel,
	kPassLightModePixelOrNone,
	kPassLightModeNone,
	kPassLightModeAlways,
	kPassLightModeShadowCaster,
	kPassLightModeShadowCollector,
	kPassLightModeCount
};
extern const char* const kPassLightModeTypeNames[kPassLightModeCount];

// The one render option: "SOFTVEGETATION", bit 0.
enum PassRenderOption
{
	kPassRenderOptionSoftVegetation = 1
};
extern const char* const kPassRenderOptionNames[1];

class Pass : public ShaderState
{
public:
	// The default state, or a copy of state; no bindings, no combiner set,
	// reference count 1, options 0.
	Pass();
	explicit Pass(const ShaderState& state);
	// The device deletes the combiner set; currentPass is cleared when it is
	// this pass.
	~Pass() override;
	Pass(const Pass&) = delete;

	void Ref() { ++m_RefCount; }
	// Destroys the pass when this was the last reference.
	void Release();
	int GetRefCount() const { return m_RefCount; }

	// Appends copies of the bindings in order and deletes the given ones. A
	// combiner set built before is dropped (IsPassSupported builds it).
	void SetTexEnvs(const std::vector<TextureBinding*>& bindings);
	// Options from the tags: "LIGHTMODE" (no tag: 1; an unknown mode logs
	// "Invalid lightMode: " and the value and gives 2), "REQUIREOPTIONS"
	// (bit 0 when it holds "SOFTVEGETATION"), "LIGHTTEXCOUNT" (no tag: 7;
	// else '0' 1, '1' 2, '2' 4, any other character logged and skipped).
	void SetupPassOptions();

	int GetLightMode() const { return (m_Options >> 16) & 0xFF; }
	int GetRenderOptions() const { return m_Options & 0xFFFF; }
	int GetLightTexCountMask() const { return (m_Options >> 24) & 0xFF; }
	UInt32 GetOptions() const { return m_Options; }
	const std::vector<TextureBinding>& GetTextureBindings() const { return m_TextureBindings; }
	const SetTexturesHandle& GetSetTextures() const { return m_SetTextures; }

	void CollectChannels(ChannelAssigns& out, bool& needsRenderTexture) override;

	// Sets the render state, then the texture stages; the result of setting
	// the state.
	virtual bool ApplyPass();
	virtual bool WantsVisibilityEvents() const { return false; }
	virtual void BecameVisible() {}
	virtual void BecameInvisible() {}
	// The state is supported and the device could build the combiner set of
	// the bindings (kept for applying).
	virtual bool IsPassSupported();
	// Use-passes replace themselves by the passes they name; a plain pass
	// has nothing to resolve.
	virtual bool ResolveUsePasses(std::vector<Pass*>& out)
	{
		(void)out;
		return false;
	}
	// A new pass of this one's state and bindings (no combiner set, options
	// 0, count 1).
	virtual Pass* Clone() const;
	// The channels a fixed-function pass needs when its text binds none.
	virtual void BuildDefaultChannels();

protected:
	std::vector<TextureBinding> m_TextureBindings;
	SetTexturesHandle m_SetTextures;
	int m_RefCount;
	UInt32 m_Options;
};

// The pass applied last; null when it was destroyed.
extern Pass* currentPass;

// The current shader's environment for the binding's texture property (never
// null). A binding that names a matrix property makes that the
// environment's texture matrix.
TexEnv& GetTexEnvForBinding(const TextureBinding& binding);
// The dimension and tex-gen mode of the texture property, as the current
// shader sees it; -1 and -1 when it has none.
void GetTexEnvInfoFromName(FastPropertyName name, TextureDimension& dimension, TexGenMode& texGen);
// What the device asks of a pass's texture stages (TextureBindingInterface):
// whether IsTexEnvSupported takes the stage's property as the current shader
// declares it, and the stage's GetTexEnvForBinding applied on a unit with
// the stage's constant colour. The shader classes' registration installs it.
TextureBindingInterface& GetPassTextureBindings();
}
