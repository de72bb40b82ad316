/*
 * Gives access to the master-server manager and fixed address answers: no public address, and the
 * loopback address as the local IP.
 */
#include "Runtime/Misc/MasterServerInterface.h"

#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

MasterServerInterface* GetMasterServerInterface()
{
	return static_cast<MasterServerInterface*>(GetManagerFromContext(ManagerContext::kMasterServerInterface));
}

bool CheckForPublicAddress()
{
	return false;
}

std::string GetLocalIP()
{
	return "127.0.0.1";
}

IMPLEMENT_OBJECT_SERIALIZE(MasterServerInterface)
