#pragma once
// The two interfaces through which objects take part in every camera's
// render: a Renderable draws itself at its render-queue positions (it is
// registered with RenderManager::AddCameraRenderable) and is told before
// each camera culls; a CameraRenderable is a render layer of one camera
// (Camera::AddRenderable), called before and after that camera draws its
// scene. Both are given the camera's replacement shader and tag.
#include <string>

class Shader;

class Renderable
{
public:
	virtual void RenderRenderable(int queue, Shader* replacement, const std::string& replacementTag) = 0;
	virtual void PreCull() = 0;

protected:
	~Renderable() {}
};

class CameraRenderable
{
public:
	virtual void PreRender(Shader* replacement, const std::string& replacementTag) = 0;
	virtual void PostRender(Shader* replacement, const std::string& replacementTag) = 0;

protected:
	~CameraRenderable() {}
};
