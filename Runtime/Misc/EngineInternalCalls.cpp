/*
 * Registers every generated internal-call table in table order, through one static registration
 * object that InstallEngineInternalCalls hands to the registration service.
 */
#include "Runtime/Misc/EngineInternalCalls.h"

#include "Runtime/Export/Generated/ExportBindings.h"
#include "Runtime/Mono/MonoRuntime.h"

namespace
{
class EngineInternalCalls : public InternalCallRegistrationInterface
{
public:
	void RegisterInternalCalls() override
	{
		const InternalCallTable* tables = GetInternalCallTables();
		for (int i = 0; i < kInternalCallTableCount; i++)
			tables[i].registerCalls();
	}
};
}

void InstallEngineInternalCalls()
{
	static EngineInternalCalls calls;
	Service<InternalCallRegistrationInterface>::Install(&calls);
}
