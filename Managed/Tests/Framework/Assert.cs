using System;

namespace VorlanTests
{
	// Marks a test case: a public static method without parameters. The
	// engine host (vorlan-script-tests) runs every such method of the test
	// assembly; the case fails when it throws or logs an assertion.
	[AttributeUsage(AttributeTargets.Method)]
	public sealed class TestAttribute : Attribute
	{
	}

	public class AssertionException : Exception
	{
		public AssertionException(string message) : base(message)
		{
		}
	}

	public static class Assert
	{
		public static void Fail(string message)
		{
			throw new AssertionException(message);
		}

		public static void IsTrue(bool condition, string what)
		{
			if (!condition)
				Fail("Expected true: " + what);
		}

		public static void IsFalse(bool condition, string what)
		{
			if (condition)
				Fail("Expected false: " + what);
		}

		public static void AreEqual(object expected, object actual)
		{
			if (!object.Equals(expected, actual))
				Fail("Expected <" + Show(expected) + "> but was <" + Show(actual) + ">");
		}

		// The same, with what was being checked named in the failure.
		public static void AreEqual(object expected, object actual, string what)
		{
			if (!object.Equals(expected, actual))
				Fail(what + ": expected <" + Show(expected) + "> but was <" + Show(actual) + ">");
		}

		public static void AreSame(object expected, object actual)
		{
			if (!object.ReferenceEquals(expected, actual))
				Fail("Expected the same object <" + Show(expected) + "> but was <" + Show(actual) + ">");
		}

		// The same, with what was being checked named in the failure.
		public static void AreSame(object expected, object actual, string what)
		{
			if (!object.ReferenceEquals(expected, actual))
				Fail(what + ": expected the same object <" + Show(expected) + "> but was <" + Show(actual) + ">");
		}

		public static void IsNull(object actual)
		{
			if (actual != null)
				Fail("Expected null but was <" + Show(actual) + ">");
		}

		public static void IsNotNull(object actual)
		{
			if (actual == null)
				Fail("Expected an object but was null");
		}

		public static void Contains(string expected, string actual)
		{
			if (actual == null || actual.IndexOf(expected, StringComparison.Ordinal) < 0)
				Fail("Expected a text containing <" + expected + "> but was <" + Show(actual) + ">");
		}

		public static void StartsWith(string expected, string actual)
		{
			if (actual == null || !actual.StartsWith(expected, StringComparison.Ordinal))
				Fail("Expected a text starting with <" + expected + "> but was <" + Show(actual) + ">");
		}

		// Runs the action and returns the exception of type T it threw.
		public static T Throws<T>(Action action) where T : Exception
		{
			try
			{
				action();
			}
			catch (T expected)
			{
				return expected;
			}
			catch (Exception other)
			{
				Fail("Expected " + typeof(T) + " but " + other.GetType() + " was thrown: " + other.Message);
			}
			Fail("Expected " + typeof(T) + " but nothing was thrown");
			return null;
		}

		static string Show(object value)
		{
			return value == null ? "null" : value.ToString();
		}
	}
}
