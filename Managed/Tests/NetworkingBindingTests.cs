using System;
using VorlanEngine;

namespace VorlanTests
{
	// The networking classes of a player without a network: every call gives
	// its fixed answer, logs nothing and fails for nothing but a missing
	// object.
	public static class NetworkingBindingTests
	{
		static void ExpectNothingLogged(Action calls)
		{
			Native.BeginConsoleCapture();
			calls();
			Assert.AreEqual("", Native.EndConsoleCapture());
		}

		[Test]
		public static void TheNetworkIsNeverConnectedAndLogsNothing()
		{
			ExpectNothingLogged(delegate {
				Assert.IsFalse(Network.isClient, "client");
				Assert.IsFalse(Network.isServer, "server");
				Assert.IsFalse(Network.isMessageQueueRunning, "message queue");
				Assert.IsFalse(Network.HavePublicAddress(), "public address");
				Assert.AreEqual(0, Network.peerType);
				Assert.AreEqual(0, Network.InitializeServer(32, 25000));
				Assert.AreEqual(0, Network.Connect("192.0.2.1", 25000));
				Assert.AreEqual(0, Network.Connect(new string[] { "192.0.2.1", null, "192.0.2.2" }, 25000, "secret"));
				Assert.AreEqual(0, Network.TestConnection(true));
				Assert.AreEqual(0, Network.maxConnections);
				Assert.AreEqual(0.0f, Network.sendRate);
				Assert.AreEqual(0.0, Network.time);
				Assert.AreEqual("", Network.incomingPassword);
				Assert.AreEqual("dummy-system-address", Network.natFacilitatorIP);
				Assert.AreEqual("dummy-system-address", Network.connectionTesterIP);
				Assert.AreEqual("127.0.0.1", Network.proxyIP);
				NetworkPlayer[] connections = Network.connections;
				Assert.IsNotNull(connections);
				Assert.AreEqual(0, connections.Length);

				// Setters change nothing.
				Network.incomingPassword = "secret";
				Assert.AreEqual("", Network.incomingPassword);
				Network.sendRate = 15.0f;
				Assert.AreEqual(0.0f, Network.sendRate);
				Network.maxConnections = 8;
				Assert.AreEqual(0, Network.maxConnections);
				Network.useNat = true;
				Assert.IsFalse(Network.useNat, "NAT");
				Network.Disconnect(200);
				Network.SetLevelPrefix(3);
				Network.InitializeSecurity();
				Network.RemoveRPCs(Network.player);

				NetworkPlayer player = Network.player;
				Assert.AreEqual(0, player.GetHashCode());
				Assert.AreEqual("0", player.ToString());
				Assert.AreEqual("", player.ipAddress);
				Assert.AreEqual(0, player.port);
				Assert.AreEqual("127.0.0.1", player.externalIP);
				Assert.AreEqual("127.0.0.1", NetworkPlayer.INTERNAL_CALL_Internal_GetLocalIP());
				Assert.IsTrue(player.Equals(Network.player), "one player");
			});
		}

		[Test]
		public static void ViewIdentifiersAreZeroAndNeverEqual()
		{
			ExpectNothingLogged(delegate {
				NetworkViewID id = Network.AllocateViewID();
				NetworkViewID unassigned = NetworkViewID.unassigned;
				Assert.AreEqual(0, id.GetHashCode());
				Assert.IsFalse(id.Equals(unassigned), "two zero identifiers");
				Assert.IsFalse(id.Equals(id), "an identifier and itself");
				Assert.IsFalse(id.isMine, "mine");
				Assert.AreEqual(Network.player, id.owner);
				Assert.AreEqual("", id.ToString());
				Assert.IsNull(NetworkView.Find(id));
				Network.Destroy(id);
			});
		}

		[Test]
		public static void TheMasterServerListsNoHosts()
		{
			ExpectNothingLogged(delegate {
				MasterServer.RequestHostList("vorlan");
				HostData[] hosts = MasterServer.PollHostList();
				Assert.IsNotNull(hosts);
				Assert.AreEqual(0, hosts.Length);
				Assert.AreEqual("127.0.0.1", MasterServer.ipAddress);
				MasterServer.ipAddress = "192.0.2.1";
				Assert.AreEqual("127.0.0.1", MasterServer.ipAddress);
				MasterServer.RegisterHost("vorlan", "game", "comment");
				MasterServer.UnregisterHost();
				MasterServer.ClearHostList();
				Assert.AreEqual(0, MasterServer.port);
				Assert.IsFalse(MasterServer.dedicatedServer, "dedicated");
			});
		}

		[Test]
		public static void APingNeverCompletesAndADestroyedPingRaises()
		{
			Ping ping = new Ping("192.0.2.7");
			Assert.IsFalse(ping.isDone, "not done");
			Assert.AreEqual(-1, ping.time);
			Assert.AreEqual("192.0.2.7", ping.ip);
			Native.RunFrames(1);
			Assert.IsFalse(ping.isDone, "still not done");
			Assert.AreEqual(-1, ping.time);

			ping.INTERNAL_CALL_DestroyPing();
			Assert.IsFalse(ping.isDone, "a destroyed ping is not done");
			ping.INTERNAL_CALL_DestroyPing();
			Assert.AreEqual("", Assert.Throws<NullReferenceException>(delegate { int unused = ping.time; }).Message);
			Assert.AreEqual("", Assert.Throws<NullReferenceException>(delegate { string unused = ping.ip; }).Message);
		}

		[Test]
		public static void BitStreamsWithoutAStreamRaiseAndViewsNeedTheirObject()
		{
			BitStream stream = new BitStream();
			int value = 5;
			Assert.Throws<NullReferenceException>(delegate { stream.INTERNAL_CALL_Serializeb(ref value); });
			Assert.Throws<NullReferenceException>(delegate { bool unused = stream.isReading; });
			Assert.Throws<NullReferenceException>(delegate { string s = "x"; stream.Serialize(ref s); });

			// A stream with its native stream (only its presence is tested):
			// a boolean becomes 0 or 1, everything else stays.
			stream.m_Ptr = new IntPtr(1);
			stream.INTERNAL_CALL_Serializeb(ref value);
			Assert.AreEqual(1, value);
			value = 0;
			stream.INTERNAL_CALL_Serializeb(ref value);
			Assert.AreEqual(0, value);
			bool flag = true;
			stream.Serialize(ref flag);
			Assert.IsTrue(flag, "a true flag stays true");
			float number = 2.5f;
			stream.Serialize(ref number, 0.1f);
			Assert.AreEqual(2.5f, number);
			string text = "kept";
			stream.Serialize(ref text);
			Assert.AreEqual("kept", text);
			Vector3 position = new Vector3(1, 2, 3);
			stream.Serialize(ref position, 0.0f);
			Assert.AreEqual(new Vector3(1, 2, 3), position);
			Assert.IsFalse(stream.isReading, "reading");
			Assert.IsFalse(stream.isWriting, "writing");
			stream.m_Ptr = IntPtr.Zero;

			// A view no engine object stands behind, and a missing prefab.
			NetworkView view = new NetworkView();
			Assert.Throws<NullReferenceException>(delegate { int unused = view.group; });
			Assert.Throws<NullReferenceException>(delegate { view.RPC("Hit", 0, 1, 2); });
			Assert.Throws<NullReferenceException>(delegate { Network.Instantiate(null, Vector3.one, Quaternion.identity, 0); });
			// A live prefab instantiates nothing.
			GameObject prefab = new GameObject("Network Prefab");
			Assert.IsNull(Network.Instantiate(prefab, Vector3.one, Quaternion.identity, 0));
			Assert.IsNull(GameObject.Find("Network Prefab(Clone)"));
			VorlanEngine.Object.INTERNAL_CALL_DestroyImmediate(prefab, false);
		}
	}
}
