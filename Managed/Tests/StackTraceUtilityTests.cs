using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Reflection;
using System.Runtime.CompilerServices;
using VorlanEngine;

namespace VorlanTests
{
	// The texts the engine logs for managed exceptions and stack traces.
	public static class StackTraceUtilityTests
	{
		const BindingFlags kPrivateStatic = BindingFlags.Static | BindingFlags.NonPublic;
		static readonly FieldInfo projectFolderField = typeof(StackTraceUtility).GetField("projectFolder", kPrivateStatic);

		static int throwLine;

		[MethodImpl(MethodImplOptions.NoInlining)]
		static void ThrowHere(string message)
		{
			throwLine = new StackFrame(0, true).GetFileLineNumber() + 1;
			throw new InvalidOperationException(message);
		}

		static string Private(string method, object argument)
		{
			return (string)typeof(StackTraceUtility).GetMethod(method, kPrivateStatic).Invoke(null, new object[] { argument });
		}

		[Test]
		public static void AnExceptionReadsTypeMessageAndLocation()
		{
			try
			{
				ThrowHere("thrown here");
			}
			catch (Exception e)
			{
				string text = StackTraceUtility.ExtractStringFromException(e);
				Assert.StartsWith("System.InvalidOperationException: thrown here\n", text);
				Assert.Contains("StackTraceUtilityTests.ThrowHere (System.String message) (at Managed/Tests/StackTraceUtilityTests.cs:" + throwLine + ")\n", text);
				return;
			}
			Assert.Fail("nothing was thrown");
		}

		[Test]
		public static void AWrappedExceptionIsDescribedByItsInnerException()
		{
			try
			{
				typeof(StackTraceUtilityTests).GetMethod("ThrowHere", kPrivateStatic).Invoke(null, new object[] { "inner" });
			}
			catch (TargetInvocationException e)
			{
				string text = StackTraceUtility.ExtractStringFromException(e);
				Assert.StartsWith("System.InvalidOperationException: inner\n", text);
				Assert.Contains("(at Managed/Tests/StackTraceUtilityTests.cs:" + throwLine + ")", text);
				return;
			}
			Assert.Fail("nothing was thrown");
		}

		[Test]
		public static void MessagesWithoutTextOrWithLineFeeds()
		{
			Assert.StartsWith("System.Exception\n", StackTraceUtility.ExtractStringFromException(new Exception("  ")));
			Assert.StartsWith("System.Exception: two\nlines\n\n", StackTraceUtility.ExtractStringFromException(new Exception("two\nlines")));
		}

		[Test]
		public static void TheCurrentStackStartsAtTheCaller()
		{
			string trace = StackTraceUtility.ExtractStackTrace();
			Assert.StartsWith("VorlanTests.StackTraceUtilityTests:TheCurrentStackStartsAtTheCaller() (at Managed/Tests/StackTraceUtilityTests.cs:", trace);
		}

		[Test]
		public static void TheProjectFolderGetsOneSlash()
		{
			object engineFolder = projectFolderField.GetValue(null);
			try
			{
				StackTraceUtility.SetProjectFolder("");
				Assert.AreEqual("", projectFolderField.GetValue(null));
				StackTraceUtility.SetProjectFolder("/game/Data");
				Assert.AreEqual("/game/Data/", projectFolderField.GetValue(null));
				StackTraceUtility.SetProjectFolder("/game/Data/");
				Assert.AreEqual("/game/Data//", projectFolderField.GetValue(null));
			}
			finally
			{
				projectFolderField.SetValue(null, engineFolder);
			}
		}

		[Test]
		public static void RuntimeTraceLinesBecomeFramesWithLocations()
		{
			object engineFolder = projectFolderField.GetValue(null);
			try
			{
				StackTraceUtility.SetProjectFolder("/game");
				string trace =
					"  at (wrapper managed-to-native) Game.Native:Call ()\n" +
					"  at Game.Player.Hit (System.Int32 damage) [0x00011] in /game/Scripts/Player.cs:12 \n" +
					"  at Game.Player.Update () [0x00002] in Scripts/Player.cs:7 \n" +
					"--- End of inner exception stack trace ---\n";
				Assert.AreEqual(
					"Game.Player.Hit (System.Int32 damage) (at Scripts/Player.cs:12)\n" +
					"Game.Player.Update () (at Scripts/Player.cs:7)\n",
					Private("CleanTraceText", trace));
			}
			finally
			{
				projectFolderField.SetValue(null, engineFolder);
			}
		}

		[Test]
		public static void RunsOfSystemFramesCollapseToTheirLastFrame()
		{
			Assert.AreEqual("Mono.C:z()\n", Private("FilterAndJoinLines", new List<string> { "System.A:x()", "System.B:y()", "Mono.C:z()" }));
			Assert.AreEqual("Game:a()\nSystem.B:y()\nGame:b()\n", Private("FilterAndJoinLines", new List<string> { "Game:a()", "System.A:x()", "System.B:y()", "Game:b()" }));
		}

		[Test]
		public static void TheEnginesOutermostFramesAreDropped()
		{
			Assert.AreEqual("Game:a()\n", Private("FilterAndJoinLines", new List<string> { "Game:a()", "VorlanEngine.MonoBehaviour:StartCoroutine()", "VorlanEngine.MonoBehaviour:Invoke()" }));
			Assert.AreEqual("Game:a()\n", Private("FilterAndJoinLines", new List<string> { "Game:a()", "VorlanEngine.SetupCoroutine:InvokeMember()" }));
		}
	}
}
