// Render settings: the stored defaults, clamping, fog on and off as the
// scene sheet publishes it, the fog factor, and older files that store the
// ambient light as "m_Ambient".
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Camera/RenderLoopTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"

namespace
{
using namespace RenderLoopTesting;

// Builds on the SceneTest fixture, which supplies m_Settings and the m_SceneSheet these tests read
// back from.
class RenderSettingsTest : public SceneTest
{
protected:
	// Reads back a float published on the scene sheet, looked up by its property name.
	float SheetFloat(const char* name) { return m_SceneSheet.GetFloat(DuvaveViz::FastPropertyName(name)); }
};

TEST_F(RenderSettingsTest, DefaultsAndClamps)
{
	EXPECT_FALSE(m_Settings->GetUseFog());
	EXPECT_FLOAT_EQ(0.01F, m_Settings->GetFogDensity());
	EXPECT_FLOAT_EQ(0.2F, m_Settings->GetAmbientLight().r);
	EXPECT_FLOAT_EQ(0.5F, m_Settings->GetFogColor().g);
	EXPECT_FLOAT_EQ(0.5F, m_Settings->GetHaloStrength());
	EXPECT_FLOAT_EQ(1.0F, m_Settings->GetFlareStrength());

	// Puts halo, flare and density out of range. Only CheckConsistency clamps, and it clamps only
	// halo strength and density.
	m_Settings->SetHaloStrength(1.5F);
	m_Settings->SetFlareStrength(1.5F);
	m_Settings->SetFogDensity(-2.0F);
	m_Settings->CheckConsistency();
	EXPECT_FLOAT_EQ(1.0F, m_Settings->GetHaloStrength());
	EXPECT_FLOAT_EQ(1.5F, m_Settings->GetFlareStrength());
	EXPECT_FLOAT_EQ(0.0F, m_Settings->GetFogDensity());
}

TEST_F(RenderSettingsTest, FogIsPublishedOnTheSceneSheet)
{
	m_Settings->SetUseFog(true);
	// Turning fog on publishes mode 3 along with the default start of 0 and end of 1000.
	EXPECT_EQ(3.0F, SheetFloat("_FogMode"));
	EXPECT_EQ(0.0F, SheetFloat("_FogStart"));
	EXPECT_EQ(1000.0F, SheetFloat("_FogEnd"));
	m_Settings->SetUseFog(false);
	EXPECT_EQ(0.0F, SheetFloat("_FogMode"));
	EXPECT_FALSE(m_Settings->GetUseFog());
	m_Settings->SetFogDensity(0.25F);
	EXPECT_FLOAT_EQ(0.25F, SheetFloat("_FogDensity"));
}

TEST_F(RenderSettingsTest, TheFogFactorIsExponentialSquared)
{
	// Fog off gives 0. With fog on at the default density of 0.01, a distance of 100 gives f = 1
	// and so 1 - e^-1.
	EXPECT_EQ(0.0F, m_Settings->CalcFogFactor(100.0F));
	m_Settings->SetUseFog(true);
	EXPECT_NEAR(1.0F - std::exp(-1.0F), m_Settings->CalcFogFactor(100.0F), 1e-6F);
	EXPECT_EQ(0.0F, m_Settings->CalcFogFactor(0.0F));
}

// The layout of older files: the ambient light under its old name, fog on.
struct OldRenderSettings
{
	bool fog = true;
	ColorRGBAf fogColor = ColorRGBAf(0.1F, 0.2F, 0.3F, 1.0F);
	float fogDensity = 0.5F;
	ColorRGBAf ambient = ColorRGBAf(0.7F, 0.6F, 0.5F, 1.0F);

	static const char* GetTypeString() { return "RenderSettings"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(fog, "m_Fog");
		transfer.Align();
		transfer.Transfer(fogColor, "m_FogColor");
		transfer.Transfer(fogDensity, "m_FogDensity");
		// The old field name that InitializeClass maps onto m_AmbientLight.
		transfer.Transfer(ambient, "m_Ambient");
	}
};

TEST_F(RenderSettingsTest, AnOlderFileStoresTheAmbientLightUnderItsOldName)
{
	// The read relies on the m_Ambient to m_AmbientLight mapping registered here.
	RenderSettings::InitializeClass();
	OldRenderSettings stored;
	TypeTree tree;
	std::vector<UInt8> bytes;
	SafeBinaryReadTesting::StoreLayout(stored, tree, bytes);
	RenderSettings* settings = static_cast<RenderSettings*>(Object::Produce(ClassID::kRenderSettings));
	// The read's result is expected to be false, yet the stored fields still arrive, including the
	// renamed ambient, and the fog mode is derived as 3.
	EXPECT_FALSE(SafeBinaryReadTesting::SafeReadFromBytes(*settings, tree, bytes));
	EXPECT_FLOAT_EQ(0.7F, settings->GetAmbientLight().r);
	EXPECT_TRUE(settings->GetUseFog());
	EXPECT_EQ(3, settings->GetFogMode());
	// The sheet values appear only after AwakeFromLoad publishes them.
	settings->AwakeFromLoad(kDidLoadFromDisk);
	EXPECT_EQ(3.0F, SheetFloat("_FogMode"));
	EXPECT_FLOAT_EQ(0.5F, SheetFloat("_FogDensity"));
	DestroyObject(settings);
}
}
