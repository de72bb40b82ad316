// The native side of the internal calls of VorlanEngine.Texture, Texture2D,
// Cubemap, RenderTexture and MovieTexture.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include <cmath>
#include <iterator>
#include <vector>

#include <mono/metadata/appdomain.h>

#include "Runtime/Export/Generated/GraphicsBindingSupport.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/ImageConversion.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TexturePacker.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The depth bits scripts see of each depth format.
const int kDepthFormatBits[] = {0, 16, 24};

// Rounds a script's bit count up to a format: 0 or less gives none, 1 to 16 gives 16 bits,
// anything larger 24 bits, so 8 becomes 16 and 32 becomes 24.
DepthBufferFormat DepthFormatFromBits(int bits)
{
	if (bits <= 0)
		return kDepthFormatNone;
	return bits <= 16 ? kDepthFormat16 : kDepthFormat24;
}

// The reverse, for reading back: the format's number indexes the table, and a number outside it
// reads as 0 bits. Setting a depth of 32 therefore reads back 24.
int BitsOfDepthFormat(int format)
{
	return format >= 0 && format < static_cast<int>(std::size(kDepthFormatBits)) ? kDepthFormatBits[format] : 0;
}

// A render-texture colour format a script passed; raises
// VorlanEngine.VorlanException (and answers false) for a number that names
// none.
bool CheckRenderTextureFormat(int format)
{
	// Valid colour formats run from 0 to kRTFormatCount - 1.
	if (format >= 0 && format < kRTFormatCount)
		return true;
	// Callers return at once on false, so nothing is made or changed after the raise.
	RaiseMonoException("RenderTextureFormat is invalid!");
	return false;
}

// A rectangle coordinate truncated toward zero like a cast, but kept within
// +-2^30 (NaN as 0): the texture adds and subtracts these, which must not
// overflow, and no picture is that large.
int TruncateToInt(float value)
{
	// This is 2^30, so a sum or difference of two clamped values stays within the int range.
	const float limit = 1073741824.0F;
	// Written as a negated comparison so NaN, which fails every comparison, enters this branch;
	// the self-comparison then tells NaN (giving 0) from values at or below -2^30.
	if (!(value > -limit))
		return value == value ? -1073741824 : 0;
	// At or above 2^30 the value is clamped, positive infinity included.
	if (!(value < limit))
		return 1073741824;
	// Inside the range the cast truncates toward zero: 12.9 gives 12, -3.7 gives -3.
	return static_cast<int>(value);
}

// Makes the texture, binds the script's object to it; raises with the
// texture's refusal otherwise.
template<class T>
void CreateScriptTexture(MonoObject* self, int width, int height, int format, bool mipmap, int imageCount)
{
	// Produced by the class's own ID, so the cast matches the object made.
	T* texture = static_cast<T*>(Object::Produce(T::kClassID));
	// The mip flag is passed as 1 or 0; imageCount is 1 for a plain texture and 6 for a cube map.
	if (!texture->InitTexture(width, height, static_cast<TextureFormat>(format), mipmap ? 1 : 0, imageCount))
	{
		// Destroyed before raising, so a refused texture does not remain as an object no script
		// holds.
		DestroyObject(texture);
		RaiseMonoException("Failed to create texture because of invalid parameters.");
		return;
	}
	// The script object is bound only on success; after a refusal it stays without a native
	// texture.
	SetWrappedPtr(self, texture);
}

// Names the source file in the error logged by EncodeToPNG.
const char* const kGraphicsBindingsFile = "Runtime/Export/Generated/Graphics";
}

// ---------------------------------------------------------------------------
// Texture

int Texture_Get_Custom_PropMasterTextureLimit()
{
	// Static and not tied to one texture, unlike the per-texture calls that follow.
	return Texture::GetMasterTextureLimit();
}

void Texture_Set_Custom_PropMasterTextureLimit(int value)
{
	Texture::SetMasterTextureLimit(value);
}

int Texture_Get_Custom_PropAnisotropicFiltering()
{
	return Texture::GetAnisoLimit();
}

void Texture_Set_Custom_PropAnisotropicFiltering(int value)
{
	Texture::SetAnisoLimit(value);
}

// Here and in the per-texture getters below, a texture that no longer resolves reads as 0 (or
// transparent black, or false), and each setter then does nothing.
int Texture_CUSTOM_Internal_GetWidth(Reference<Texture> self)
{
	Texture* texture = self.GetReference();
	return texture != nullptr ? texture->GetDataWidth() : 0;
}

int Texture_CUSTOM_Internal_GetHeight(Reference<Texture> self)
{
	Texture* texture = self.GetReference();
	return texture != nullptr ? texture->GetDataHeight() : 0;
}

int Texture_GetFilterMode(Reference<Texture> self)
{
	Texture* texture = self.GetReference();
	return texture != nullptr ? texture->GetFilterMode() : 0;
}

void Texture_SetFilterMode(Reference<Texture> self, int value)
{
	if (Texture* texture = self.GetReference())
		texture->SetFilterMode(value);
}

int Texture_GetAnisoLevel(Reference<Texture> self)
{
	Texture* texture = self.GetReference();
	return texture != nullptr ? texture->GetAnisoLevel() : 0;
}

void Texture_SetAnisoLevel(Reference<Texture> self, int value)
{
	if (Texture* texture = self.GetReference())
		texture->SetAnisoLevel(value);
}

int Texture_GetWrapMode(Reference<Texture> self)
{
	Texture* texture = self.GetReference();
	return texture != nullptr ? texture->GetWrapMode() : 0;
}

void Texture_SetWrapMode(Reference<Texture> self, int value)
{
	if (Texture* texture = self.GetReference())
		texture->SetWrapMode(value);
}

float Texture_GetMipMapBias(Reference<Texture> self)
{
	Texture* texture = self.GetReference();
	return texture != nullptr ? texture->GetMipMapBias() : 0.0F;
}

void Texture_SetMipMapBias(Reference<Texture> self, float value)
{
	if (Texture* texture = self.GetReference())
		texture->SetMipMapBias(value);
}

// ---------------------------------------------------------------------------
// Texture2D (pixel calls work on image 0)

// Compressed formats are refused before anything is made.
void Texture2D_CUSTOM_Internal_Create(MonoObject* self, int width, int height, int format, MonoBoolean mipmap)
{
	// Checked on the script's raw format number, before CreateScriptTexture produces any object.
	if (IsCompressedTextureFormat(static_cast<TextureFormat>(format)))
	{
		RaiseMonoException("Failed to create texture (can't create with compressed format).");
		return;
	}
	// A plain texture has a single image.
	CreateScriptTexture<Texture2D>(self, width, height, format, mipmap != 0, 1);
}

int Texture2D_CountDataMipmaps(Reference<Texture2D> self)
{
	Texture2D* texture = self.GetReference();
	return texture != nullptr ? texture->CountDataMipmaps() : 0;
}

int Texture2D_GetTextureFormat(Reference<Texture2D> self)
{
	Texture2D* texture = self.GetReference();
	// The format goes back as its enum number.
	return texture != nullptr ? static_cast<int>(texture->GetTextureFormat()) : 0;
}

void Texture2D_CUSTOM_SetPixel(Reference<Texture2D> self, int x, int y, const ColorRGBAf& color)
{
	if (Texture2D* texture = self.GetReference())
		texture->SetPixel(0, x, y, color);
}

ColorRGBAf Texture2D_CUSTOM_GetPixel(Reference<Texture2D> self, int x, int y)
{
	Texture2D* texture = self.GetReference();
	// A texture that no longer resolves reads as (0, 0, 0, 0).
	return texture != nullptr ? texture->GetPixel(0, x, y) : ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F);
}

ColorRGBAf Texture2D_CUSTOM_GetPixelBilinear(Reference<Texture2D> self, float u, float v)
{
	Texture2D* texture = self.GetReference();
	return texture != nullptr ? texture->GetPixelBilinear(0, u, v) : ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F);
}

// The texture checks the sizes against the array's length and reports.
void Texture2D_CUSTOM_SetPixels(Reference<Texture2D> self, int x, int y, int blockWidth, int blockHeight, MonoArray* colors, int miplevel)
{
	if (Texture2D* texture = self.GetReference())
		texture->SetPixels(x, y, blockWidth, blockHeight, mono_array_length_safe(colors), ScriptArrayElements<ColorRGBAf>(colors), miplevel);
}

// The array has width x height elements, filled when the texture can read
// them (black otherwise, as the texture reports). A rectangle that does not
// lie inside the level is reported by the texture before any array is made
// and gives an empty array: the script's sizes never decide alone how much
// is allocated.
MonoArray* Texture2D_CUSTOM_GetPixels(Reference<Texture2D> self, int x, int y, int blockWidth, int blockHeight, int miplevel)
{
	Texture2D* texture = self.GetReference();
	if (texture == nullptr)
		return nullptr;
	// The common Color class types the returned array whichever branch is taken.
	MonoClass* color = GetMonoManager().GetCommonClasses().color;
	if (!texture->IsPixelRectInside(x, y, blockWidth, blockHeight, miplevel))
	{
		// Refused by the same checks before any pixel is written.
		texture->GetPixels(x, y, blockWidth, blockHeight, miplevel, nullptr);
		// An empty array, not null, so the script still gets an array after the refusal.
		return mono_array_new(mono_domain_get(), color, 0);
	}
	// Both sizes are multiplied at pointer width rather than in int: a 64 x 32 block gives 2048
	// elements.
	const uintptr_t count = static_cast<uintptr_t>(blockWidth) * static_cast<uintptr_t>(blockHeight);
	MonoArray* array = mono_array_new(mono_domain_get(), color, count);
	// The texture writes straight into the managed array's elements.
	texture->GetPixels(x, y, blockWidth, blockHeight, miplevel, ScriptArrayElements<ColorRGBAf>(array));
	return array;
}

// From the current render target, not flipped.
void Texture2D_CUSTOM_ReadPixels(Reference<Texture2D> self, const Rectf& source, int destX, int destY, MonoBoolean recalculateMipMaps)
{
	// Each rectangle coordinate goes through TruncateToInt: Rect(10.6, 0, 100.2, 50.9) reads a 100
	// x 50 block starting at x 10, and the texels land at destX, destY of image 0.
	if (Texture2D* texture = self.GetReference())
		texture->ReadPixels(0, TruncateToInt(source.x), TruncateToInt(source.y), TruncateToInt(source.width), TruncateToInt(source.height), destX, destY,
			false, recalculateMipMaps != 0);
}

MonoBoolean Texture2D_CUSTOM_Resize(Reference<Texture2D> self, int width, int height, int format, MonoBoolean hasMipMap)
{
	Texture2D* texture = self.GetReference();
	// The format number is handed on as a cast; a texture that no longer resolves answers false.
	return texture != nullptr && texture->Resize(width, height, static_cast<TextureFormat>(format), hasMipMap != 0);
}

MonoBoolean Texture2D_CUSTOM_Internal_ResizeWH(Reference<Texture2D> self, int width, int height)
{
	Texture2D* texture = self.GetReference();
	return texture != nullptr && texture->Resize(width, height);
}

// Compressed textures keep their mip maps.
void Texture2D_CUSTOM_Apply(Reference<Texture2D> self, MonoBoolean updateMipmaps)
{
	Texture2D* texture = self.GetReference();
	if (texture == nullptr)
		return;
	// A compressed texture takes the no-mipmap path even when updateMipmaps is true; an
	// uncompressed one regenerates its mip maps only when asked.
	if (IsCompressedTextureFormat(texture->GetTextureFormat()) || updateMipmaps == 0)
		texture->UpdateImageDataDontTouchMipmap();
	else
		texture->UpdateImageData();
}

// PNG or JPEG bytes; anything else (null included) gives the 8 x 8
// placeholder picture.
MonoBoolean Texture2D_CUSTOM_LoadImage(Reference<Texture2D> self, MonoArray* data)
{
	Texture2D* texture = self.GetReference();
	if (texture == nullptr)
		return false;
	return LoadMemoryBufferIntoTexture(*texture, ScriptArrayElements<UInt8>(data), static_cast<size_t>(mono_array_length_safe(data)));
}

// Logs instead of raising for a texture that is gone; null when the texture
// cannot be encoded.
MonoArray* Texture2D_CUSTOM_EncodeToPNG(Reference<Texture2D> self)
{
	// Resolved from the wrapper rather than through GetReference, so a missing texture reaches the
	// logged error below.
	Texture2D* texture = ResolveWrapperAs<Texture2D>(self.GetWrapper());
	if (texture == nullptr)
	{
		DebugStringToFile("EncodeToPNG failed: texture is null", 0, kGraphicsBindingsFile, 0, kError);
		return nullptr;
	}
	std::vector<UInt8> bytes;
	// Encoding failure gives the script null, as does a missing texture.
	if (!texture->EncodeToPNG(bytes))
		return nullptr;
	// The encoded bytes are copied into a managed byte array of the same length.
	return CreateStructArray(bytes.data(), static_cast<int>(bytes.size()), GetMonoManager().GetCommonClasses().systemByte);
}

// One rectangle per texture given (null entries passed on as null); null
// when the textures could not be packed.
MonoArray* Texture2D_CUSTOM_PackTextures(Reference<Texture2D> self, MonoArray* textures, int padding, int maximumAtlasSize)
{
	const int count = mono_array_length_safe(textures);
	// One slot per script entry, so input i matches rectangle i even where the entry is null.
	std::vector<Texture2D*> inputs(static_cast<size_t>(count));
	for (int i = 0; i < count; ++i)
		inputs[static_cast<size_t>(i)] = ResolveWrapperAs<Texture2D>(mono_array_get(textures, MonoObject*, i));
	// The managed rectangle array is made first because the packer writes into its elements; on
	// either failure below the script gets null instead.
	MonoArray* rects = mono_array_new(mono_domain_get(), GetMonoManager().GetCommonClasses().rect, static_cast<uintptr_t>(count));
	Texture2D* atlas = self.GetReference();
	if (atlas == nullptr)
		return nullptr;
	// Padding and maximumAtlasSize are passed as given; the packer fills the atlas and one
	// rectangle per input.
	if (!PackTextureAtlasSimple(atlas, maximumAtlasSize, count, inputs.data(), ScriptArrayElements<Rectf>(rects), padding))
		return nullptr;
	return rects;
}

// ---------------------------------------------------------------------------
// Cubemap (compressed formats reach the cube map, which decides)

void Cubemap_CUSTOM_Internal_Create(MonoObject* self, int size, int format, MonoBoolean mipmap)
{
	// The size is used as both width and height, and a cube map has six images, one per face.
	CreateScriptTexture<Cubemap>(self, size, size, format, mipmap != 0, 6);
}

int Cubemap_GetTextureFormat(Reference<Cubemap> self)
{
	Cubemap* cubemap = self.GetReference();
	return cubemap != nullptr ? static_cast<int>(cubemap->GetTextureFormat()) : 0;
}

// The face number selects the image; the cube map handles its range.
void Cubemap_CUSTOM_SetPixel(Reference<Cubemap> self, int face, int x, int y, const ColorRGBAf& color)
{
	if (Cubemap* cubemap = self.GetReference())
		cubemap->SetPixel(face, x, y, color);
}

ColorRGBAf Cubemap_CUSTOM_GetPixel(Reference<Cubemap> self, int face, int x, int y)
{
	Cubemap* cubemap = self.GetReference();
	return cubemap != nullptr ? cubemap->GetPixel(face, x, y) : ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F);
}

void Cubemap_CUSTOM_Apply(Reference<Cubemap> self, MonoBoolean updateMipmaps)
{
	Cubemap* cubemap = self.GetReference();
	if (cubemap == nullptr)
		return;
	// Unlike Texture2D there is no compressed-format check: the flag alone decides whether mip
	// maps are regenerated.
	if (updateMipmaps != 0)
		cubemap->UpdateImageData();
	else
		cubemap->UpdateImageDataDontTouchMipmap();
}

// ---------------------------------------------------------------------------
// RenderTexture

void RenderTexture_CUSTOM_Internal_CreateRenderTexture(MonoObject* self)
{
	// Produced and bound at once, with no check; its size and format come from the setters below.
	SetWrappedPtr(self, Object::Produce(ClassID::kRenderTexture));
}

MonoObject* RenderTexture_CUSTOM_GetTemporary(int width, int height, int depthBuffer, int format)
{
	// The colour format is checked before any buffer is requested; an invalid number raises and
	// the script gets null.
	if (!CheckRenderTextureFormat(format))
		return nullptr;
	// The depth bits are rounded as in DepthFormatFromBits, so asking for 32 gives a 24-bit depth
	// format.
	return ObjectToMonoObjectImpl(
		RenderBufferManager::GetTempBuffer(width, height, DepthFormatFromBits(depthBuffer), static_cast<RenderTextureFormat>(format), false, false));
}

void RenderTexture_CUSTOM_ReleaseTemporary(MonoObject* temp)
{
	// A wrapper that no longer resolves is passed on as null.
	RenderBufferManager::ReleaseTempBuffer(ResolveWrapperAs<RenderTexture>(temp));
}

MonoObject* RenderTexture_Get_Custom_PropActive()
{
	return ObjectToMonoObjectImpl(RenderTexture::GetActive());
}

// Null (or a texture that is gone) makes the screen the target.
void RenderTexture_Set_Custom_PropActive(MonoObject* value)
{
	RenderTexture::SetActive(ResolveWrapperAs<RenderTexture>(value), -1);
}

MonoBoolean RenderTexture_Get_Custom_PropEnabled()
{
	return RenderTexture::IsEnabled();
}

void RenderTexture_Set_Custom_PropEnabled(MonoBoolean value)
{
	RenderTexture::SetEnabled(value != 0);
}

int RenderTexture_CUSTOM_Internal_GetWidth(Reference<RenderTexture> self)
{
	RenderTexture* texture = self.GetReference();
	return texture != nullptr ? texture->GetWidth() : 0;
}

void RenderTexture_CUSTOM_Internal_SetWidth(Reference<RenderTexture> self, int width)
{
	if (RenderTexture* texture = self.GetReference())
		texture->SetWidth(width);
}

int RenderTexture_CUSTOM_Internal_GetHeight(Reference<RenderTexture> self)
{
	RenderTexture* texture = self.GetReference();
	return texture != nullptr ? texture->GetHeight() : 0;
}

void RenderTexture_CUSTOM_Internal_SetHeight(Reference<RenderTexture> self, int height)
{
	if (RenderTexture* texture = self.GetReference())
		texture->SetHeight(height);
}

int RenderTexture_Get_Custom_PropDepth(Reference<RenderTexture> self)
{
	RenderTexture* texture = self.GetReference();
	// Reported in bits, so only 0, 16 or 24 come back whatever was set.
	return texture != nullptr ? BitsOfDepthFormat(texture->GetDepthFormat()) : 0;
}

void RenderTexture_Set_Custom_PropDepth(Reference<RenderTexture> self, int value)
{
	if (RenderTexture* texture = self.GetReference())
		texture->SetDepthFormat(DepthFormatFromBits(value));
}

int RenderTexture_GetFormat(Reference<RenderTexture> self)
{
	RenderTexture* texture = self.GetReference();
	return texture != nullptr ? static_cast<int>(texture->GetColorFormat()) : 0;
}

void RenderTexture_SetFormat(Reference<RenderTexture> self, int value)
{
	// The number is checked before the texture is resolved, so an invalid format raises even for a
	// texture that is gone.
	if (!CheckRenderTextureFormat(value))
		return;
	if (RenderTexture* texture = self.GetReference())
		texture->SetColorFormat(static_cast<RenderTextureFormat>(value));
}

MonoBoolean RenderTexture_GetIsPowerOfTwo(Reference<RenderTexture> self)
{
	RenderTexture* texture = self.GetReference();
	return texture != nullptr && texture->GetIsPowerOfTwo();
}

void RenderTexture_SetIsPowerOfTwo(Reference<RenderTexture> self, MonoBoolean value)
{
	if (RenderTexture* texture = self.GetReference())
		texture->SetIsPowerOfTwo(value != 0);
}

MonoBoolean RenderTexture_GetMipMap(Reference<RenderTexture> self)
{
	RenderTexture* texture = self.GetReference();
	return texture != nullptr && texture->GetMipMap();
}

void RenderTexture_SetMipMap(Reference<RenderTexture> self, MonoBoolean value)
{
	if (RenderTexture* texture = self.GetReference())
		texture->SetMipMap(value != 0);
}

MonoBoolean RenderTexture_GetIsCubemap(Reference<RenderTexture> self)
{
	RenderTexture* texture = self.GetReference();
	return texture != nullptr && texture->GetIsCubemap();
}

void RenderTexture_SetIsCubemap(Reference<RenderTexture> self, MonoBoolean value)
{
	if (RenderTexture* texture = self.GetReference())
		texture->SetIsCubemap(value != 0);
}

MonoBoolean RenderTexture_CUSTOM_Create(Reference<RenderTexture> self)
{
	RenderTexture* texture = self.GetReference();
	// False both for a texture that is gone and for one whose own Create fails.
	return texture != nullptr && texture->Create();
}

void RenderTexture_CUSTOM_Release(Reference<RenderTexture> self)
{
	if (RenderTexture* texture = self.GetReference())
		texture->Release();
}

MonoBoolean RenderTexture_CUSTOM_IsCreated(Reference<RenderTexture> self)
{
	RenderTexture* texture = self.GetReference();
	return texture != nullptr && texture->IsCreated();
}

void RenderTexture_CUSTOM_SetGlobalShaderProperty(Reference<RenderTexture> self, MonoString* propertyName)
{
	if (RenderTexture* texture = self.GetReference())
		texture->SetGlobalProperty(MonoStringToProperty(propertyName));
}

// The device reports that it has no border colours.
void RenderTexture_CUSTOM_SetBorderColor(Reference<RenderTexture> self, const ColorRGBAf& color)
{
	// The colour is laid out as four floats in r, g, b, a order for the device.
	const float border[4] = {color.r, color.g, color.b, color.a};
	if (RenderTexture* texture = self.GetReference())
		GetGfxDevice().SetTextureBorder(texture->GetTextureName(), texture->GetDimension(), border);
}

// Half a texel of the texture on a device that addresses texel centres that
// way; (0, 0) elsewhere, without resolving the texture.
void RenderTexture_CUSTOM_Internal_GetTexelOffset(Reference<RenderTexture> self, Vector2f* output)
{
	// The device is asked first, so on a device without half-texel addressing the output is zeroed
	// even when the texture is gone.
	if (!GetGfxDevice().UsesHalfTexelOffset())
	{
		*output = Vector2f(0.0F, 0.0F);
		return;
	}
	RenderTexture* texture = self.GetReference();
	// When the texture no longer resolves the output keeps what the caller passed in; otherwise
	// each component is half the texel size, e.g. 0.004 gives 0.002.
	if (texture == nullptr)
		return;
	*output = Vector2f(texture->GetTexelSizeX() * 0.5F, texture->GetTexelSizeY() * 0.5F);
}

// ---------------------------------------------------------------------------
// MovieTexture: movies do not play on this device. Each call only checks its
// texture.

void MovieTexture_CUSTOM_Play(Reference<Texture> self)
{
	self.GetReference();
}

void MovieTexture_CUSTOM_Stop(Reference<Texture> self)
{
	self.GetReference();
}

void MovieTexture_CUSTOM_Pause(Reference<Texture> self)
{
	self.GetReference();
}

MonoObject* MovieTexture_GetMovieAudioClip(Reference<Texture> self)
{
	self.GetReference();
	// With no movie there is no audio clip to hand back.
	return nullptr;
}

MonoBoolean MovieTexture_GetLoop(Reference<Texture> self)
{
	self.GetReference();
	// SetLoop below discards its value, so setting it to true does not change this answer.
	return false;
}

void MovieTexture_SetLoop(Reference<Texture> self, MonoBoolean)
{
	self.GetReference();
}

MonoBoolean MovieTexture_IsPlaying(Reference<Texture> self)
{
	self.GetReference();
	// A movie never plays here, so it is never playing and never ready.
	return false;
}

MonoBoolean MovieTexture_ReadyToPlay(Reference<Texture> self)
{
	self.GetReference();
	return false;
}
