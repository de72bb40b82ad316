#pragma once
// The preferences: integer, float and string values by key that outlive the
// process (the game's progress, the quality level, the screen size). Keys and
// string values are UTF-8. The values live in the shell's preferences store,
// which writes them to disk on every change.
//
// Every read takes the key's value as text: a string is its text, an int or
// a float its decimal text. GetInt and GetFloat read the leading number of
// that text, so a value of one type reads as another: 3.7 stored as a float
// reads as the int 3, the int 2 as the float 2.0, and a text that does not
// start with a number as 0.
#include <string>

class PlayerPrefs
{
public:
	// The setters always succeed: a value that cannot be written to disk yet
	// is kept and written with the next change or Sync (the failure is
	// logged).
	static bool SetInt(const std::string& key, int value);
	static bool SetFloat(const std::string& key, float value);
	static bool SetString(const std::string& key, const std::string& value);

	// The default when the key has no value.
	static int GetInt(const std::string& key, int defaultValue = 0);
	static float GetFloat(const std::string& key, float defaultValue = 0.0F);
	static std::string GetString(const std::string& key, const std::string& defaultValue = std::string());

	static bool HasKey(const std::string& key);
	static void DeleteKey(const std::string& key);
	static void DeleteAll();
	// Makes sure every change has reached the disk.
	static void Sync();
};

// The leading number of a text: optional blanks (spaces, tabs, line breaks)
// and a sign, then digits; 0 when the text does not start with a number.
// Integers beyond the int range give the nearest int; floats beyond the float
// range give an infinity.
int LeadingIntValue(const std::string& text);
float LeadingFloatValue(const std::string& text);
