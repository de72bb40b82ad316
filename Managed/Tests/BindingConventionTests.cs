using System;
using System.Reflection;
using System.Runtime.Serialization;
using VorlanEngine;

namespace VorlanTests
{
	// What every binding does with the wrappers it is given, and the calls
	// whose bindings are not built yet.
	public static class BindingConventionTests
	{
		static readonly FieldInfo instanceIDField = typeof(VorlanEngine.Object).GetField("m_InstanceID", BindingFlags.Instance | BindingFlags.NonPublic);

		// A wrapper of class T that names the instance ID but caches no
		// pointer, as a script could make one.
		static T WrapperNaming<T>(int instanceID) where T : VorlanEngine.Object
		{
			T wrapper = (T)FormatterServices.GetUninitializedObject(typeof(T));
			instanceIDField.SetValue(wrapper, instanceID);
			return wrapper;
		}

		[Test]
		public static void AWrapperOfNoObjectOrOfADestroyedOneRaisesAnEmptyNullReference()
		{
			int id = Native.CreateEngineObject("Transform");
			Transform destroyed = (Transform)Native.WrapperOf(id);
			Native.DestroyEngineObject(id);
			Transform[] wrappers = { WrapperNaming<Transform>(0), destroyed };
			foreach (Transform wrapper in wrappers)
			{
				NullReferenceException raised = Assert.Throws<NullReferenceException>(delegate { Vector3 unused = wrapper.position; });
				Assert.AreEqual("", raised.Message);
			}
		}

		[Test]
		public static void AWrapperNamingAnObjectOfAnotherClassRaisesInsteadOfMisreadingIt()
		{
			int camera = Native.CreateEngineObject("Camera");
			Transform wrapper = WrapperNaming<Transform>(camera);
			VorlanException raised = Assert.Throws<VorlanException>(delegate { Vector3 unused = wrapper.position; });
			Assert.AreEqual("Expected an object of class Transform, but the object is of class Camera.", raised.Message);
			Native.DestroyEngineObject(camera);
		}

		[Test]
		public static void ACallWhoseBindingsAreNotBuiltRaisesNamingIt()
		{
			Transform transform = (Transform)Native.WrapperOf(Native.CreateEngineObject("Transform"));
			Vector3 point = new Vector3(1, 2, 3);
			int controllerID = Native.CreateEngineObject("CharacterController");
			CharacterController controller = (CharacterController)Native.WrapperOf(controllerID);
			int wheelID = Native.CreateEngineObject("WheelCollider");
			WheelCollider wheel = (WheelCollider)Native.WrapperOf(wheelID);
			// Results of every kind still unbuilt: a struct in registers, an
			// int, a bool, a struct in memory; a value type by reference.
			Action[] calls = {
				delegate { Vector3 unused = controller.velocity; },
				delegate { int unused = controller.collisionFlags; },
				delegate { bool unused = controller.isGrounded; },
				delegate { WheelFrictionCurve unused = wheel.forwardFriction; },
				delegate { controller.INTERNAL_CALL_Move(ref point); },
			};
			string[] names = {
				"VorlanEngine.CharacterController::get_velocity",
				"VorlanEngine.CharacterController::get_collisionFlags",
				"VorlanEngine.CharacterController::get_isGrounded",
				"VorlanEngine.WheelCollider::get_forwardFriction",
				"VorlanEngine.CharacterController::INTERNAL_CALL_Move",
			};
			for (int i = 0; i < calls.Length; ++i)
			{
				VorlanException raised = Assert.Throws<VorlanException>(calls[i]);
				Assert.AreEqual("The internal call " + names[i] + " is not implemented yet.", raised.Message);
			}
			// The script goes on: a built call after them works.
			Assert.AreEqual(0.0f, transform.position.z);
			Native.DestroyEngineObject(transform.GetHashCode());
			Native.DestroyEngineObject(controllerID);
			Native.DestroyEngineObject(wheelID);
		}
	}
}
