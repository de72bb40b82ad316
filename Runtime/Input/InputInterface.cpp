/*
 * Default InputInterface bodies: the touch-table steps forward to the global input functions, and
 * the per-frame steps and mouse position forward to the loaded input manager. The quit flag falls
 * back to a member of its own while no manager exists.
 */
#include "Runtime/Input/InputInterface.h"

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchInput.h"

void InputInterface::InputInit()
{
	::InputInit();
}

void InputInterface::InputProcess()
{
	::InputProcess();
}

void InputInterface::InputShutdown()
{
	::InputShutdown();
}

void InputInterface::ResetInput()
{
	::ResetInput();
}

void InputInterface::ResetInputAfterPause()
{
	::ResetInputAfterPause();
}

void InputInterface::ProcessInput()
{
	if (InputManager* input = GetInputManager())
		input->ProcessInput();
}

void InputInterface::InputEndFrame()
{
	if (InputManager* input = GetInputManager())
		input->InputEndFrame();
}

Vector3f InputInterface::GetMousePosition()
{
	const InputManager* input = GetInputManager();
	if (input == nullptr)
		return Vector3f(0.0F, 0.0F, 0.0F);
	const Vector2f& position = input->GetMousePosition();
	// z is 0 because the manager's mouse position has only two components.
	return Vector3f(position.x, position.y, 0.0F);
}

bool InputInterface::GetShouldQuit()
{
	const InputManager* input = GetInputManager();
	// While no manager is loaded the member flag stands in. A value set then is not handed to a
	// manager that loads later.
	return input != nullptr ? input->GetShouldQuit() : m_ShouldQuit;
}

void InputInterface::SetShouldQuit(bool quit)
{
	if (InputManager* input = GetInputManager())
		input->SetShouldQuit(quit);
	else
		m_ShouldQuit = quit;
}
