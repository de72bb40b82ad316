#pragma once
// The key-name table: key codes 0-529 (0 meaning no key) and their lower-case
// names with spaces ("space", "left ctrl", "mouse 0", "joystick 2 button 5").
// Every code has at most one name and every name exactly one code. The table
// is process-wide, built once by the first SetupKeyNameMapping and never
// changed afterwards; main thread only.
#include <string>

// One past the highest key code; the input manager's key bit sets hold this
// many bits.
const int kKeyCodeCount = 530;

// Key codes the input layer itself uses: the simulated mouse buttons are
// kMouse0 + button.
const int kMouse0 = 323;
const int kJoystickButton0 = 330;

// Fills the code-to-name and name-to-code maps the first time it is called;
// later calls do nothing.
void SetupKeyNameMapping();
// The code of a name (exact, case-sensitive match), or 0 when the name is
// unknown. Sets the table up when needed.
int StringToKey(const std::string& name);
// The name of a code, or the empty string for a code without a name (and for
// any code outside 0-529). Sets the table up when needed.
std::string KeyToString(int key);
