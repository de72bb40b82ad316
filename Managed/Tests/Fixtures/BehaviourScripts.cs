using System;
using System.Collections;
using System.Collections.Generic;
using VorlanEngine;
using VorlanTests;

// Script classes for the script-behaviour tests
// (Managed/Tests/ScriptBehaviourTests.cs and the native script-host tests).
// They live in the global namespace, like the game's scripts, so that the
// engine finds them by class name. Each records what reached it.

public class LifecycleScript : MonoBehaviour
{
	public static List<string> calls = new List<string>();
	int updates;

	void Awake()
	{
		calls.Add("Awake");
	}

	void OnEnable()
	{
		calls.Add("OnEnable");
	}

	void Start()
	{
		calls.Add("Start");
	}

	void FixedUpdate()
	{
		calls.Add("FixedUpdate");
	}

	void Update()
	{
		++updates;
		calls.Add("Update " + updates);
	}

	void LateUpdate()
	{
		calls.Add("LateUpdate " + updates);
	}

	void OnDisable()
	{
		calls.Add("OnDisable");
	}

	void OnDestroy()
	{
		calls.Add("OnDestroy");
	}
}

// "Awake" and "Start" without "OnEnable".
public class WaitingAwakeScript : MonoBehaviour
{
	public static List<string> calls = new List<string>();

	void Awake()
	{
		calls.Add("Awake");
	}

	void Start()
	{
		calls.Add("Start");
	}
}

// Update written as a coroutine: the engine refuses it.
public class CoroutineUpdateScript : MonoBehaviour
{
	public static int updates;

	IEnumerator Update()
	{
		++updates;
		yield return null;
	}
}

// Counts its updates; the whole order of one frame's updates is recorded.
public class CountingScript : MonoBehaviour
{
	public static List<string> order = new List<string>();
	public int updates;
	public string label = "";

	void Update()
	{
		++updates;
		order.Add(label);
	}
}

public class ThrowingScript : MonoBehaviour
{
	public int updates;
	// The source line of the throw.
	public int throwLine;

	void Update()
	{
		++updates;
		Fail();
	}

	void Fail()
	{
		throwLine = new System.Diagnostics.StackFrame(0, true).GetFileLineNumber() + 1;
		throw new InvalidOperationException("Update failed on purpose");
	}
}

// Destroys its game object (deferred) in its first update and checks that
// it is still alive for the rest of that update; a witness called later in
// the same pass sees it alive too.
public class SelfDestroyingScript : MonoBehaviour
{
	public bool destroyed;
	public bool aliveAfterDestroy;

	void Update()
	{
		if (destroyed)
			return;
		destroyed = true;
		Native.Destroy(gameObject, 0.0f);
		aliveAfterDestroy = Native.IsAlive(gameObject) && Native.IsAlive(this);
	}
}

public class WitnessScript : MonoBehaviour
{
	public VorlanEngine.Object watched;
	public List<bool> aliveInUpdate = new List<bool>();

	void Update()
	{
		aliveInUpdate.Add(Native.IsAlive(watched));
	}
}

// Records the time of each invoked call.
public class InvokeScript : MonoBehaviour
{
	public List<float> once = new List<float>();
	public List<float> repeated = new List<float>();

	void Once()
	{
		once.Add(Time.time);
	}

	void Repeated()
	{
		repeated.Add(Time.time);
	}
}

// Records the messages it receives.
public class ReceiverScript : MonoBehaviour
{
	public static List<string> received = new List<string>();
	public string label = "";

	void Ping()
	{
		received.Add(label + ".Ping");
	}

	void Hit(float damage)
	{
		received.Add(label + ".Hit " + damage);
	}

	void Count(int value)
	{
		received.Add(label + ".Count " + value);
	}
}

// On "Ping", destroys at once the objects it was given, itself among them.
public class DestroyingReceiverScript : MonoBehaviour
{
	public VorlanEngine.Object[] targets = new VorlanEngine.Object[0];

	void Ping()
	{
		ReceiverScript.received.Add("destroyer.Ping");
		foreach (VorlanEngine.Object target in targets)
			Native.DestroyImmediate(target);
	}
}

// Disables itself in Awake: OnEnable never runs, Start is not queued.
public class DisablingAwakeScript : MonoBehaviour
{
	public static List<string> calls = new List<string>();

	void Awake()
	{
		calls.Add("Awake");
		Native.SetEnabled(this, false);
	}

	void OnEnable()
	{
		calls.Add("OnEnable");
	}

	void Start()
	{
		calls.Add("Start");
	}

	void Update()
	{
		calls.Add("Update");
	}
}

// Collects the managed heap in the middle of the update pass.
public class CollectingScript : MonoBehaviour
{
	public int updates;

	void Update()
	{
		++updates;
		Native.CollectGarbage();
	}
}

// Destroys its game object, and itself, at once from its own OnDisable and
// OnDestroy: the engine is destroying them already.
public class DestroyAgainScript : MonoBehaviour
{
	public static List<string> calls = new List<string>();

	void OnDisable()
	{
		calls.Add("OnDisable");
		Native.DestroyImmediate(gameObject);
		Native.DestroyImmediate(this);
	}

	void OnDestroy()
	{
		calls.Add("OnDestroy");
		Native.DestroyImmediate(gameObject);
		Native.DestroyImmediate(this);
	}
}
