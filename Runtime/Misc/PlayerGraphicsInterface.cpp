#include "Runtime/Misc/PlayerGraphicsInterface.h"

#include "Runtime/Camera/RenderManager.h"

void PlayerGraphicsInterface::SetWindowRect(const Rectf& window, const Rectf& second)
{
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
