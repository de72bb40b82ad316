/*
 * Implements the ASCII string helpers and printf-style formatting. The whole-string case functions
 * apply the per-character inline converters, and Format and IntToString both go through VFormat's
 * fixed stack buffer.
 */
#include "Runtime/Utilities/Word.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

std::string ToLower(const std::string& input)
{
	std::string result(input);
	for (char& c : result)
		c = ToLower(c);
	return result;
}

std::string ToUpper(const std::string& input)
{
	std::string result(input);
	ToUpperInplace(result);
	return result;
}

void ToUpperInplace(std::string& input)
{
	for (char& c : input)
		c = ToUpper(c);
}

int stricmp(const char* a, const char* b)
{
	for (;; ++a, ++b)
	{
		// Each side is folded and then read as a signed char, so bytes above 0x7F compare as
		// negative and sort before ASCII.
		const signed char ca = static_cast<signed char>(ToLower(*a));
		const signed char cb = static_cast<signed char>(ToLower(*b));
		if (ca != cb)
			return ca - cb;
		// Reached only when the folded characters are equal, so a terminator here means both
		// strings ended together.
		if (ca == 0)
			return 0;
	}
}

bool BeginsWith(const std::string& s, const char* prefix)
{
	// compare clamps the length to what s holds, so a shorter s compares unequal; an empty prefix
	// always matches.
	return s.compare(0, std::strlen(prefix), prefix) == 0;
}

int StringToInt(const std::string& s)
{
	return std::atoi(s.c_str());
}

std::string IntToString(long value)
{
	return Format("%li", value);
}

std::string Format(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	std::string result = VFormat(format, args);
	va_end(args);
	return result;
}

std::string VFormat(const char* format, va_list args)
{
	char buffer[kFormatBufferSize];
	// vsnprintf never writes past the buffer and always terminates it, so a
	// longer result is cut to kFormatBufferSize - 1 characters.
	const int length = vsnprintf(buffer, sizeof(buffer), format, args);
	if (length < 0)
		return std::string();
	// vsnprintf returns the full untruncated length, so a length at or above the buffer size is
	// clamped to the characters actually kept.
	return std::string(buffer, length < kFormatBufferSize ? length : kFormatBufferSize - 1);
}
