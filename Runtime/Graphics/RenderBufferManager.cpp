/*
 * Keeps the pool of temporary render textures in two sorted vectors, taken and free, which every
 * RenderBufferManager call shares. GetTempBuffer resolves relative sizes against the current
 * camera, takes the earliest-released matching free texture or produces a new named one, and
 * records it as taken. ReleaseTempBuffer moves a texture back to free, tagged with the current
 * frame. GarbageCollect advances that frame and destroys the expired free entries at the front,
 * and Cleanup first has each registered TempBufferUser return its buffers, then destroys
 * everything.
 */
#include "Runtime/Graphics/RenderBufferManager.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/ShaderInterface.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Hide flag 4: kept over scene loads, never stored.
const int kTempBufferHideFlags = 4;

// The textures handed out and not yet released, and the released ones in
// release order (frame number, then reference). Both are sorted vectors:
// taking and releasing allocate nothing once they have grown.
typedef std::pair<int, PPtr<RenderTexture>> FreeEntry;
std::vector<PPtr<RenderTexture>> s_TakenTextures;
std::vector<FreeEntry> s_FreeTextures;
int s_CurrentRBMFrame = 0;
// Counts every texture made and numbers their names; Cleanup does not reset it, so the numbers
// keep rising.
int s_TempBuffers = 0;

int CalcSize(int requested, int side)
{
	switch (requested)
	{
	case -1:
		return side;
	case -2:
		return side >> 1;
	// A third is rounded half away from zero: a side of 320 gives 106.67 + 0.5, truncated to 107;
	// 480 gives 160; a side of 0 gives 0.
	case -3:
	{
		const float third = static_cast<float>(side) * 0.33333334F;
		return third > 0.0F ? static_cast<int>(third + 0.5F) : -static_cast<int>(0.5F - third);
	}
	case -4:
		return side >> 2;
	default:
		return requested;
	}
}

std::vector<PPtr<RenderTexture>>::iterator FindTaken(PPtr<RenderTexture> rt)
{
	// A binary search works here because AddTaken inserts each reference at its sorted place.
	std::vector<PPtr<RenderTexture>>::iterator it = std::lower_bound(s_TakenTextures.begin(), s_TakenTextures.end(), rt);
	return it != s_TakenTextures.end() && *it == rt ? it : s_TakenTextures.end();
}

void AddTaken(PPtr<RenderTexture> rt)
{
	s_TakenTextures.insert(std::lower_bound(s_TakenTextures.begin(), s_TakenTextures.end(), rt), rt);
}

bool Matches(const RenderTexture& rt, int width, int height, DepthBufferFormat depth, RenderTextureFormat format, bool cubemap, bool powerOfTwo)
{
	return rt.GetDepthFormat() == depth && rt.GetColorFormat() == format && rt.GetIsCubemap() == cubemap && rt.GetIsPowerOfTwo() == powerOfTwo &&
		rt.GetWidth() == width && rt.GetHeight() == height;
}
}

List& RenderBufferManager::Users()
{
	static List users;
	return users;
}

void TempBufferUser::BeginUsingTempBuffers()
{
	if (!m_UserNode.IsInList())
		RenderBufferManager::Users().push_back(m_UserNode);
}

RenderTexture* RenderBufferManager::GetTempBuffer(int width, int height, DepthBufferFormat depth, RenderTextureFormat format, bool cubemap, bool powerOfTwo)
{
	// When either side is not above 0, both sides go through CalcSize, which returns a positive
	// side unchanged: (-2, 100) on a 480 x 320 viewport gives 240 x 100.
	if (width <= 0 || height <= 0)
	{
		if (cubemap)
			return nullptr;
		RenderManager* manager = GetRenderManager();
		Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
		if (camera == nullptr)
			return nullptr;
		const Rectf screen = camera->GetScreenViewportRect();
		width = CalcSize(width, static_cast<int>(screen.width));
		height = CalcSize(height, static_cast<int>(screen.height));
	}
	else if (cubemap && (!powerOfTwo || width != height))
		return nullptr;

	// Free entries are in release order, so the first match is the earliest released; a reference
	// whose texture is gone is skipped and left for GarbageCollect.
	for (std::vector<FreeEntry>::iterator it = s_FreeTextures.begin(); it != s_FreeTextures.end(); ++it)
	{
		RenderTexture* candidate = it->second;
		if (candidate != nullptr && Matches(*candidate, width, height, depth, format, cubemap, powerOfTwo))
		{
			s_FreeTextures.erase(it);
			AddTaken(candidate);
			return candidate;
		}
	}

	++s_TempBuffers;
	// Only the engine object is made here; its device target comes later.
	RenderTexture* rt = static_cast<RenderTexture*>(Object::Produce(ClassID::kRenderTexture));
	rt->SetIsPowerOfTwo(powerOfTwo);
	rt->SetHideFlags(kTempBufferHideFlags);
	rt->SetName(Format("TempBuffer %d", s_TempBuffers));
	rt->SetWidth(width);
	rt->SetHeight(height);
	rt->SetColorFormat(format);
	rt->SetDepthFormat(depth);
	rt->SetIsCubemap(cubemap);
	AddTaken(rt);
	return rt;
}

void RenderBufferManager::ReleaseTempBuffer(RenderTexture* rt)
{
	if (rt == nullptr)
		return;
	std::vector<PPtr<RenderTexture>>::iterator taken = FindTaken(rt);
	if (taken == s_TakenTextures.end())
	{
		ErrorStringObject("Attempting to release RenderTexture that were not gotten as a temp buffer", rt);
		return;
	}
	s_TakenTextures.erase(taken);
	const FreeEntry entry(s_CurrentRBMFrame, PPtr<RenderTexture>(rt));
	// upper_bound keeps the vector ordered by frame, so GarbageCollect finds the expired entries
	// at the front.
	s_FreeTextures.insert(std::upper_bound(s_FreeTextures.begin(), s_FreeTextures.end(), entry), entry);
}

void RenderBufferManager::GarbageCollect()
{
	++s_CurrentRBMFrame;
	size_t expired = 0;
	while (expired < s_FreeTextures.size())
	{
		const int frame = s_FreeTextures[expired].first;
		// An entry stays while it was released at most 5 frames ago. Released at frame 0, it
		// survives the collections that reach frames 1 to 5 and is destroyed by the one reaching
		// 6. The scan stops at the first entry that stays.
		if (s_CurrentRBMFrame - frame <= 5 && frame <= s_CurrentRBMFrame)
			break;
		++expired;
	}
	if (expired == 0)
		return;
	// Destroyed after leaving the pool: destroying a texture may run code
	// that asks the pool again.
	std::vector<FreeEntry> destroyed(s_FreeTextures.begin(), s_FreeTextures.begin() + static_cast<std::ptrdiff_t>(expired));
	s_FreeTextures.erase(s_FreeTextures.begin(), s_FreeTextures.begin() + static_cast<std::ptrdiff_t>(expired));
	for (const FreeEntry& entry : destroyed)
		DestroyObject(entry.second);
}

void RenderBufferManager::Cleanup()
{
	// The users return what they hold and forget it. Each one leaves the list
	// as it releases, so take them one at a time from the front.
	List& users = Users();
	while (!users.empty())
	{
		ListNode_& node = *users.begin();
		TempBufferUser* user = static_cast<ListNode<TempBufferUser*>&>(node).GetData();
		// The node is unlinked before the call, so the loop moves on even if the user does not
		// leave the list itself.
		node.RemoveFromList();
		user->ReleaseTempBuffers();
	}
	// The render-to-texture passes keep theirs in slots of their own.
	Service<ShaderInterface>::Get().DidClearAllTempRenderTextures();

	// Both vectors are emptied before any texture is destroyed, so code run by a destruction sees
	// an empty pool.
	std::vector<PPtr<RenderTexture>> destroyed;
	destroyed.swap(s_TakenTextures);
	for (const FreeEntry& entry : s_FreeTextures)
		destroyed.push_back(entry.second);
	s_FreeTextures.clear();
	for (PPtr<RenderTexture> rt : destroyed)
		DestroyObject(rt);
}

int RenderBufferManager::GetTakenCount()
{
	return static_cast<int>(s_TakenTextures.size());
}

int RenderBufferManager::GetFreeCount()
{
	return static_cast<int>(s_FreeTextures.size());
}

int RenderBufferManager::GetCurrentFrame()
{
	return s_CurrentRBMFrame;
}
