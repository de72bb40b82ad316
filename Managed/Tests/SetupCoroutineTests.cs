using System;
using System.Reflection;
using VorlanEngine;

namespace VorlanTests
{
	// Calls by name with the runtime's argument conversions.
	public static class SetupCoroutineTests
	{
		class Target
		{
			public string last;
			public static string lastStatic;

			void NoArgument()
			{
				last = "none";
			}

			float OneArgument(float value)
			{
				last = "one " + value;
				return value * 2;
			}

			static void StaticOne(int value)
			{
				lastStatic = "static " + value;
			}

			void Throws()
			{
				throw new InvalidOperationException("inside");
			}
		}

		[Test]
		public static void WithoutAVariableTheMethodWithoutArgumentsIsCalled()
		{
			Target target = new Target();
			SetupCoroutine.InvokeMember(target, "NoArgument", null);
			Assert.AreEqual("none", target.last);
		}

		[Test]
		public static void AVariableIsConvertedToTheParameterType()
		{
			Target target = new Target();
			object result = SetupCoroutine.InvokeMember(target, "OneArgument", 3);
			Assert.AreEqual("one 3", target.last);
			Assert.AreEqual(6.0f, result);
		}

		[Test]
		public static void StaticMethodsAreCalledOnTheType()
		{
			SetupCoroutine.InvokeStatic(typeof(Target), "StaticOne", (short)4);
			Assert.AreEqual("static 4", Target.lastStatic);
		}

		[Test]
		public static void FailuresReachTheCaller()
		{
			Assert.Throws<MissingMethodException>(delegate { SetupCoroutine.InvokeMember(new Target(), "Missing", null); });
			Assert.Throws<MissingMethodException>(delegate { SetupCoroutine.InvokeMember(new Target(), "NoArgument", 1); });
			TargetInvocationException thrown = Assert.Throws<TargetInvocationException>(delegate { SetupCoroutine.InvokeMember(new Target(), "Throws", null); });
			Assert.AreEqual("inside", thrown.InnerException.Message);
		}
	}
}
