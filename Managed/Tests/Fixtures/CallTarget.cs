using System;
using System.Diagnostics;
using System.Globalization;
using VorlanEngine;

namespace VorlanTests
{
	// What the engine's checked calls reach (Runtime/Mono/MonoManagerTests.cpp):
	// each method records the call it received, and whether it was reached by
	// name through VorlanEngine.SetupCoroutine rather than directly.
	public class CallTarget
	{
		public static string lastCall;
		public static bool lastCallByName;

		static void Record(string call)
		{
			lastCall = call;
			lastCallByName = false;
			StackTrace trace = new StackTrace();
			for (int i = 0; i < trace.FrameCount; ++i)
			{
				var method = trace.GetFrame(i).GetMethod();
				if (method != null && method.DeclaringType == typeof(SetupCoroutine))
					lastCallByName = true;
			}
		}

		public void NoArguments()
		{
			Record("NoArguments");
		}

		public void TakesFloat(float value)
		{
			Record("TakesFloat " + value.ToString(CultureInfo.InvariantCulture));
		}

		public int TakesInt(int value)
		{
			Record("TakesInt " + value);
			return value * 2;
		}

		public void TakesBool(bool value)
		{
			Record("TakesBool " + value);
		}

		public void TakesVector3(Vector3 value)
		{
			Record("TakesVector3 " + value.x.ToString(CultureInfo.InvariantCulture) + " " + value.y.ToString(CultureInfo.InvariantCulture) + " " + value.z.ToString(CultureInfo.InvariantCulture));
		}

		public void TakesString(string value)
		{
			Record("TakesString " + value);
		}

		public void TakesObject(object value)
		{
			Record("TakesObject " + value.GetType().Name);
		}

		public void TakesComponent(Component value)
		{
			Record("TakesComponent " + value.GetType().Name);
		}

		public void TakesTwo(int first, int second)
		{
			Record("TakesTwo " + first + " " + second);
		}

		public static int StaticTakesInt(int value)
		{
			Record("StaticTakesInt " + value);
			return value + 1;
		}

		public void Throws()
		{
			throw new InvalidOperationException("thrown by the test script"); // the throw site
		}
	}
}
