#pragma once
// How the engine asks the application shell to open a URL outside the
// player (a script's Application.OpenURL), reached through
// Service<OpenURLInterface>. Without a shell nothing is opened.
#include <string>

#include "Runtime/Utilities/Service.h"

class OpenURLInterface
{
public:
	virtual ~OpenURLInterface() {}
	virtual void OpenURL(const std::string&) {}
};
