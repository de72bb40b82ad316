#pragma once
// The input of the GUI text layout fuzz target:
//   byte 0      the anchor (0-9; others as they come)
//   bytes 1-4   the wrap width, a little-endian float
//   bytes 5-8   the tab size, a little-endian float
//   bytes 9-12  the length of the font's stored bytes (little-endian)
//   then        the font's stored bytes (streamed reader, native order),
//               then the text as UTF-16 code units, little-endian
#include <cstring>
#include <vector>

#include "Runtime/Utilities/Types.h"

inline std::vector<UInt8> MakeGUITextLayoutFuzzInput(int anchor, float wrapWidth, float tabSize, const std::vector<UInt8>& font, const std::vector<UInt16>& text)
{
	std::vector<UInt8> input(1, static_cast<UInt8>(anchor));
	auto word = [&](UInt32 value) {
		for (int i = 0; i < 4; ++i)
			input.push_back(static_cast<UInt8>(value >> (8 * i)));
	};
	UInt32 bits = 0;
	std::memcpy(&bits, &wrapWidth, 4);
	word(bits);
	std::memcpy(&bits, &tabSize, 4);
	word(bits);
	word(static_cast<UInt32>(font.size()));
	input.insert(input.end(), font.begin(), font.end());
	for (UInt16 unit : text)
	{
		input.push_back(static_cast<UInt8>(unit & 0xFF));
		input.push_back(static_cast<UInt8>(unit >> 8));
	}
	return input;
}
