/*
 * Checks what builtintex generation produces. The fixture installs its own scene property sheet
 * and clears any earlier generation, so each test starts with nothing generated. Each test calls
 * GenerateBuiltinTextures and then reads the bindings, sizes, formats and bytes back. TearDown
 * cleans up and restores the sheet and the capabilities. The default test device has no cube, 3-D
 * or rectangle textures. Tests that need those turn on the capabilities and remove the device, so
 * nothing is uploaded.
 */
#include "Runtime/Graphics/GeneratedTextures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "External/duvaveviz/Library/TexEnv.h"
#include "Runtime/Graphics/BuiltinTextureInterface.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Graphics/TextureRect.h"
#include "Runtime/Graphics/TextureTestSupport.h"

namespace
{
// Keeps a copy of gGraphicsCaps and the previous scene sheet, because tests overwrite both and
// TearDown puts them back.
class GeneratedTexturesTest : public TextureDeviceTest
{
protected:
	void SetUp() override
	{
		TextureDeviceTest::SetUp();
		m_Caps = gGraphicsCaps;
		// A second GenerateBuiltinTextures does nothing until cleanup. Without this call, textures
		// left from start-up or an earlier test would stay alive, and nothing would be bound into
		// m_Scene.
		builtintex::CleanupBuiltinTextures();
		// The sheet is swapped after cleanup, so every binding the test makes lands in m_Scene,
		// which the fixture owns.
		m_PreviousScene = DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetScene);
		DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetScene, &m_Scene);
	}
	void TearDown() override
	{
		// Cleanup runs before the old sheet and caps come back, so the next test or the engine
		// starts with nothing generated.
		builtintex::CleanupBuiltinTextures();
		DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetScene, m_PreviousScene);
		gGraphicsCaps = m_Caps;
		TextureDeviceTest::TearDown();
	}

	// The scene sheet's environment of that name; null when nothing was bound
	// under it.
	const DuvaveViz::TexEnv* Environment(const char* name) const { return m_Scene.GetTexEnv(DuvaveViz::FastPropertyName(name)); }
	// The 2-D texture bound under the name in the scene sheet.
	Texture2D* Bound(const char* name) const
	{
		const DuvaveViz::TexEnv* env = Environment(name);
		// Cube maps and 3-D textures also come back through this cast; the later tests rely on
		// those classes casting to Texture2D.
		return env != nullptr ? dynamic_cast<Texture2D*>(Object::IDToPointer(env->textureInstanceID)) : nullptr;
	}
	std::vector<std::string> BoundNames() const
	{
		std::vector<std::string> names;
		for (const auto& entry : m_Scene.GetTexEnvs())
			names.push_back(entry.first.GetName());
		// Sorting makes the comparison independent of the sheet's order. std::string order puts
		// upper case before '_' and '_' before lower case, so "RainbowBA" < "_2DFalloff" <
		// "black".
		std::sort(names.begin(), names.end());
		return names;
	}

	// Byte (x, y) of a one-byte-per-pixel texture, y from the bottom row.
	static int Byte(Texture2D& texture, int x, int y, int image = 0)
	{
		return texture.GetRawImageData(image)[static_cast<size_t>(y) * texture.GetDataWidth() + x];
	}
	static std::vector<int> Pixel(Texture2D& texture, int x, int y, int image = 0)
	{
		const int bytes = GetBytesFromTextureFormat(texture.GetTextureFormat());
		// Channels come back in memory order. For RGBA32 at (15, 15) of a 16-wide texture the
		// offset is (15 * 16 + 15) * 4 = 1020.
		const UInt8* p = texture.GetRawImageData(image) + (static_cast<size_t>(y) * texture.GetDataWidth() + x) * bytes;
		return std::vector<int>(p, p + bytes);
	}

	GraphicsCaps m_Caps;
	DuvaveViz::GlobalPropertySheet m_Scene;
	DuvaveViz::GlobalPropertySheet* m_PreviousScene = nullptr;
};

TEST_F(GeneratedTexturesTest, TheGlobalTexturesAreBoundInTheSceneSheetAsTheDeviceAllows)
{
	builtintex::GenerateBuiltinTextures();
	// There is no "_CubeNormalize" here, because the default device has no cube maps.
	EXPECT_EQ((std::vector<std::string>{"RainbowBA", "RainbowRG", "_2DFalloff", "_SpecFalloff", "black", "bump", "gray", "grayscaleRamp", "grey", "greyscaleRamp",
				  "lightmap", "red", "white"}),
		BoundNames());
	for (const std::string& name : BoundNames())
	{
		const DuvaveViz::TexEnv& env = *Environment(name.c_str());
		EXPECT_EQ(kTexGenNone, env.texGen) << name;
		EXPECT_EQ(kTexDim2D, env.dimension) << name;
		// Only the lightmap slot is flagged as a lightmap; every other binding is a plain 2-D
		// environment with no texture generation.
		EXPECT_EQ(name == "lightmap", env.isLightmap) << name;
	}
	// The lightmap slot's environment counts as changed, so that whatever
	// the device cached for it is not reused.
	EXPECT_GT(Environment("lightmap")->changeCount, Environment("black")->changeCount);
	// Aliased names share one texture object rather than holding copies.
	EXPECT_EQ(Bound("black"), Bound("lightmap"));
	EXPECT_EQ(Bound("gray"), Bound("grey"));
	EXPECT_EQ(Bound("greyscaleRamp"), Bound("grayscaleRamp"));
	EXPECT_EQ(Bound("white"), builtintex::GetWhiteTexture());
	EXPECT_EQ(Bound("_2DFalloff"), builtintex::GetFalloffTexture(builtintex::kFalloff2D));

	struct Expected
	{
		const char* name;
		int width;
		int height;
		TextureFormat format;
		std::vector<int> pixel;
		int wrap;
		int filter;
	};
	// Each "pixel" entry is the texel at (0, 0) of that texture.
	const Expected expected[] = {
		{"_SpecFalloff", 128, 64, kTexFormatAlpha8, {0}, kTexWrapClamp, kTexFilterBilinear},
		{"bump", 4, 4, kTexFormatRGBA32, {127, 127, 255, 0}, kTexWrapRepeat, kTexFilterBilinear},
		{"white", 4, 4, kTexFormatRGBA32, {255, 255, 255, 255}, kTexWrapRepeat, kTexFilterBilinear},
		{"black", 4, 4, kTexFormatRGBA32, {0, 0, 0, 0}, kTexWrapRepeat, kTexFilterBilinear},
		{"red", 4, 4, kTexFormatRGBA32, {255, 0, 0, 0}, kTexWrapRepeat, kTexFilterBilinear},
		{"grey", 4, 4, kTexFormatRGBA32, {127, 127, 127, 127}, kTexWrapRepeat, kTexFilterBilinear},
		{"greyscaleRamp", 256, 2, kTexFormatRGBA32, {0, 0, 0, 0}, kTexWrapClamp, kTexFilterBilinear},
		{"RainbowRG", 1024, 1, kTexFormatRGBA32, {0, 0, 0, 0}, kTexWrapRepeat, kTexFilterNearest},
		{"RainbowBA", 1024, 1, kTexFormatRGBA32, {0, 0, 0, 0}, kTexWrapRepeat, kTexFilterNearest},
		{"_2DFalloff", 64, 64, kTexFormatAlpha8, {0}, kTexWrapClamp, kTexFilterBilinear},
	};
	for (const Expected& e : expected)
	{
		SCOPED_TRACE(e.name);
		Texture2D* texture = Bound(e.name);
		ASSERT_NE(nullptr, texture);
		EXPECT_EQ(kTexDim2D, texture->GetDimension());
		EXPECT_EQ(e.width, texture->GetDataWidth());
		EXPECT_EQ(e.height, texture->GetDataHeight());
		EXPECT_EQ(e.format, texture->GetTextureFormat());
		EXPECT_FALSE(texture->HasMipMap());
		EXPECT_EQ(e.pixel, Pixel(*texture, 0, 0));
		EXPECT_EQ(e.wrap, texture->GetWrapMode());
		EXPECT_EQ(e.filter, texture->GetFilterMode());
		EXPECT_EQ(13, texture->GetHideFlags());
		// The texture's name must already exist on the device, so generation uploads as well as
		// creates.
		EXPECT_TRUE(GetGfxDevice().IsTextureCreated(texture->GetTextureName()));
	}
	// Generation must leave the fixture's log empty.
	EXPECT_EQ(0u, m_Log.Count());
}

TEST_F(GeneratedTexturesTest, RampAndFalloffValuesAtTheirSamplePoints)
{
	builtintex::GenerateBuiltinTextures();
	Texture2D& ramp = *Bound("greyscaleRamp");
	Texture2D& rainbowRG = *Bound("RainbowRG");
	Texture2D& rainbowBA = *Bound("RainbowBA");
	Texture2D& specular = *Bound("_SpecFalloff");
	Texture2D& falloff1D = *static_cast<Texture2D*>(builtintex::GetFalloffTexture(builtintex::kFalloff1D));
	Texture2D& falloff2D = *static_cast<Texture2D*>(builtintex::GetFalloffTexture(builtintex::kFalloff2D));
	Texture2D& spot = *builtintex::GetSpotFalloffTexture(builtintex::kSpotFalloffAttenuated);
	Texture2D& spotFlat = *builtintex::GetSpotFalloffTexture(builtintex::kSpotFalloffNotAttenuated);
	ASSERT_EQ(64, falloff1D.GetDataWidth());
	ASSERT_EQ(16, falloff1D.GetDataHeight());
	ASSERT_EQ(64, spot.GetDataWidth());
	ASSERT_EQ(8, spot.GetDataHeight());

	// The ramp holds its column index in every channel, and row 1 matches row 0.
	EXPECT_EQ((std::vector<int>{100, 100, 100, 100}), Pixel(ramp, 100, 1));
	EXPECT_EQ((std::vector<int>{255, 255, 255, 255}), Pixel(ramp, 255, 0));
	// At the last texel, RainbowRG carries its value in red and green, and RainbowBA carries the
	// same value in blue and alpha.
	EXPECT_EQ((std::vector<int>{31, 31, 0, 0}), Pixel(rainbowRG, 1023, 0));
	EXPECT_EQ((std::vector<int>{5, 2, 0, 0}), Pixel(rainbowRG, 69, 0));
	EXPECT_EQ((std::vector<int>{0, 0, 31, 31}), Pixel(rainbowBA, 1023, 0));

	// Every row of the one-dimensional tables is the same.
	for (int y = 0; y < 16; y++)
	{
		SCOPED_TRACE(y);
		// The samples fit t = 1 - |x - 32| / 32 scaled to 255. For example, x = 40 gives 0.75, so
		// 191; x = 63 gives 1/32, so 8; x = 0 gives 0.
		EXPECT_EQ(255, Byte(falloff1D, 32, y));
		EXPECT_EQ(0, Byte(falloff1D, 0, y));
		EXPECT_EQ(191, Byte(falloff1D, 40, y)); // t = 0.75
		EXPECT_EQ(8, Byte(falloff1D, 63, y));   // t = 1/32
	}
	for (int y = 0; y < 8; y++)
	{
		SCOPED_TRACE(y);
		// Column 0 is 0 in both spot tables. The attenuated table falls to 0 at column 63, while
		// the flat one stays at 255 from column 1 on.
		EXPECT_EQ(0, Byte(spot, 0, y));
		EXPECT_EQ(251, Byte(spot, 1, y)); // 255 - trunc(255 / 63)
		EXPECT_EQ(0, Byte(spot, 63, y));
		EXPECT_EQ(0, Byte(spotFlat, 0, y));
		EXPECT_EQ(255, Byte(spotFlat, 1, y));
		EXPECT_EQ(255, Byte(spotFlat, 63, y));
	}
	// The 2-D table has its peak at (32, 32) and reads the same 16 texels away along x or y. It is
	// 0 at the edge column and at the corner.
	EXPECT_EQ(255, Byte(falloff2D, 32, 32));
	EXPECT_EQ(0, Byte(falloff2D, 0, 32));
	EXPECT_EQ(191, Byte(falloff2D, 48, 32));
	EXPECT_EQ(191, Byte(falloff2D, 32, 16));
	EXPECT_EQ(0, Byte(falloff2D, 0, 0));

	// The last column is 255 and the first is 0 on every row. The power grows from 0.5 on row 0 to
	// 64.5 on row 63, per the expected values.
	EXPECT_EQ(255, Byte(specular, 127, 0));
	EXPECT_EQ(180, Byte(specular, 63, 0)); // round(255 (63/127)^0.5)
	for (int y = 0; y < 64; y++)
		EXPECT_EQ(0, Byte(specular, 0, y)) << y;
	EXPECT_EQ(255, Byte(specular, 127, 63));
	EXPECT_EQ(153, Byte(specular, 126, 63)); // 255 (126/127)^64.5
}

TEST_F(GeneratedTexturesTest, TheOpenGLESDeviceGetsOnlyTheTwoDimensionalDefault)
{
	builtintex::GenerateBuiltinTextures();
	const int name = builtintex::GetDefaultTexture(kTexDim2D);
	// kTexDimAny answers the 2-D default; every other dimension answers 0 on this device.
	ASSERT_NE(0, name);
	EXPECT_EQ(name, builtintex::GetDefaultTexture(kTexDimAny));
	Texture2D* texture = dynamic_cast<Texture2D*>(Object::IDToPointer(name));
	ASSERT_NE(nullptr, texture);
	EXPECT_EQ(16, texture->GetDataWidth());
	// The default is a mid-grey 16 x 16; (15, 15) is its last texel.
	EXPECT_EQ((std::vector<int>{128, 128, 128, 128}), Pixel(*texture, 15, 15));
	for (TextureDimension dimension : {kTexDimNone, kTexDim1D, kTexDim3D, kTexDimCUBE, kTexDimRECT})
		EXPECT_EQ(0, builtintex::GetDefaultTexture(dimension)) << dimension;
	// The shader library's texture environments reach the same defaults.
	for (TextureDimension dimension : {kTexDimNone, kTexDim2D, kTexDim3D, kTexDimCUBE, kTexDimAny})
		EXPECT_EQ(builtintex::GetDefaultTexture(dimension), Service<BuiltinTextureInterface>::Get().GetDefaultTexture(dimension)) << dimension;
	EXPECT_EQ(nullptr, builtintex::GetFalloffTexture(builtintex::kFalloff3D));
}

TEST_F(GeneratedTexturesTest, ASecondCallChangesNothing)
{
	builtintex::GenerateBuiltinTextures();
	const std::vector<std::string> bindings = BoundNames();
	const int lightmapChanges = Environment("lightmap")->changeCount;
	// The upload count is taken after the first call, so any upload made by the second call would
	// show up as a difference.
	const size_t uploads = Uploads().size();
	std::vector<Object*> textures;
	Object::FindObjectsOfType(ClassID::kTexture, &textures);
	Texture2D* white = builtintex::GetWhiteTexture();

	builtintex::GenerateBuiltinTextures();
	std::vector<Object*> after;
	Object::FindObjectsOfType(ClassID::kTexture, &after);
	EXPECT_EQ(textures.size(), after.size());
	EXPECT_EQ(bindings, BoundNames());
	EXPECT_EQ(lightmapChanges, Environment("lightmap")->changeCount);
	EXPECT_EQ(uploads, Uploads().size());
	EXPECT_EQ(white, builtintex::GetWhiteTexture());

	builtintex::CleanupBuiltinTextures();
	std::vector<Object*> cleaned;
	Object::FindObjectsOfType(ClassID::kTexture, &cleaned);
	// In this device configuration generation made 14 texture objects, and cleanup destroys
	// exactly those.
	EXPECT_EQ(textures.size() - 14, cleaned.size());
	EXPECT_EQ(nullptr, builtintex::GetWhiteTexture());
	EXPECT_EQ(0, builtintex::GetDefaultTexture(kTexDim2D));
	// After cleanup the installed service also answers 0, since no texture exists.
	EXPECT_EQ(0, Service<BuiltinTextureInterface>::Get().GetDefaultTexture(kTexDim2D));
}

TEST_F(GeneratedTexturesTest, BeforeTheShaderLibraryIsSetUpNothingIsBound)
{
	// A null scene sheet stands for a shader library that is not set up yet. Textures are still
	// made, but m_Scene, which was uninstalled, receives no binding.
	DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetScene, nullptr);
	builtintex::GenerateBuiltinTextures();
	EXPECT_NE(nullptr, builtintex::GetWhiteTexture());
	EXPECT_TRUE(m_Scene.GetTexEnvs().empty());
}

// A device with cube, 3-D and rectangle textures and fragment programs (none
// is uploaded: there is no device to upload to).
TEST_F(GeneratedTexturesTest, ADeviceWithCubeThreeDimensionalAndRectangleTexturesGetsThemAll)
{
	SetGfxDevice(nullptr);
	gGraphicsCaps.hasCubeMaps = true;
	gGraphicsCaps.has3DTextures = true;
	gGraphicsCaps.hasTextureRect = true;
	gGraphicsCaps.hasFragmentPrograms = true;
	builtintex::GenerateBuiltinTextures();
	ASSERT_NE(nullptr, Environment("_CubeNormalize"));
	// The normalizer cube is the only binding that uses cube-normal texture generation and the
	// cube dimension.
	EXPECT_EQ(kTexGenCubeNormal, Environment("_CubeNormalize")->texGen);
	EXPECT_EQ(kTexDimCUBE, Environment("_CubeNormalize")->dimension);

	struct Default
	{
		TextureDimension dimension;
		int classID;
		int width;
		int images;
	};
	// Each default is the smallest of its kind: 3-D is 1 wide, the cube is 1 wide with 6 faces,
	// and the rectangle is 2 wide. The last image is checked, so every face or slice must hold the
	// grey.
	for (const Default& d : {Default{kTexDim3D, ClassID::kTexture3D, 1, 1}, Default{kTexDimCUBE, ClassID::kCubemap, 1, 6}, Default{kTexDimRECT, ClassID::kTextureRect, 2, 1}})
	{
		SCOPED_TRACE(d.dimension);
		Texture2D* texture = dynamic_cast<Texture2D*>(Object::IDToPointer(builtintex::GetDefaultTexture(d.dimension)));
		ASSERT_NE(nullptr, texture);
		EXPECT_EQ(d.classID, texture->GetClassID());
		EXPECT_EQ(d.dimension, texture->GetDimension());
		EXPECT_EQ(d.width, texture->GetDataWidth());
		EXPECT_EQ(d.images, texture->GetImageCount());
		EXPECT_EQ((std::vector<int>{128, 128, 128, 128}), Pixel(*texture, 0, 0, d.images - 1));
	}

	// 3-D attenuation: 64 cubed 16-bit values, 1 / (1 + 25 r^2) near the
	// centre, faded between 0.8 and 1 of the radius, 0 on the outermost texels.
	Texture2D& falloff3D = *static_cast<Texture2D*>(builtintex::GetFalloffTexture(builtintex::kFalloff3D));
	ASSERT_EQ(ClassID::kTexture3D, falloff3D.GetClassID());
	ASSERT_EQ(kTexFormatAlpha16, falloff3D.GetTextureFormat());
	ASSERT_EQ(64, falloff3D.GetDataWidth());
	ASSERT_EQ(64, falloff3D.GetImageCount());
	EXPECT_EQ(kTexWrapClamp, falloff3D.GetWrapMode());
	auto value = [&](int x, int y, int z) {
		const UInt8* p = falloff3D.GetRawImageData(z) + (y * 64 + x) * 2;
		// Slice z, little-endian 16-bit: the low byte comes first.
		return p[0] | p[1] << 8;
	};
	// The texel centre sits half a texel off the middle on each axis, so r^2 = 3 (0.5 / 33)^2 =
	// 0.000689. That gives 65535 / (1 + 25 x 0.000689), which is about 64427.
	EXPECT_NEAR(64427, value(32, 32, 32), 2); // r^2 = 3 (0.5 / 33)^2
	EXPECT_NEAR(1739, value(61, 32, 32), 2);  // r^2 = 0.7995: 0.0476 x 0.557
	EXPECT_EQ(0, value(0, 32, 32));
	EXPECT_EQ(0, value(32, 63, 32));
	EXPECT_EQ(0, value(63, 63, 63));

	// The normalizer cube: every texel holds the direction from the cube's
	// centre through it, face by face in the order +X, -X, +Y, -Y, +Z, -Z.
	Texture2D* cube = Bound("_CubeNormalize");
	ASSERT_NE(nullptr, cube);
	ASSERT_EQ(ClassID::kCubemap, cube->GetClassID());
	ASSERT_EQ(256, cube->GetDataWidth());
	ASSERT_EQ(kTexFormatRGB24, cube->GetTextureFormat());
	EXPECT_EQ(kTexWrapClamp, cube->GetWrapMode());
	for (int face = 0; face < 6; face++)
	{
		for (int j = 0; j < 256; j += 17)
		{
			for (int i = 0; i < 256; i += 15)
			{
				// Texel i maps to s = i / 128 - 1, so i = 0 gives -1 and i = 128 gives 0. Every
				// 17th row and every 15th column is sampled.
				const float s = -1.0F + i / 128.0F;
				const float t = -1.0F + j / 128.0F;
				const float faceDirections[6][3] = {{1, -t, -s}, {-1, -t, s}, {s, 1, t}, {s, -1, -t}, {s, -t, 1}, {-s, -t, -1}};
				const float* d = faceDirections[face];
				const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
				const std::vector<int> texel = Pixel(*cube, i, j, face);
				for (int c = 0; c < 3; c++)
					ASSERT_NEAR(d[c] / length, texel[c] / 127.5F - 1.0F, 1.0F / 127.0F) << "face " << face << " texel " << i << ", " << j << " channel " << c;
			}
		}
	}
	// At the centre of +X the direction is (1, 0, 0), which encodes as 255 for 1 and 127 for 0.
	EXPECT_EQ((std::vector<int>{255, 127, 127}), Pixel(*cube, 128, 128, 0));
	// At the +Z corner s = t = -1, so the direction is (-1, 1, 1) / sqrt 3 = (-0.577, 0.577,
	// 0.577). That encodes as (1 - 0.577) x 127.5, about 54, and 1.577 x 127.5, about 201.
	EXPECT_EQ((std::vector<int>{54, 201, 201}), Pixel(*cube, 0, 0, 4));
}

TEST_F(GeneratedTexturesTest, WithoutFragmentProgramsTheThreeDimensionalAttenuationIsEightBit)
{
	SetGfxDevice(nullptr);
	gGraphicsCaps.has3DTextures = true;
	builtintex::GenerateBuiltinTextures();
	Texture2D& falloff3D = *static_cast<Texture2D*>(builtintex::GetFalloffTexture(builtintex::kFalloff3D));
	ASSERT_EQ(kTexFormatAlpha8, falloff3D.GetTextureFormat());
	ASSERT_EQ(32, falloff3D.GetDataWidth());
	ASSERT_EQ(32, falloff3D.GetImageCount());
	EXPECT_NEAR(239, falloff3D.GetRawImageData(16)[16 * 32 + 16], 1); // r^2 = 3 (0.5 / 17)^2
	// The outermost column of the middle slice is 0, as in the 16-bit table.
	EXPECT_EQ(0, falloff3D.GetRawImageData(16)[16 * 32 + 31]);
}
}
