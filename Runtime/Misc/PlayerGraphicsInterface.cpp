/*
 * Default bodies: PNG writing goes through the image converter, and the window rectangle is kept
 * locally and also passed to the render manager whenever one exists.
 */
#include "Runtime/Misc/PlayerGraphicsInterface.h"

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/ImageConversion.h"

bool PlayerGraphicsInterface::WritePNG(const std::string& path, const ImageReference& image, std::string* error)
{
	return ConvertImageToPNGFile(image, path, error);
}

void PlayerGraphicsInterface::SetWindowRect(const Rectf& window, const Rectf& second)
{
	// Stored first, so GetWindowRect can still answer when no render manager exists yet.
	m_WindowRect = window;
	m_SecondWindowRect = second;
	if (RenderManager* manager = GetRenderManager())
		manager->SetWindowRect(window, &second);
}

Rectf PlayerGraphicsInterface::GetWindowRect() const
{
	const RenderManager* manager = GetRenderManager();
	return manager != nullptr ? manager->GetWindowRect() : m_WindowRect;
}
