using System;
using System.Reflection;
using System.Runtime.Serialization;
using VorlanEngine;

namespace VorlanTests
{
	// What every binding does with the wrappers it is given.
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
	}
}
