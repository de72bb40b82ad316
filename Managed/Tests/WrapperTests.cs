using System;
using System.Reflection;
using System.Runtime.CompilerServices;
using VorlanEngine;

namespace VorlanTests
{
	// The managed wrappers of engine objects.
	public static class WrapperTests
	{
		static readonly FieldInfo instanceIDField = typeof(VorlanEngine.Object).GetField("m_InstanceID", BindingFlags.Instance | BindingFlags.NonPublic);
		static readonly FieldInfo nativePointerField = typeof(VorlanEngine.Object).GetField("m_CachedPtr", BindingFlags.Instance | BindingFlags.NonPublic);

		[Test]
		public static void AnEngineObjectHasOneWrapperOfItsOwnClass()
		{
			int id = Native.CreateEngineObject("Transform");
			object first = Native.WrapperOf(id);
			object second = Native.WrapperOf(id);
			Assert.IsNotNull(first);
			Assert.AreSame(first, second);
			Assert.AreEqual(typeof(Transform), first.GetType());
			Assert.AreEqual(id, instanceIDField.GetValue(first));
			Assert.IsTrue((IntPtr)nativePointerField.GetValue(first) != IntPtr.Zero, "the wrapper points at its engine object");
			Native.DestroyEngineObject(id);
		}

		[Test]
		public static void AnEngineClassWithoutManagedClassGetsItsNearestBase()
		{
			int manager = Native.CreateEngineObject("TimeManager");
			Assert.AreEqual(typeof(VorlanEngine.Object), Native.WrapperOf(manager).GetType());
			int camera = Native.CreateEngineObject("Camera");
			Assert.AreEqual(typeof(Camera), Native.WrapperOf(camera).GetType());
			Native.DestroyEngineObject(manager);
			Native.DestroyEngineObject(camera);
		}

		[Test]
		public static void AScriptComponentGetsNoWrapperFromTheClassMap()
		{
			int id = Native.CreateEngineObject("MonoBehaviour");
			Assert.IsNull(Native.WrapperOf(id));
			Native.DestroyEngineObject(id);
		}

		[Test]
		public static void TheWrapperSurvivesFullCollections()
		{
			int id = Native.CreateEngineObject("GameObject");
			int identity = IdentityOfWrapper(id);
			for (int i = 0; i < 3; ++i)
			{
				AllocateGarbage();
				Native.CollectGarbage();
				GC.Collect();
			}
			object wrapper = Native.WrapperOf(id);
			Assert.AreEqual(identity, RuntimeHelpers.GetHashCode(wrapper));
			Assert.AreEqual(id, instanceIDField.GetValue(wrapper));
			Native.CollectGarbage();
			Assert.AreSame(wrapper, Native.WrapperOf(id));
			Native.DestroyEngineObject(id);
		}

		[Test]
		public static void ADestroyedEngineObjectLeavesItsWrapperWithoutNativePointer()
		{
			int id = Native.CreateEngineObject("Transform");
			object wrapper = Native.WrapperOf(id);
			Native.DestroyEngineObject(id);
			Assert.AreEqual(IntPtr.Zero, nativePointerField.GetValue(wrapper));
			Assert.AreEqual(id, instanceIDField.GetValue(wrapper));
		}

		// The wrapper's identity, without keeping a reference to it here.
		[MethodImpl(MethodImplOptions.NoInlining)]
		static int IdentityOfWrapper(int id)
		{
			return RuntimeHelpers.GetHashCode(Native.WrapperOf(id));
		}

		[MethodImpl(MethodImplOptions.NoInlining)]
		static void AllocateGarbage()
		{
			object[] garbage = new object[1000];
			for (int i = 0; i < garbage.Length; ++i)
				garbage[i] = new int[16];
		}
	}
}
