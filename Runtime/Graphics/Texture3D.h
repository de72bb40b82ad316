#pragma once
// A 3-D texture: its depth slices kept as the images of a Texture2D, width,
// height and depth all powers of two. This device has no 3-D textures: the
// device logs the upload and sends nothing.
#include "Runtime/Graphics/Texture2D.h"

class Texture3D : public Texture2D
{
	REGISTER_DERIVED_CLASS(Texture3D, Texture2D)
	DECLARE_OBJECT_SERIALIZE(Texture3D)

	explicit Texture3D(ObjectCreationMode mode);

	TextureDimension GetDimension() const override { return kTexDim3D; }
	// depth images of width x height. A side that is not a power of two is
	// refused ("Texture has non-power of two size").
	bool InitTexture(int width, int height, TextureFormat format, int flags = 0, int depth = 1) override;
	// Hands every slice to the device's 3-D upload, then applies the
	// settings (the wrap mode is kept).
	void UploadTexture(int imageIndex, bool reupload) override;
};

// Stored exactly as a Texture2D.
template<class TransferFunction>
void Texture3D::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}
