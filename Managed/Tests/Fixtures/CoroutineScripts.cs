using System;
using System.Collections;
using System.Collections.Generic;
using VorlanEngine;
using VorlanTests;

// Script classes for the coroutine tests (Managed/Tests/CoroutineTests.cs).
// They live in the global namespace, like the game's scripts. Each writes
// what happened, in order, to one shared log; the per-frame entry points
// write "FixedUpdate", "Update" and "LateUpdate" so that a test sees where
// in the frame a coroutine resumed.

public class CoroutineLog
{
	public static List<string> entries = new List<string>();

	public static void Add(string entry)
	{
		entries.Add(entry);
	}

	public static string Joined()
	{
		return string.Join(", ", entries.ToArray());
	}
}

// Writes its frame entry points, and carries the coroutines the tests start.
public class FrameScript : MonoBehaviour
{
	void FixedUpdate()
	{
		CoroutineLog.Add("FixedUpdate");
	}

	void Update()
	{
		CoroutineLog.Add("Update");
	}

	void LateUpdate()
	{
		CoroutineLog.Add("LateUpdate");
	}

	// Writes name, yields what it is given, writes name + " resumed".
	public IEnumerator YieldOnce(string name, object yielded)
	{
		CoroutineLog.Add(name);
		yield return yielded;
		CoroutineLog.Add(name + " resumed");
	}

	public IEnumerator AwaitDownload(WWW www)
	{
		CoroutineLog.Add("download");
		yield return www;
		CoroutineLog.Add("download resumed");
	}

	// Writes tag + " " + step each step, forever.
	public IEnumerator Ticker(string tag)
	{
		for (int step = 0;; ++step)
		{
			CoroutineLog.Add(tag + " " + step);
			yield return null;
		}
	}

	// Never yields: done within its start.
	public IEnumerator Immediate()
	{
		CoroutineLog.Add("immediate");
		yield break;
	}

	public IEnumerator Outer(string name, Coroutine inner)
	{
		CoroutineLog.Add(name + " waits");
		yield return inner;
		CoroutineLog.Add(name + " resumed");
	}

	public IEnumerator Inner()
	{
		CoroutineLog.Add("inner started");
		yield return null;
		CoroutineLog.Add("inner step");
		yield return null;
		CoroutineLog.Add("inner finished");
	}

	// Stops every "Ticker" started by name, then goes on itself.
	public IEnumerator StopTickersByName()
	{
		yield return null;
		INTERNAL_CALL_StopCoroutine("Ticker");
		CoroutineLog.Add("tickers stopped");
		yield return null;
		CoroutineLog.Add("stopper goes on");
	}

	// Stops every coroutine of the component, itself included.
	public IEnumerator StopEverything()
	{
		yield return null;
		INTERNAL_CALL_StopAllCoroutines();
		CoroutineLog.Add("all stopped");
		yield return null;
		CoroutineLog.Add("still running");
	}

	// Destroys its own component in its second step.
	public IEnumerator DestroySelf()
	{
		yield return null;
		Native.DestroyImmediate(this);
		CoroutineLog.Add("destroyed itself");
		yield return null;
		CoroutineLog.Add("ran after its destruction");
	}

	// One frame, then done.
	public IEnumerator OneFrame()
	{
		yield return null;
	}

	public IEnumerator Wait(float seconds)
	{
		yield return new WaitForSeconds(seconds);
	}

	// Sent as a message: a message handler that returns an enumerator runs
	// as a coroutine, stoppable by its name.
	IEnumerator Fade(string tag)
	{
		return Ticker(tag);
	}
}

// "Start" written as a coroutine.
public class CoroutineStartScript : MonoBehaviour
{
	IEnumerator Start()
	{
		CoroutineLog.Add("Start");
		yield return null;
		CoroutineLog.Add("Start resumed");
	}

	void Update()
	{
		CoroutineLog.Add("Update");
	}
}

// A coroutine that fails in its second step, in a method it calls.
public class FailingCoroutineScript : MonoBehaviour
{
	public int throwLine;

	public IEnumerator Failing()
	{
		yield return null;
		Fail();
		CoroutineLog.Add("after the failure");
	}

	void Fail()
	{
		throwLine = new System.Diagnostics.StackFrame(0, true).GetFileLineNumber() + 1;
		throw new InvalidOperationException("coroutine failed on purpose");
	}
}
