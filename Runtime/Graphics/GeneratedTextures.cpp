/*
 * Generates the built-in textures that shaders read, once until they are cleaned up. They are a
 * direction-normalising cube, specular, light and spot falloff tables, solid colours and ramps,
 * and one grey default per supported dimension. Each texture comes from MakeTexture, which hides
 * it and records its instance ID for CleanupBuiltinTextures; the Build helpers fill pixels through
 * a callback and upload once. Many are bound by name in the scene's global property sheet, and
 * others are kept in globals for the getters. Cube, 3-D and rect textures are only made when the
 * graphics caps report them.
 */
#include "Runtime/Graphics/GeneratedTextures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "External/duvaveviz/Library/FastPropertyName.h"
#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "External/duvaveviz/Library/TexEnv.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Graphics/TextureRect.h"
#include "Runtime/Graphics/BuiltinTextureInterface.h"
#include "Runtime/Utilities/Service.h"

namespace
{
// Never saved, never shown.
const int kGeneratedHideFlags = 13;

// The light's quadratic attenuation factor for range 1.
const float kQuadraticAttenuationOfRange1 = 25.0F;

const DuvaveViz::FastPropertyName kSLPropCubeNormalize("_CubeNormalize");
const DuvaveViz::FastPropertyName kSLPropSpecFalloff("_SpecFalloff");
const DuvaveViz::FastPropertyName kSLProp2DFalloff("_2DFalloff");

// Set by GenerateBuiltinTextures so that a second call does nothing; cleared by
// CleanupBuiltinTextures.
bool gGenerated = false;
// Texture names (instance IDs) by TextureDimension.
int gDefaultTextures[kTexDimAny + 1] = {};
PPtr<Texture2D> gWhiteTex;
PPtr<Texture> gFalloffTex[3];
PPtr<Texture2D> gSpotFalloffTex[2];
PPtr<Texture2D> gSpecFalloff;
PPtr<Cubemap> gCubeNormalizeTex;

// Every texture made, for the clean-up.
std::vector<int> gGeneratedTextures;

// round(v): to nearest, halves away from zero, for v >= 0.
UInt8 RoundToByte(float v)
{
	// Truncating after adding 0.5 rounds to nearest for non-negative v: 127.6 gives 128. Callers
	// keep v within 0..255.
	return static_cast<UInt8>(v + 0.5F);
}

void SetRGBA(UInt8* pixel, int r, int g, int b, int a)
{
	pixel[0] = static_cast<UInt8>(r);
	pixel[1] = static_cast<UInt8>(g);
	pixel[2] = static_cast<UInt8>(b);
	pixel[3] = static_cast<UInt8>(a);
}

template<class T>
T* MakeTexture()
{
	T* texture = static_cast<T*>(Object::Produce(T::kClassID));
	texture->SetHideFlags(kGeneratedHideFlags);
	// The instance ID is recorded rather than the pointer; clean-up resolves it back through
	// Object::IDToPointer.
	gGeneratedTextures.push_back(texture->GetInstanceID());
	return texture;
}

// A texture of one image, filled by fill(pixel, x, y, width, height) for
// every pixel, row by row from row 0 and left to right, then uploaded.
template<class T, class Fill>
T* Build(int width, int height, TextureFormat format, Fill fill)
{
	T* texture = MakeTexture<T>();
	texture->InitTexture(width, height, format, 0, 1);
	const int bytesPerPixel = GetBytesFromTextureFormat(format);
	// pixel walks the image contiguously, advancing by the format's byte size, so rows are treated
	// as packed with no padding.
	UInt8* pixel = texture->GetRawImageData(0);
	for (int y = 0; y < height; y++)
	{
		for (int x = 0; x < width; x++, pixel += bytesPerPixel)
			fill(pixel, x, y, width, height);
	}
	// A single upload after every pixel is written; mipmaps are left as they are.
	texture->UpdateImageDataDontTouchMipmap();
	return texture;
}

template<class Fill>
Texture2D* BuildTexture(int width, int height, TextureFormat format, Fill fill)
{
	return Build<Texture2D>(width, height, format, fill);
}

template<class Fill>
TextureRect* BuildRectTexture(int width, int height, TextureFormat format, Fill fill)
{
	return Build<TextureRect>(width, height, format, fill);
}

// depth slices of width x height, filled by fill(pixel, x, y, z, width,
// height, depth), slice by slice.
template<class Fill>
Texture3D* Build3DTexture(int width, int height, int depth, TextureFormat format, Fill fill)
{
	Texture3D* texture = MakeTexture<Texture3D>();
	texture->InitTexture(width, height, format, 0, depth);
	const int bytesPerPixel = GetBytesFromTextureFormat(format);
	for (int z = 0; z < depth; z++)
	{
		// Each slice's data is fetched separately, and the pointer restarts at every slice.
		UInt8* pixel = texture->GetRawImageData(z);
		for (int y = 0; y < height; y++)
		{
			for (int x = 0; x < width; x++, pixel += bytesPerPixel)
				fill(pixel, x, y, z, width, height, depth);
		}
	}
	texture->UpdateImageDataDontTouchMipmap();
	return texture;
}

// Six faces of size x size, filled by fill(pixel, face, x, y, size); then
// clamped.
template<class Fill>
Cubemap* BuildCubeTexture(int size, TextureFormat format, Fill fill)
{
	Cubemap* texture = MakeTexture<Cubemap>();
	texture->InitTexture(size, size, format, 0, 6);
	const int bytesPerPixel = GetBytesFromTextureFormat(format);
	for (int face = 0; face < 6; face++)
	{
		UInt8* pixel = texture->GetRawImageData(face);
		for (int y = 0; y < size; y++)
		{
			for (int x = 0; x < size; x++, pixel += bytesPerPixel)
				fill(pixel, face, x, y, size);
		}
	}
	texture->UpdateImageDataDontTouchMipmap();
	texture->SetWrapMode(kTexWrapClamp);
	return texture;
}

void Clamp(Texture& texture)
{
	texture.SetWrapMode(kTexWrapClamp);
}

// Binds the texture under the name in the scene's global property sheet
// (none before the shader library's set-up: nothing is bound), with the
// environment's texture-coordinate generation. The lightmap slot's
// environment is marked as the one the current lightmap replaces, its change
// count raised.
void BindGlobal(const DuvaveViz::FastPropertyName& name, Texture* texture, TexGenMode texGen = kTexGenNone, bool lightmapSlot = false)
{
	DuvaveViz::GlobalPropertySheet* sheet = DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetScene);
	if (sheet == nullptr)
		return;
	sheet->SetTexture(name, texture);
	// The environment is looked up under the same name and created when absent.
	DuvaveViz::TexEnv& env = *sheet->GetOrCreateTexEnvProperty(name).texEnv;
	if (texGen != kTexGenNone)
		env.SetTexGen(texGen);
	if (lightmapSlot)
	{
		env.isLightmap = true;
		env.changeCount++;
	}
}

void BindGlobal(const char* name, Texture* texture, TexGenMode texGen = kTexGenNone, bool lightmapSlot = false)
{
	BindGlobal(DuvaveViz::FastPropertyName(name), texture, texGen, lightmapSlot);
}

// The default textures as the shader library's texture environments ask for
// them (0 while none exists).
class GeneratedBuiltinTextures : public BuiltinTextureInterface
{
public:
	// Forwards to builtintex::GetDefaultTexture, so the answer is 0 before generation and after
	// clean-up.
	int GetDefaultTexture(TextureDimension dimension) override { return builtintex::GetDefaultTexture(dimension); }
};
GeneratedBuiltinTextures gBuiltinTextureService;

// A normalised component in -1 .. 1 as a byte.
int Encode(float c)
{
	// Maps -1..1 to bytes with rounding: -1 gives 0, 0 gives 128 and 1 gives 255.
	return static_cast<int>(0.5F + 255.0F * (0.5F + 0.5F * c));
}

// Every texel of the normalizer cube holds the direction from the cube's
// centre through it. For face pixel (i, j), with s = -1 + i / 128 and
// t = -1 + j / 128, the direction (s, t, 1) / L is spread over the face's
// channels with the face's signs; a negated component is 255 - Encode.
void FillNormalizerTexel(UInt8* pixel, int face, int i, int j, int)
{
	// With the 256-texel faces built below, i runs 0..255, so s runs from -1 to 0.992, and texel
	// 128 gives s = 0.
	const float s = -1.0F + static_cast<float>(i) / 128.0F;
	const float t = -1.0F + static_cast<float>(j) / 128.0F;
	// At the centre texel s = t = 0 and length is 1, so on +X the pixel is (255, 127, 127).
	const float length = std::sqrt(s * s + t * t + 1.0F);
	const int es = Encode(s / length);
	const int et = Encode(t / length);
	const int e1 = Encode(1.0F / length);
	switch (face)
	{
		case 0: // +X
			pixel[0] = static_cast<UInt8>(e1), pixel[1] = static_cast<UInt8>(255 - et), pixel[2] = static_cast<UInt8>(255 - es);
			break;
		case 1: // -X
			pixel[0] = static_cast<UInt8>(255 - e1), pixel[1] = static_cast<UInt8>(255 - et), pixel[2] = static_cast<UInt8>(es);
			break;
		case 2: // +Y
			pixel[0] = static_cast<UInt8>(es), pixel[1] = static_cast<UInt8>(e1), pixel[2] = static_cast<UInt8>(et);
			break;
		case 3: // -Y
			pixel[0] = static_cast<UInt8>(es), pixel[1] = static_cast<UInt8>(255 - e1), pixel[2] = static_cast<UInt8>(255 - et);
			break;
		case 4: // +Z
			pixel[0] = static_cast<UInt8>(es), pixel[1] = static_cast<UInt8>(255 - et), pixel[2] = static_cast<UInt8>(e1);
			break;
		default: // -Z
			pixel[0] = static_cast<UInt8>(255 - es), pixel[1] = static_cast<UInt8>(255 - et), pixel[2] = static_cast<UInt8>(255 - e1);
			break;
	}
}

// The 3-D attenuation of a point light: 1 / (1 + q r^2) inside 0.8 of the
// radius, fading to 0 at the radius, and 0 on the outermost texels.
float Attenuation3D(int x, int y, int z, int w, int h, int d)
{
	// With w = 64, hw = 32; the divisor hw + 1 keeps the edge texels inside the sphere: x = 63
	// gives dx = 31.5 / 33 = 0.95.
	const int hw = w / 2;
	const int hh = h / 2;
	const int hd = d / 2;
	const float dx = (static_cast<float>(x) + 0.5F - static_cast<float>(hw)) / static_cast<float>(hw + 1);
	const float dy = (static_cast<float>(y) + 0.5F - static_cast<float>(hh)) / static_cast<float>(hh + 1);
	const float dz = (static_cast<float>(z) + 0.5F - static_cast<float>(hd)) / static_cast<float>(hd + 1);
	const float r2 = dx * dx + dy * dy + dz * dz;
	// At r2 = 0.64 (r = 0.8) this is 1 / 17; beyond that it is scaled linearly in r2 down to 0 at
	// r2 = 1.
	const float a = 1.0F / (1.0F + kQuadraticAttenuationOfRange1 * r2);
	if (r2 < 0.64F)
		return a;
	// 2 * hw - 1 is the last index for an even size, 63 for 64.
	const bool outermost = x == 0 || y == 0 || z == 0 || x == 2 * hw - 1 || y == 2 * hh - 1 || z == 2 * hd - 1;
	if (r2 > 1.0F || outermost)
		return 0.0F;
	// Halfway through the fade, at r2 = 0.82, the result is a * 0.5.
	return a * (1.0F - (r2 - 0.64F) / 0.36F);
}

void SetGrey128(UInt8* pixel)
{
	SetRGBA(pixel, 128, 128, 128, 128);
}
}

namespace builtintex
{
void GenerateBuiltinTextures()
{
	if (gGenerated)
		return;
	gGenerated = true;
	const GraphicsCaps& caps = gGraphicsCaps;

	if (caps.hasCubeMaps)
	{
		gCubeNormalizeTex = BuildCubeTexture(256, kTexFormatRGB24, FillNormalizerTexel);
		BindGlobal(kSLPropCubeNormalize, gCubeNormalizeTex, kTexGenCubeNormal);
	}

	Texture2D* specular = BuildTexture(128, 64, kTexFormatAlpha8, [](UInt8* pixel, int x, int y, int w, int h) {
		// The exponent rises from 0.5 at row 0 to 64.5 at the last row, and the base runs from 0
		// to 1 across the columns, so column 127 is 255 in every row.
		const float exponent = 0.5F + 64.0F * static_cast<float>(y) / static_cast<float>(h - 1);
		*pixel = RoundToByte(255.0F * std::pow(static_cast<float>(x) / static_cast<float>(w - 1), exponent));
	});
	Clamp(*specular);
	gSpecFalloff = specular;
	BindGlobal(kSLPropSpecFalloff, specular);

	BindGlobal("bump", BuildTexture(4, 4, kTexFormatRGBA32, [](UInt8* pixel, int, int, int, int) { SetRGBA(pixel, 127, 127, 255, 0); }));

	Texture2D* white = BuildTexture(4, 4, kTexFormatRGBA32, [](UInt8* pixel, int, int, int, int) { SetRGBA(pixel, 255, 255, 255, 255); });
	gWhiteTex = white;
	BindGlobal("white", white);

	Texture2D* black = BuildTexture(4, 4, kTexFormatRGBA32, [](UInt8* pixel, int, int, int, int) { SetRGBA(pixel, 0, 0, 0, 0); });
	BindGlobal("black", black);
	// The lightmap slot shares the black texture and is the only binding marked as a lightmap.
	BindGlobal("lightmap", black, kTexGenNone, true);

	BindGlobal("red", BuildTexture(4, 4, kTexFormatRGBA32, [](UInt8* pixel, int, int, int, int) { SetRGBA(pixel, 255, 0, 0, 0); }));

	Texture2D* grey = BuildTexture(4, 4, kTexFormatRGBA32, [](UInt8* pixel, int, int, int, int) { SetRGBA(pixel, 127, 127, 127, 127); });
	BindGlobal("gray", grey);
	BindGlobal("grey", grey);

	// Column x holds x in all four channels, from 0 to 255 across the 256 columns.
	Texture2D* ramp = BuildTexture(256, 2, kTexFormatRGBA32, [](UInt8* pixel, int x, int, int, int) { SetRGBA(pixel, x, x, x, x); });
	Clamp(*ramp);
	BindGlobal("greyscaleRamp", ramp);
	BindGlobal("grayscaleRamp", ramp);

	// Each of the 1024 columns holds its index split as x % 32 in red and x / 32 in green, both
	// 0..31: x = 100 gives (4, 3). Nearest filtering keeps neighbouring columns from blending.
	Texture2D* rainbowRG = BuildTexture(1024, 1, kTexFormatRGBA32, [](UInt8* pixel, int x, int, int, int) { SetRGBA(pixel, x % 32, x / 32, 0, 0); });
	rainbowRG->SetFilterMode(kTexFilterNearest);
	BindGlobal("RainbowRG", rainbowRG);
	Texture2D* rainbowBA = BuildTexture(1024, 1, kTexFormatRGBA32, [](UInt8* pixel, int x, int, int, int) { SetRGBA(pixel, 0, 0, x % 32, x / 32); });
	rainbowBA->SetFilterMode(kTexFilterNearest);
	BindGlobal("RainbowBA", rainbowBA);

	Texture2D* falloff1D = BuildTexture(64, 16, kTexFormatAlpha8, [](UInt8* pixel, int x, int, int w, int) {
		// The peak is at column 32 of 64, where t is 1; t falls to 0 at column 0, and column 63
		// gives t = 1/32, stored as 8. root * root returns t.
		const int h = w / 2;
		const float t = 1.0F - std::fabs(static_cast<float>(x - h) / static_cast<float>(h));
		const float root = std::sqrt(t);
		*pixel = RoundToByte(255.0F * root * root);
	});
	Clamp(*falloff1D);
	gFalloffTex[kFalloff1D] = falloff1D;

	Texture2D* falloff2D = BuildTexture(64, 64, kTexFormatAlpha8, [](UInt8* pixel, int x, int y, int w, int h) {
		const int hw = w / 2;
		const int hh = h / 2;
		// Radial 1 - d² clamped at 0: the centre (32, 32) gives 255, and any texel with dx² + dy²
		// of 1 or more gives 0.
		const float dx = static_cast<float>(x - hw) / static_cast<float>(hw);
		const float dy = static_cast<float>(y - hh) / static_cast<float>(hh);
		*pixel = RoundToByte(255.0F * (1.0F - std::min(1.0F, dx * dx + dy * dy)));
	});
	Clamp(*falloff2D);
	gFalloffTex[kFalloff2D] = falloff2D;

	if (caps.has3DTextures)
	{
		Texture3D* falloff3D;
		// With fragment programs the table is a 64-cube of 16-bit values; without them, a 32-cube
		// of bytes.
		if (caps.hasFragmentPrograms)
		{
			falloff3D = Build3DTexture(64, 64, 64, kTexFormatAlpha16, [](UInt8* pixel, int x, int y, int z, int w, int h, int d) {
				const UInt16 value = static_cast<UInt16>(65535.0F * Attenuation3D(x, y, z, w, h, d) + 0.5F);
				// Writes the two bytes in native order without a UInt16 access through the byte
				// pointer.
				std::memcpy(pixel, &value, sizeof(value));
			});
		}
		else
		{
			falloff3D = Build3DTexture(32, 32, 32, kTexFormatAlpha8, [](UInt8* pixel, int x, int y, int z, int w, int h, int d) {
				*pixel = RoundToByte(255.0F * Attenuation3D(x, y, z, w, h, d));
			});
		}
		Clamp(*falloff3D);
		gFalloffTex[kFalloff3D] = falloff3D;
	}

	Texture2D* spot = BuildTexture(64, 8, kTexFormatAlpha8, [](UInt8* pixel, int x, int, int w, int) {
		*pixel = x == 0 ? 0 : static_cast<UInt8>(255 - static_cast<int>(255.0F * static_cast<float>(x) / static_cast<float>(w - 1)));
	});
	Clamp(*spot);
	gSpotFalloffTex[kSpotFalloffAttenuated] = spot;
	// Column 0 is 0 and every other column is full.
	Texture2D* spotNoAttenuation = BuildTexture(64, 8, kTexFormatAlpha8, [](UInt8* pixel, int x, int, int, int) { *pixel = x == 0 ? 0 : 255; });
	Clamp(*spotNoAttenuation);
	gSpotFalloffTex[kSpotFalloffNotAttenuated] = spotNoAttenuation;

	BindGlobal(kSLProp2DFalloff, falloff2D);

	// Defaults are stored as instance IDs; a dimension whose caps are missing keeps 0.
	gDefaultTextures[kTexDim2D] = BuildTexture(16, 16, kTexFormatRGBA32, [](UInt8* pixel, int, int, int, int) { SetGrey128(pixel); })->GetInstanceID();
	if (caps.has3DTextures)
		gDefaultTextures[kTexDim3D] = Build3DTexture(1, 1, 1, kTexFormatRGBA32, [](UInt8* pixel, int, int, int, int, int, int) { SetGrey128(pixel); })->GetInstanceID();
	if (caps.hasCubeMaps)
		gDefaultTextures[kTexDimCUBE] = BuildCubeTexture(1, kTexFormatRGBA32, [](UInt8* pixel, int, int, int, int) { SetGrey128(pixel); })->GetInstanceID();
	if (caps.hasTextureRect)
		gDefaultTextures[kTexDimRECT] = BuildRectTexture(2, 2, kTexFormatRGBA32, [](UInt8* pixel, int, int, int, int) { SetGrey128(pixel); })->GetInstanceID();
	// kTexDimAny shares the 2-D default.
	gDefaultTextures[kTexDimAny] = gDefaultTextures[kTexDim2D];
}

void CleanupBuiltinTextures()
{
	// Destroys each recorded ID, then resets every global, so the getters answer 0 or null and a
	// later GenerateBuiltinTextures runs again.
	for (int instanceID : gGeneratedTextures)
		DestroyObject(Object::IDToPointer(instanceID));
	gGeneratedTextures.clear();
	for (int& name : gDefaultTextures)
		name = 0;
	gWhiteTex = nullptr;
	for (PPtr<Texture>& texture : gFalloffTex)
		texture = nullptr;
	for (PPtr<Texture2D>& texture : gSpotFalloffTex)
		texture = nullptr;
	gSpecFalloff = nullptr;
	gCubeNormalizeTex = nullptr;
	gGenerated = false;
}

BuiltinTextureInterface& GetBuiltinTextureService()
{
	return gBuiltinTextureService;
}

int GetDefaultTexture(TextureDimension dimension)
{
	// A dimension out of range gives 0, the same answer as no texture.
	if (dimension < kTexDimNone || dimension > kTexDimAny)
		return 0;
	return gDefaultTextures[dimension];
}

Texture2D* GetWhiteTexture()
{
	return gWhiteTex;
}

Texture* GetFalloffTexture(FalloffTextureType type)
{
	// A type out of range gives null instead of indexing past the array.
	if (type < kFalloff1D || type > kFalloff3D)
		return nullptr;
	return gFalloffTex[type];
}

Texture2D* GetSpotFalloffTexture(SpotFalloffTextureType type)
{
	// Likewise, a spot type out of range gives null.
	if (type < kSpotFalloffAttenuated || type > kSpotFalloffNotAttenuated)
		return nullptr;
	return gSpotFalloffTex[type];
}
}
