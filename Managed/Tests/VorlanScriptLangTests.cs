using System;
using System.Collections;
using System.Collections.Generic;
using VorlanScript.Lang;
using LangArray = VorlanScript.Lang.Array;

namespace VorlanTests
{
	// The script language's runtime library and the Boo runtime under it.
	public static class VorlanScriptLangTests
	{
		static void AssertElements(LangArray array, params object[] expected)
		{
			Assert.AreEqual(expected.Length, array.length);
			for (int i = 0; i < expected.Length; ++i)
				Assert.AreEqual(expected[i], array[i]);
		}

		[Test]
		public static void ConstructionTakesTheItemsOfOneEnumerableElseTheItemsThemselves()
		{
			AssertElements(new LangArray("abc"), 'a', 'b', 'c');
			AssertElements(new LangArray("a", "b"), "a", "b");
			AssertElements(new LangArray());
			AssertElements(new LangArray(1, 2.5f, null), 1, 2.5f, null);
			AssertElements(new LangArray(new int[] { 4, 5 }), 4, 5);
			AssertElements(new LangArray(new List<string> { "x" }), "x");
			AssertElements(new LangArray(7), 7);
			AssertElements(new LangArray((object)null), new object[] { null });

			// Two collections stay two elements.
			int[] first = { 1 };
			string second = "xy";
			LangArray pair = new LangArray(first, second);
			Assert.AreEqual(2, pair.length);
			Assert.AreSame(first, pair[0]);
			Assert.AreSame(second, pair[1]);
		}

		[Test]
		public static void ConstructionFromAnotherArrayCopiesIt()
		{
			LangArray source = new LangArray(1, "two");
			LangArray copy = new LangArray(source);
			AssertElements(copy, 1, "two");
			copy[0] = 3;
			Assert.AreEqual(1, source[0]);
		}

		[Test]
		public static void SettingPastTheEndGrowsTheArrayWithNulls()
		{
			LangArray array = new LangArray();
			array[5] = "five";
			AssertElements(array, null, null, null, null, null, "five");
			array[2] = 2;
			AssertElements(array, null, null, 2, null, null, "five");
		}

		[Test]
		public static void OutOfRangeIndicesRaise()
		{
			LangArray array = new LangArray(1, 2);
			Assert.Throws<ArgumentOutOfRangeException>(delegate { object unused = array[2]; });
			Assert.Throws<ArgumentOutOfRangeException>(delegate { object unused = array[-1]; });
			Assert.Throws<ArgumentOutOfRangeException>(delegate { array[-1] = 0; });
			Assert.AreEqual(2, array.length);
		}

		[Test]
		public static void PushReturnsTheNewLengthAndAddAppends()
		{
			LangArray array = new LangArray(1, 2);
			Assert.AreEqual(3, array.Push("three"));
			array.Add(null);
			AssertElements(array, 1, 2, "three", null);
		}

		[Test]
		public static void JoinAndToStringJoinTheElementsTexts()
		{
			LangArray array = new LangArray(1, "b", null, 3);
			Assert.AreEqual("1 - b -  - 3", array.Join(" - "));
			Assert.AreEqual("1,b,,3", array.ToString());
			Assert.AreEqual("", new LangArray().Join(", "));
			Assert.AreEqual("abc", new LangArray("abc").Join(""));
		}

		[Test]
		public static void ConversionToTypedArrays()
		{
			LangArray numbers = new LangArray(1, 2, 3);
			int[] typed = (int[])numbers.ToTypedArray(typeof(int));
			Assert.AreEqual(3, typed.Length);
			Assert.AreEqual(3, typed[2]);
			object[] objects = (object[])numbers.ConvertTo(typeof(object[]));
			Assert.AreEqual(2, objects[1]);
			Assert.AreSame(numbers, numbers.ConvertTo(typeof(IList)));
			Assert.Throws<InvalidCastException>(delegate { new LangArray(1, "two").ToTypedArray(typeof(int)); });
		}

		[Test]
		public static void ForInLoopsOverArraysAndValueArraysCanReplaceElements()
		{
			LangArray array = new LangArray(1, 2, 3);
			IEnumerator loop = VorlanRuntimeServices.GetEnumerator(array);
			Assert.AreEqual(typeof(ListUpdateableEnumerator), loop.GetType());
			while (loop.MoveNext())
				VorlanRuntimeServices.UpdateEnumerator(loop, (int)loop.Current * 10);
			AssertElements(array, 10, 20, 30);

			int[] values = { 1, 2 };
			IEnumerator valueLoop = VorlanRuntimeServices.GetEnumerator(values);
			Assert.AreEqual(typeof(ListUpdateableEnumerator), valueLoop.GetType());
			Assert.IsTrue(valueLoop.MoveNext(), "a first element");
			VorlanRuntimeServices.UpdateEnumerator(valueLoop, 7);
			Assert.AreEqual(7, values[0]);
			valueLoop.Reset();
			Assert.IsTrue(valueLoop.MoveNext(), "from the start again");
			Assert.AreEqual(7, valueLoop.Current);
		}

		[Test]
		public static void ForInLoopsOverOtherObjectsCannotReplaceElements()
		{
			string[] names = { "a", "b" };
			IEnumerator loop = VorlanRuntimeServices.GetEnumerator(names);
			Assert.IsFalse(loop is ListUpdateableEnumerator, "an array of strings is not an array of values");
			Assert.IsTrue(loop.MoveNext(), "a first element");
			VorlanRuntimeServices.UpdateEnumerator(loop, "changed");
			Assert.AreEqual("a", names[0]);
			Assert.AreEqual("a", loop.Current);

			IEnumerator given = new List<int> { 1 }.GetEnumerator();
			Assert.AreSame(given, VorlanRuntimeServices.GetEnumerator(given));

			IEnumerator characters = VorlanRuntimeServices.GetEnumerator("hi");
			Assert.IsTrue(characters.MoveNext(), "a first character");
			Assert.AreEqual('h', characters.Current);

			Assert.IsFalse(VorlanRuntimeServices.IsValueTypeArray(names), "strings are not values");
			Assert.IsFalse(VorlanRuntimeServices.IsValueTypeArray(new List<int>()), "a list is no built-in array");
			Assert.IsTrue(VorlanRuntimeServices.IsValueTypeArray(new float[0]), "floats are values");
			Assert.Throws<ArgumentException>(delegate { VorlanRuntimeServices.GetEnumerator(5); });
		}

		[Test]
		public static void NullArgumentsRaise()
		{
			Assert.Throws<ArgumentNullException>(delegate { VorlanRuntimeServices.GetEnumerator(null); });
			Assert.Throws<ArgumentNullException>(delegate { VorlanRuntimeServices.UpdateEnumerator(null, 1); });
			Assert.Throws<ArgumentNullException>(delegate { new LangArray((object[])null); });
		}

		[Test]
		public static void TheEnumeratorReadsTheCountAtEveryStep()
		{
			LangArray array = new LangArray(1);
			ListUpdateableEnumerator loop = new ListUpdateableEnumerator(array);
			int seen = 0;
			while (loop.MoveNext())
			{
				++seen;
				if (array.length < 3)
					array.Add(seen);
			}
			Assert.AreEqual(3, seen);
		}

		[Test]
		public static void StringExtensions()
		{
			Assert.AreEqual(3, Extensions.get_length("abc"));
			Assert.AreEqual(0, Extensions.get_length(""));
			// (char, string, equal)
			object[][] cases =
			{
				new object[] { 'a', "a", true },
				new object[] { 'a', "ab", false },
				new object[] { 'a', "", false },
				new object[] { 'a', "b", false },
			};
			foreach (object[] c in cases)
				Assert.AreEqual(c[2], Extensions.op_Equality((char)c[0], (string)c[1]));
			Assert.Throws<NullReferenceException>(delegate { Extensions.op_Equality('a', null); });
		}

		[Test]
		public static void TheRuntimeServicesRegisterTheExtensionsWithTheBooRuntime()
		{
			Assert.IsTrue(VorlanRuntimeServices.initialized, "the static constructor ran");
			Assert.IsTrue(Boo.Lang.Runtime.RuntimeServices.IsExtensionType(typeof(Extensions)), "Extensions registered");
		}
	}
}
