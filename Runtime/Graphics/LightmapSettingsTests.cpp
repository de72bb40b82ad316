/*
 * Tests LightmapSettings through its public calls. SetLightmaps fills the name table from each
 * entry's texture, and a reference with no loadable object gives 0. A manager that is written and
 * then read gets its list back, but its table stays empty until AwakeFromLoad rebuilds it. The
 * fixture sets up the object model and captures the log.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"

namespace
{
class LightmapSettingsTest : public LogCaptureTest
{
protected:
	void SetUp() override { InitializeObjectModelForTests(); }

	static LightmapData Entry(const Texture2D* texture)
	{
		LightmapData data;
		data.m_Lightmap = texture;
		return data;
	}
};

TEST_F(LightmapSettingsTest, TheTableHoldsEachLightmapsNameOrZero)
{
	ScopedObject<LightmapSettings> settings;
	EXPECT_TRUE(settings->GetLightmapTextureNames().empty());
	EXPECT_EQ(0, settings->GetLightmapTextureName(0));

	ScopedObject<Texture2D> first;
	ScopedObject<Texture2D> third;
	// The empty middle entry keeps its slot, so the table stays aligned with the list by index:
	// {first, 0, third}.
	settings->SetLightmaps({ Entry(first.Get()), Entry(nullptr), Entry(third.Get()) });
	EXPECT_EQ((std::vector<int>{ first->GetInstanceID(), 0, third->GetInstanceID() }), settings->GetLightmapTextureNames());
	EXPECT_EQ(third->GetInstanceID(), settings->GetLightmapTextureName(2));
	// An index beyond the table (up to the byte's maximum) gives no lightmap.
	EXPECT_EQ(0, settings->GetLightmapTextureName(3));
	EXPECT_EQ(0, settings->GetLightmapTextureName(255));
	EXPECT_EQ(0, settings->GetLightmapTextureName(-1));
	EXPECT_EQ(0u, m_Log.Count());
}

TEST_F(LightmapSettingsTest, AReferenceThatCannotBeLoadedGivesZero)
{
	ScopedObject<LightmapSettings> settings;
	LightmapData missing;
	// An instance ID that no object answers to, so the texture cannot be loaded.
	missing.m_Lightmap.SetInstanceID(123456);
	settings->SetLightmaps({ missing });
	EXPECT_EQ(std::vector<int>{ 0 }, settings->GetLightmapTextureNames());
}

TEST_F(LightmapSettingsTest, TheListIsStoredAndTheTableRebuiltOnLoad)
{
	ScopedObject<LightmapSettings> written;
	ScopedObject<Texture2D> texture;
	written->SetLightmaps({ Entry(texture.Get()), Entry(nullptr) });
	std::vector<UInt8> bytes = WriteToBytes(*written);

	ScopedObject<LightmapSettings> read;
	ReadFromBytes<false>(*read, bytes);
	ASSERT_EQ(2u, read->GetLightmaps().size());
	// Reading restores only the stored list; the table is not stored and stays empty until
	// AwakeFromLoad.
	EXPECT_TRUE(read->GetLightmapTextureNames().empty());
	read->AwakeFromLoad(kDidLoadFromDisk);
	EXPECT_EQ((std::vector<int>{ texture->GetInstanceID(), 0 }), read->GetLightmapTextureNames());

	TypeTree tree = BuildTypeTree(*read);
	EXPECT_EQ("LightmapSettings", tree.m_Type);
}
}
