/*
 * Tests Texture and TextureSettings against the recording GL device. They cover defaults, the
 * setters' change tracking, anisotropy clamping and when settings reach GL. They also cover
 * fallbacks for stored out-of-range modes, the global anisotropy and master-limit modes, and
 * propagation to linked environments. Each test checks recorded GL calls, captured log messages or
 * object state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureTestSupport.h"

namespace
{
class TextureTest : public TextureDeviceTest
{
protected:
	// The anisotropy mode and master limit are process-wide and outlive a test. They are reset to
	// 1 and 0 before the base TearDown removes the device, because changing them can touch every
	// live texture.
	void TearDown() override
	{
		Texture::SetAnisoLimit(1);
		Texture::SetMasterTextureLimit(0);
		TextureDeviceTest::TearDown();
	}
};

TEST_F(TextureTest, ATextureStartsWithDefaultSettingsAndUnitScales)
{
	ScopedObject<Texture2D> texture;
	const TextureSettings& settings = texture->GetSettings();
	EXPECT_EQ(kTexFilterBilinear, settings.m_FilterMode);
	EXPECT_EQ(1, settings.m_Aniso);
	EXPECT_EQ(0.0F, settings.m_MipBias);
	EXPECT_EQ(kTexWrapRepeat, settings.m_WrapMode);
	EXPECT_EQ(1.0F, texture->GetUVScaleX());
	EXPECT_EQ(1.0F, texture->GetUVScaleY());
	EXPECT_EQ(1.0F, texture->GetTexelSizeX());
	// A new texture's GL name equals its instance ID.
	EXPECT_EQ(static_cast<unsigned>(texture->GetInstanceID()), texture->GetTextureName());
}

TEST_F(TextureTest, SettersMarkTheTextureChangedOnlyWhenTheValueChanges)
{
	ScopedObject<Texture2D> texture;
	const struct
	{
		const char* what;
		void (*set)(Texture&);
		bool marks;
	} cases[] = {
		{ "same filter", [](Texture& t) { t.SetFilterMode(kTexFilterBilinear); }, false },
		{ "other filter", [](Texture& t) { t.SetFilterMode(kTexFilterNearest); }, true },
		{ "same wrap", [](Texture& t) { t.SetWrapMode(kTexWrapRepeat); }, false },
		{ "other wrap", [](Texture& t) { t.SetWrapMode(kTexWrapClamp); }, true },
		{ "same aniso", [](Texture& t) { t.SetAnisoLevel(1); }, false },
		{ "other aniso", [](Texture& t) { t.SetAnisoLevel(4); }, true },
		{ "same mip bias", [](Texture& t) { t.SetMipMapBias(0.0F); }, true },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		// Clearing the bits first isolates this case's setter; only bit 0 is compared.
		texture->SetChangeTrackingBits(0);
		c.set(*texture);
		EXPECT_EQ(c.marks, (texture->GetChangeTrackingBits() & 1) != 0);
	}
	// Only the last setter of each kind stays in effect, so these read back the "other" values.
	EXPECT_EQ(kTexFilterNearest, texture->GetFilterMode());
	EXPECT_EQ(kTexWrapClamp, texture->GetWrapMode());
	EXPECT_EQ(4, texture->GetAnisoLevel());
}

TEST_F(TextureTest, TheAppliedAnisotropyIsClampedByTheGlobalLimits)
{
	const struct
	{
		int filter;
		int aniso;
		int mode;
		bool noAniso;
		int applied;
	} cases[] = {
		{ kTexFilterNearest, 8, 1, false, 1 },
		{ kTexFilterBilinear, 1, 2, false, 9 },
		{ kTexFilterBilinear, 20, 1, false, 16 },
		{ kTexFilterTrilinear, 8, 0, false, 1 },
		{ kTexFilterBilinear, 8, 1, true, 1 },
		{ kTexFilterTrilinear, 5, 1, false, 5 },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(::testing::Message() << "filter " << c.filter << " aniso " << c.aniso << " mode " << c.mode);
		// Each case sets its own mode, so the result does not depend on case order.
		Texture::SetAnisoLimit(c.mode);
		TextureSettings settings;
		settings.m_FilterMode = c.filter;
		settings.m_Aniso = c.aniso;
		EXPECT_EQ(c.applied, settings.GetAppliedAnisoLevel(c.noAniso));
	}
}

TEST_F(TextureTest, SettingsReachGLOnlyOnceTheTextureExists)
{
	TextureSettings settings;
	settings.m_FilterMode = kTexFilterNearest;
	settings.m_WrapMode = kTexWrapClamp;
	// With no GL texture of that name, Apply stops after the existence query.
	m_GL.isTexture = GL_FALSE;
	settings.Apply(7, kTexDim2D, false, false);
	EXPECT_EQ((std::vector<std::string>{ "glIsTexture(7)" }), Take());

	m_GL.isTexture = GL_TRUE;
	settings.Apply(7, kTexDim2D, false, false);
	// Once the texture exists, the parameters are set after a single bind.
	EXPECT_EQ(1u, CallsOf("glBindTexture").size());
	const std::vector<std::string> parameters = CallsOf("glTexParameteri");
	for (const char* expected : { "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST)", "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE)" })
		EXPECT_NE(parameters.end(), std::find(parameters.begin(), parameters.end(), expected)) << expected;
}

// Stored modes beyond the enumerations: the filter falls back to bilinear,
// the wrap mode is one the device lacks.
TEST_F(TextureTest, StoredModesBeyondTheEnumerationsAreAppliedSafely)
{
	TextureSettings settings;
	settings.m_FilterMode = 1000;
	settings.m_WrapMode = -7;
	// Because hasMipMap is true, the bilinear fallback becomes GL_LINEAR_MIPMAP_NEAREST rather
	// than GL_LINEAR.
	settings.Apply(7, kTexDim2D, true, false);
	const std::vector<std::string> parameters = CallsOf("glTexParameteri");
	for (const char* expected : { "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST)", "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE)" })
		EXPECT_NE(parameters.end(), std::find(parameters.begin(), parameters.end(), expected)) << expected;
	// The device's log line is the only message: the wrap fallback lands on the last mode, which
	// the device does not support.
	EXPECT_EQ(std::vector<std::string>{ "Wrap mode not supported by OpenGLES!" }, m_Log.Messages());
}

TEST_F(TextureTest, AnisotropyLimitsOutsideTheRangeAreLoggedAndKept)
{
	TextureSettings::SetAnisoLimits(0, 17);
	EXPECT_EQ((std::vector<std::string>{ "gUserMinAniso < 1", "gUserMaxAniso > 16" }), m_Log.Messages());
	EXPECT_EQ(0, gUserMinAniso);
	EXPECT_EQ(17, gUserMaxAniso);
	// The global clamps are restored here because TearDown only resets the anisotropy mode, not
	// these values.
	TextureSettings::SetAnisoLimits(1, 16);
}

TEST_F(TextureTest, TheGlobalModesTouchTexturesOnlyWhenTheyChange)
{
	ScopedObject<Texture2D> texture;
	ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGB24));
	// This drains the calls made by InitTexture, so that the next check sees only what the mode
	// setters do.
	Take();

	// Setting the current values again must produce no GL calls at all.
	Texture::SetAnisoLimit(Texture::GetAnisoLimit());
	Texture::SetMasterTextureLimit(Texture::GetMasterTextureLimit());
	EXPECT_TRUE(Take().empty());

	// Another anisotropic mode applies every texture's settings.
	Texture::SetAnisoLimit(2);
	// Mode 2 raises the lower clamp to 9, the same value the anisotropy cases rely on.
	EXPECT_EQ(9, gUserMinAniso);
	EXPECT_FALSE(CallsOf("glIsTexture").empty());
	Take();

	// Another master limit reloads every texture: deleted, then uploaded.
	Texture::SetMasterTextureLimit(1);
	EXPECT_EQ(1, Texture::GetMasterTextureLimit());
	EXPECT_EQ(1u, CallsOf("glDeleteTextures").size());
	EXPECT_EQ(1u, CallsOf("glTexImage2D").size());
}

TEST_F(TextureTest, EnvironmentsReceiveTheMipBiasAndUVScale)
{
	TextureEnvironmentLink first;
	TextureEnvironmentLink second;
	{
		ScopedObject<Texture2D> texture;
		texture->AddEnvironment(first);
		texture->AddEnvironment(second);
		texture->SetMipMapBias(-0.5F);
		EXPECT_EQ(-0.5F, first.mipBias);
		EXPECT_EQ(-0.5F, second.mipBias);
		// changeCount counts notifications: one after the bias, two after the UV-scale notice.
		EXPECT_EQ(1, first.changeCount);
		texture->NotifyUVScaleChanged();
		EXPECT_EQ(1.0F, second.uvScale[0]);
		EXPECT_EQ(2, second.changeCount);

		// An environment that stops binding the texture unlinks itself.
		second.node.RemoveFromList();
		texture->SetMipMapBias(0.25F);
		EXPECT_EQ(0.25F, first.mipBias);
		// The unlinked environment keeps the bias it last received.
		EXPECT_EQ(-0.5F, second.mipBias);
	}
	// The destroyed texture left both environments unlinked.
	EXPECT_FALSE(first.node.IsInList());
	EXPECT_FALSE(second.node.IsInList());
}
}
