using System.Collections.Generic;
using VorlanEngine;

// Script classes of the physics message tests (Managed/Tests/
// PhysicsMessageTests.cs), in the global namespace like a game's scripts.

// One physics message as a script received it.
public class PhysicsMessage
{
	public string message;
	public string receiver;
	public Collision collision;
	public Collider collider;

	public override string ToString()
	{
		string other = collision != null ? (collision.collider != null ? collision.collider.name : "null") : (collider != null ? collider.name : "null");
		return message + " " + receiver + "<-" + other;
	}
}

// Records every collision and trigger message in one list shared by all
// instances, in the order they arrive.
public class PhysicsMessageRecorder : MonoBehaviour
{
	public static readonly List<PhysicsMessage> received = new List<PhysicsMessage>();

	protected void Record(string message, Collision collision, Collider collider)
	{
		PhysicsMessage m = new PhysicsMessage();
		m.message = message;
		m.receiver = name;
		m.collision = collision;
		m.collider = collider;
		received.Add(m);
	}

	protected virtual void OnCollisionEnter(Collision collision) { Record("OnCollisionEnter", collision, null); }
	protected virtual void OnCollisionStay(Collision collision) { Record("OnCollisionStay", collision, null); }
	protected virtual void OnCollisionExit(Collision collision) { Record("OnCollisionExit", collision, null); }
	protected virtual void OnTriggerEnter(Collider other) { Record("OnTriggerEnter", null, other); }
	protected virtual void OnTriggerStay(Collider other) { Record("OnTriggerStay", null, other); }
	protected virtual void OnTriggerExit(Collider other) { Record("OnTriggerExit", null, other); }
}

// Destroys, on its first collision or trigger message, the object that the
// test names: its own or the other's game object, collider or body.
public class PhysicsDestroyer : PhysicsMessageRecorder
{
	public static string what;
	public static bool immediately;
	bool done;

	void Act(Collider other)
	{
		if (done)
			return;
		done = true;
		Object target = null;
		if (what == "other game object") target = other.gameObject;
		else if (what == "other collider") target = other;
		else if (what == "other body") target = other.attachedRigidbody;
		else if (what == "own game object") target = gameObject;
		else if (what == "own collider") target = collider;
		else if (what == "own body") target = rigidbody;
		if (immediately)
			Object.INTERNAL_CALL_DestroyImmediate(target, false);
		else
			Object.Destroy(target);
	}

	protected override void OnCollisionEnter(Collision collision)
	{
		base.OnCollisionEnter(collision);
		Act(collision.collider);
	}

	protected override void OnTriggerEnter(Collider other)
	{
		base.OnTriggerEnter(other);
		Act(other);
	}
}

// Records each "OnControllerColliderHit" (Managed/Tests/
// CharacterControllerTests.cs); asks for a push when the test says so, and
// on its first hit may destroy, immediately, what the test names.
public class ControllerHitRecorder : MonoBehaviour
{
	public static readonly List<ControllerColliderHit> received = new List<ControllerColliderHit>();
	public static readonly List<string> names = new List<string>();
	public static bool push;
	public static string destroy;

	void OnControllerColliderHit(ControllerColliderHit hit)
	{
		received.Add(hit);
		names.Add(hit.collider != null ? hit.collider.name : "null");
		hit.push = push;
		string what = destroy;
		destroy = null;
		Object target = null;
		if (what == "own game object") target = gameObject;
		else if (what == "controller") target = hit.controller;
		else if (what == "hit game object") target = hit.collider.gameObject;
		else if (what == "hit collider") target = hit.collider;
		if (target != null)
			Object.INTERNAL_CALL_DestroyImmediate(target, false);
	}
}
