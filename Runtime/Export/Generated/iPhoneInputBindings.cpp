// The native side of the internal calls of VorlanEngine.iPhoneInput (this
// frame's touches and accelerometer readings) and VorlanEngine.iPhoneSettings
// (the device's switches and identity).
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include "Runtime/Input/Accelerometer.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/Misc/DeviceSettings.h"

// iPhoneInput

int iPhoneInput_Get_Custom_PropTouchCount()
{
	return static_cast<int>(iphone::GetTouchCount());
}

iphone::Touch iPhoneInput_CUSTOM_GetTouch(int index)
{
	// Zeroed so that the touch handed back after a raised exception holds defined values.
	iphone::Touch touch = {};
	// The sign is tested before the unsigned cast; a negative index such as -1 is rejected here
	// instead of being compared as a huge unsigned value.
	if (index < 0 || static_cast<unsigned>(index) >= iphone::GetTouchCount())
	{
		RaiseMonoException("Index out of bounds.");
		return touch;
	}
	// The table answered the count itself: a refusal now means it contradicts
	// its own count.
	if (!iphone::GetTouch(static_cast<unsigned>(index), touch))
		RaiseMonoException("Internal error.");
	return touch;
}

MonoBoolean iPhoneInput_Get_Custom_PropMultiTouchEnabled()
{
	return iphone::IsMultiTouchEnabled();
}

void iPhoneInput_Set_Custom_PropMultiTouchEnabled(MonoBoolean value)
{
	// Any nonzero MonoBoolean byte counts as true, so managed values other than 1 still enable
	// multi-touch.
	iphone::SetMultiTouchEnabled(value != 0);
}

int iPhoneInput_Get_Custom_PropAccelerationEventCount()
{
	return static_cast<int>(iphone::GetAccelerationCount());
}

iphone::Acceleration iPhoneInput_CUSTOM_GetAccelerationEvent(int index)
{
	iphone::Acceleration acceleration = {};
	// The same bounds rule as GetTouch; an index equal to the count is already out of range.
	if (index < 0 || static_cast<unsigned>(index) >= iphone::GetAccelerationCount())
	{
		RaiseMonoException("Index out of bounds.");
		return acceleration;
	}
	iphone::GetAcceleration(static_cast<unsigned>(index), acceleration);
	return acceleration;
}

Vector3f iPhoneInput_Get_Custom_PropAcceleration()
{
	return iphone::GetAcceleration();
}

int iPhoneInput_Get_Custom_PropOrientation()
{
	return iphone::GetOrientation();
}

// iPhoneSettings

MonoBoolean iPhoneSettings_Get_Custom_PropVerticalOrientation()
{
	return iphone::IsVerticalOrientation();
}

void iPhoneSettings_Set_Custom_PropVerticalOrientation(MonoBoolean value)
{
	// Normalised like the multi-touch setter: only zero turns vertical orientation off.
	iphone::SetVerticalOrientation(value != 0);
}

MonoBoolean iPhoneSettings_Get_Custom_PropScreenCanDarken()
{
	// The screen may darken exactly when the idle timer is enabled, so the property maps straight
	// onto it without inversion.
	return iphone::IsIdleTimerEnabled();
}

void iPhoneSettings_Set_Custom_PropScreenCanDarken(MonoBoolean value)
{
	iphone::SetIdleTimerEnabled(value != 0);
}

MonoString* iPhoneSettings_Get_Custom_PropUniqueIdentifier()
{
	// Each read builds a new managed string from the native text, so repeated reads give distinct
	// string objects.
	return MonoStringNew(iphone::GetDeviceUniqueIdentifier());
}

MonoString* iPhoneSettings_Get_Custom_PropName()
{
	return MonoStringNew(iphone::GetDeviceName());
}

MonoString* iPhoneSettings_Get_Custom_PropModel()
{
	return MonoStringNew(iphone::GetDeviceModel());
}

MonoString* iPhoneSettings_Get_Custom_PropSystemName()
{
	return MonoStringNew(iphone::GetDeviceSystemName());
}

MonoString* iPhoneSettings_Get_Custom_PropSystemVersion()
{
	return MonoStringNew(iphone::GetDeviceSystemVersion());
}
