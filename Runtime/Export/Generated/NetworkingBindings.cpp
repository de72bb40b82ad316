// The native side of the internal calls of the networking classes
// (VorlanEngine.Network, NetworkView, NetworkViewID, NetworkPlayer,
// BitStream, MasterServer and Ping). This player has no network: every call
// keeps its signature and gives the answer of a player that is never
// connected. String arguments are converted and dropped, so that a bad
// string fails here as it would with a network.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include <mono/metadata/appdomain.h>

#include "Runtime/Misc/MasterServerInterface.h"
#include "Runtime/Misc/Ping.h"

namespace
{
// Where an address would go out to and come from: nowhere but here.
const char* const kLoopbackAddress = "127.0.0.1";
const char* const kDummyAddress = "dummy-system-address";

// An empty array of the managed class; null before the assemblies load.
MonoArray* EmptyArrayOf(MonoClass* klass)
{
	return klass != nullptr ? mono_array_new(mono_domain_get(), klass, 0) : nullptr;
}

// A bit stream without its native stream raises the null-reference
// exception; false when it raised.
bool CheckBitStream(MonoObject* self)
{
	if (self != nullptr && GetHandleNativePointer(self) != nullptr)
		return true;
	RaiseNullException(std::string());
	return false;
}

// The ping of a handle; raises the null-reference exception (and gives
// null) when the ping was destroyed.
Ping* CheckedPing(MonoObject* self)
{
	Ping* ping = self != nullptr ? GetHandleNativePointer<Ping>(self) : nullptr;
	if (ping == nullptr)
		RaiseNullException(std::string());
	return ping;
}
}

// Network: never a client or server, no players, no time.

MonoBoolean Network_Get_Custom_PropIsClient()
{
	return false;
}

MonoBoolean Network_Get_Custom_PropIsServer()
{
	return false;
}

MonoBoolean Network_Get_Custom_PropIsMessageQueueRunning()
{
	return false;
}

MonoBoolean Network_Get_Custom_PropUseNat()
{
	return false;
}

MonoBoolean Network_Get_Custom_PropUseProxy()
{
	return false;
}

MonoBoolean Network_CUSTOM_HavePublicAddress()
{
	return CheckForPublicAddress();
}

int Network_Get_Custom_PropPeerType()
{
	return 0;
}

int Network_CUSTOM_Internal_GetPlayer()
{
	return 0;
}

int Network_CUSTOM_GetLastPing(int)
{
	return 0;
}

int Network_CUSTOM_GetAveragePing(int)
{
	return 0;
}

int Network_Get_Custom_PropMinimumAllocatableViewIDs()
{
	return 0;
}

int Network_Get_Custom_PropNatFacilitatorPort()
{
	return 0;
}

int Network_Get_Custom_PropConnectionTesterPort()
{
	return 0;
}

int Network_Get_Custom_PropMaxConnections()
{
	return 0;
}

int Network_Get_Custom_PropProxyPort()
{
	return 0;
}

int Network_CUSTOM_InitializeServer(int, int)
{
	return 0;
}

int Network_CUSTOM_Internal_ConnectToSingleIP(MonoString* IP, int, int, MonoString* password)
{
	MonoStringToCpp(IP);
	MonoStringToCpp(password);
	return 0;
}

int Network_CUSTOM_Internal_ConnectToIPs(MonoArray* IP, int, int, MonoString* password)
{
	const int count = mono_array_length_safe(IP);
	for (int i = 0; i < count; ++i)
		MonoStringToCpp(mono_array_get(IP, MonoString*, i));
	MonoStringToCpp(password);
	return 0;
}

int Network_CUSTOM_TestConnection(MonoBoolean)
{
	return 0;
}

int Network_CUSTOM_TestConnectionNAT()
{
	return 0;
}

float Network_Get_Custom_PropSendRate()
{
	return 0.0F;
}

void Network_CUSTOM_Internal_GetTime(double* t)
{
	*t = 0.0;
}

void Network_CUSTOM_Internal_AllocateViewID(NetworkViewID* viewID)
{
	*viewID = NetworkViewID();
}

MonoString* Network_Get_Custom_PropIncomingPassword()
{
	return MonoStringNew("");
}

MonoString* Network_Get_Custom_PropProxyPassword()
{
	return MonoStringNew("");
}

MonoString* Network_Get_Custom_PropNatFacilitatorIP()
{
	return MonoStringNew(kDummyAddress);
}

MonoString* Network_Get_Custom_PropConnectionTesterIP()
{
	return MonoStringNew(kDummyAddress);
}

MonoString* Network_Get_Custom_PropProxyIP()
{
	return MonoStringNew(kLoopbackAddress);
}

MonoArray* Network_Get_Custom_PropConnections()
{
	const CommonMonoClasses* common = GetCommonMonoClassesPtr();
	return EmptyArrayOf(common != nullptr ? common->networkPlayer : nullptr);
}

// The prefab must be a live object; nothing is instantiated.
MonoObject* Network_CUSTOM_Instantiate(Reference<Object> prefab, const Vector3f&, const Quaternionf&, int)
{
	prefab.GetReference();
	return nullptr;
}

void Network_Set_Custom_PropIncomingPassword(MonoString* value)
{
	MonoStringToCpp(value);
}

void Network_Set_Custom_PropSendRate(float)
{
}

void Network_Set_Custom_PropIsMessageQueueRunning(MonoBoolean)
{
}

void Network_Set_Custom_PropMinimumAllocatableViewIDs(int)
{
}

void Network_Set_Custom_PropUseNat(MonoBoolean)
{
}

void Network_Set_Custom_PropNatFacilitatorIP(MonoString* value)
{
	MonoStringToCpp(value);
}

void Network_Set_Custom_PropNatFacilitatorPort(int)
{
}

void Network_Set_Custom_PropConnectionTesterIP(MonoString* value)
{
	MonoStringToCpp(value);
}

void Network_Set_Custom_PropConnectionTesterPort(int)
{
}

void Network_Set_Custom_PropMaxConnections(int)
{
}

void Network_Set_Custom_PropProxyIP(MonoString* value)
{
	MonoStringToCpp(value);
}

void Network_Set_Custom_PropProxyPort(int)
{
}

void Network_Set_Custom_PropUseProxy(MonoBoolean)
{
}

void Network_Set_Custom_PropProxyPassword(MonoString* value)
{
	MonoStringToCpp(value);
}

void Network_CUSTOM_InitializeSecurity()
{
}

void Network_CUSTOM_Disconnect(int)
{
}

void Network_CUSTOM_CloseConnection(int, MonoBoolean)
{
}

void Network_CUSTOM_Destroy(const NetworkViewID&)
{
}

void Network_CUSTOM_DestroyPlayerObjects(int)
{
}

void Network_CUSTOM_Internal_RemoveRPCs(int, const NetworkViewID&, unsigned int)
{
}

void Network_CUSTOM_SetLevelPrefix(int)
{
}

void Network_CUSTOM_SetReceivingEnabled(int, int, MonoBoolean)
{
}

void Network_CUSTOM_Internal_SetSendingGlobal(int, MonoBoolean)
{
}

void Network_CUSTOM_Internal_SetSendingSpecific(int, int, MonoBoolean)
{
}

// NetworkView: no engine object stands behind a networked view in this
// player, so the instance members check the wrapper and answer as a view
// that observes nothing.

MonoBoolean NetworkView_CUSTOM_SetScope(Reference<Object> self, int, MonoBoolean)
{
	self.GetReference();
	return false;
}

MonoObject* NetworkView_GetObserved(Reference<Object> self)
{
	self.GetReference();
	return nullptr;
}

// The component is resolved (loaded if needed) and dropped.
void NetworkView_SetObserved(Reference<Object> self, MonoObject* value)
{
	if (self.GetReference() != nullptr)
		ResolveWrapper(value);
}

int NetworkView_GetStateSynchronization(Reference<Object> self)
{
	self.GetReference();
	return 0;
}

int NetworkView_GetGroup(Reference<Object> self)
{
	self.GetReference();
	return 0;
}

void NetworkView_SetStateSynchronization(Reference<Object> self, int)
{
	self.GetReference();
}

void NetworkView_SetGroup(Reference<Object> self, int)
{
	self.GetReference();
}

void NetworkView_CUSTOM_Internal_SetViewID(Reference<Object> self, const NetworkViewID&)
{
	self.GetReference();
}

void NetworkView_CUSTOM_Internal_GetViewID(Reference<Object> self, NetworkViewID* viewID)
{
	*viewID = NetworkViewID();
	self.GetReference();
}

void NetworkView_CUSTOM_Internal_RPC(Reference<Object> self, MonoString* name, int, MonoArray*)
{
	if (self.GetReference() != nullptr)
		MonoStringToCpp(name);
}

void NetworkView_CUSTOM_Internal_RPC_Target(Reference<Object> self, MonoString* name, int, MonoArray*)
{
	if (self.GetReference() != nullptr)
		MonoStringToCpp(name);
}

MonoObject* NetworkView_CUSTOM_Find(const NetworkViewID&)
{
	return nullptr;
}

// NetworkViewID: every identifier is unassigned and belongs to nobody.

NetworkViewID NetworkViewID_Get_Custom_PropUnassigned()
{
	return NetworkViewID();
}

MonoBoolean NetworkViewID_CUSTOM_Internal_IsMine(const NetworkViewID&)
{
	return false;
}

void NetworkViewID_CUSTOM_Internal_GetOwner(const NetworkViewID&, int* player)
{
	*player = 0;
}

MonoString* NetworkViewID_CUSTOM_Internal_GetString(const NetworkViewID&)
{
	return MonoStringNew("");
}

// No two identifiers compare equal, not even an identifier with itself.
MonoBoolean NetworkViewID_CUSTOM_Internal_Compare(const NetworkViewID&, const NetworkViewID&)
{
	return false;
}

// NetworkPlayer: the only player is this one, at the loopback address.

MonoString* NetworkPlayer_CUSTOM_Internal_GetIPAddress(int)
{
	return MonoStringNew("");
}

int NetworkPlayer_CUSTOM_Internal_GetPort(int)
{
	return 0;
}

int NetworkPlayer_CUSTOM_Internal_GetExternalPort()
{
	return 0;
}

int NetworkPlayer_CUSTOM_Internal_GetLocalPort()
{
	return 0;
}

int NetworkPlayer_CUSTOM_Internal_GetPlayerIndex()
{
	return 0;
}

MonoString* NetworkPlayer_CUSTOM_Internal_GetExternalIP()
{
	return MonoStringNew(kLoopbackAddress);
}

MonoString* NetworkPlayer_CUSTOM_Internal_GetLocalIP()
{
	return MonoStringNew(GetLocalIP());
}

// BitStream: nothing is ever sent or received, so serializing leaves the
// values as they are (a boolean is normalised to 0 or 1).

void BitStream_CUSTOM_Serializeb(MonoObject* self, int* value)
{
	if (CheckBitStream(self))
		*value = *value != 0 ? 1 : 0;
}

void BitStream_CUSTOM_Serializec(MonoObject* self, UInt16*)
{
	CheckBitStream(self);
}

void BitStream_CUSTOM_Serializes(MonoObject* self, short*)
{
	CheckBitStream(self);
}

void BitStream_CUSTOM_Serializei(MonoObject* self, int*)
{
	CheckBitStream(self);
}

void BitStream_CUSTOM_Serializef(MonoObject* self, float*, float)
{
	CheckBitStream(self);
}

void BitStream_CUSTOM_Serializeq(MonoObject* self, Quaternionf*, float)
{
	CheckBitStream(self);
}

void BitStream_CUSTOM_Serializev(MonoObject* self, Vector3f*, float)
{
	CheckBitStream(self);
}

void BitStream_CUSTOM_Serializen(MonoObject* self, NetworkViewID*)
{
	CheckBitStream(self);
}

void BitStream_CUSTOM_Serialize(MonoObject* self, MonoString**)
{
	CheckBitStream(self);
}

MonoBoolean BitStream_Get_Custom_PropIsReading(MonoObject* self)
{
	CheckBitStream(self);
	return false;
}

MonoBoolean BitStream_Get_Custom_PropIsWriting(MonoObject* self)
{
	CheckBitStream(self);
	return false;
}

// MasterServer: no master server; no hosts.

MonoString* MasterServer_Get_Custom_PropIpAddress()
{
	return MonoStringNew(kLoopbackAddress);
}

int MasterServer_Get_Custom_PropPort()
{
	return 0;
}

int MasterServer_Get_Custom_PropUpdateRate()
{
	return 0;
}

MonoBoolean MasterServer_Get_Custom_PropDedicatedServer()
{
	return false;
}

MonoArray* MasterServer_CUSTOM_PollHostList()
{
	const CommonMonoClasses* common = GetCommonMonoClassesPtr();
	return EmptyArrayOf(common != nullptr ? common->hostData : nullptr);
}

void MasterServer_Set_Custom_PropIpAddress(MonoString* value)
{
	MonoStringToCpp(value);
}

void MasterServer_Set_Custom_PropPort(int)
{
}

void MasterServer_Set_Custom_PropUpdateRate(int)
{
}

void MasterServer_Set_Custom_PropDedicatedServer(MonoBoolean)
{
}

void MasterServer_CUSTOM_RequestHostList(MonoString* gameTypeName)
{
	MonoStringToCpp(gameTypeName);
}

void MasterServer_CUSTOM_RegisterHost(MonoString* gameTypeName, MonoString* gameName, MonoString* comment)
{
	MonoStringToCpp(gameTypeName);
	MonoStringToCpp(gameName);
	MonoStringToCpp(comment);
}

void MasterServer_CUSTOM_UnregisterHost()
{
}

void MasterServer_CUSTOM_ClearHostList()
{
}

// Ping: the handle owns its record from the constructor to DestroyPing.
// Nothing sends pings, so a ping is never done and its time stays -1.

void Ping_CUSTOM_Ping(MonoObject* self, MonoString* address)
{
	Ping* ping = new Ping();
	ping->SetIP(MonoStringToCpp(address));
	ping->SetIsDone(false);
	ping->SetTime(-1);
	SetHandleNativePointer(self, ping);
}

MonoBoolean Ping_Get_Custom_PropIsDone(MonoObject* self)
{
	Ping* ping = GetHandleNativePointer<Ping>(self);
	return ping != nullptr && ping->GetIsDone();
}

// A destroyed ping raises instead of being read.
int Ping_Get_Custom_PropTime(MonoObject* self)
{
	Ping* ping = CheckedPing(self);
	return ping != nullptr ? ping->GetTime() : 0;
}

MonoString* Ping_Get_Custom_PropIp(MonoObject* self)
{
	Ping* ping = CheckedPing(self);
	return ping != nullptr ? MonoStringNew(ping->GetIP()) : nullptr;
}

// From the finaliser (on the runtime's finalizer thread) or by hand; a
// second call finds the handle empty. The record holds no engine state and
// nothing else can reach a handle being finalised, so it is freed on the
// calling thread.
void Ping_CUSTOM_DestroyPing(MonoObject* self)
{
	Ping* ping = GetHandleNativePointer<Ping>(self);
	if (ping == nullptr)
		return;
	SetHandleNativePointer(self, nullptr);
	delete ping;
}
