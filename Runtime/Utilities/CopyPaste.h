#pragma once
// The process-wide copy buffer, empty at start. Main thread only.
#include <string>

std::string GetCopyBuffer();
void SetCopyBuffer(const std::string& text);
