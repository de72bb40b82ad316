using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using VorlanEngine;

namespace VorlanTests
{
	// Script classes for the native script-host tests (Runtime/Mono/
	// MonoScriptTests.cpp, MonoBehaviourTests.cpp, ScriptPassRunnerTests.cpp):
	// method tables, signature checks, message arguments and update passes.

	public class StartCoroutineScript : MonoBehaviour
	{
		IEnumerator Start()
		{
			yield return null;
		}

		void Update()
		{
		}
	}

	public class UpdateCoroutineScript : MonoBehaviour
	{
		IEnumerator Update()
		{
			yield return null;
		}
	}

	public class RenderObjectQueueScript : MonoBehaviour
	{
		void OnRenderObject(int queue)
		{
		}
	}

	public class RenderObjectFloatScript : MonoBehaviour
	{
		void OnRenderObject(float queue)
		{
		}
	}

	public class RenderObjectTwoScript : MonoBehaviour
	{
		void OnRenderObject(int a, int b)
		{
		}
	}

	public class RenderImageOneScript : MonoBehaviour
	{
		void OnRenderImage(RenderTexture source)
		{
		}
	}

	public class AwakeWithParameterScript : MonoBehaviour
	{
		void Awake(int value)
		{
		}
	}

	public class CollisionScript : MonoBehaviour
	{
		void OnCollisionEnter(Collision collision)
		{
		}

		void OnCollisionStay(object collision)
		{
		}

		void OnWillRenderObject()
		{
		}
	}

	public class CollisionIntScript : MonoBehaviour
	{
		void OnCollisionEnter(int collision)
		{
		}
	}

	public class CollisionTwoScript : MonoBehaviour
	{
		void OnCollisionExit(Collision a, Collision b)
		{
		}
	}

	public class WillRenderWithParameterScript : MonoBehaviour
	{
		void OnWillRenderObject(int value)
		{
		}
	}

	public class LevelFloatScript : MonoBehaviour
	{
		void OnLevelWasLoaded(float level)
		{
		}
	}

	public class BaseUpdateScript : MonoBehaviour
	{
		public void Update()
		{
		}

		public void Helper()
		{
		}
	}

	public class DerivedUpdateScript : BaseUpdateScript
	{
		public new void Update()
		{
		}
	}

	public abstract class AbstractBehaviourScript : MonoBehaviour
	{
		void Update()
		{
		}
	}

	// Records the arguments of the engine messages it handles.
	public class MessageArgumentScript : MonoBehaviour
	{
		public static List<string> received = new List<string>();

		void OnApplicationPause(bool paused)
		{
			received.Add("OnApplicationPause " + paused);
		}

		void OnLevelWasLoaded(int level)
		{
			received.Add("OnLevelWasLoaded " + level);
		}

		void OnJointBreak(float force)
		{
			received.Add("OnJointBreak " + force.ToString(System.Globalization.CultureInfo.InvariantCulture));
		}

		void OnParticleCollision(GameObject other)
		{
			received.Add("OnParticleCollision " + (other != null ? other.GetType().Name : "null"));
		}

		void OnControllerColliderHit(CallTarget hit)
		{
			received.Add("OnControllerColliderHit " + (hit != null ? hit.GetType().Name : "null"));
		}

		void OnApplicationQuit()
		{
			received.Add("OnApplicationQuit");
		}
	}

	// A handler that accepts any managed object by its declaration but takes
	// a primitive: the engine must not feed it the object.
	public class PrimitiveHitScript : MonoBehaviour
	{
		public static List<string> received = new List<string>();

		void OnControllerColliderHit(int hit)
		{
			received.Add("OnControllerColliderHit " + hit);
		}
	}

	// Registers with the render and GUI services when it runs.
	public class RenderHooksScript : MonoBehaviour
	{
		public static List<string> received = new List<string>();

		[RenderBeforeQueues(1000, 3000)]
		void OnRenderObject(int queue)
		{
			received.Add("OnRenderObject " + queue);
		}

		void OnGUI()
		{
		}

		void OnRenderImage(RenderTexture source, RenderTexture destination)
		{
		}
	}

	public class PreCullScript : MonoBehaviour
	{
		void OnPreCullObject()
		{
		}
	}

	// Counts the engine's calls of its Reset.
	public class ResettingScript : MonoBehaviour
	{
		public static int resets;

		void Reset()
		{
			++resets;
		}
	}

	// A scriptable object that records its Awake.
	public class AwakeAsset : ScriptableObject
	{
		public static int awakes;

		void Awake()
		{
			++awakes;
		}
	}

	// The order in which an update pass reached scripts and native
	// behaviours: the native test records both through PassLog.Record, and
	// acts there on what a script does during the pass.
	public static class PassLog
	{
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void Record(string entry);
	}

	public class PassScript : MonoBehaviour
	{
		public string label = "";

		void Start()
		{
			PassLog.Record(label + ".Start");
		}

		void Update()
		{
			PassLog.Record(label + ".Update");
		}

		void LateUpdate()
		{
			PassLog.Record(label + ".LateUpdate");
		}
	}
}
