// Shows the engine's foundation at work until the player exists: logging and
// console output.
#include "Runtime/Utilities/LogAssert.h"

int main()
{
	printf_console("Vorlan engine foundation\n");
	DebugStringToFile("A log message", 0, __FILE__, __LINE__, kLog);
	return 0;
}
