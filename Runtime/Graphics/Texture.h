#pragma once
// The base of every texture asset: 2-D textures and their cube, 3-D and
// rectangle relatives, and render textures. A texture owns its sampler
// settings, the UV scale and texel size that shaders read, and the list of
// the texture environments that currently bind it. Its OpenGL texture name
// is its instance ID (as unsigned); a texture may use the name + 1 for a
// second GL texture, so no texture's instance ID + 1 is another texture's.
//
// Two global settings apply to all textures: the anisotropic filtering mode
// and the master texture limit (top mip levels skipped on upload).
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/TextureSettings.h"
#include "Runtime/Utilities/LinkedList.h"

class ImageReference;

// What a texture updates in a texture environment that binds it: the mip
// bias and UV scale copied from the texture, and a change count raised with
// every update. The environment links its node into the texture's list while
// it binds the texture and unlinks it when it stops (its destructor does).
struct TextureEnvironmentLink
{
	TextureEnvironmentLink() : node(this) {}
	TextureEnvironmentLink(const TextureEnvironmentLink&) = delete;
	TextureEnvironmentLink& operator=(const TextureEnvironmentLink&) = delete;

	ListNode<TextureEnvironmentLink*> node;
	float mipBias = 0.0F;
	float uvScale[2] = { 1.0F, 1.0F };
	int changeCount = 0;
};

class Texture : public NamedObject
{
	REGISTER_DERIVED_CLASS(Texture, NamedObject)
	DECLARE_OBJECT_SERIALIZE(Texture)

	// Default sampler settings, UV scale and texel size 1.
	explicit Texture(ObjectCreationMode mode);
	// Clears the environment list (the environments stay alive, unlinked).
	~Texture() override;

	// The virtual operations of every texture. The ones a texture class must
	// define answer the least here (no dimension, no data, no image), so that
	// texture classes not built yet can stand on this base.
	virtual TextureDimension GetDimension() const { return kTexDimNone; }
	// Copies image imageIndex into the view, scaled to its size; false when
	// there is nothing to copy.
	virtual bool ExtractImage(ImageReference* image, int imageIndex = 0) const
	{
		(void)image, (void)imageIndex;
		return false;
	}
	virtual int GetDataWidth() const { return 0; }
	virtual int GetDataHeight() const { return 0; }
	// The GL name of the copy at the data's own size.
	virtual unsigned GetUnscaledGLTextureName() const { return GetTextureName(); }
	virtual int GetGLWidth() const { return GetDataWidth(); }
	virtual int GetGLHeight() const { return GetDataHeight(); }
	// Applies the sampler settings to the GL texture, then passes the mip
	// bias to the environments.
	virtual void ApplySettings();
	virtual bool HasMipMap() const { return false; }
	// Uploads again after the master texture limit changed.
	virtual void Reload() {}

	// The GL texture name: the instance ID.
	unsigned GetTextureName() const { return static_cast<unsigned>(GetInstanceID()); }

	// Setters of the sampler settings. Filter, wrap and anisotropy do nothing
	// when unchanged; otherwise they store the value, apply the settings and
	// mark the texture changed. The mip bias is always stored and applied.
	void SetFilterMode(int mode);
	void SetWrapMode(int mode);
	void SetAnisoLevel(int level);
	void SetMipMapBias(float bias);
	int GetFilterMode() const { return m_TextureSettings.m_FilterMode; }
	int GetWrapMode() const { return m_TextureSettings.m_WrapMode; }
	int GetAnisoLevel() const { return m_TextureSettings.m_Aniso; }
	float GetMipMapBias() const { return m_TextureSettings.m_MipBias; }
	const TextureSettings& GetSettings() const { return m_TextureSettings; }
	TextureSettings& GetSettings() { return m_TextureSettings; }

	float GetUVScaleX() const { return m_UVScaleX; }
	float GetUVScaleY() const { return m_UVScaleY; }
	float GetTexelSizeX() const { return m_TexelSizeX; }
	float GetTexelSizeY() const { return m_TexelSizeY; }

	// The environments that bind this texture; they link and unlink their
	// own nodes.
	List& GetEnvironments() { return m_Environments; }
	void AddEnvironment(TextureEnvironmentLink& environment) { m_Environments.push_back(environment.node); }
	// Copies the mip bias, or the UV scale, into every environment of the
	// list and raises its change count.
	void NotifyMipBiasChanged();
	void NotifyUVScaleChanged();

	// The anisotropic filtering mode: 0 off (anisotropy 1 to 1), 1 per
	// texture (1 to 16), 2 forced on (9 to 16). Setting another mode than the
	// current one applies the settings of every loaded texture.
	static int GetAnisoLimit();
	static void SetAnisoLimit(int mode);
	// The master texture limit: the number of top mip levels skipped when a
	// 2-D texture is uploaded. Setting another limit reloads every texture,
	// reading those not in memory through the persistent manager.
	static int GetMasterTextureLimit();
	static void SetMasterTextureLimit(int limit);

protected:
	// True once the graphics device exists. Before it (tools building data,
	// tests without a device) textures keep their pixels and upload nothing.
	static bool CanUpload();

	void SetUVScale(float x, float y)
	{
		m_UVScaleX = x;
		m_UVScaleY = y;
	}
	void SetTexelSize(float x, float y)
	{
		m_TexelSizeX = x;
		m_TexelSizeY = y;
	}

	TextureSettings m_TextureSettings;

private:
	float m_UVScaleX = 1.0F;
	float m_UVScaleY = 1.0F;
	float m_TexelSizeX = 1.0F;
	float m_TexelSizeY = 1.0F;
	List m_Environments;
};

// The base stores only the name; the sampler settings are stored by the
// texture classes at their place among their fields.
template<class TransferFunction>
void Texture::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}
