#include "Runtime/Utilities/UTF8.h"

namespace
{
typedef unsigned int UTF32;

// Trailing bytes implied by a lead byte: 0 for 0x00-0xBF, 1 for 0xC0-0xDF,
// 2 for 0xE0-0xEF, 3 for 0xF0-0xF7, 4 for 0xF8-0xFB, 5 for 0xFC-0xFF.
int TrailingBytesForUTF8(unsigned char lead)
{
	if (lead < 0xC0) return 0;
	if (lead < 0xE0) return 1;
	if (lead < 0xF0) return 2;
	if (lead < 0xF8) return 3;
	if (lead < 0xFC) return 4;
	return 5;
}

// What the shifted byte sum of a sequence of 1 to 6 bytes carries beyond its
// value (the lead bytes' marker bits and the trailing bytes' 0x80s).
const UTF32 kOffsetsFromUTF8[6] = { 0x00000000UL, 0x00003080UL, 0x000E2080UL, 0x03C82080UL, 0xFA082080UL, 0x82082080UL };

const UTF32 kReplacementChar = 0xFFFD;
const UTF32 kMaxBMP = 0xFFFF;
const UTF32 kMaxUTF16 = 0x10FFFF;
const UTF32 kSurrogateHighStart = 0xD800;
const UTF32 kSurrogateLowStart = 0xDC00;
const UTF32 kSurrogateLowEnd = 0xDFFF;

// A sequence of length bytes is legal when it has at most 4 bytes, every
// trailing byte is 0x80-0xBF, the lead byte is below 0x80 or in 0xC2-0xF4,
// and the second byte respects the lead's narrower range (no overlong forms,
// no encoded surrogates, nothing above U+10FFFF).
bool IsLegalUTF8(const unsigned char* source, int length)
{
	if (length < 1 || length > 4)
		return false;
	const unsigned char lead = source[0];
	if (length == 1)
		return lead < 0x80;
	if (lead < 0xC2 || lead > 0xF4)
		return false;
	for (int i = 1; i < length; ++i)
	{
		if (source[i] < 0x80 || source[i] > 0xBF)
			return false;
	}
	const unsigned char second = source[1];
	switch (lead)
	{
	case 0xE0: return second >= 0xA0;
	case 0xED: return second <= 0x9F;
	case 0xF0: return second >= 0x90;
	case 0xF4: return second <= 0x8F;
	default: return true;
	}
}
}

ConversionResult ConvertUTF8toUTF16(const unsigned char** sourceStart, const unsigned char* sourceEnd, unsigned short** targetStart, unsigned short* targetEnd, ConversionFlags flags)
{
	ConversionResult result = conversionOK;
	const unsigned char* source = *sourceStart;
	unsigned short* target = *targetStart;
	while (source < sourceEnd)
	{
		const int extraBytes = TrailingBytesForUTF8(*source);
		if (extraBytes >= sourceEnd - source)
		{
			result = sourceExhausted;
			break;
		}
		if (!IsLegalUTF8(source, extraBytes + 1))
		{
			result = sourceIllegal;
			break;
		}

		UTF32 ch = 0;
		for (int i = 0; i <= extraBytes; ++i)
		{
			if (i != 0)
				ch <<= 6;
			ch += source[i];
		}
		ch -= kOffsetsFromUTF8[extraBytes];

		if (ch <= kMaxBMP || ch > kMaxUTF16)
		{
			const bool isSurrogate = ch >= kSurrogateHighStart && ch <= kSurrogateLowEnd;
			if (isSurrogate || ch > kMaxUTF16)
			{
				if (flags == strictConversion)
				{
					result = sourceIllegal;
					break;
				}
				ch = kReplacementChar;
			}
			if (target >= targetEnd)
			{
				result = targetExhausted;
				break;
			}
			*target++ = static_cast<unsigned short>(ch);
		}
		else
		{
			if (targetEnd - target < 2)
			{
				result = targetExhausted;
				break;
			}
			ch -= 0x10000;
			*target++ = static_cast<unsigned short>((ch >> 10) + kSurrogateHighStart);
			*target++ = static_cast<unsigned short>((ch & 0x3FF) + kSurrogateLowStart);
		}
		source += extraBytes + 1;
	}
	*sourceStart = source;
	*targetStart = target;
	return result;
}

bool ConvertUTF8toUTF16(const char* source, int length, unsigned short* target, int& written)
{
	if (length <= 0)
	{
		written = 0;
		return true;
	}
	const unsigned char* sourceCursor = reinterpret_cast<const unsigned char*>(source);
	unsigned short* targetCursor = target;
	const ConversionResult result = ConvertUTF8toUTF16(&sourceCursor, sourceCursor + length, &targetCursor, target + length, lenientConversion);
	if (result == sourceIllegal)
	{
		written = 0;
		return false;
	}
	written = static_cast<int>(targetCursor - target);
	return true;
}

bool ConvertUTF8toUTF16(const std::string& source, std::vector<unsigned short>& target)
{
	target.resize(source.size());
	int written = 0;
	const bool ok = ConvertUTF8toUTF16(source.data(), static_cast<int>(source.size()), target.data(), written);
	target.resize(written);
	return ok;
}
