#include "Runtime/Input/InputInterface.h"

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchInput.h"

namespace
{
// The touch layer and the input manager of the manager context.
class PlayerInput : public InputInterface
{
public:
	void InputInit() override { ::InputInit(); }
	void InputProcess() override { ::InputProcess(); }
	void InputShutdown() override { ::InputShutdown(); }
	void ResetInput() override { ::ResetInput(); }
	void ResetInputAfterPause() override { ::ResetInputAfterPause(); }

	void ProcessInput() override
	{
		if (InputManager* input = GetInputManager())
			input->ProcessInput();
	}

	void InputEndFrame() override
	{
		if (InputManager* input = GetInputManager())
			input->InputEndFrame();
	}

	Vector3f GetMousePosition() override
	{
		const InputManager* input = GetInputManager();
		if (input == nullptr)
			return Vector3f(0.0F, 0.0F, 0.0F);
		const Vector2f& position = input->GetMousePosition();
		return Vector3f(position.x, position.y, 0.0F);
	}

	bool GetShouldQuit() override
	{
		const InputManager* input = GetInputManager();
		return input != nullptr ? input->GetShouldQuit() : InputInterface::GetShouldQuit();
	}

	void SetShouldQuit(bool quit) override
	{
		if (InputManager* input = GetInputManager())
			input->SetShouldQuit(quit);
		else
			InputInterface::SetShouldQuit(quit);
	}
};

PlayerInput gPlayerInput;
InputInterface* gInstalledInputInterface = nullptr;
}

InputInterface& GetInputInterface()
{
	return gInstalledInputInterface != nullptr ? *gInstalledInputInterface : gPlayerInput;
}

void SetInputInterface(InputInterface* implementation)
{
	gInstalledInputInterface = implementation;
}
