using System.Collections.Generic;
using VorlanEngine;

// Script classes of the particle collision tests (Managed/Tests/
// ParticleRendererBindingTests.cs).

// Records every "OnParticleCollision" as "receiver < other" by game object
// names.
public class ParticleCollisionRecorder : MonoBehaviour
{
	public static readonly List<string> received = new List<string>();

	protected virtual void OnParticleCollision(GameObject other)
	{
		received.Add(gameObject.name + " < " + (other != null ? other.name : "null"));
	}
}

// On its first message, destroys or deactivates the game object the test
// names: its own, the other one (the argument), or the test's next system.
public class ParticleCollisionDestroyer : ParticleCollisionRecorder
{
	public static string what;
	public static bool immediately;
	public static GameObject next;
	bool done;

	protected override void OnParticleCollision(GameObject other)
	{
		base.OnParticleCollision(other);
		if (done)
			return;
		done = true;
		GameObject target = what.EndsWith("own") ? gameObject : what.EndsWith("other") ? other : next;
		if (what.StartsWith("deactivate"))
			target.active = false;
		else if (immediately)
			Object.INTERNAL_CALL_DestroyImmediate(target, false);
		else
			Object.Destroy(target);
	}
}
