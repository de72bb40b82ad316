/*
 * Tests for three Texture2D subclasses on the device-test fixture, whose log records error
 * messages. A table of sizes checks which InitTexture calls each type refuses, and with what
 * message. Upload tests check that a cube map reaches the device only while
 * gGraphicsCaps.hasCubeMaps is set. They also check that volume and rectangle textures send no
 * glTexImage2D. Tests that switch the global capability on turn it off again straight after the
 * call, so later tests see the default.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Graphics/TextureRect.h"
#include "Runtime/Graphics/TextureTestSupport.h"

namespace
{
typedef TextureDeviceTest TextureKindsTest;

TEST_F(TextureKindsTest, SizeRulesOfCubeThreeDAndRectangleTextures)
{
	ScopedObject<Cubemap> cube;
	ScopedObject<Texture3D> volume;
	ScopedObject<TextureRect> rect;
	// Each object is reused across its rows, and its last row is the accepted one, so the counts
	// checked after the loop come from that init.
	const struct
	{
		const char* what;
		Texture2D* texture;
		int width;
		int height;
		int images;
		const char* message; // null: accepted
	} cases[] = {
		{ "cube of unequal sides", cube.Get(), 64, 32, 1, "Cubemap faces must be square" },
		{ "cube of no power of two", cube.Get(), 48, 48, 1, "Texture has non-power of two size" },
		{ "cube", cube.Get(), 64, 64, 1, nullptr },
		{ "volume of 12 slices", volume.Get(), 16, 16, 12, "Texture has non-power of two size" },
		{ "volume", volume.Get(), 16, 16, 8, nullptr },
		{ "rectangle of no power of two", rect.Get(), 100, 64, 1, "Texture has non-power of two size" },
		{ "rectangle", rect.Get(), 128, 64, 2, nullptr },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		// Cleared per case so each row is compared only against its own messages.
		m_Log.Clear();
		EXPECT_EQ(c.message == nullptr, c.texture->InitTexture(c.width, c.height, kTexFormatRGB24, 0, c.images));
		EXPECT_EQ(c.message != nullptr ? std::vector<std::string>{ c.message } : std::vector<std::string>{}, m_Log.Messages());
	}
	// A cube map always holds six faces; a volume one image per slice.
	EXPECT_EQ(6, cube->GetImageCount());
	// A cube map reports six here although its accepted row asked for one image, because
	// Cubemap::InitTexture ignores imageCount.
	EXPECT_EQ(8, volume->GetImageCount());
	EXPECT_EQ(2, rect->GetImageCount());
	EXPECT_EQ(kTexDimCUBE, cube->GetDimension());
	EXPECT_EQ(kTexDim3D, volume->GetDimension());
	EXPECT_EQ(kTexDimRECT, rect->GetDimension());
}

TEST_F(TextureKindsTest, ACubeMapUploadsNothingWithoutCubeMapSupport)
{
	ScopedObject<Cubemap> cube;
	ASSERT_TRUE(cube->InitTexture(4, 4, kTexFormatARGB32, 0, 6));
	// Called once beforehand so the Take() after the upload is judged only on what the upload
	// itself records.
	Take();
	cube->UpdateImageData();
	EXPECT_TRUE(Take().empty());
	// Still the default, because UploadTexture returned before setting clamp.
	EXPECT_EQ(kTexWrapRepeat, cube->GetWrapMode());

	// With support the six faces go to the device (which has none here and
	// says so), and the cube map clamps.
	gGraphicsCaps.hasCubeMaps = true;
	cube->UpdateImageData();
	gGraphicsCaps.hasCubeMaps = false;
	EXPECT_EQ(std::vector<std::string>{ "Cube textures are not supported by OpenGLES!" }, m_Log.Messages());
	EXPECT_EQ(kTexWrapClamp, cube->GetWrapMode());

	// A cube map of fewer faces (as a damaged file may give) is logged and
	// not handed to the device, which would read six.
	m_Log.Clear();
	// Calls the base InitTexture directly because Cubemap's override would force six images.
	ASSERT_TRUE(cube->Texture2D::InitTexture(4, 4, kTexFormatARGB32, 0, 5));
	gGraphicsCaps.hasCubeMaps = true;
	cube->UpdateImageData();
	gGraphicsCaps.hasCubeMaps = false;
	// Only the shape message appears: the early return skips the device call that would log its
	// own message.
	EXPECT_EQ(std::vector<std::string>{ "GetGLWidth() != GetGLHeight() || m_ImageCount != 6" }, m_Log.Messages());
}

TEST_F(TextureKindsTest, VolumeAndRectangleUploadsSendNothingOnThisDevice)
{
	ScopedObject<Texture3D> volume;
	ScopedObject<TextureRect> rect;
	ASSERT_TRUE(volume->InitTexture(4, 4, kTexFormatAlpha8, 0, 2));
	ASSERT_TRUE(rect->InitTexture(4, 4, kTexFormatAlpha8, 0, 1));
	volume->UpdateImageData();
	rect->UpdateImageData();
	EXPECT_EQ(std::vector<std::string>{ "3D textures are not supported by OpenGLES!" }, m_Log.Messages());
	EXPECT_TRUE(CallsOf("glTexImage2D").empty());
	EXPECT_EQ(kTexWrapRepeat, volume->GetWrapMode());
	EXPECT_EQ(kTexWrapClamp, rect->GetWrapMode());
}
}
