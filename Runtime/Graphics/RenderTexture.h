#pragma once
// RenderTexture: a texture that cameras, special passes and image filters
// render into. Its settings (size, colour and depth format, power-of-two,
// cube-map and mipmap flags) are stored and can be changed until a device
// render target exists for it; Create makes that target and Release destroys
// it. SetActive makes a render texture the device's target, or the screen
// for null.
//
// This device makes no render target (GfxDevice::CreateRenderTexture answers
// a null handle) and its capabilities report no render textures, so
// IsEnabled is false: Create returns false without a message, SetActive
// leaves the screen the target, and image filters stay off. Render textures
// remain ordinary engine objects that scripts create and query and files
// store.
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Utilities/LinkedList.h"

namespace DuvaveViz
{
class FastPropertyName;
}

enum RenderTextureFormat
{
	kRTFormatARGB32 = 0,
	kRTFormatDepth = 1,
	kRTFormatCount
};

enum DepthBufferFormat
{
	kDepthFormatNone = 0,
	kDepthFormat16 = 1,
	kDepthFormat24 = 2,
};

// The face rendered into of a cube-map render texture; -1 for none.
typedef int CubemapFace;

class RenderTexture : public Texture
{
	REGISTER_DERIVED_CLASS(RenderTexture, Texture)
	DECLARE_OBJECT_SERIALIZE(RenderTexture)

	// 256 x 256, ARGB32, 24-bit depth, not power-of-two, no cube map, no
	// mipmaps, clamped; listed among the live render textures.
	explicit RenderTexture(ObjectCreationMode mode);
	// Releases the device target and leaves the list of live render textures.
	~RenderTexture() override;

	// Sides at least 1; a power-of-two texture's sides rounded to the closest
	// power of two; a depth texture has no mipmaps; a cube map is square; a
	// texture that is not power-of-two, or a depth texture, clamps.
	void AwakeFromLoad(AwakeFromLoadMode mode) override;

	// 4 (cube) for a cube map, 2 (2D) when power-of-two, else 5 (rectangle).
	TextureDimension GetDimension() const override;
	int GetDataWidth() const override { return m_Width; }
	int GetDataHeight() const override { return m_Height; }
	void ApplySettings() override;
	bool HasMipMap() const override { return m_MipMap; }

	// Size and formats; each setter is refused with its message once a
	// device target exists.
	void SetWidth(int width);
	void SetHeight(int height);
	void SetColorFormat(RenderTextureFormat format);
	void SetDepthFormat(DepthBufferFormat format);
	void SetIsCubemap(bool cubemap);
	// Stored only when the device can make mipmapped render targets.
	void SetMipMap(bool mipMap);
	// On a change: stored and marked changed; an existing device target is
	// made again.
	void SetIsPowerOfTwo(bool powerOfTwo);
	int GetWidth() const { return m_Width; }
	int GetHeight() const { return m_Height; }
	RenderTextureFormat GetColorFormat() const { return static_cast<RenderTextureFormat>(m_ColorFormat); }
	DepthBufferFormat GetDepthFormat() const { return static_cast<DepthBufferFormat>(m_DepthFormat); }
	bool GetIsCubemap() const { return m_IsCubemap; }
	bool GetIsPowerOfTwo() const { return m_IsPowerOfTwo; }
	bool GetMipMap() const { return m_MipMap; }

	// Makes the device target; false (with the reason logged) when it cannot
	// be made, and false without a message while render textures are not
	// enabled.
	bool Create();
	// Destroys the device target; the active render texture returns to the
	// screen ("Releasing render texture that is set to be
	// RenderTexture.active!").
	void Release();
	bool IsCreated() const { return m_RenderTexture.IsValid(); }

	// Binds this texture to the texture property of the scene's global
	// property sheet.
	void SetGlobalProperty(const DuvaveViz::FastPropertyName& name);

	// The UV scale and texel size follow the size: (1, 1) and one over the
	// size when power-of-two or not addressed in pixels, else the size and
	// (1, 1); the texture's environments are told.
	void UpdateUVScaleAndTexelSize();

	// Makes rt the device's render target (the screen for null) with the
	// face of a cube map; the viewport and the projection's inversion follow
	// the new target. Nothing changes when the target stays the same.
	static void SetActive(RenderTexture* rt, CubemapFace face = -1);
	static RenderTexture* GetActive();
	static CubemapFace GetActiveFace();
	// True when the device reports render textures and they are switched on.
	static bool IsEnabled();
	// Switching off returns rendering to the screen and releases every
	// render texture's target.
	static void SetEnabled(bool enabled);
	// The screen becomes the target; every render texture's target is
	// released (the objects stay).
	static void ReleaseAll();

private:
	int m_Width;
	int m_Height;
	int m_ColorFormat;  // RenderTextureFormat
	int m_DepthFormat;  // DepthBufferFormat
	bool m_IsPowerOfTwo;
	bool m_IsCubemap;
	bool m_MipMap;
	RenderTextureHandle m_RenderTexture;
	int m_SecondHandle;
	ListNode<RenderTexture*> m_LiveNode;
};

// The power of two nearest to n (a tie goes up): 3 -> 4, 5 -> 4, 6 -> 8,
// 1 -> 1.
unsigned ClosestPowerOfTwo(unsigned n);

template<class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_Width, "m_Width");
	transfer.Transfer(m_Height, "m_Height");
	transfer.Transfer(m_DepthFormat, "m_DepthFormat");
	transfer.Transfer(m_ColorFormat, "m_ColorFormat");
	transfer.Transfer(m_IsPowerOfTwo, "m_IsPowerOfTwo", 16);
	transfer.Transfer(m_IsCubemap, "m_IsCubemap");
	transfer.Transfer(m_MipMap, "m_MipMap");
	transfer.Align();
	transfer.Transfer(m_TextureSettings, "m_TextureSettings");
}
