#pragma once
// A cube map: six square power-of-two faces kept as the six images of a
// Texture2D, face i in the order +X, -X, +Y, -Y, +Z, -Z. Being power-of-two
// sized, its copies are the data itself. Uploaded whole (all six faces) when
// the device has cube maps; this device has none, so nothing is uploaded.
#include "Runtime/Graphics/Texture2D.h"

class Cubemap : public Texture2D
{
	REGISTER_DERIVED_CLASS(Cubemap, Texture2D)
	DECLARE_OBJECT_SERIALIZE(Cubemap)

	explicit Cubemap(ObjectCreationMode mode);

	TextureDimension GetDimension() const override { return kTexDimCUBE; }
	// Six faces of width x width. Refuses a side that is not a power of two
	// ("Texture has non-power of two size") and unequal sides ("Cubemap
	// faces must be square"); imageCount is ignored.
	bool InitTexture(int width, int height, TextureFormat format, int flags = 0, int imageCount = 6) override;
	// Nothing without cube-map support. Otherwise all six faces go to the
	// device (a broken shape is logged first, and uploaded anyway when the
	// data holds six faces), then the wrap mode becomes clamp and the
	// settings are applied.
	void UploadTexture(int imageIndex, bool reupload) override;
};

// Stored exactly as a Texture2D.
template<class TransferFunction>
void Cubemap::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}
