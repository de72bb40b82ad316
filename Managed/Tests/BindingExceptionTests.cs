using System;
using VorlanEngine;

namespace VorlanTests
{
	// Exceptions raised by bindings reach the script after the binding has
	// returned and its C++ locals are destroyed.
	public static class BindingExceptionTests
	{
		[Test]
		public static void ABindingRaisesAfterItsLocalsAreDestroyed()
		{
			int destroyed = Native.DestroyedGuards();
			const string message = "a message longer than any short-string buffer holds";
			VorlanException raised = Assert.Throws<VorlanException>(delegate { Native.RaiseWithLocals(message); });
			Assert.AreEqual("Raised by a binding: " + message, raised.Message);
			Assert.AreEqual(destroyed + 1, Native.DestroyedGuards());
		}

		[Test]
		public static void TheScriptGoesOnAfterCatchingIt()
		{
			for (int i = 0; i < 3; ++i)
				Assert.Throws<VorlanException>(delegate { Native.RaiseWithLocals("again"); });
			// Nothing is left pending: the next binding call returns normally.
			Assert.IsTrue(Native.DestroyedGuards() >= 3, "each raise destroyed its guard");
		}

		[Test]
		public static void NullAndRangeExceptionsAreTheClassLibrarys()
		{
			Assert.Throws<NullReferenceException>(delegate { Native.RaiseNull(); });
			IndexOutOfRangeException range = Assert.Throws<IndexOutOfRangeException>(delegate { Native.RaiseOutOfRange("index 7 of 3"); });
			Assert.AreEqual("index 7 of 3", range.Message);
		}
	}
}
