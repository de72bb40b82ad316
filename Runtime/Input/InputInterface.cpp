#include "Runtime/Input/InputInterface.h"

namespace
{
InputInterface gIdleInputInterface;
InputInterface* gInstalledInputInterface = nullptr;
}

InputInterface& GetInputInterface()
{
	return gInstalledInputInterface != nullptr ? *gInstalledInputInterface : gIdleInputInterface;
}

void SetInputInterface(InputInterface* implementation)
{
	gInstalledInputInterface = implementation;
}
