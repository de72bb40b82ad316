/*
 * Checks RenderTexture on a device fixture that offers no render targets. It covers the defaults
 * of a new texture, the rounding done by ClosestPowerOfTwo, how AwakeFromLoad reconciles loaded
 * sizes, wrap mode and dimension, and how UV scale and texel size depend on the power-of-two flag.
 * It also covers how Create and SetActive fail and what they log, and the stored field order with
 * a round trip through the safe binary reader. Table-driven tests build a fresh ScopedObject per
 * case, so no texture state carries from one case to the next.
 */
#include <gtest/gtest.h>

#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TextureTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"

namespace
{
typedef std::vector<std::string> Strings;

// Adds nothing to TextureDeviceTest; the tests use the fixture's m_Log and CallsOf to see what was
// logged and which GL calls were made.
class RenderTextureTest : public TextureDeviceTest
{
};

TEST_F(RenderTextureTest, ANewRenderTextureHasTheDefaults)
{
	ScopedObject<RenderTexture> rt;
	EXPECT_EQ(256, rt->GetWidth());
	EXPECT_EQ(256, rt->GetHeight());
	EXPECT_EQ(kRTFormatARGB32, rt->GetColorFormat());
	EXPECT_EQ(kDepthFormat24, rt->GetDepthFormat());
	EXPECT_EQ(kTexWrapClamp, rt->GetWrapMode());
	// 256 x 256 is a power of two in size, yet the flag stays off, so the default texture counts
	// as a rectangle texture (kTexDimRECT).
	EXPECT_FALSE(rt->GetIsPowerOfTwo());
	EXPECT_FALSE(rt->GetIsCubemap());
	EXPECT_FALSE(rt->GetMipMap());
	EXPECT_EQ(kTexDimRECT, rt->GetDimension());
	EXPECT_FALSE(rt->IsCreated());
}

TEST(ClosestPowerOfTwoTest, TakesTheNearestPowerATieGoingUp)
{
	// Ties go up: 3 lies 1 from both 2 and 4 and gives 4, 12 lies 4 from both 8 and 16 and gives
	// 16, and 384 (256 + 128) gives 512; 5 is nearer 4 than 8, and 300 nearer 256 than 512.
	const struct
	{
		unsigned n;
		unsigned expected;
	} cases[] = {{1, 1}, {2, 2}, {3, 4}, {5, 4}, {6, 8}, {12, 16}, {300, 256}, {384, 512}, {1023, 1024}};
	for (const auto& c : cases)
		EXPECT_EQ(c.expected, ClosestPowerOfTwo(c.n)) << c.n;
}

TEST_F(RenderTextureTest, LoadingMakesTheSettingsConsistent)
{
	// Each row sets raw fields, then AwakeFromLoad must correct them. With the power-of-two flag,
	// sides go through ClosestPowerOfTwo and 0 becomes 1 (0 x 300 gives 1 x 256). Without it,
	// repeat wrap falls back to clamp. A depth format forces clamp, and a cube map takes its width
	// for both sides (64 x 32 gives 64 x 64). Negative sides become 1, and 0x7FFFFFFF stays at 1
	// << 30.
	const struct
	{
		const char* name;
		int width;
		int height;
		bool powerOfTwo;
		bool cubemap;
		RenderTextureFormat format;
		int wrap;
		int expectedWidth;
		int expectedHeight;
		int expectedWrap;
		TextureDimension dimension;
	} cases[] = {
		{"power of two, one side 0", 0, 300, true, false, kRTFormatARGB32, kTexWrapRepeat, 1, 256, kTexWrapRepeat, kTexDim2D},
		{"not power of two, repeating", 300, 200, false, false, kRTFormatARGB32, kTexWrapRepeat, 300, 200, kTexWrapClamp, kTexDimRECT},
		{"negative sides", -5, -1, false, false, kRTFormatARGB32, kTexWrapClamp, 1, 1, kTexWrapClamp, kTexDimRECT},
		{"depth texture", 128, 128, true, false, kRTFormatDepth, kTexWrapRepeat, 128, 128, kTexWrapClamp, kTexDim2D},
		{"cube map", 64, 32, true, true, kRTFormatARGB32, kTexWrapRepeat, 64, 64, kTexWrapRepeat, kTexDimCUBE},
		{"too large to round up", 0x7FFFFFFF, 3, true, false, kRTFormatARGB32, kTexWrapRepeat, 1 << 30, 4, kTexWrapRepeat, kTexDim2D},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		ScopedObject<RenderTexture> rt;
		rt->SetWidth(c.width);
		rt->SetHeight(c.height);
		rt->SetIsPowerOfTwo(c.powerOfTwo);
		rt->SetIsCubemap(c.cubemap);
		rt->SetColorFormat(c.format);
		// Written through GetSettings rather than SetWrapMode, so the value is stored without
		// applying settings or marking the texture dirty.
		rt->GetSettings().m_WrapMode = c.wrap;
		rt->AwakeFromLoad(kDidLoadFromDisk);
		EXPECT_EQ(c.expectedWidth, rt->GetWidth());
		EXPECT_EQ(c.expectedHeight, rt->GetHeight());
		EXPECT_EQ(c.expectedWrap, rt->GetWrapMode());
		EXPECT_EQ(c.dimension, rt->GetDimension());
	}
}

TEST_F(RenderTextureTest, NonPowerOfTwoTexturesAreAddressedInPixels)
{
	ScopedObject<RenderTexture> rt;
	rt->SetWidth(300);
	rt->SetHeight(200);
	// Without the power-of-two flag the texture is addressed in pixels, so the UV scale equals the
	// size and a texel is 1 unit; with the flag, coordinates run 0..1 and a texel is 1 / side.
	EXPECT_FLOAT_EQ(300.0F, rt->GetUVScaleX());
	EXPECT_FLOAT_EQ(200.0F, rt->GetUVScaleY());
	EXPECT_FLOAT_EQ(1.0F, rt->GetTexelSizeX());
	rt->SetIsPowerOfTwo(true);
	rt->SetWidth(256);
	rt->SetHeight(128);
	EXPECT_FLOAT_EQ(1.0F, rt->GetUVScaleX());
	EXPECT_FLOAT_EQ(1.0F, rt->GetUVScaleY());
	EXPECT_FLOAT_EQ(1.0F / 256.0F, rt->GetTexelSizeX());
	EXPECT_FLOAT_EQ(1.0F / 128.0F, rt->GetTexelSizeY());
}

TEST_F(RenderTextureTest, OnThisDeviceRenderTexturesAreNotEnabledAndNothingIsLogged)
{
	ScopedObject<RenderTexture> rt;
	EXPECT_FALSE(RenderTexture::IsEnabled());
	// Repeating Create and SetActive over ten rounds shows that the refusal stays silent every
	// time: no viewport change and no log message.
	for (int frame = 0; frame < 10; ++frame)
	{
		EXPECT_FALSE(rt->Create());
		RenderTexture::SetActive(rt.Get(), -1);
		RenderTexture::SetActive(nullptr, -1);
	}
	EXPECT_EQ(nullptr, RenderTexture::GetActive());
	EXPECT_EQ(-1, RenderTexture::GetActiveFace());
	EXPECT_EQ(Strings{}, CallsOf("glViewport"));
	EXPECT_EQ(0u, m_Log.Count());
	// Mipmaps are refused by the capabilities.
	rt->SetMipMap(true);
	EXPECT_FALSE(rt->GetMipMap());
}

// With render textures reported, Create checks the settings and then asks
// the device, which makes no render target.
TEST_F(RenderTextureTest, CreateChecksTheSettingsAndTheDeviceRefuses)
{
	// With the capability flag set, Create gets past the enabled check into its setting checks.
	// Each case identifies the check it trips by the one message logged and the sides left
	// afterwards. Only the power-of-two 256 x 256 case has its sides changed (to 4 x 4), and it
	// logs just the bare failure.
	gGraphicsCaps.hasRenderTextures = true;
	const struct
	{
		const char* name;
		int width;
		int height;
		bool powerOfTwo;
		bool cubemap;
		const char* message;
		int createdWidth;
		int createdHeight;
	} cases[] = {
		{"larger than the maximum", 300, 200, false, false, "RenderTexture.Create failed: width and height must be smaller than max Render Texture Size", 300, 200},
		{"power of two shrunk to 4", 256, 256, true, false, "RenderTexture.Create failed", 4, 4},
		{"power of two flag on other sides", 300, 256, true, false, "RenderTexture.Create failed: width or height is not a power of two", 300, 256},
		{"empty", 0, 16, false, false, "RenderTexture.Create failed: width & height must be larger than 0", 0, 16},
		{"cube map not square", 64, 32, true, true, "RenderTexture.Create failed: cube maps must be power of two and width must match height", 64, 32},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		ScopedObject<RenderTexture> rt;
		rt->SetWidth(c.width);
		rt->SetHeight(c.height);
		rt->SetIsPowerOfTwo(c.powerOfTwo);
		rt->SetIsCubemap(c.cubemap);
		// Cleared per case, so each expectation sees only the message of this Create.
		m_Log.Clear();
		EXPECT_FALSE(rt->Create());
		EXPECT_EQ(Strings{c.message}, m_Log.Messages());
		EXPECT_EQ(c.createdWidth, rt->GetWidth());
		EXPECT_EQ(c.createdHeight, rt->GetHeight());
		EXPECT_FALSE(rt->IsCreated());
	}

	// Making one active tries to create it and keeps the screen.
	ScopedObject<RenderTexture> rt;
	m_Log.Clear();
	// A default 256 x 256 texture without the power-of-two flag fails the size check inside
	// SetActive, which then leaves no active texture and makes no viewport call.
	RenderTexture::SetActive(rt.Get(), -1);
	EXPECT_EQ(nullptr, RenderTexture::GetActive());
	EXPECT_EQ(Strings{"RenderTexture.Create failed: width and height must be smaller than max Render Texture Size"}, m_Log.Messages());
	EXPECT_EQ(Strings{}, CallsOf("glViewport"));

	// Switched off, nothing is tried any more.
	RenderTexture::SetEnabled(false);
	EXPECT_FALSE(RenderTexture::IsEnabled());
	m_Log.Clear();
	// Once render textures are switched off, Create returns false before any setting check, so
	// nothing is logged.
	EXPECT_FALSE(rt->Create());
	EXPECT_EQ(0u, m_Log.Count());
	// The setting is static and outlives this test, so it is switched back on.
	RenderTexture::SetEnabled(true);
}

TEST_F(RenderTextureTest, TheStoredLayoutPutsDepthBeforeColour)
{
	ScopedObject<RenderTexture> rt;
	rt->SetName("Mirror");
	rt->SetWidth(128);
	rt->SetHeight(64);
	rt->SetDepthFormat(kDepthFormat16);
	rt->SetIsPowerOfTwo(true);
	// The type tree lists the transferred fields in order, which pins the stored layout: depth
	// format before colour format, and the sampler settings last as one GLTextureSettings.
	const TypeTree tree = BuildTypeTree(*rt);
	Strings names;
	for (const TypeTree& child : tree.m_Children)
		names.push_back(child.m_Name + ":" + child.m_Type);
	EXPECT_EQ((Strings{"m_Name:string", "m_Width:int", "m_Height:int", "m_DepthFormat:int", "m_ColorFormat:int", "m_IsPowerOfTwo:bool",
				  "m_IsCubemap:bool", "m_MipMap:bool", "m_TextureSettings:GLTextureSettings"}),
		names);

	// The bytes are read back against the same tree; the wrap mode was never set, so it comes back
	// as the clamp default.
	std::vector<UInt8> bytes = WriteToBytes(*rt);
	ScopedObject<RenderTexture> read;
	EXPECT_FALSE(SafeBinaryReadTesting::SafeReadFromBytes(*read, tree, bytes));
	EXPECT_EQ("Mirror", read->GetName());
	EXPECT_EQ(128, read->GetWidth());
	EXPECT_EQ(64, read->GetHeight());
	EXPECT_EQ(kDepthFormat16, read->GetDepthFormat());
	EXPECT_TRUE(read->GetIsPowerOfTwo());
	EXPECT_EQ(kTexWrapClamp, read->GetWrapMode());
}
}
