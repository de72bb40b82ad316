/*
 * Answers device queries for the runtime. Orientation is read from the screen manager and changed
 * there by swapping width and height. The idle-timer switch is a file-local flag that starts true.
 * Each of the five identity strings is computed from the machine on first request and kept in the
 * global settings object. Every identity getter goes through Cached, which fills its field only
 * while it is empty, so a query that yields an empty string runs again on every call.
 */
#include "Runtime/Misc/DeviceSettings.h"

#include <cstdio>
#include <fstream>

#include <sys/utsname.h>
#include <unistd.h>

#include "Runtime/Misc/ScreenManager.h"

namespace iphone
{
DeviceSettings gDeviceSettings;
}

namespace
{
bool gIdleTimerEnabled = true;

std::string HostName()
{
	char name[256] = {};
	// Passing one less than the buffer size keeps the zero-initialised last byte as a terminator
	// even when the name is truncated.
	if (gethostname(name, sizeof(name) - 1) != 0)
		return std::string();
	return name;
}

std::string MachineIdentity()
{
	std::ifstream file("/etc/machine-id");
	std::string identity;
	std::getline(file, identity);
	// An empty first line, which includes a missing or unreadable file, falls back to the host
	// name.
	return identity.empty() ? HostName() : identity;
}

// 64-bit FNV-1a of the text, started from the given basis.
unsigned long long Hash(const std::string& text, unsigned long long basis)
{
	unsigned long long hash = basis;
	for (unsigned char c : text)
	{
		hash ^= c;
		hash *= 1099511628211ULL;
	}
	return hash;
}

// 40 hex digits from three salted hashes of the machine identity, so that
// the machine identity itself is not handed out.
std::string MakeUniqueIdentifier()
{
	const std::string identity = "Vorlan device " + MachineIdentity();
	// Room for 48 hex digits plus the terminator; only the first 40 are kept.
	char text[49];
	std::snprintf(text, sizeof(text), "%016llx%016llx%016llx", Hash(identity, 14695981039346656037ULL), Hash(identity, 0x9E3779B97F4A7C15ULL), Hash(identity, 0xC2B2AE3D27D4EB4FULL));
	return std::string(text, 40);
}

enum UnameField
{
	kSystemName,
	kRelease,
	kMachine,
};

std::string Uname(UnameField field)
{
	utsname names;
	if (uname(&names) != 0)
		return std::string();
	switch (field)
	{
		case kSystemName: return names.sysname;
		case kRelease: return names.release;
		case kMachine: return names.machine;
	}
	return std::string();
}

const char* Cached(std::string& cached, std::string (*query)())
{
	if (cached.empty())
		cached = query();
	return cached.c_str();
}
}

namespace iphone
{
bool IsVerticalOrientation()
{
	return GetScreenManager().IsVertical();
}

void SetVerticalOrientation(bool vertical)
{
	ScreenManager& screen = GetScreenManager();
	if (vertical != screen.IsVertical())
		screen.SetResolution(screen.GetHeight(), screen.GetWidth(), true, 0);
}

bool IsIdleTimerEnabled()
{
	return gIdleTimerEnabled;
}

void SetIdleTimerEnabled(bool enabled)
{
	gIdleTimerEnabled = enabled;
}

const char* GetDeviceUniqueIdentifier()
{
	return Cached(gDeviceSettings.uniqueIdentifier, &MakeUniqueIdentifier);
}

const char* GetDeviceName()
{
	return Cached(gDeviceSettings.name, &HostName);
}

const char* GetDeviceModel()
{
	return Cached(gDeviceSettings.model, [] { return Uname(kMachine); });
}

const char* GetDeviceSystemName()
{
	return Cached(gDeviceSettings.systemName, [] { return Uname(kSystemName); });
}

const char* GetDeviceSystemVersion()
{
	return Cached(gDeviceSettings.systemVersion, [] { return Uname(kRelease); });
}
}
