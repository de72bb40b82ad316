#pragma once
// The pool of temporary render textures: GetTempBuffer hands out a texture of
// the asked size and formats (reusing a released one when one matches),
// ReleaseTempBuffer returns it, and GarbageCollect, once per frame, destroys
// those unused for more than 5 frames. Cleanup, at shutdown, destroys them
// all.
//
// Whoever keeps temporary buffers beyond one call (the cameras' image
// filters) registers as a TempBufferUser while it holds them: Cleanup first
// has every user return its buffers and forget them, so no user is left
// holding a destroyed texture. Main thread only.
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Utilities/LinkedList.h"

class TempBufferUser
{
public:
	TempBufferUser() : m_UserNode(this) {}
	TempBufferUser(const TempBufferUser&) = delete;
	TempBufferUser& operator=(const TempBufferUser&) = delete;

	// Returns every temporary buffer held to the pool (ReleaseTempBuffer)
	// and forgets it.
	virtual void ReleaseTempBuffers() = 0;

protected:
	// Leaves the list of users.
	~TempBufferUser() {}

	// Joins the users that Cleanup tells (once; again is harmless) and leaves
	// them.
	void BeginUsingTempBuffers();
	void EndUsingTempBuffers() { m_UserNode.RemoveFromList(); }

private:
	ListNode<TempBufferUser*> m_UserNode;
};

class RenderBufferManager
{
public:
	// A texture of the description, taken from the pool or newly made
	// ("TempBuffer %d", hide flags 4; its device target is made when it is
	// first made active). A side not above 0 is relative to the current
	// camera's screen viewport: -1 the whole side, -2 a half, -3 a third, -4
	// a quarter (other values as they are); null then for a cube map or
	// without a current camera. A cube map must otherwise be power-of-two and
	// square, else null.
	static RenderTexture* GetTempBuffer(int width, int height, DepthBufferFormat depth, RenderTextureFormat format, bool cubemap, bool powerOfTwo);
	// Returns a texture taken with GetTempBuffer to the pool, marked with the
	// current frame. Null is ignored; any other texture is refused with
	// "Attempting to release RenderTexture that were not gotten as a temp
	// buffer".
	static void ReleaseTempBuffer(RenderTexture* rt);
	// Advances the frame count, then destroys the free textures released more
	// than 5 frames ago (or in a frame that lies ahead), oldest first.
	static void GarbageCollect();
	// Has every user return its buffers, then destroys every taken and free
	// texture; the pool is empty afterwards.
	static void Cleanup();

	static int GetTakenCount();
	static int GetFreeCount();
	static int GetCurrentFrame();

private:
	friend class TempBufferUser;
	static List& Users();
};
