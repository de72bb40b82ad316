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
			int rendererID = Native.CreateEngineObject("ParticleRenderer");
			ParticleRenderer renderer = (ParticleRenderer)Native.WrapperOf(rendererID);
			int meshColliderID = Native.CreateEngineObject("MeshCollider");
			MeshCollider meshCollider = (MeshCollider)Native.WrapperOf(meshColliderID);
			// Results of the kinds still unbuilt: an int, a float, a bool; a setter.
			Action[] calls = {
				delegate { int unused = renderer.particleRenderMode; },
				delegate { float unused = renderer.lengthScale; },
				delegate { bool unused = meshCollider.convex; },
				delegate { renderer.maxParticleSize = 2.0f; },
			};
			string[] names = {
				"VorlanEngine.ParticleRenderer::get_particleRenderMode",
				"VorlanEngine.ParticleRenderer::get_lengthScale",
				"VorlanEngine.MeshCollider::get_convex",
				"VorlanEngine.ParticleRenderer::set_maxParticleSize",
			};
			for (int i = 0; i < calls.Length; ++i)
			{
				VorlanException raised = Assert.Throws<VorlanException>(calls[i]);
				Assert.AreEqual("The internal call " + names[i] + " is not implemented yet.", raised.Message);
			}
			// The script goes on: a built call after them works.
			Assert.AreEqual(0.0f, transform.position.z);
			Native.DestroyEngineObject(transform.GetHashCode());
			Native.DestroyEngineObject(rendererID);
			Native.DestroyEngineObject(meshColliderID);
		}
	}
}
