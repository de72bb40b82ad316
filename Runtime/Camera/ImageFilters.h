#pragma once
// A camera's chain of image filters. While the chain is not empty the camera
// renders its scene into a temporary render texture instead of its target;
// then each filter reads the previous result and writes the next, the last
// one writing into the camera's real target (the screen or its target
// texture). Two temporary textures, A and B, alternate; they are taken from
// the pool when the camera is set up (Prepare) and returned at the end of
// the same camera render (Cleanup).
//
// When something needs the rendered scene in a texture but the camera has no
// filter (gRenderTextureRequired), the shared copy filter is put into the
// chain, so that the chain still ends in the target.
//
// Nothing of this runs unless render textures are enabled and the device can
// render into them; on this device the chain is off: the camera draws
// straight into its target and no filter runs.
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/RenderLoopInterface.h"
#include "Runtime/Graphics/RenderBufferManager.h"

class ImageFilters : public TempBufferUser
{
public:
	ImageFilters() = default;
	// Returns the temporary textures still held to the pool.
	~ImageFilters();

	// Inserts after the last filter whose sort index is not greater (equal
	// indices run in the order they were added).
	void AddImageFilter(ImageFilter* filter);
	// Removes the first equal entry.
	void RemoveImageFilter(ImageFilter* filter);
	const std::vector<ImageFilter*>& GetFilters() const { return m_Filters; }

	// Before the camera is set up: returns the textures still held, adds or
	// drops the copy filter, and takes the textures the chain needs: with one
	// filter (or a rectangle target) one texture with depth; otherwise the one
	// that receives the scene has the depth buffer and the other none.
	void Prepare(RenderTexture* target);
	// What step i of n reads: step 0 is what the camera renders into, step n
	// the target; in between the buffers alternate so that the last step
	// writes the target.
	RenderTexture* CalcSourceTexture(int step, RenderTexture* target) const;
	// Runs every filter from its source to the next step's.
	void DoRender(RenderTexture* target);
	// Returns both temporary textures to the pool and forgets them.
	void Cleanup();

	void ReleaseTempBuffers() override { Cleanup(); }

	static void SetRender2TextureRequired(bool required);
	static bool GetRender2TextureRequired();

private:
	static bool IsUsable();

	std::vector<ImageFilter*> m_Filters;
	// A and B. References, so that a texture destroyed behind the chain's
	// back reads as none.
	PPtr<RenderTexture> m_TempBuffers[2];
};

// The filter that copies its source into its destination, sorted after every
// other filter (index 100000); one shared instance.
ImageFilter& GetCameraCopyFilter();
