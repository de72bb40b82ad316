using System;
using System.Collections.Generic;
using VorlanEngine;

namespace VorlanTests
{
	// Script components as the player runs them: their life cycle over real
	// frames (1/60 s each, the fixed step 0.02 s), messages, delayed invokes,
	// deferred and immediate destruction, component lookups and object
	// searches. The scripts are in Fixtures/BehaviourScripts.cs.
	public static class ScriptBehaviourTests
	{
		static string Join(List<string> items)
		{
			return string.Join(", ", items.ToArray());
		}

		static int Occurrences(string text, string part)
		{
			int count = 0;
			for (int at = text.IndexOf(part, StringComparison.Ordinal); at >= 0; at = text.IndexOf(part, at + part.Length, StringComparison.Ordinal))
				++count;
			return count;
		}

		[Test]
		public static void AwakeOnEnableAndStartComeFirstThenTheUpdatesWithFixedUpdateAtTheFixedSteps()
		{
			LifecycleScript.calls.Clear();
			using (TestScene scene = new TestScene())
			{
				scene.Create<LifecycleScript>("Lifecycle");
				Assert.AreEqual("Awake, OnEnable", Join(LifecycleScript.calls));

				List<string> expected = new List<string> { "Awake", "OnEnable" };
				int fixedSteps = 0;
				for (int frame = 1; frame <= 3; ++frame)
				{
					Native.RunFrames(1);
					if (frame == 1)
						expected.Add("Start");
					for (int step = 0; step < Native.FixedStepsInLastFrame(); ++step)
						expected.Add("FixedUpdate");
					fixedSteps += Native.FixedStepsInLastFrame();
					expected.Add("Update " + frame);
					expected.Add("LateUpdate " + frame);
				}
				Assert.AreEqual(Join(expected), Join(LifecycleScript.calls));
				Assert.IsTrue(fixedSteps > 0, "some fixed steps were taken in 3 frames of 1/60 s");
			}
		}

		[Test]
		public static void DisablingAndDestroyingSayOnDisableAndOnDestroyOnceEach()
		{
			using (TestScene scene = new TestScene())
			{
				// Disabled, then destroyed: OnDisable, then OnDestroy alone.
				LifecycleScript disabled = scene.Create<LifecycleScript>("Disabled");
				Native.RunFrames(1);
				LifecycleScript.calls.Clear();
				Native.SetEnabled(disabled, false);
				Native.SetEnabled(disabled, false);
				Native.RunFrames(2);
				Assert.AreEqual("OnDisable", Join(LifecycleScript.calls));
				Native.Destroy(disabled.gameObject, 0.0f);
				Native.RunFrames(1);
				Assert.AreEqual("OnDisable, OnDestroy", Join(LifecycleScript.calls));
				Assert.IsFalse(Native.IsAlive(disabled), "destroyed");

				// Destroyed while it runs: OnDisable and OnDestroy once each,
				// and nothing after.
				LifecycleScript running = scene.Create<LifecycleScript>("Running");
				Native.RunFrames(1);
				LifecycleScript.calls.Clear();
				Native.DestroyImmediate(running.gameObject);
				Native.RunFrames(2);
				Assert.AreEqual("OnDisable, OnDestroy", Join(LifecycleScript.calls));

				// Enabled again: OnEnable, but neither Awake nor Start again.
				LifecycleScript again = scene.Create<LifecycleScript>("Again");
				Native.RunFrames(1);
				Native.SetEnabled(again, false);
				LifecycleScript.calls.Clear();
				Native.SetEnabled(again, true);
				Native.RunFrames(1);
				List<string> expected = new List<string> { "OnEnable" };
				for (int step = 0; step < Native.FixedStepsInLastFrame(); ++step)
					expected.Add("FixedUpdate");
				expected.Add("Update 2");
				expected.Add("LateUpdate 2");
				Assert.AreEqual(Join(expected), Join(LifecycleScript.calls));
			}
		}

		[Test]
		public static void AnAwakeThatDisablesTheScriptKeepsOnEnableStartAndUpdateFromRunning()
		{
			DisablingAwakeScript.calls.Clear();
			using (TestScene scene = new TestScene())
			{
				DisablingAwakeScript script = scene.Create<DisablingAwakeScript>("Shy");
				Native.RunFrames(2);
				Assert.AreEqual("Awake", Join(DisablingAwakeScript.calls));
				Assert.IsFalse(Native.GetEnabled(script), "disabled by its Awake");
			}
		}

		[Test]
		public static void AnUpdateWrittenAsACoroutineIsReportedAndNeverCalled()
		{
			Native.BeginConsoleCapture();
			Native.RegisterScript("CoroutineUpdateScript");
			string console = Native.EndConsoleCapture();
			Assert.StartsWith("Script error: Update() can not be a coroutine. (Filename: Runtime/Mono/MonoScript.cpp Line: ", console);

			CoroutineUpdateScript.updates = 0;
			using (TestScene scene = new TestScene())
			{
				scene.Create<CoroutineUpdateScript>("Coroutine");
				Native.RunFrames(2);
				Assert.AreEqual(0, CoroutineUpdateScript.updates);
			}
		}

		[Test]
		public static void DestroyInsideAMethodLeavesTheObjectAliveUntilTheDelayedCallsRun()
		{
			using (TestScene scene = new TestScene())
			{
				// Made first: of two run-time behaviours the newer is updated
				// first, so the witness runs after the destroyer in the pass.
				WitnessScript witness = scene.Create<WitnessScript>("Witness");
				SelfDestroyingScript doomed = scene.Create<SelfDestroyingScript>("Doomed");
				GameObject doomedObject = doomed.gameObject;
				witness.watched = doomedObject;

				Native.RunFrames(1);
				Assert.IsTrue(doomed.destroyed, "Destroy was called");
				Assert.IsTrue(doomed.aliveAfterDestroy, "alive for the rest of the method");
				Assert.AreEqual(1, witness.aliveInUpdate.Count);
				Assert.IsTrue(witness.aliveInUpdate[0], "alive for the rest of the pass");
				Assert.IsFalse(Native.IsAlive(doomedObject), "destroyed by the end of the frame");
				Assert.IsFalse(Native.IsAlive(doomed), "its script too");
			}
		}

		// Each call came in the first frame at or after its due time. A due
		// time can fall on a frame's time (both are the start plus whole
		// frames), where rounding decides between that frame and the next:
		// within 0.0005 s either is right. A call belongs to the frame whose
		// time it read, to within the same 0.0005 s: the clock's absolute
		// value depends on the frames earlier tests ran.
		static void AssertDueFrames(List<float> calls, List<float> frameTimes, float first, float rate, int count)
		{
			Assert.AreEqual(count, calls.Count);
			for (int i = 0; i < calls.Count; ++i)
			{
				float due = first + rate * i;
				int frame = frameTimes.FindIndex(t => Math.Abs(t - calls[i]) < 0.0005f);
				Assert.IsTrue(frame > 0, "called in a frame of the run: " + calls[i]);
				Assert.IsTrue(calls[i] >= due - 0.0005f, "not before it was due: " + calls[i] + " for " + due);
				Assert.IsTrue(frameTimes[frame - 1] < due + 0.0005f, "in the first frame it was due: " + calls[i] + " for " + due);
			}
		}

		[Test]
		public static void InvokeAndInvokeRepeatingCallAtTheirTimesOnAFixedClock()
		{
			using (TestScene scene = new TestScene())
			{
				InvokeScript script = scene.Create<InvokeScript>("Invoker");
				Native.RunFrames(1);
				float start = Time.time;
				Native.Invoke(script, "Once", 2.0f, 0.0f);
				Native.Invoke(script, "Repeated", 2.0f, 0.5f);
				Native.Invoke(script, "NoSuchMethod", 0.0f, 0.0f);
				Assert.IsTrue(Native.IsInvoking(script, "Once"), "Once is pending");
				Assert.IsTrue(Native.IsInvoking(script, null), "something is pending");
				Assert.IsTrue(script.once.Count == 0, "nothing runs inside the call");

				List<float> frameTimes = new List<float> { start };
				Native.BeginConsoleCapture();
				while (Time.time < start + 3.9f)
				{
					Native.RunFrames(1);
					frameTimes.Add(Time.time);
				}
				string console = Native.EndConsoleCapture();
				AssertDueFrames(script.once, frameTimes, start + 2.0f, 0.0f, 1);
				AssertDueFrames(script.repeated, frameTimes, start + 2.0f, 0.5f, 4);
				Assert.IsFalse(Native.IsInvoking(script, "Once"), "Once ran");
				Assert.IsTrue(Native.IsInvoking(script, null), "the repeating one goes on");
				Assert.IsFalse(console.Contains("NoSuchMethod"), "an invoke of a missing method is dropped silently");

				// A disabled script is still invoked; cancelling ends it.
				Native.SetEnabled(script, false);
				Native.RunFrames(40);
				Assert.AreEqual(6, script.repeated.Count);
				Native.CancelInvoke(script, "Repeated");
				Assert.IsFalse(Native.IsInvoking(script, null), "cancelled");
				Native.RunFrames(40);
				Assert.AreEqual(6, script.repeated.Count);
			}
		}

		[Test]
		public static void ARepeatRateThatIsNeitherZeroNorAboveTheMinimumRaises()
		{
			using (TestScene scene = new TestScene())
			{
				InvokeScript script = scene.Create<InvokeScript>("Invoker");
				foreach (float rate in new float[] { 0.00001f, -1.0f, 0.000005f })
				{
					VorlanException raised = Assert.Throws<VorlanException>(() => Native.Invoke(script, "Repeated", 1.0f, rate));
					Assert.AreEqual("Invoke repeat rate has to be larger than 0.00001F)", raised.Message);
				}
				Assert.IsFalse(Native.IsInvoking(script, null), "nothing was scheduled");
				Native.Invoke(script, "Repeated", 0.0f, 0.00002f);
				Native.Invoke(script, "Once", 0.0f, 0.0f);
				Assert.IsTrue(Native.IsInvoking(script, "Repeated"), "0.00002 repeats");
				Native.RunFrames(1);
				Assert.AreEqual(1, script.once.Count);
				Native.CancelInvoke(script, null);
				Assert.IsFalse(Native.IsInvoking(script, null), "every invoke cancelled");
			}
		}

		[Test]
		public static void AThrowingUpdateIsLoggedWithItsLocationEveryFrameAndTheOthersGoOn()
		{
			using (TestScene scene = new TestScene())
			{
				CountingScript before = scene.Create<CountingScript>("Before");
				ThrowingScript thrower = scene.Create<ThrowingScript>("Thrower");
				CountingScript after = scene.Create<CountingScript>("After");
				Native.BeginConsoleCapture();
				Native.RunFrames(3);
				string console = Native.EndConsoleCapture();

				Assert.AreEqual(3, before.updates);
				Assert.AreEqual(3, after.updates);
				Assert.AreEqual(3, thrower.updates);
				Assert.AreEqual(3, Occurrences(console, "System.InvalidOperationException: Update failed on purpose"));
				Assert.AreEqual(3, Occurrences(console, "(Filename: Managed/Tests/Fixtures/BehaviourScripts.cs Line: " + thrower.throwLine + ")"));
				Assert.AreEqual(3, Occurrences(console, "ThrowingScript.Update () (at Managed/Tests/Fixtures/BehaviourScripts.cs:"));
				// The engine's own loop over the scripts is not part of it.
				Assert.IsFalse(console.Contains("ScriptPass"), "no engine frame in the trace");
			}
		}

		[Test]
		public static void ACollectionInTheMiddleOfThePassLeavesEveryScriptReachable()
		{
			using (TestScene scene = new TestScene())
			{
				CountingScript before = scene.Create<CountingScript>("Before");
				CollectingScript collecting = scene.Create<CollectingScript>("Collecting");
				CountingScript after = scene.Create<CountingScript>("After");
				Native.RunFrames(4);
				Assert.AreEqual(4, before.updates);
				Assert.AreEqual(4, collecting.updates);
				Assert.AreEqual(4, after.updates);
			}
		}

		[Test]
		public static void DestroyingAnObjectAgainFromItsOwnDestructionIsIgnored()
		{
			DestroyAgainScript.calls.Clear();
			using (TestScene scene = new TestScene())
			{
				DestroyAgainScript script = scene.Create<DestroyAgainScript>("Twice");
				GameObject go = script.gameObject;
				Native.RunFrames(1);
				Native.DestroyImmediate(go);
				Assert.AreEqual("OnDisable, OnDestroy", Join(DestroyAgainScript.calls));
				Assert.IsFalse(Native.IsAlive(go), "destroyed once");
				Assert.IsFalse(Native.IsAlive(script), "its script too");

				// The component alone: its OnDisable destroys its game object
				// (and so the component) before the component is removed.
				DestroyAgainScript.calls.Clear();
				DestroyAgainScript component = scene.Create<DestroyAgainScript>("Component");
				GameObject holder = component.gameObject;
				Native.RunFrames(1);
				Native.DestroyImmediate(component);
				Assert.AreEqual("OnDisable, OnDestroy", Join(DestroyAgainScript.calls));
				Assert.IsFalse(Native.IsAlive(holder), "its game object is gone");
				Assert.IsFalse(Native.IsAlive(component), "destroyed once");
				Native.RunFrames(1);
			}
		}

		[Test]
		public static void UpdatesRunInTheManagersOrderNewestFirst()
		{
			CountingScript.order.Clear();
			using (TestScene scene = new TestScene())
			{
				scene.Create<CountingScript>("A").label = "A";
				scene.Create<CountingScript>("B").label = "B";
				scene.Create<CountingScript>("C").label = "C";
				Native.RunFrames(2);
				Assert.AreEqual("C, B, A, C, B, A", Join(CountingScript.order));
			}
		}

		[Test]
		public static void DestroyingOthersOrItselfInsideAMessageLeavesTheDeliveryWhole()
		{
			using (TestScene scene = new TestScene())
			{
				GameObject go = scene.Create("Receivers");
				ReceiverScript first = scene.Add<ReceiverScript>(go);
				first.label = "a";
				DestroyingReceiverScript destroyer = scene.Add<DestroyingReceiverScript>(go);
				ReceiverScript second = scene.Add<ReceiverScript>(go);
				second.label = "b";
				ReceiverScript third = scene.Add<ReceiverScript>(go);
				third.label = "c";
				destroyer.targets = new VorlanEngine.Object[] { third, destroyer };

				ReceiverScript.received.Clear();
				Assert.IsTrue(Native.SendMessage(go, "Ping", null), "received");
				Assert.AreEqual("a.Ping, destroyer.Ping, b.Ping", Join(ReceiverScript.received));
				Assert.IsFalse(Native.IsAlive(third), "destroyed before its turn");
				Assert.IsFalse(Native.IsAlive(destroyer), "destroyed itself");

				ReceiverScript.received.Clear();
				Native.SendMessage(go, "Ping", null);
				Assert.AreEqual("a.Ping, b.Ping", Join(ReceiverScript.received));

				// A receiver that destroys its game object ends the delivery.
				GameObject doomed = scene.Create("Doomed");
				scene.Add<ReceiverScript>(doomed).label = "x";
				scene.Add<DestroyingReceiverScript>(doomed).targets = new VorlanEngine.Object[] { doomed };
				scene.Add<ReceiverScript>(doomed).label = "y";
				ReceiverScript.received.Clear();
				Assert.IsTrue(Native.SendMessage(doomed, "Ping", null), "received");
				Assert.AreEqual("x.Ping, destroyer.Ping", Join(ReceiverScript.received));
				Assert.IsFalse(Native.IsAlive(doomed), "destroyed");
			}
		}

		[Test]
		public static void MessagesReachEnabledAndDisabledScriptsOfActiveObjectsWithTheirArgument()
		{
			using (TestScene scene = new TestScene())
			{
				ReceiverScript receiver = scene.Create<ReceiverScript>("Receiver");
				receiver.label = "r";
				GameObject go = receiver.gameObject;

				ReceiverScript.received.Clear();
				Native.SendMessage(go, "Hit", 2.5f);
				Native.SendMessage(go, "Hit", 3);
				Native.SendMessage(go, "Count", 2.7f);
				Native.SendMessage(go, "Count", -2.7);
				Native.SetEnabled(receiver, false);
				Native.SendMessage(go, "Ping", null);
				Assert.AreEqual("r.Hit 2.5, r.Hit 3, r.Count 2, r.Count -2, r.Ping", Join(ReceiverScript.received));

				ReceiverScript.received.Clear();
				Native.BeginConsoleCapture();
				Assert.IsFalse(Native.SendMessage(go, "NoReceiver", null), "nobody has the method");
				Native.SetActive(go, false);
				Assert.IsFalse(Native.SendMessage(go, "Ping", null), "an inactive object receives nothing");
				string console = Native.EndConsoleCapture();
				Assert.AreEqual(0, ReceiverScript.received.Count);
				Assert.AreEqual("", console);
			}
		}

		[Test]
		public static void BroadcastGoesDownDepthFirstAndUpwardsClimbsToTheRoot()
		{
			using (TestScene scene = new TestScene())
			{
				ReceiverScript root = scene.Create<ReceiverScript>("Root");
				root.label = "root";
				ReceiverScript child = scene.Create<ReceiverScript>("Child");
				child.label = "child";
				ReceiverScript grandchild = scene.Create<ReceiverScript>("Grandchild");
				grandchild.label = "grandchild";
				ReceiverScript sibling = scene.Create<ReceiverScript>("Sibling");
				sibling.label = "sibling";
				Native.SetParent(child.gameObject, root.gameObject);
				Native.SetParent(grandchild.gameObject, child.gameObject);
				Native.SetParent(sibling.gameObject, root.gameObject);

				ReceiverScript.received.Clear();
				Assert.IsTrue(Native.BroadcastMessage(root.gameObject, "Ping", null), "received");
				Assert.AreEqual("root.Ping, child.Ping, grandchild.Ping, sibling.Ping", Join(ReceiverScript.received));

				ReceiverScript.received.Clear();
				Assert.IsTrue(Native.SendMessageUpwards(grandchild.gameObject, "Ping", null), "received");
				Assert.AreEqual("grandchild.Ping, child.Ping, root.Ping", Join(ReceiverScript.received));
			}
		}

		[Test]
		public static void ComponentsAreFoundByEngineClassByScriptClassAndByName()
		{
			using (TestScene scene = new TestScene())
			{
				GameObject go = scene.Create("Holder");
				CountingScript first = scene.Add<CountingScript>(go);
				CountingScript second = scene.Add<CountingScript>(go);
				ReceiverScript receiver = scene.Add<ReceiverScript>(go);

				Assert.AreSame(first, Native.GetComponent(go, typeof(CountingScript)));
				Assert.AreSame(receiver, Native.GetComponent(go, typeof(ReceiverScript)));
				Assert.AreSame(first, Native.GetComponent(go, typeof(MonoBehaviour)));
				Assert.AreSame(first, Native.GetComponentByName(go, "CountingScript"));
				Transform transform = (Transform)Native.GetComponent(go, typeof(Transform));
				Assert.AreSame(transform, Native.GetComponentByName(go, "Transform"));
				Assert.AreSame(transform, first.transform);
				Assert.IsNull(Native.GetComponent(go, typeof(Camera)));
				Assert.IsNull(Native.GetComponentByName(go, "NoSuchThing"));

				Component[] counting = Native.GetComponents(go, typeof(CountingScript));
				Assert.AreEqual(2, counting.Length);
				Assert.AreSame(first, counting[0]);
				Assert.AreSame(second, counting[1]);
				Assert.AreEqual(typeof(Component[]), counting.GetType());
				Assert.AreEqual(4, Native.GetComponents(go, typeof(Component)).Length);
				Assert.IsNull(Native.GetComponents(go, null));
			}
		}

		[Test]
		public static void ObjectSearchesFindScriptsOfTheirClassAndEveryObjectOfAnEngineClass()
		{
			using (TestScene scene = new TestScene())
			{
				// More objects than a search once held on the stack.
				const int count = 400;
				for (int i = 0; i < count; ++i)
					scene.Create("Many " + i);
				CountingScript counting = scene.Create<CountingScript>("Counting");
				scene.Create<ReceiverScript>("Receiver");

				VorlanEngine.Object[] scripts = Native.FindObjectsOfType(typeof(CountingScript), 1);
				Assert.AreEqual(typeof(CountingScript[]), scripts.GetType());
				Assert.AreEqual(1, scripts.Length);
				Assert.AreSame(counting, scripts[0]);

				VorlanEngine.Object[] gameObjects = Native.FindObjectsOfType(typeof(GameObject), 1);
				int many = 0;
				foreach (VorlanEngine.Object found in gameObjects)
				{
					Assert.IsNotNull(found);
					if (found.name.StartsWith("Many ", StringComparison.Ordinal))
						++many;
				}
				Assert.AreEqual(count, many);

				Native.SetActive(counting.gameObject, false);
				Assert.AreEqual(0, Native.FindObjectsOfType(typeof(CountingScript), 1).Length);
				Assert.AreEqual(1, Native.FindObjectsOfType(typeof(CountingScript), 2).Length);

				Native.BeginConsoleCapture();
				Assert.IsNull(Native.FindObjectsOfType(typeof(string), 1));
				string console = Native.EndConsoleCapture();
				Assert.StartsWith("FindAllObjectsOfType: The type has to be derived from Object. Type is String. (Filename: Runtime/Mono/MonoExportUtility.cpp", console);
			}
		}
	}
}
