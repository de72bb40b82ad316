#pragma once
// UTF-8 to UTF-16 conversion.
#include <string>
#include <vector>

enum ConversionResult
{
	conversionOK = 0,    // everything converted
	sourceExhausted = 1, // the source ends inside a sequence; the cursors stay before it
	targetExhausted = 2, // no room for the next unit(s); the source cursor stays at its sequence
	sourceIllegal = 3,   // an illegal sequence; the source cursor stays at it
};

enum ConversionFlags
{
	strictConversion = 0, // an encoded surrogate or a value above U+10FFFF stops with sourceIllegal
	lenientConversion = 1, // such values become U+FFFD
};

// Converts [*sourceStart, sourceEnd) into [*targetStart, targetEnd), advancing
// both cursors past what was converted. Nothing is written at or past
// targetEnd; a target of one unit per source byte always suffices.
ConversionResult ConvertUTF8toUTF16(const unsigned char** sourceStart, const unsigned char* sourceEnd, unsigned short** targetStart, unsigned short* targetEnd, ConversionFlags flags);

// Converts length bytes leniently into target, which has room for length
// units. On an illegal sequence written is 0 and the result false; otherwise
// written is the number of units and the result true (a sequence cut off at
// the end is dropped).
bool ConvertUTF8toUTF16(const char* source, int length, unsigned short* target, int& written);

// The same into a vector, which ends up holding exactly the units written
// (none on failure).
bool ConvertUTF8toUTF16(const std::string& source, std::vector<unsigned short>& target);
