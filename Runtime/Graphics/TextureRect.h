#pragma once
// A rectangle texture: a power-of-two Texture2D uploaded as a rectangle
// texture. This device keeps no GL image for rectangle textures: the upload
// sends nothing.
#include "Runtime/Graphics/Texture2D.h"

class TextureRect : public Texture2D
{
	REGISTER_DERIVED_CLASS(TextureRect, Texture2D)
	DECLARE_OBJECT_SERIALIZE(TextureRect)

	explicit TextureRect(ObjectCreationMode mode);

	TextureDimension GetDimension() const override { return kTexDimRECT; }
	// A side that is not a power of two is refused ("Texture has non-power
	// of two size").
	bool InitTexture(int width, int height, TextureFormat format, int flags = 0, int imageCount = 1) override;
	// Hands the data to the device's rectangle upload, sets the wrap mode to
	// clamp and applies the settings.
	void UploadTexture(int imageIndex, bool reupload) override;
};

// Stored exactly as a Texture2D.
template<class TransferFunction>
void TextureRect::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}
