/*
 * Answers each device query with a fixed value instead of reading the machine.
 */
#include "Runtime/Utilities/SystemInfo.h"

namespace systeminfo
{
int GetProcessorCount()
{
	return 1;
}

int GetPhysicalMemoryMB()
{
	return 64;
}

std::string GetProcessorType()
{
	return "ARMv6";
}

std::string GetOperatingSystem()
{
	return "OS X";
}
}
