#include "Runtime/Misc/PlayerPrefs.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "Runtime/Misc/PreferencesStore.h"

namespace
{
bool IsBlank(char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c)
{
	return c >= '0' && c <= '9';
}

// Skips the blanks and reads the sign; returns the position after them.
size_t SkipBlanksAndSign(const std::string& text, bool* negative)
{
	size_t i = 0;
	while (i < text.size() && IsBlank(text[i]))
		++i;
	*negative = false;
	if (i < text.size() && (text[i] == '+' || text[i] == '-'))
	{
		*negative = text[i] == '-';
		++i;
	}
	return i;
}

// The value's text, or false when the key has none.
bool GetValueText(const std::string& key, std::string* text)
{
	const PreferencesStore::Value* value = Service<PreferencesStore>::Get().Find(key);
	if (value == nullptr)
		return false;
	*text = PreferencesStore::GetValueText(*value);
	return true;
}
}

int LeadingIntValue(const std::string& text)
{
	bool negative = false;
	size_t i = SkipBlanksAndSign(text, &negative);
	long long value = 0;
	for (; i < text.size() && IsDigit(text[i]); ++i)
	{
		value = value * 10 + (text[i] - '0');
		// Past the range: the rest of the digits cannot bring it back.
		if (value > static_cast<long long>(INT_MAX) + 1)
			break;
	}
	if (negative)
		value = -value;
	if (value > INT_MAX)
		return INT_MAX;
	if (value < INT_MIN)
		return INT_MIN;
	return static_cast<int>(value);
}

float LeadingFloatValue(const std::string& text)
{
	bool negative = false;
	const size_t start = SkipBlanksAndSign(text, &negative);

	// The longest prefix of the form digits [. digits] [e [sign] digits],
	// with at least one digit before the exponent.
	size_t i = start;
	size_t digits = 0;
	for (; i < text.size() && IsDigit(text[i]); ++i)
		++digits;
	if (i < text.size() && text[i] == '.')
	{
		++i;
		for (; i < text.size() && IsDigit(text[i]); ++i)
			++digits;
	}
	if (digits == 0)
		return 0.0F;
	if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
	{
		size_t exponent = i + 1;
		if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
			++exponent;
		if (exponent < text.size() && IsDigit(text[exponent]))
		{
			i = exponent;
			while (i < text.size() && IsDigit(text[i]))
				++i;
		}
	}

	// Read without the C locale. A float text that a float cannot hold is
	// read as a double and narrowed, so that it becomes an infinity or 0.
	const char* first = text.data() + start;
	const char* last = text.data() + i;
	float direct = 0.0F;
	if (std::from_chars(first, last, direct).ec == std::errc())
		return negative ? -direct : direct;
	double value = 0.0;
	if (std::from_chars(first, last, value).ec != std::errc())
	{
		// Past even the double range: huge unless the exponent is negative.
		const std::string number(first, last);
		const size_t e = number.find_first_of("eE");
		value = (e != std::string::npos && number.compare(e + 1, 1, "-") == 0) ? 0.0 : HUGE_VAL;
	}
	const float narrowed = static_cast<float>(value);
	return negative ? -narrowed : narrowed;
}

bool PlayerPrefs::SetInt(const std::string& key, int value)
{
	Service<PreferencesStore>::Get().SetInt(key, value);
	return true;
}

bool PlayerPrefs::SetFloat(const std::string& key, float value)
{
	Service<PreferencesStore>::Get().SetFloat(key, value);
	return true;
}

bool PlayerPrefs::SetString(const std::string& key, const std::string& value)
{
	Service<PreferencesStore>::Get().SetString(key, value);
	return true;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue)
{
	std::string text;
	return GetValueText(key, &text) ? LeadingIntValue(text) : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue)
{
	std::string text;
	return GetValueText(key, &text) ? LeadingFloatValue(text) : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue)
{
	std::string text;
	return GetValueText(key, &text) ? text : defaultValue;
}

bool PlayerPrefs::HasKey(const std::string& key)
{
	std::string text;
	return GetValueText(key, &text);
}

void PlayerPrefs::DeleteKey(const std::string& key)
{
	Service<PreferencesStore>::Get().DeleteKey(key);
}

void PlayerPrefs::DeleteAll()
{
	Service<PreferencesStore>::Get().DeleteAll();
}

void PlayerPrefs::Sync()
{
	Service<PreferencesStore>::Get().Sync();
}
