using System;
using System.Reflection;
using VorlanEngine;

namespace VorlanTests
{
	// The managed members of the engine-object classes that do work of their
	// own (equality of handles, relative movement and rotation, enumerating
	// children).
	public static class EngineObjectApiTests
	{
		static readonly FieldInfo nativePointerField = typeof(RefCounted).GetField("m_Ptr", BindingFlags.Instance | BindingFlags.NonPublic);

		static void SetNativePointer(RefCounted handle, long pointer)
		{
			nativePointerField.SetValue(handle, new IntPtr(pointer));
		}

		[Test]
		public static void ReferenceCountedHandlesCompareByTheirNativePointer()
		{
			AnimationState a = new AnimationState(), b = new AnimationState();
			try
			{
				Assert.IsTrue(a.Equals(null), "a handle without a native object equals null");
				Assert.IsTrue(a.Equals("state"), "a string counts as null");
				Assert.IsTrue(a.Equals(b), "two empty handles");
				Assert.AreEqual(0, a.GetHashCode());

				SetNativePointer(a, 0x1234);
				SetNativePointer(b, 0x1234);
				Assert.IsFalse(a.Equals(null), "a live handle is not null");
				Assert.IsFalse(a.Equals("state"), "a live handle is not a string");
				Assert.IsTrue(a.Equals(b), "two handles of one native object");
				Assert.IsFalse(object.ReferenceEquals(a, b), "handles are not cached");
				Assert.AreEqual(0x1234, a.GetHashCode());

				SetNativePointer(b, 0x5678);
				Assert.IsFalse(a.Equals(b), "handles of different native objects");

				// A pointer above 32 bits hashes to its low 32 bits.
				SetNativePointer(a, 0x700000002L);
				Assert.AreEqual(2, a.GetHashCode());
			}
			finally
			{
				// Nothing for the finalisers to release.
				SetNativePointer(a, 0);
				SetNativePointer(b, 0);
			}
		}
	}
}
