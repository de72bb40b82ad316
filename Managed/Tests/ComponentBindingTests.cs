using System;
using System.Collections.Generic;
using VorlanEngine;

namespace VorlanTests
{
	// The component, behaviour and script-behaviour bindings as scripts reach
	// them: the game object and its other components, tags, enabling,
	// component lookups, messages with their options, and delayed invokes.
	// The scripts are in Fixtures/BehaviourScripts.cs.
	public static class ComponentBindingTests
	{
		// SendMessage's options: a receiver is required, or not.
		const int kRequireReceiver = 0;
		const int kDontRequireReceiver = 1;

		static string Received()
		{
			string text = string.Join(", ", ReceiverScript.received.ToArray());
			ReceiverScript.received.Clear();
			return text;
		}

		[Test]
		public static void AComponentReachesItsGameObjectAndTheOtherComponents()
		{
			using (TestScene scene = new TestScene())
			{
				GameObject go = scene.Create("Holder");
				ReceiverScript script = scene.Add<ReceiverScript>(go);
				Assert.AreEqual(go, script.gameObject);
				Assert.AreEqual(Native.GetComponent(go, typeof(Transform)), script.transform);
				Assert.AreEqual(go, script.transform.gameObject);
				Assert.IsNull(script.camera);
				Assert.IsNull(script.collider);
				Assert.IsTrue(script.useGUILayout, "useGUILayout by default");
				script.useGUILayout = false;
				Assert.IsFalse(script.useGUILayout, "useGUILayout");

				// The game object's active flag, through any of its components.
				Assert.IsTrue(script.active, "active");
				script.transform.active = false;
				Assert.IsFalse(script.active, "deactivated");
				script.active = true;
				Assert.IsTrue(script.transform.active, "activated");
			}
		}

		[Test]
		public static void TagsAreTheGameObjects()
		{
			using (TestScene scene = new TestScene())
			{
				ReceiverScript script = scene.Add<ReceiverScript>(scene.Create("Tagged"));
				Assert.AreEqual("Untagged", script.tag);
				script.tag = "Player";
				Assert.AreEqual("Player", script.transform.tag);
				Assert.IsTrue(script.INTERNAL_CALL_CompareTag("Player"), "CompareTag(Player)");
				Assert.IsFalse(script.INTERNAL_CALL_CompareTag("Respawn"), "CompareTag(Respawn)");

				VorlanException set = Assert.Throws<VorlanException>(delegate { script.tag = "Nope"; });
				Assert.AreEqual("Tag: Nope is not defined!", set.Message);
				VorlanException compared = Assert.Throws<VorlanException>(delegate { script.INTERNAL_CALL_CompareTag("Nope"); });
				Assert.AreEqual("Tag: Nope is not defined!", compared.Message);
				Assert.AreEqual("Player", script.tag);
			}
		}

		// Everything but gameObject and active needs the game object; the tag
		// comparison checks its tag first, setting the tag its game object.
		[Test]
		public static void AComponentWithoutAGameObject()
		{
			int id = Native.CreateEngineObject("Transform");
			try
			{
				Transform loose = (Transform)Native.WrapperOf(id);
				Assert.IsNull(loose.gameObject);
				Assert.IsFalse(loose.active, "active");
				const string detached = "The component is not attached to any game object!";
				Action[] calls = {
					delegate { Transform t = loose.transform; },
					delegate { Camera c = loose.camera; },
					delegate { loose.active = true; },
					delegate { loose.INTERNAL_CALL_GetComponent(typeof(Transform)); },
					delegate { loose.INTERNAL_CALL_GetComponents(typeof(Transform)); },
					delegate { loose.INTERNAL_CALL_SendMessage("Ping", null, kDontRequireReceiver); },
					delegate { loose.INTERNAL_CALL_SendMessageUpwards("Ping", null, kDontRequireReceiver); },
					delegate { loose.INTERNAL_CALL_BroadcastMessage("Ping", null, kDontRequireReceiver); },
					delegate { string tag = loose.tag; },
					delegate { loose.tag = "Nope"; },
					delegate { loose.INTERNAL_CALL_CompareTag("Player"); },
				};
				foreach (Action call in calls)
				{
					VorlanException raised = Assert.Throws<VorlanException>(call);
					Assert.AreEqual(detached, raised.Message);
				}
				VorlanException undefined = Assert.Throws<VorlanException>(delegate { loose.INTERNAL_CALL_CompareTag("Nope"); });
				Assert.AreEqual("Tag: Nope is not defined!", undefined.Message);
			}
			finally
			{
				Native.DestroyEngineObject(id);
			}
		}

		[Test]
		public static void ADisabledBehaviourGetsNoUpdates()
		{
			using (TestScene scene = new TestScene())
			{
				CountingScript script = scene.Add<CountingScript>(scene.Create("Counting"));
				Native.RunFrames(1);
				Assert.IsTrue(script.enabled, "enabled");
				Assert.AreEqual(1, script.updates);

				script.enabled = false;
				Assert.IsFalse(Native.GetEnabled(script), "disabled");
				Native.RunFrames(2);
				Assert.AreEqual(1, script.updates);

				script.enabled = true;
				Assert.IsTrue(script.enabled, "enabled again");
				Native.RunFrames(1);
				Assert.AreEqual(2, script.updates);
			}
		}

		[Test]
		public static void GetComponentFindsScriptsAndEngineComponents()
		{
			using (TestScene scene = new TestScene())
			{
				GameObject go = scene.Create("Components");
				CountingScript counting = scene.Add<CountingScript>(go);
				ReceiverScript first = scene.Add<ReceiverScript>(go);
				ReceiverScript second = scene.Add<ReceiverScript>(go);

				Assert.AreEqual(first, counting.INTERNAL_CALL_GetComponent(typeof(ReceiverScript)));
				Assert.AreEqual(counting, first.INTERNAL_CALL_GetComponent(typeof(MonoBehaviour)));
				Assert.AreEqual(counting.transform, first.INTERNAL_CALL_GetComponent(typeof(Transform)));
				Assert.IsNull(first.INTERNAL_CALL_GetComponent(typeof(Camera)));
				Assert.IsNull(first.INTERNAL_CALL_GetComponent(null));
				Assert.AreEqual(first, counting.GetComponent(typeof(ReceiverScript)));
				Assert.AreEqual(first, counting.transform.GetComponent("ReceiverScript"));
				Assert.AreEqual(counting.transform, first.GetComponent("Transform"));
				Assert.IsNull(first.GetComponent("NoSuchClass"));

				Component[] receivers = counting.INTERNAL_CALL_GetComponents(typeof(ReceiverScript));
				Assert.AreEqual(2, receivers.Length);
				Assert.AreEqual(first, receivers[0]);
				Assert.AreEqual(second, receivers[1]);
				Assert.AreEqual(0, counting.INTERNAL_CALL_GetComponents(typeof(Camera)).Length);
				Assert.IsNull(counting.INTERNAL_CALL_GetComponents(null));
			}
		}

		// The options have no effect: a message without a receiver is dropped
		// silently, whatever they say.
		[Test]
		public static void MessagesReachTheSameReceiversWithEitherOption()
		{
			using (TestScene scene = new TestScene())
			{
				GameObject root = scene.Create("Root");
				GameObject middle = scene.Create("Middle");
				GameObject leaf = scene.Create("Leaf");
				Native.SetParent(middle, root);
				Native.SetParent(leaf, middle);
				scene.Add<ReceiverScript>(root).label = "root";
				ReceiverScript sender = scene.Add<ReceiverScript>(middle);
				sender.label = "middle";
				scene.Add<ReceiverScript>(leaf).label = "leaf";
				ReceiverScript.received.Clear();

				foreach (int options in new int[] { kRequireReceiver, kDontRequireReceiver })
				{
					sender.INTERNAL_CALL_SendMessage("Ping", null, options);
					Assert.AreEqual("middle.Ping", Received());
					sender.transform.INTERNAL_CALL_SendMessage("Hit", 2.5f, options);
					Assert.AreEqual("middle.Hit 2.5", Received());
					sender.INTERNAL_CALL_SendMessageUpwards("Count", 3, options);
					Assert.AreEqual("middle.Count 3, root.Count 3", Received());
					sender.INTERNAL_CALL_BroadcastMessage("Ping", null, options);
					Assert.AreEqual("middle.Ping, leaf.Ping", Received());

					Native.BeginConsoleCapture();
					sender.INTERNAL_CALL_SendMessage("NobodyListens", null, options);
					sender.INTERNAL_CALL_SendMessageUpwards("NobodyListens", null, options);
					sender.INTERNAL_CALL_BroadcastMessage("NobodyListens", null, options);
					Assert.AreEqual("", Native.EndConsoleCapture());
					Assert.AreEqual("", Received());
				}
			}
		}

		[Test]
		public static void InvokesRunWithTheDelayedCalls()
		{
			using (TestScene scene = new TestScene())
			{
				InvokeScript script = scene.Add<InvokeScript>(scene.Create("Invoking"));
				Native.RunFrames(1);

				// A delay of 0 runs with the next delayed calls, not at once.
				script.INTERNAL_CALL_Invoke("Once", 0.0f);
				Assert.AreEqual(0, script.once.Count);
				Assert.IsTrue(script.INTERNAL_CALL_IsInvoking("Once"), "IsInvoking(Once)");
				Assert.IsTrue(script.INTERNAL_CALL_Internal_IsInvokingAll(), "IsInvoking()");
				Native.RunFrames(1);
				Assert.AreEqual(1, script.once.Count);
				Assert.IsFalse(script.INTERNAL_CALL_IsInvoking("Once"), "IsInvoking(Once) after it ran");

				// A repeat rate of 0 is one call.
				script.INTERNAL_CALL_InvokeRepeating("Repeated", 0.0f, 0.0f);
				Native.RunFrames(3);
				Assert.AreEqual(1, script.repeated.Count);

				foreach (float rate in new float[] { 0.00001f, -1.0f, float.NaN })
				{
					VorlanException raised = Assert.Throws<VorlanException>(delegate { script.INTERNAL_CALL_InvokeRepeating("Repeated", 0.0f, rate); });
					Assert.AreEqual("Invoke repeat rate has to be larger than 0.00001F)", raised.Message);
				}
				Assert.IsFalse(script.INTERNAL_CALL_Internal_IsInvokingAll(), "nothing queued by a refused rate");

				// A delay that is not a number never comes due and holds up
				// none of the calls queued after it; one of minus infinity is
				// due at once, and its repeats keep their rate.
				script.INTERNAL_CALL_Invoke("Once", float.NaN);
				script.INTERNAL_CALL_InvokeRepeating("Repeated", float.NaN, 0.5f);
				script.INTERNAL_CALL_Invoke("Once", 0.0f);
				Native.RunFrames(2);
				Assert.AreEqual(2, script.once.Count, "the invoke queued after a delay that is not a number");
				Assert.AreEqual(1, script.repeated.Count, "a repeat after a delay that is not a number");
				Assert.IsTrue(script.INTERNAL_CALL_Internal_IsInvokingAll(), "the invokes that never come due stay queued");
				script.INTERNAL_CALL_Internal_CancelInvokeAll();
				script.INTERNAL_CALL_InvokeRepeating("Repeated", float.NegativeInfinity, 0.5f);
				script.INTERNAL_CALL_InvokeRepeating("Repeated", float.NegativeInfinity, 0.5f);
				Native.RunFrames(1);
				int afterFirstFrame = script.repeated.Count;
				Assert.IsTrue(afterFirstFrame >= 3, "both ran: " + afterFirstFrame);
				Native.RunFrames(45);
				Assert.AreEqual(afterFirstFrame + 2, script.repeated.Count, "each once more in 0.75 s");
				script.INTERNAL_CALL_Internal_CancelInvokeAll();
				script.once.Clear();
				script.repeated.Clear();
				script.repeated.Add(0.0f);
				script.once.Add(0.0f);

				// Cancelling by name, and everything.
				script.INTERNAL_CALL_InvokeRepeating("Repeated", 0.0f, 0.5f);
				script.INTERNAL_CALL_Invoke("Once", 0.0f);
				script.INTERNAL_CALL_CancelInvoke("Repeated");
				Assert.IsFalse(script.INTERNAL_CALL_IsInvoking("Repeated"), "Repeated cancelled");
				Assert.IsTrue(script.INTERNAL_CALL_IsInvoking("Once"), "Once still queued");
				script.INTERNAL_CALL_CancelInvoke("NeverInvoked");
				script.INTERNAL_CALL_Internal_CancelInvokeAll();
				Assert.IsFalse(script.INTERNAL_CALL_Internal_IsInvokingAll(), "all cancelled");
				Native.RunFrames(2);
				Assert.AreEqual(1, script.once.Count);
				Assert.AreEqual(1, script.repeated.Count);
			}
		}

		[Test]
		public static void ADestroyedComponentRaisesTheNullReferenceException()
		{
			using (TestScene scene = new TestScene())
			{
				GameObject go = scene.Create("Holder");
				InvokeScript script = scene.Add<InvokeScript>(go);
				Native.DestroyImmediate(script);
				Action[] calls = {
					delegate { GameObject g = script.gameObject; },
					delegate { bool a = script.active; },
					delegate { Transform t = script.transform; },
					delegate { bool e = script.enabled; },
					delegate { script.enabled = true; },
					delegate { script.INTERNAL_CALL_Invoke("Once", 0.0f); },
					delegate { script.INTERNAL_CALL_StartCoroutine("Once", null); },
					delegate { script.INTERNAL_CALL_StopAllCoroutines(); },
				};
				foreach (Action call in calls)
				{
					NullReferenceException raised = Assert.Throws<NullReferenceException>(call);
					Assert.AreEqual("", raised.Message);
				}
			}
		}
	}
}
