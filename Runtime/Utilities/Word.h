#pragma once
// ASCII string helpers and printf-style formatting. Only "A"-"Z" and "a"-"z"
// are case-converted; every other byte is left as it is.
#include <cstdarg>
#include <string>

inline char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c; }
inline char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - ('a' - 'A')) : c; }

std::string ToLower(const std::string& input);
std::string ToUpper(const std::string& input);
void ToUpperInplace(std::string& input);

// Compares with "A"-"Z" folded to lower case. Returns the difference of the
// first differing folded characters as signed 8-bit values, 0 when equal.
int stricmp(const char* a, const char* b);

// Whether the first strlen(prefix) bytes of s equal prefix (false when s is
// shorter).
bool BeginsWith(const std::string& s, const char* prefix);

// The C library's decimal conversion: leading blanks and a sign are accepted,
// 0 when nothing converts.
int StringToInt(const std::string& s);
std::string IntToString(long value);

// Formats into a buffer of kFormatBufferSize bytes; longer results are cut to
// kFormatBufferSize - 1 characters.
enum { kFormatBufferSize = 10240 };
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string VFormat(const char* format, va_list args);
