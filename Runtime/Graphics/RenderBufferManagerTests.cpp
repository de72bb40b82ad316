/*
 * Tests the temporary render texture pool against a render manager whose current camera covers a
 * 480 x 320 window. The tests cover relative and explicit sizes, the cube-map rules, naming and
 * hide flags, reuse within five collections and destruction after them. They also cover the
 * refusal of textures not taken from the pool, and Cleanup asking a TempBufferUser to return the
 * buffers it holds. Each test begins and ends with Cleanup, so the counts start at zero.
 */
#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/TextureTestSupport.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"

namespace
{
// A render manager with a landscape window and a current camera over all of
// it, and an empty pool at the start and end of each test.
class RenderBufferManagerTest : public TextureDeviceTest
{
protected:
	void SetUp() override
	{
		TextureDeviceTest::SetUp();
		// Empties whatever an earlier test left in the pool before any counts are checked.
		RenderBufferManager::Cleanup();
		m_Manager = static_cast<RenderManager*>(CreateManager(ClassID::kRenderManager));
		// Registered in the context slot so that GetTempBuffer finds the current camera for
		// relative sizes.
		GetManagerContext().m_Managers[ManagerContext::kRenderManager] = m_Manager;
		m_Manager->SetWindowRect(Rectf(0.0F, 0.0F, 480.0F, 320.0F));
		m_Camera = static_cast<Camera*>(Object::Produce(ClassID::kCamera));
		m_Manager->SetCurrentCamera(m_Camera);
	}

	void TearDown() override
	{
		// Destroys every texture a test left taken or free, before the camera and the manager go.
		RenderBufferManager::Cleanup();
		DestroyObject(m_Camera);
		DestroyObject(m_Manager);
		TextureDeviceTest::TearDown();
	}

	static RenderTexture* Take(int width, int height, DepthBufferFormat depth = kDepthFormat24)
	{
		return RenderBufferManager::GetTempBuffer(width, height, depth, kRTFormatARGB32, false, false);
	}

	RenderManager* m_Manager = nullptr;
	Camera* m_Camera = nullptr;
};

TEST_F(RenderBufferManagerTest, SidesNotAboveZeroAreRelativeToTheCurrentCamerasViewport)
{
	const struct
	{
		int width;
		int height;
		int expectedWidth;
		int expectedHeight;
	} cases[] = {
		{-1, -1, 480, 320}, {-2, -2, 240, 160}, {-3, -3, 160, 107}, {-4, -4, 120, 80}, {-2, 100, 240, 100}, {0, -1, 0, 320}, {64, 32, 64, 32},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
		RenderTexture* rt = Take(c.width, c.height);
		ASSERT_TRUE(rt != nullptr);
		EXPECT_EQ(c.expectedWidth, rt->GetWidth());
		EXPECT_EQ(c.expectedHeight, rt->GetHeight());
		// Released each time; the sizes all differ, so no case reuses an earlier texture.
		RenderBufferManager::ReleaseTempBuffer(rt);
	}
	// Without a current camera, or for a relative cube map, there is none.
	EXPECT_EQ(nullptr, RenderBufferManager::GetTempBuffer(-1, -1, kDepthFormat24, kRTFormatARGB32, true, true));
	m_Manager->SetCurrentCamera(nullptr);
	EXPECT_EQ(nullptr, Take(-1, -1));
}

TEST_F(RenderBufferManagerTest, ACubeMapMustBeSquareAndPowerOfTwo)
{
	EXPECT_EQ(nullptr, RenderBufferManager::GetTempBuffer(64, 32, kDepthFormat16, kRTFormatARGB32, true, true));
	EXPECT_EQ(nullptr, RenderBufferManager::GetTempBuffer(64, 64, kDepthFormat16, kRTFormatARGB32, true, false));
	RenderTexture* cube = RenderBufferManager::GetTempBuffer(64, 64, kDepthFormat16, kRTFormatARGB32, true, true);
	ASSERT_TRUE(cube != nullptr);
	EXPECT_TRUE(cube->GetIsCubemap());
	EXPECT_TRUE(cube->GetIsPowerOfTwo());
	EXPECT_EQ(kDepthFormat16, cube->GetDepthFormat());
}

TEST_F(RenderBufferManagerTest, NewBuffersAreNamedAndKeptOverSceneLoads)
{
	RenderTexture* first = Take(64, 64);
	RenderTexture* second = Take(64, 64);
	ASSERT_TRUE(first != nullptr && second != nullptr);
	EXPECT_NE(first, second);
	// The name counter is never reset, so the test reads the first number rather than assuming 1.
	const int firstNumber = std::stoi(first->GetName().substr(std::string("TempBuffer ").size()));
	EXPECT_EQ("TempBuffer " + std::to_string(firstNumber + 1), second->GetName());
	EXPECT_EQ(4, first->GetHideFlags());
	EXPECT_EQ(2, RenderBufferManager::GetTakenCount());
}

TEST_F(RenderBufferManagerTest, AReleasedBufferIsReusedForFiveFramesThenDestroyed)
{
	// Reused by a matching request five frames later.
	RenderTexture* rt = Take(64, 64);
	RenderBufferManager::ReleaseTempBuffer(rt);
	// Released at frame f, the texture is still free after the collection that reaches f + 5,
	// since 5 frames is not more than 5.
	for (int i = 0; i < 5; ++i)
		RenderBufferManager::GarbageCollect();
	EXPECT_EQ(rt, Take(64, 64));
	EXPECT_EQ(0, RenderBufferManager::GetFreeCount());

	// Not by another description, and destroyed by the sixth collection.
	const int id = rt->GetInstanceID();
	RenderBufferManager::ReleaseTempBuffer(rt);
	// The missing depth buffer fails the match, so a new texture is made and rt stays free.
	RenderTexture* other = Take(64, 64, kDepthFormatNone);
	EXPECT_NE(rt, other);
	for (int i = 0; i < 5; ++i)
		RenderBufferManager::GarbageCollect();
	EXPECT_EQ(rt, Object::IDToPointer(id));
	// The sixth collection after the second release makes it 6 frames old, and it is destroyed;
	// only `other` remains taken.
	RenderBufferManager::GarbageCollect();
	EXPECT_EQ(nullptr, Object::IDToPointer(id));
	EXPECT_EQ(0, RenderBufferManager::GetFreeCount());
	EXPECT_EQ(1, RenderBufferManager::GetTakenCount());
}

TEST_F(RenderBufferManagerTest, OnlyBuffersTakenFromThePoolGoBackToIt)
{
	ScopedObject<RenderTexture> own;
	// Produced directly and never taken, so it is refused and not added to the free list.
	RenderBufferManager::ReleaseTempBuffer(own.Get());
	EXPECT_EQ((std::vector<std::string>{"Attempting to release RenderTexture that were not gotten as a temp buffer"}), m_Log.Messages());
	EXPECT_EQ(0, RenderBufferManager::GetFreeCount());

	// Released twice: the second time it is no longer taken.
	RenderTexture* rt = Take(8, 8);
	RenderBufferManager::ReleaseTempBuffer(rt);
	m_Log.Clear();
	// The first release removed it from the taken list, so the second one is refused with one
	// message.
	RenderBufferManager::ReleaseTempBuffer(rt);
	EXPECT_EQ(1u, m_Log.Count());
	EXPECT_EQ(1, RenderBufferManager::GetFreeCount());
	RenderBufferManager::ReleaseTempBuffer(nullptr);
	EXPECT_EQ(1u, m_Log.Count());
}

// Keeps two buffers between calls, like a camera's image filters.
class HoldingUser : public TempBufferUser
{
public:
	// Returns anything still held if the user outlives Cleanup; after Cleanup, held is already
	// empty.
	~HoldingUser() { ReleaseTempBuffers(); }
	void Hold(RenderTexture* rt)
	{
		held.push_back(rt);
		BeginUsingTempBuffers();
	}
	void ReleaseTempBuffers() override
	{
		for (PPtr<RenderTexture> rt : held)
			RenderBufferManager::ReleaseTempBuffer(rt);
		held.clear();
		EndUsingTempBuffers();
	}
	std::vector<PPtr<RenderTexture>> held;
};

TEST_F(RenderBufferManagerTest, CleanupHasTheUsersReturnTheirBuffersBeforeDestroyingThem)
{
	HoldingUser user;
	RenderTexture* a = Take(32, 32);
	RenderTexture* b = Take(16, 16);
	user.Hold(a);
	user.Hold(b);
	RenderTexture* free = Take(8, 8);
	RenderBufferManager::ReleaseTempBuffer(free);
	const int ids[] = {a->GetInstanceID(), b->GetInstanceID(), free->GetInstanceID()};

	// The user's two buffers go back to the free list first, then all three textures are
	// destroyed; the empty log shows that no release was refused.
	RenderBufferManager::Cleanup();
	EXPECT_TRUE(user.held.empty());
	for (int id : ids)
		EXPECT_EQ(nullptr, Object::IDToPointer(id));
	EXPECT_EQ(0, RenderBufferManager::GetTakenCount());
	EXPECT_EQ(0, RenderBufferManager::GetFreeCount());
	EXPECT_EQ(0u, m_Log.Count());
}
}
