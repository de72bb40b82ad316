#include "Runtime/Misc/PlayerGraphicsInterface.h"

namespace
{
PlayerGraphicsInterface* gInstalledGraphics = nullptr;
}

PlayerGraphicsInterface& GetPlayerGraphics()
{
	if (gInstalledGraphics != nullptr)
		return *gInstalledGraphics;
	static PlayerGraphicsInterface gDefaultGraphics;
	return gDefaultGraphics;
}

void SetPlayerGraphicsInterface(PlayerGraphicsInterface* graphics)
{
	gInstalledGraphics = graphics;
}
