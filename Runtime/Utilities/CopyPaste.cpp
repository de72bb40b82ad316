/*
 * Keeps the copy buffer in one file-scope string; the getter returns a copy of it.
 */
#include "Runtime/Utilities/CopyPaste.h"

namespace
{
std::string copyPasteBuffer;
}

std::string GetCopyBuffer()
{
	return copyPasteBuffer;
}

void SetCopyBuffer(const std::string& text)
{
	copyPasteBuffer = text;
}
