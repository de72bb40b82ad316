using System.Collections.Generic;
using VorlanEngine;

// Script classes of the joint tests (Managed/Tests/JointTests.cs), in the
// global namespace like a game's scripts.

// Records every "OnJointBreak" with its force; on the first one it destroys
// what the test names, or deactivates the game object it names.
public class JointBreakRecorder : MonoBehaviour
{
	public static readonly List<float> forces = new List<float>();
	public static readonly List<string> receivers = new List<string>();
	public static string destroy;
	public static GameObject deactivate;

	void OnJointBreak(float force)
	{
		forces.Add(force);
		receivers.Add(name);
		if (deactivate != null)
		{
			deactivate.active = false;
			deactivate = null;
		}
		Joint joint = (Joint)GetComponent(typeof(Joint));
		switch (destroy)
		{
		case "joint": Destroy(joint); break;
		case "own body": Destroy(rigidbody); break;
		case "connected body": Destroy(joint.connectedBody); break;
		case "own game object": Destroy(gameObject); break;
		case "connected game object": Destroy(joint.connectedBody.gameObject); break;
		}
		destroy = null;
	}
}
