/*
 * Keeps typed preference values in a map by key and reports changes through the virtual Changed
 * hook. Each setter resets the whole Value before writing one field, so no field from a key's
 * earlier type survives. The deletions call Changed only when something was actually removed.
 * GetValueText renders a value as text with std::to_chars.
 */
#include "Runtime/Misc/PreferencesStore.h"

#include <charconv>
#include <cstring>

bool PreferencesStore::Value::operator==(const Value& other) const
{
	// Values of different types never compare equal, even when the numbers match; for example, int
	// 2 and float 2.0 differ.
	if (type != other.type)
		return false;
	switch (type)
	{
		case kIntValue: return intValue == other.intValue;
		// Compared by bits, so that a stored NaN equals itself.
		case kFloatValue: return std::memcmp(&floatValue, &other.floatValue, sizeof(float)) == 0;
		case kStringValue: return stringValue == other.stringValue;
	}
	return false;
}

const PreferencesStore::Value* PreferencesStore::Find(const std::string& key) const
{
	Values::const_iterator it = m_Values.find(key);
	return it == m_Values.end() ? nullptr : &it->second;
}

void PreferencesStore::SetInt(const std::string& key, int value)
{
	Value& stored = m_Values[key];
	// Resetting clears the fields of any earlier type, so a key that held the string "abc" no
	// longer carries it after SetInt.
	stored = Value();
	stored.type = kIntValue;
	stored.intValue = value;
	Changed();
}

void PreferencesStore::SetFloat(const std::string& key, float value)
{
	Value& stored = m_Values[key];
	stored = Value();
	stored.type = kFloatValue;
	stored.floatValue = value;
	Changed();
}

void PreferencesStore::SetString(const std::string& key, const std::string& value)
{
	Value& stored = m_Values[key];
	stored = Value();
	stored.type = kStringValue;
	stored.stringValue = value;
	Changed();
}

void PreferencesStore::DeleteKey(const std::string& key)
{
	if (m_Values.erase(key) != 0)
		Changed();
}

void PreferencesStore::DeleteAll()
{
	if (m_Values.empty())
		return;
	m_Values.clear();
	Changed();
}

std::string PreferencesStore::GetValueText(const Value& value)
{
	// 32 bytes fit any int or the shortest float text, so to_chars succeeds here and result.ptr
	// marks the end of the written text.
	char buffer[32];
	switch (value.type)
	{
		case kIntValue:
		{
			const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value.intValue);
			return std::string(buffer, result.ptr);
		}
		case kFloatValue:
		{
			const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value.floatValue);
			return std::string(buffer, result.ptr);
		}
		case kStringValue:
			return value.stringValue;
	}
	return std::string();
}
