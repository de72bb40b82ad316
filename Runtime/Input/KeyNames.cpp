/*
 * Builds, on first use, a process-wide table between key codes and names, and answers lookups in
 * both directions. AddKey writes each entry into a code-indexed name array and into a name-to-code
 * map. The fixed runs below fill codes from 8 to 529 range by range and leave gaps, such as 65-90
 * and 297-299, without a name.
 */
#include "Runtime/Input/KeyNames.h"

#include <map>

#include "Runtime/Utilities/Word.h"

namespace
{
// Code to name: index = key code, empty = no name.
std::string gKeyToName[kKeyCodeCount];
// Maps each name to its code; no name is added twice, so no entry is overwritten.
std::map<std::string, int> gNameToKey;

void AddKey(int key, const std::string& name)
{
	gKeyToName[key] = name;
	gNameToKey[name] = key;
}
}

void SetupKeyNameMapping()
{
	static bool ms_Done = false;
	if (ms_Done)
		return;
	ms_Done = true;

	AddKey(8, "backspace");
	AddKey(9, "tab");
	AddKey(12, "clear");
	AddKey(13, "return");
	AddKey(19, "pause");
	AddKey(27, "escape");
	AddKey(32, "space");

	// Printable characters are named by themselves; 37 ('%') has no name.
	for (int key = 33; key <= 64; ++key)
	{
		if (key != 37)
			AddKey(key, std::string(1, static_cast<char>(key)));
	}
	// Codes 65-90, the upper-case letters, get no name; codes 91-122 run from '[' to 'z'.
	for (int key = 91; key <= 122; ++key)
		AddKey(key, std::string(1, static_cast<char>(key)));
	AddKey(127, "delete");

	// world 0 to world 95 land on codes 160 to 255.
	for (int world = 0; world <= 95; ++world)
		AddKey(160 + world, Format("world %d", world));

	// The keypad.
	for (int digit = 0; digit <= 9; ++digit)
		AddKey(256 + digit, Format("[%d]", digit));
	const char* const keypad[] = {"[.]", "[/]", "[*]", "[-]", "[+]"};
	for (int i = 0; i < 5; ++i)
		AddKey(266 + i, keypad[i]);

	const char* const navigation[] = {"enter", "equals", "up", "down", "right", "left", "insert", "home", "end", "page up", "page down"};
	for (int i = 0; i < 11; ++i)
		AddKey(271 + i, navigation[i]);
	// f1 is 282 and f15 is 296; codes 297 to 299 stay unnamed before 300.
	for (int function = 1; function <= 15; ++function)
		AddKey(281 + function, Format("f%d", function));

	const char* const modifiers[] = {"numlock", "caps lock", "scroll lock", "right shift", "left shift", "right ctrl", "left ctrl",
		"right alt", "left alt", "right cmd", "left cmd", "left super", "right super", "alt gr", "compose", "help", "print screen",
		"sys req", "break", "menu", "power", "euro", "undo"};
	for (int i = 0; i < 23; ++i)
		AddKey(300 + i, modifiers[i]);

	for (int button = 0; button <= 6; ++button)
		AddKey(kMouse0 + button, Format("mouse %d", button));

	// Buttons of any joystick, then of joysticks 1 to 9.
	for (int button = 0; button < 20; ++button)
		AddKey(kJoystickButton0 + button, Format("joystick button %d", button));
	// joystick n button b is 330 + 20n + b, so joystick 9 button 19 is 529, the last code below
	// kKeyCodeCount.
	for (int joystick = 1; joystick <= 9; ++joystick)
	{
		for (int button = 0; button < 20; ++button)
			AddKey(kJoystickButton0 + 20 * joystick + button, Format("joystick %d button %d", joystick, button));
	}
}

int StringToKey(const std::string& name)
{
	SetupKeyNameMapping();
	std::map<std::string, int>::const_iterator found = gNameToKey.find(name);
	// An unknown name gives 0, the same code as "no key".
	return found != gNameToKey.end() ? found->second : 0;
}

std::string KeyToString(int key)
{
	SetupKeyNameMapping();
	// The range is checked before the array is indexed, so negative or too-large codes read as
	// empty.
	if (key < 0 || key >= kKeyCodeCount)
		return std::string();
	return gKeyToName[key];
}
