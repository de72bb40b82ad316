using System;
using System.Runtime.InteropServices;

namespace VorlanEngine
{
	// The networking classes. This player has no network: it is never a
	// client or a server, has no connections and finds no hosts; every call
	// answers so, and none of them fails.

	// A player of a networked game, by index.
	[StructLayout(LayoutKind.Sequential)]
	public partial struct NetworkPlayer
	{
		internal int index;

		public string ipAddress
		{
			get { return INTERNAL_CALL_Internal_GetIPAddress(index); }
		}

		public int port
		{
			get { return INTERNAL_CALL_Internal_GetPort(index); }
		}

		public string externalIP
		{
			get { return INTERNAL_CALL_Internal_GetExternalIP(); }
		}

		public int externalPort
		{
			get { return INTERNAL_CALL_Internal_GetExternalPort(); }
		}

		public override int GetHashCode()
		{
			return index.GetHashCode();
		}

		public override bool Equals(object other)
		{
			return other is NetworkPlayer && ((NetworkPlayer)other).index == index;
		}

		public override string ToString()
		{
			return index.ToString();
		}
	}

	// The identifier of a networked view.
	[StructLayout(LayoutKind.Sequential)]
	public partial struct NetworkViewID
	{
#pragma warning disable 649 // written by the engine
		private int a;
		private int b;
		private int c;
#pragma warning restore 649

		public bool isMine
		{
			get { return INTERNAL_CALL_Internal_IsMine(ref this); }
		}

		public NetworkPlayer owner
		{
			get
			{
				NetworkPlayer player;
				INTERNAL_CALL_Internal_GetOwner(ref this, out player);
				return player;
			}
		}

		public override int GetHashCode()
		{
			return a ^ b ^ c;
		}

		// Equal when the engine says the two name the same view.
		public override bool Equals(object other)
		{
			if (!(other is NetworkViewID))
				return false;
			NetworkViewID that = (NetworkViewID)other;
			return INTERNAL_CALL_Internal_Compare(ref this, ref that);
		}

		public override string ToString()
		{
			return INTERNAL_CALL_Internal_GetString(ref this);
		}
	}

	// The data a networked view sends and receives; the native stream is the
	// first field (null: no stream, and every member raises
	// NullReferenceException).
	[StructLayout(LayoutKind.Sequential)]
	public partial class BitStream
	{
#pragma warning disable 169, 649 // written by the engine
		internal IntPtr m_Ptr;
#pragma warning restore 169, 649

		public void Serialize(ref bool value)
		{
			int bit = value ? 1 : 0;
			INTERNAL_CALL_Serializeb(ref bit);
			value = bit != 0;
		}

		public void Serialize(ref char value)
		{
			INTERNAL_CALL_Serializec(ref value);
		}

		public void Serialize(ref short value)
		{
			INTERNAL_CALL_Serializes(ref value);
		}

		public void Serialize(ref int value)
		{
			INTERNAL_CALL_Serializei(ref value);
		}

		public void Serialize(ref float value, float maxDelta)
		{
			INTERNAL_CALL_Serializef(ref value, maxDelta);
		}

		public void Serialize(ref Quaternion value, float maxDelta)
		{
			INTERNAL_CALL_Serializeq(ref value, maxDelta);
		}

		public void Serialize(ref Vector3 value, float maxDelta)
		{
			INTERNAL_CALL_Serializev(ref value, maxDelta);
		}

		public void Serialize(ref NetworkViewID viewID)
		{
			INTERNAL_CALL_Serializen(ref viewID);
		}

		public void Serialize(ref string value)
		{
			INTERNAL_CALL_Serialize(ref value);
		}
	}

	// A networked view of a component.
	public partial class NetworkView
	{
		public NetworkViewID viewID
		{
			get
			{
				NetworkViewID id;
				INTERNAL_CALL_Internal_GetViewID(out id);
				return id;
			}
			set { INTERNAL_CALL_Internal_SetViewID(ref value); }
		}

		public bool SetScope(NetworkPlayer player, bool relevancy)
		{
			return INTERNAL_CALL_SetScope(player.index, relevancy);
		}

		public void RPC(string name, int mode, params object[] args)
		{
			INTERNAL_CALL_Internal_RPC(name, mode, args);
		}

		public void RPC(string name, NetworkPlayer target, params object[] args)
		{
			INTERNAL_CALL_Internal_RPC_Target(name, target.index, args);
		}

		public static NetworkView Find(NetworkViewID viewID)
		{
			return INTERNAL_CALL_Find(ref viewID);
		}
	}

	// The network of the player.
	public partial class Network
	{
		public static int InitializeServer(int connections, int listenPort)
		{
			return INTERNAL_CALL_InitializeServer(connections, listenPort);
		}

		public static void InitializeSecurity()
		{
			INTERNAL_CALL_InitializeSecurity();
		}

		public static int Connect(string IP, int remotePort)
		{
			return INTERNAL_CALL_Internal_ConnectToSingleIP(IP, remotePort, 0, "");
		}

		public static int Connect(string IP, int remotePort, string password)
		{
			return INTERNAL_CALL_Internal_ConnectToSingleIP(IP, remotePort, 0, password);
		}

		public static int Connect(string[] IPs, int remotePort)
		{
			return INTERNAL_CALL_Internal_ConnectToIPs(IPs, remotePort, 0, "");
		}

		public static int Connect(string[] IPs, int remotePort, string password)
		{
			return INTERNAL_CALL_Internal_ConnectToIPs(IPs, remotePort, 0, password);
		}

		public static void Disconnect(int timeout)
		{
			INTERNAL_CALL_Disconnect(timeout);
		}

		public static void CloseConnection(NetworkPlayer target, bool sendDisconnectionNotification)
		{
			INTERNAL_CALL_CloseConnection(target.index, sendDisconnectionNotification);
		}

		public static NetworkPlayer player
		{
			get
			{
				NetworkPlayer self;
				self.index = INTERNAL_CALL_Internal_GetPlayer();
				return self;
			}
		}

		public static NetworkViewID AllocateViewID()
		{
			NetworkViewID viewID;
			INTERNAL_CALL_Internal_AllocateViewID(out viewID);
			return viewID;
		}

		// Nothing is instantiated over the network: always null. The prefab
		// must be a live object.
		public static Object Instantiate(Object prefab, Vector3 position, Quaternion rotation, int group)
		{
			return INTERNAL_CALL_Instantiate(prefab, ref position, ref rotation, group);
		}

		public static void Destroy(NetworkViewID viewID)
		{
			INTERNAL_CALL_Destroy(ref viewID);
		}

		public static void DestroyPlayerObjects(NetworkPlayer playerID)
		{
			INTERNAL_CALL_DestroyPlayerObjects(playerID.index);
		}

		public static void RemoveRPCs(NetworkPlayer playerID)
		{
			NetworkViewID none = NetworkViewID.unassigned;
			INTERNAL_CALL_Internal_RemoveRPCs(playerID.index, ref none, 0xFFFFFFFF);
		}

		public static void RemoveRPCs(NetworkViewID viewID)
		{
			INTERNAL_CALL_Internal_RemoveRPCs(-1, ref viewID, 0xFFFFFFFF);
		}

		public static void SetLevelPrefix(int prefix)
		{
			INTERNAL_CALL_SetLevelPrefix(prefix);
		}

		public static int GetLastPing(NetworkPlayer player)
		{
			return INTERNAL_CALL_GetLastPing(player.index);
		}

		public static int GetAveragePing(NetworkPlayer player)
		{
			return INTERNAL_CALL_GetAveragePing(player.index);
		}

		public static void SetReceivingEnabled(NetworkPlayer player, int group, bool enabled)
		{
			INTERNAL_CALL_SetReceivingEnabled(player.index, group, enabled);
		}

		public static void SetSendingEnabled(int group, bool enabled)
		{
			INTERNAL_CALL_Internal_SetSendingGlobal(group, enabled);
		}

		public static void SetSendingEnabled(NetworkPlayer player, int group, bool enabled)
		{
			INTERNAL_CALL_Internal_SetSendingSpecific(player.index, group, enabled);
		}

		public static double time
		{
			get
			{
				double t;
				INTERNAL_CALL_Internal_GetTime(out t);
				return t;
			}
		}

		public static int TestConnection(bool forceTest)
		{
			return INTERNAL_CALL_TestConnection(forceTest);
		}

		public static int TestConnectionNAT()
		{
			return INTERNAL_CALL_TestConnectionNAT();
		}

		public static bool HavePublicAddress()
		{
			return INTERNAL_CALL_HavePublicAddress();
		}
	}

	// The master server that lists hosts: none here.
	public partial class MasterServer
	{
		public static void RequestHostList(string gameTypeName)
		{
			INTERNAL_CALL_RequestHostList(gameTypeName);
		}

		// Never null: an empty list.
		public static HostData[] PollHostList()
		{
			return INTERNAL_CALL_PollHostList();
		}

		public static void RegisterHost(string gameTypeName, string gameName, string comment)
		{
			INTERNAL_CALL_RegisterHost(gameTypeName, gameName, comment);
		}

		public static void UnregisterHost()
		{
			INTERNAL_CALL_UnregisterHost();
		}

		public static void ClearHostList()
		{
			INTERNAL_CALL_ClearHostList();
		}
	}

	// A ping of an address; nothing sends pings here, so it never completes
	// and its time stays -1. The native record is the first field.
	[StructLayout(LayoutKind.Sequential)]
	public partial class Ping
	{
#pragma warning disable 169, 649 // written by the engine
		internal IntPtr m_Ptr;
#pragma warning restore 169, 649

		~Ping()
		{
			DestroyPing();
		}

		private void DestroyPing()
		{
			INTERNAL_CALL_DestroyPing();
		}
	}
}
