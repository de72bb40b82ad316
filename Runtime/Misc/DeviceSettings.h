#pragma once
// The device's switches and identity: screen orientation, whether the screen
// may dim when idle, and five identity strings read once per process.
#include <string>

namespace iphone
{
// The identity strings, each empty until first asked for.
struct DeviceSettings
{
	std::string uniqueIdentifier;
	std::string name;
	std::string model;
	std::string systemName;
	std::string systemVersion;
};
extern DeviceSettings gDeviceSettings;

// The screen manager's orientation.
bool IsVerticalOrientation();
// Swaps the orientation when it differs from the current one (writing the
// screen preferences); nothing otherwise.
void SetVerticalOrientation(bool vertical);

// Whether the screen may dim and lock when the player is idle (true unless
// disabled). The windowed shell reads it to inhibit the screen saver.
bool IsIdleTimerEnabled();
void SetIdleTimerEnabled(bool enabled);

// The cached strings, filled on first use from this machine:
//   unique identifier: 40 hex digits derived from the machine's identity
//     (/etc/machine-id, else the host name), stable across runs, not the
//     machine identity itself;
//   name: the host name; model: the hardware name (uname, "x86_64");
//   system name and version: the kernel's name and release.
const char* GetDeviceUniqueIdentifier();
const char* GetDeviceName();
const char* GetDeviceModel();
const char* GetDeviceSystemName();
const char* GetDeviceSystemVersion();
}
