// The render-to-texture passes with render textures switched on, over a
// device that makes render targets and records its GL calls: the sizes of
// their temporary textures, the grab made once per frame and camera, the
// screen-space texture they publish, the off-screen pass's target restored,
// and the temporary textures given back when the pool is cleaned up. On
// this device as it is, both stay unsupported.
#include <gtest/gtest.h>

#include <cstring>

#include "External/duvaveviz/Library/DuvaveViz.h"
#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "External/duvaveviz/Library/R2TPass.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/RenderLoopTestSupport.h"
#include "Runtime/Camera/RenderQueue.h"
#include "Runtime/Camera/SceneSlot.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"

namespace
{
using DuvaveViz::FastPropertyName;
using DuvaveViz::GrabPass;
using DuvaveViz::OffScreenPass;
using DuvaveViz::R2TPass;

// A device over the recorder that makes render targets (handles counting
// up from 1) and keeps the active one.
class TargetDevice : public GfxDevice
{
public:
	explicit TargetDevice(const GLESFunctions& gl) : GfxDevice(gl) {}

	RenderTextureHandle CreateRenderTexture(int, int, int, int, bool, bool, bool, int, int& secondHandle) override
	{
		secondHandle = 0;
		return RenderTextureHandle(reinterpret_cast<void*>(++m_Next));
	}
	void DestroyRenderTexture(RenderTextureHandle& handle) override { handle.Reset(); }
	void SetActiveRenderTexture(RenderTextureHandle handle, int face) override
	{
		m_Active = handle;
		m_Face = face;
	}
	RenderTextureHandle GetActiveRenderTexture() const override { return m_Active; }
	int GetActiveRenderFace() const override { return m_Face; }

private:
	uintptr_t m_Next = 0;
	RenderTextureHandle m_Active;
	int m_Face = -1;
};

class SpecialPassTest : public RecordedCameraTest
{
protected:
	void SetUp() override
	{
		RecordedCameraTest::SetUp();
		SetGfxDevice(new TargetDevice(m_GL.Table()));
		gGraphicsCaps.InitGLES();
		gGraphicsCaps.hasRenderTextures = true;
		gGraphicsCaps.hasRenderToTexture = true;
		gGraphicsCaps.maxRenderTextureSize = 1024;
		m_TestScene.Install();
		m_Camera = &MakeCamera("camera", Vector3f(0, 0, -10));
		m_Manager->SetCurrentCamera(m_Camera);
		m_Slot.objectToWorld.SetTranslate(Vector3f(1, 2, 3));
		m_GL.Clear();
	}

	void TearDown() override
	{
		renderqueue::g_CurrentSlot = nullptr;
		DuvaveViz::g_CleanupFunction = nullptr;
		RenderTexture::SetActive(nullptr, -1);
		RenderBufferManager::Cleanup();
		for (int id : m_Owned)
			DestroyObject(Object::IDToPointer(id));
		m_TestScene.Remove();
		gGraphicsCaps = GraphicsCaps();
		RecordedCameraTest::TearDown();
	}

	RenderTexture& MakeTarget(int width, int height)
	{
		RenderTexture& rt = *static_cast<RenderTexture*>(Object::Produce(ClassID::kRenderTexture));
		rt.SetWidth(width);
		rt.SetHeight(height);
		m_Owned.push_back(rt.GetInstanceID());
		return rt;
	}

	// The clears recorded since the last call.
	int TakeClears()
	{
		int clears = 0;
		for (const std::string& call : m_GL.TakeCalls())
		{
			if (call.rfind("glClear(", 0) == 0)
				++clears;
		}
		return clears;
	}

	DuvaveViz::TexEnv& SceneTexEnv(const char* name) { return *m_TestScene.sheet.GetTexEnv(FastPropertyName(name)); }

	RenderLoopTesting::TestScene m_TestScene;
	Camera* m_Camera = nullptr;
	SceneSlot m_Slot;
	std::vector<int> m_Owned;
};

TEST_F(SpecialPassTest, OnThisDeviceTheRenderToTexturePassesAreUnsupported)
{
	GrabPass grab(*DuvaveViz::baseState);
	OffScreenPass offScreen(*DuvaveViz::baseState);
	EXPECT_TRUE(grab.IsPassSupported());
	EXPECT_TRUE(offScreen.IsPassSupported());
	RenderTexture::SetEnabled(false);
	EXPECT_FALSE(grab.IsPassSupported()) << "render textures switched off";
	RenderTexture::SetEnabled(true);
	gGraphicsCaps = GraphicsCaps();
	gGraphicsCaps.InitGLES();
	EXPECT_FALSE(grab.IsPassSupported()) << "the device's own capabilities";
	EXPECT_FALSE(offScreen.IsPassSupported());
}

TEST_F(SpecialPassTest, TheTemporaryTextureHasTheSizeThePassAsksFor)
{
	const struct
	{
		const char* name;
		int fixedSize;
		float factor;
		int targetWidth, targetHeight; // 0: the screen is the target
		bool landscape;
		int width, height;
	} cases[] = {
		{"a fixed size, whatever the target", 128, 0.5F, 480, 320, false, 128, 128},
		{"the default factor of the target", 0, 0.5F, 480, 320, false, 240, 160},
		{"the default factor of the landscape screen", 0, 0.5F, 0, 0, true, 240, 160},
		{"a factor of the portrait screen, truncated", 0, 0.3F, 0, 0, false, 96, 144},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		GetScreenManager().SetResolution(c.landscape ? 480 : 320, c.landscape ? 320 : 480, true, 0);
		RenderTexture::SetActive(c.targetWidth != 0 ? &MakeTarget(c.targetWidth, c.targetHeight) : nullptr, -1);
		GrabPass grab(*DuvaveViz::baseState);
		grab.m_FixedSize = c.fixedSize;
		grab.m_SizeFactor = c.factor;
		RenderTexture* rt = grab.GetSizedTexture();
		ASSERT_NE(nullptr, rt);
		EXPECT_EQ(c.width, rt->GetWidth());
		EXPECT_EQ(c.height, rt->GetHeight());
		EXPECT_EQ(rt, R2TPass::GetSlotTextures()[0]);
		EXPECT_EQ(rt, grab.GetSizedTexture()) << "kept while its size fits";
	}
	// Each size change gave the slot's texture back to the pool.
	EXPECT_EQ(1, RenderBufferManager::GetTakenCount());
}

TEST_F(SpecialPassTest, TheBorderSizeIsATenthOfTheWidthTimesTheBorderWidth)
{
	GrabPass grab(*DuvaveViz::baseState);
	grab.m_FixedSize = 256;
	grab.m_BorderWidth = DuvaveViz::FloatVal(2.0F);
	RenderTexture* rt = grab.GetSizedTexture();
	ASSERT_NE(nullptr, rt);
	grab.CalcBorderSize(*rt);
	EXPECT_FLOAT_EQ(51.2F, m_TestScene.sheet.GetFloat(FastPropertyName("_BorderSize")));
}

// Two grab passes of one camera in one frame copy the target once; another
// camera copies again. What is published projects the drawn object's own
// positions to the screen.
TEST_F(SpecialPassTest, TheGrabCopiesOncePerFrameAndCameraAndPublishesTheScreenTexture)
{
	GrabPass first(*DuvaveViz::baseState);
	GrabPass second(*DuvaveViz::baseState);
	EXPECT_FALSE(first.ApplyPass()) << "outside a render-queue draw";
	EXPECT_EQ(0, TakeClears());
	EXPECT_EQ(nullptr, R2TPass::GetSlotTextures().empty() ? nullptr : R2TPass::GetSlotTextures()[0]);

	renderqueue::g_CurrentSlot = &m_Slot;
	EXPECT_FALSE(first.ApplyPass()) << "no draw is made with the pass itself";
	EXPECT_EQ(1, TakeClears());
	EXPECT_FALSE(second.ApplyPass());
	EXPECT_EQ(0, TakeClears());
	Camera& other = MakeCamera("other", Vector3f(5, 0, -10));
	m_Manager->SetCurrentCamera(&other);
	second.ApplyPass();
	EXPECT_EQ(1, TakeClears());
	EXPECT_EQ(nullptr, RenderTexture::GetActive()) << "the screen is the target again";

	const RenderTexture* rt = R2TPass::GetSlotTextures()[0];
	ASSERT_NE(nullptr, rt);
	DuvaveViz::TexEnv& env = SceneTexEnv("_GrabTexture");
	EXPECT_EQ(rt->GetInstanceID(), env.textureInstanceID);
	EXPECT_EQ(kTexGenObject, env.texGen);
	Matrix4x4f clipToTexture;
	clipToTexture.SetScale(Vector3f(0.5F, 0.5F, 0.5F));
	clipToTexture.SetPosition(Vector3f(0.5F, 0.5F, 0.5F));
	const Matrix4x4f expected = clipToTexture * other.GetProjectionMatrix() * other.GetWorldToCameraMatrix() * m_Slot.objectToWorld;
	EXPECT_EQ(0, std::memcmp(expected.GetPtr(), env.matrix.GetPtr(), sizeof(expected.m_Data)));
	EXPECT_EQ(0U, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

TEST_F(SpecialPassTest, TheOffScreenPassRendersIntoItsTextureAndRestoresTheTarget)
{
	RenderTexture& target = MakeTarget(256, 256);
	RenderTexture::SetActive(&target, -1);
	renderqueue::g_CurrentSlot = &m_Slot;
	OffScreenPass pass(*DuvaveViz::baseState);
	pass.SetClearColor(DuvaveViz::vec4(0.25F, 0.5F, 0.75F, 1.0F));
	pass.ApplyPass();
	RenderTexture* rt = R2TPass::GetSlotTextures()[1];
	ASSERT_NE(nullptr, rt);
	EXPECT_EQ(rt, RenderTexture::GetActive());
	EXPECT_EQ(128, rt->GetWidth()) << "half the target";
	EXPECT_EQ(2, TakeClears()) << "colour and depth, then the pass's own colour";
	DuvaveViz::RunCleanupFunction();
	EXPECT_EQ(&target, RenderTexture::GetActive());
	EXPECT_EQ(rt->GetInstanceID(), SceneTexEnv("_OffScreenTexture").textureInstanceID);
}

// The slots hold their textures as a temporary-buffer user: the pool's
// clean-up takes them back and empties the slots before it destroys them.
TEST_F(SpecialPassTest, TheSlotsGiveTheirTexturesBackWhenThePoolIsCleanedUp)
{
	GrabPass grab(*DuvaveViz::baseState);
	OffScreenPass offScreen(*DuvaveViz::baseState);
	RenderTexture* grabbed = grab.GetSizedTexture();
	RenderTexture* offScreenTexture = offScreen.GetSizedTexture();
	ASSERT_NE(nullptr, grabbed);
	ASSERT_NE(nullptr, offScreenTexture);
	const int ids[2] = {grabbed->GetInstanceID(), offScreenTexture->GetInstanceID()};
	EXPECT_EQ(2, RenderBufferManager::GetTakenCount());
	RenderBufferManager::Cleanup();
	EXPECT_TRUE(R2TPass::GetSlotTextures().empty());
	EXPECT_EQ(0, RenderBufferManager::GetTakenCount());
	EXPECT_EQ(0, RenderBufferManager::GetFreeCount());
	EXPECT_EQ(nullptr, Object::IDToPointer(ids[0]));
	EXPECT_EQ(nullptr, Object::IDToPointer(ids[1]));
	// New textures come after the clean-up.
	EXPECT_NE(nullptr, grab.GetSizedTexture());
	EXPECT_EQ(1, RenderBufferManager::GetTakenCount());
}
}
