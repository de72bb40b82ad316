#pragma once
// Networking without a network: the master-server manager (context slot 16)
// has no fields and no behaviour, and the address queries answer as a device
// that is never reachable from outside.
#include <string>

#include "Runtime/BaseClasses/GameManager.h"

class MasterServerInterface : public GlobalGameManager
{
	REGISTER_DERIVED_CLASS(MasterServerInterface, GlobalGameManager)
	DECLARE_OBJECT_SERIALIZE(MasterServerInterface)

	explicit MasterServerInterface(ObjectCreationMode mode) : GlobalGameManager(mode) {}
};

template<class TransferFunction>
void MasterServerInterface::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}

// The master-server manager of the manager context; null before it is
// created.
MasterServerInterface* GetMasterServerInterface();

// Whether the player has a public address: always false.
bool CheckForPublicAddress();
// The player's local address: always "127.0.0.1".
std::string GetLocalIP();
