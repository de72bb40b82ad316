/*
 * Checks the key table in both directions: sample codes at the edges of each range convert to
 * their names and back, unnamed codes and near-miss names give "" and 0, and a sweep of all 530
 * codes finds each name exactly once, mapping back to its own code.
 */
#include <gtest/gtest.h>

#include <set>

#include "Runtime/Input/KeyNames.h"

namespace
{
TEST(KeyNames, CodesAndNamesConvertBothWays)
{
	struct Case
	{
		int key;
		const char* name;
	};
	// The cases pick the first and last code of most ranges; for example, 350 is joystick 1 button
	// 0, which is 330 + 20.
	const Case cases[] = {
		{8, "backspace"}, {9, "tab"}, {12, "clear"}, {13, "return"}, {19, "pause"}, {27, "escape"}, {32, "space"},
		{33, "!"}, {34, "\""}, {36, "$"}, {38, "&"}, {39, "'"}, {47, "/"},
		{48, "0"}, {57, "9"}, {58, ":"}, {63, "?"}, {64, "@"},
		{91, "["}, {92, "\\"}, {93, "]"}, {96, "`"}, {97, "a"}, {122, "z"}, {127, "delete"},
		{160, "world 0"}, {255, "world 95"},
		{256, "[0]"}, {265, "[9]"}, {266, "[.]"}, {267, "[/]"}, {268, "[*]"}, {269, "[-]"}, {270, "[+]"},
		{271, "enter"}, {272, "equals"}, {273, "up"}, {276, "left"}, {280, "page up"}, {281, "page down"},
		{282, "f1"}, {296, "f15"},
		{300, "numlock"}, {303, "right shift"}, {306, "left ctrl"}, {308, "left alt"}, {310, "left cmd"}, {311, "left super"},
		{313, "alt gr"}, {316, "print screen"}, {317, "sys req"}, {321, "euro"}, {322, "undo"},
		{323, "mouse 0"}, {324, "mouse 1"}, {329, "mouse 6"},
		{330, "joystick button 0"}, {349, "joystick button 19"},
		{350, "joystick 1 button 0"}, {375, "joystick 2 button 5"}, {529, "joystick 9 button 19"},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(KeyToString(c.key), c.name) << c.key;
		EXPECT_EQ(StringToKey(c.name), c.key) << c.name;
	}
}

TEST(KeyNames, CodesWithoutANameAndUnknownNames)
{
	// 0 and 1 lie below the first name, 10 falls in a gap, 37 and 65-90 are skipped characters,
	// 128-159 and 297-299 are gaps, and 530 is one past the table.
	for (int key : {-1, 0, 1, 10, 37, 65, 90, 128, 159, 297, 299, 530, 100000})
		EXPECT_EQ(KeyToString(key), "") << key;
	// Names match exactly, case and blanks included.
	for (const char* name : {"", "Space", "SPACE", " space", "mouse 7", "joystick 0 button 0", "joystick 10 button 0", "joystick 1 button 20", "world 96", "f16", "%"})
		EXPECT_EQ(StringToKey(name), 0) << name;
}

TEST(KeyNames, EveryNameBelongsToExactlyOneCode)
{
	std::set<std::string> names;
	// Sweeps every valid code; a name met twice would make the insert fail.
	for (int key = 0; key < kKeyCodeCount; ++key)
	{
		const std::string name = KeyToString(key);
		if (name.empty())
			continue;
		EXPECT_TRUE(names.insert(name).second) << name;
		EXPECT_EQ(StringToKey(name), key) << name;
	}
	// Named keys 7, characters 31 + 6 + 26, delete 1, world 96, keypad 15,
	// navigation 11, function 15, modifiers and others 23, mouse 7, joystick
	// buttons 20 + 180.
	EXPECT_EQ(names.size(), 438u);
}
}
