// The native side of the internal calls of VorlanEngine.Time, Random, Input
// and Debug.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"
#include "Runtime/Export/Generated/ScriptingRandom.h"

#include <ctime>
#include <string>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/Math/Rand.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The scripts' generator (ScriptingRandom.h).
Rand gScriptingRand(static_cast<SInt32>(std::time(nullptr)));

// Key codes a script may ask about: 1 to 529 (0 names no key).
const int kFirstKeyCode = 1;

// Raises for a key code outside the key sets; false when it raised.
bool CheckKeyCode(int key)
{
	if (key >= kFirstKeyCode && key < kKeyCodeCount)
		return true;
	RaiseMonoException("Invalid KeyCode enum.");
	return false;
}

// The key code of a key name, or 0 after raising for an unknown name.
int KeyCodeOfName(MonoString* name)
{
	const std::string text = MonoStringToCpp(name);
	const int key = StringToKey(text);
	if (key == 0)
		RaiseMonoException("Input Key named: " + text + " is unknown");
	return key;
}

// The key code of a mouse button, or -1 for a button outside the key sets
// (only 0 to 6 name mouse buttons; the rest read as keys not held).
int MouseButtonKey(int button)
{
	if (button < 0 || button >= kKeyCodeCount - kMouse0)
		return -1;
	return kMouse0 + button;
}
}

// Time: the active time record (the fixed one inside a fixed step).

float Time_Get_Custom_PropTime()
{
	TimeManager* time = GetTimeManager();
	return time != nullptr ? static_cast<float>(time->GetCurTime()) : 0.0F;
}

float Time_Get_Custom_PropTimeSinceLevelLoad()
{
	TimeManager* time = GetTimeManager();
	return time != nullptr ? static_cast<float>(time->GetTimeSinceLevelLoad()) : 0.0F;
}

float Time_Get_Custom_PropDeltaTime()
{
	TimeManager* time = GetTimeManager();
	return time != nullptr ? time->GetDeltaTime() : 0.0F;
}

float Time_Get_Custom_PropSmoothDeltaTime()
{
	TimeManager* time = GetTimeManager();
	return time != nullptr ? time->GetSmoothDeltaTime() : 0.0F;
}

float Time_Get_Custom_PropFixedTime()
{
	TimeManager* time = GetTimeManager();
	return time != nullptr ? static_cast<float>(time->GetFixedTime()) : 0.0F;
}

float Time_Get_Custom_PropFixedDeltaTime()
{
	TimeManager* time = GetTimeManager();
	return time != nullptr ? time->GetFixedDeltaTime() : 0.0F;
}

void Time_Set_Custom_PropFixedDeltaTime(float value)
{
	if (TimeManager* time = GetTimeManager())
		time->SetFixedDeltaTime(value);
}

float Time_Get_Custom_PropTimeScale()
{
	TimeManager* time = GetTimeManager();
	return time != nullptr ? time->GetTimeScale() : 1.0F;
}

void Time_Set_Custom_PropTimeScale(float value)
{
	if (TimeManager* time = GetTimeManager())
		time->SetTimeScale(value);
}

int Time_Get_Custom_PropFrameCount()
{
	TimeManager* time = GetTimeManager();
	return time != nullptr ? time->GetFrameCount() : 0;
}

int Time_Get_Custom_PropRenderedFrameCount()
{
	TimeManager* time = GetTimeManager();
	return time != nullptr ? time->GetRenderFrameCount() : 0;
}

float Time_Get_Custom_PropRealtimeSinceStartup()
{
	TimeManager* time = GetTimeManager();
	return time != nullptr ? static_cast<float>(time->GetRealtime()) : 0.0F;
}

int Time_Get_Custom_PropCaptureFramerate()
{
	TimeManager* time = GetTimeManager();
	return time != nullptr ? time->GetCaptureFramerate() : 0;
}

void Time_Set_Custom_PropCaptureFramerate(int value)
{
	if (TimeManager* time = GetTimeManager())
		time->SetCaptureFramerate(value);
}

// Random: every call draws from the one shared generator, so the order of
// the calls fixes the sequence.

void SetScriptingRandomSeed(SInt32 seed)
{
	gScriptingRand.SetSeed(seed);
}

int Random_Get_Custom_PropSeed()
{
	return gScriptingRand.GetSeed();
}

void Random_Set_Custom_PropSeed(int value)
{
	gScriptingRand.SetSeed(value);
}

float Random_Get_Custom_PropValue()
{
	return gScriptingRand.GetFloat();
}

float Random_CUSTOM_Range(float min, float max)
{
	return RangedRandom(gScriptingRand, min, max);
}

int Random_CUSTOM_RandomRangeInt(int min, int max)
{
	return RangedRandom(gScriptingRand, min, max);
}

void Random_CUSTOM_GetRandomUnitCircle(Vector2f* output)
{
	*output = RandomPointInsideUnitCircle(gScriptingRand);
}

Vector3f Random_Get_Custom_PropOnUnitSphere()
{
	return RandomUnitVector(gScriptingRand);
}

Vector3f Random_Get_Custom_PropInsideUnitSphere()
{
	return RandomPointInsideUnitSphere(gScriptingRand);
}

Quaternionf Random_Get_Custom_PropRotation()
{
	return RandomQuaternion(gScriptingRand);
}

// Input: the input manager's key sets, mouse and axes. Before the manager is
// loaded nothing is held and every axis reads 0.

MonoBoolean Input_CUSTOM_GetKeyInt(int key)
{
	if (!CheckKeyCode(key))
		return false;
	const InputManager* input = GetInputManager();
	return input != nullptr && input->GetKey(key);
}

MonoBoolean Input_CUSTOM_GetKeyDownInt(int key)
{
	if (!CheckKeyCode(key))
		return false;
	const InputManager* input = GetInputManager();
	return input != nullptr && input->GetKeyDown(key);
}

MonoBoolean Input_CUSTOM_GetKeyUpInt(int key)
{
	if (!CheckKeyCode(key))
		return false;
	const InputManager* input = GetInputManager();
	return input != nullptr && input->GetKeyUp(key);
}

MonoBoolean Input_CUSTOM_GetKeyString(MonoString* name)
{
	const int key = KeyCodeOfName(name);
	if (key == 0)
		return false;
	const InputManager* input = GetInputManager();
	return input != nullptr && input->GetKey(key);
}

MonoBoolean Input_CUSTOM_GetKeyDownString(MonoString* name)
{
	const int key = KeyCodeOfName(name);
	if (key == 0)
		return false;
	const InputManager* input = GetInputManager();
	return input != nullptr && input->GetKeyDown(key);
}

MonoBoolean Input_CUSTOM_GetKeyUpString(MonoString* name)
{
	const int key = KeyCodeOfName(name);
	if (key == 0)
		return false;
	const InputManager* input = GetInputManager();
	return input != nullptr && input->GetKeyUp(key);
}

MonoBoolean Input_CUSTOM_GetMouseButton(int button)
{
	const int key = MouseButtonKey(button);
	const InputManager* input = GetInputManager();
	return key != -1 && input != nullptr && input->GetKey(key);
}

MonoBoolean Input_CUSTOM_GetMouseButtonDown(int button)
{
	const int key = MouseButtonKey(button);
	const InputManager* input = GetInputManager();
	return key != -1 && input != nullptr && input->GetKeyDown(key);
}

MonoBoolean Input_CUSTOM_GetMouseButtonUp(int button)
{
	const int key = MouseButtonKey(button);
	const InputManager* input = GetInputManager();
	return key != -1 && input != nullptr && input->GetKeyUp(key);
}

MonoBoolean Input_Get_Custom_PropAnyKey()
{
	const InputManager* input = GetInputManager();
	return input != nullptr && input->GetAnyKey();
}

MonoBoolean Input_Get_Custom_PropAnyKeyDown()
{
	const InputManager* input = GetInputManager();
	return input != nullptr && input->GetAnyKeyDown();
}

Vector3f Input_Get_Custom_PropMousePosition()
{
	const InputManager* input = GetInputManager();
	if (input == nullptr)
		return Vector3f(0.0F, 0.0F, 0.0F);
	const Vector2f& mouse = input->GetMousePosition();
	return Vector3f(mouse.x, mouse.y, 0.0F);
}

MonoString* Input_Get_Custom_PropInputString()
{
	const InputManager* input = GetInputManager();
	return MonoStringNew(input != nullptr ? input->GetInputString() : std::string());
}

float Input_CUSTOM_GetAxis(MonoString* axisName)
{
	const InputManager* input = GetInputManager();
	return input != nullptr ? input->GetAxis(MonoStringToCpp(axisName)) : 0.0F;
}

float Input_CUSTOM_GetAxisRaw(MonoString* axisName)
{
	const InputManager* input = GetInputManager();
	return input != nullptr ? input->GetAxisRaw(MonoStringToCpp(axisName)) : 0.0F;
}

MonoBoolean Input_CUSTOM_GetButton(MonoString* buttonName)
{
	const InputManager* input = GetInputManager();
	return input != nullptr && input->GetButton(MonoStringToCpp(buttonName));
}

MonoBoolean Input_CUSTOM_GetButtonDown(MonoString* buttonName)
{
	const InputManager* input = GetInputManager();
	return input != nullptr && input->GetButtonDown(MonoStringToCpp(buttonName));
}

MonoBoolean Input_CUSTOM_GetButtonUp(MonoString* buttonName)
{
	const InputManager* input = GetInputManager();
	return input != nullptr && input->GetButtonUp(MonoStringToCpp(buttonName));
}

void Input_CUSTOM_ResetInputAxes()
{
	ResetInput();
}

// Debug

void Debug_CUSTOM_Internal_Log(int level, MonoString* msg, MonoObject* obj)
{
	const int mode = level == 0 ? kScriptingLog : level == 1 ? kScriptingWarning : kScriptingError;
	// A context that no longer resolves logs without one; it never raises.
	DebugStringToFile(MonoStringToCpp(msg), 0, "Runtime/Export/Generated/BaseClass", 0, mode, ResolveWrapper(obj));
}

// The player draws no debug lines and has no debugger to break into.
void Debug_CUSTOM_DrawLine(const Vector3f&, const Vector3f&, const ColorRGBAf&)
{
}

void Debug_CUSTOM_Break()
{
}

// The player is always a release build: its build settings mark no build as
// a debug build.
MonoBoolean Debug_Get_Custom_PropIsDebugBuild()
{
	return false;
}
