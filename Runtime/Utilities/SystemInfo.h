#pragma once
// Fixed values describing the device; they are not queried from the machine.
#include <string>

namespace systeminfo
{
int GetProcessorCount();
int GetPhysicalMemoryMB();
std::string GetProcessorType();
std::string GetOperatingSystem();
}
