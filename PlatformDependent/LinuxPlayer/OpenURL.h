#pragma once
// Opening a URL outside the player. Headless (the default) the player only
// logs the URL it would open; the windowed shell switches that off, and the
// URL is then handed to the desktop's opener ("xdg-open").
#include <string>

#include "Runtime/Misc/OpenURLInterface.h"

void OpenURL(const std::string& url);

// The shell's URL opener for the engine (Service<OpenURLInterface>): OpenURL
// above. VorlanInitApplication installs it.
OpenURLInterface& GetShellURLOpener();

// Whether OpenURL only logs. The windowed shell sets false.
void SetOpenURLHeadless(bool headless);
bool IsOpenURLHeadless();
