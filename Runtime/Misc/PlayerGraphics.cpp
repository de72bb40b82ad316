/*
 * Forwards PNG writing to the image converter and the window rectangle to the render manager,
 * after the base class has recorded it; the base's stored copy answers GetWindowRect while there
 * is no render manager.
 */
#include "Runtime/Misc/PlayerGraphics.h"

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/ImageConversion.h"

bool PlayerGraphics::WritePNG(const std::string& path, const ImageReference& image, std::string* error)
{
	return ConvertImageToPNGFile(image, path, error);
}

void PlayerGraphics::SetWindowRect(const Rectf& window, const Rectf& second)
{
	PlayerGraphicsInterface::SetWindowRect(window, second);
	if (RenderManager* manager = GetRenderManager())
		manager->SetWindowRect(window, &second);
}

Rectf PlayerGraphics::GetWindowRect() const
{
	const RenderManager* manager = GetRenderManager();
	return manager != nullptr ? manager->GetWindowRect() : PlayerGraphicsInterface::GetWindowRect();
}
