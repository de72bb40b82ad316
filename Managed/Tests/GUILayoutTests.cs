using System;
using System.Collections.Generic;
using VorlanEngine;

namespace VorlanTests
{
	// Automatic layout: entries and their options, groups and their four
	// passes, the layout caches of scripts and windows.
	public static class GUILayoutTests
	{
		// An entry that does not stretch (the empty style stretches in width).
		static GUILayoutEntry Entry(float minWidth, float maxWidth)
		{
			GUILayoutEntry entry = new GUILayoutEntry(minWidth, maxWidth, 0, 0, null);
			entry.stretchWidth = 0;
			return entry;
		}

		static GUILayoutOption Option(GUILayoutOption.Type type, object value)
		{
			return new GUILayoutOption(type, value);
		}

		[Test]
		public static void OptionsSetSizesInArrayOrder()
		{
			GUILayoutEntry entry = Entry(10, 20);
			entry.stretchWidth = 1;
			entry.ApplyOptions(new GUILayoutOption[] { GUILayout.Width(50) });
			Assert.AreEqual(50f, entry.minWidth);
			Assert.AreEqual(50f, entry.maxWidth);
			Assert.AreEqual(0, entry.stretchWidth);

			var cases = new[] {
				new { options = new GUILayoutOption[] { Option(GUILayoutOption.Type.minWidth, 80f), Option(GUILayoutOption.Type.maxWidth, 30f) }, min = 30f, max = 30f },
				new { options = new GUILayoutOption[] { Option(GUILayoutOption.Type.maxWidth, 30f), Option(GUILayoutOption.Type.minWidth, 80f) }, min = 80f, max = 80f },
				new { options = new GUILayoutOption[] { Option(GUILayoutOption.Type.minWidth, 40f) }, min = 40f, max = 100f },
				new { options = new GUILayoutOption[] { Option(GUILayoutOption.Type.spacing, 5) }, min = 0f, max = 100f },
			};
			foreach (var c in cases)
			{
				GUILayoutEntry e = Entry(0, 100);
				e.ApplyOptions(c.options);
				Assert.AreEqual(c.min, e.minWidth);
				Assert.AreEqual(c.max, e.maxWidth);
			}
			// A maximum of 0 is no maximum: the final check leaves it.
			GUILayoutEntry open = Entry(0, 0);
			open.ApplyOptions(new GUILayoutOption[] { Option(GUILayoutOption.Type.minWidth, 40f) });
			Assert.AreEqual(40f, open.maxWidth);
			open.ApplyOptions(new GUILayoutOption[] { Option(GUILayoutOption.Type.maxWidth, 0f) });
			Assert.AreEqual(0f, open.minWidth);
			Assert.AreEqual(0f, open.maxWidth);
			GUILayoutEntry unbounded = Entry(50, 0);
			unbounded.ApplyOptions(new GUILayoutOption[0]);
			Assert.AreEqual(0f, unbounded.maxWidth);
			GUILayoutEntry weighted = Entry(0, 0);
			weighted.ApplyOptions(new GUILayoutOption[] { Option(GUILayoutOption.Type.stretchWidth, 3) });
			Assert.AreEqual(3, weighted.stretchWidth);
			Assert.Throws<InvalidCastException>(delegate { Entry(0, 0).ApplyOptions(new GUILayoutOption[] { Option(GUILayoutOption.Type.minWidth, 4) }); });
		}

		[Test]
		public static void StylesGiveStretchWeightsAndMargins()
		{
			GUIStyle style = new GUIStyle();
			style.fixedWidth = 30;
			Assert.AreEqual(0, new GUILayoutEntry(0, 0, 0, 0, style).stretchWidth);
			style.fixedWidth = 0;
			Assert.AreEqual(1, new GUILayoutEntry(0, 0, 0, 0, style).stretchWidth);
			GUILayoutEntry none = new GUILayoutEntry(0, 0, 0, 0, null);
			Assert.AreSame(GUIStyle.none, none.style);
			Assert.AreSame(GUIStyle.none.margin, none.margin);
			Assert.AreSame(GUILayoutUtility.spaceStyle, GUILayoutUtility.spaceStyle);
			GUILayoutUtility.spaceStyle.stretchWidth = true;
			Assert.IsFalse(GUILayoutUtility.spaceStyle.stretchWidth, "never stretches");
		}

		static GUILayoutGroup Row(float spacing, params GUILayoutEntry[] children)
		{
			GUILayoutGroup group = new GUILayoutGroup();
			group.isVertical = false;
			group.spacing = spacing;
			group.entries.AddRange(children);
			return group;
		}

		static void LayOut(GUILayoutGroup group, float width, float height)
		{
			group.CalcWidth();
			group.SetHorizontal(0, width);
			group.CalcHeight();
			group.SetVertical(0, height);
		}

		[Test]
		public static void ARowSharesItsWidthByMinimumMaximumAndStretch()
		{
			GUILayoutGroup row = Row(4, Entry(10, 30), Entry(10, 30));
			LayOut(row, 44, 10);
			Assert.AreEqual(new Rect(0, 0, 18, 0), row.entries[0].rect);
			Assert.AreEqual(22f, row.entries[1].rect.x);
			Assert.AreEqual(18f, row.entries[1].rect.width);

			GUILayoutEntry a = Entry(10, 30), b = Entry(10, 30);
			a.stretchWidth = 1;
			b.stretchWidth = 3;
			GUILayoutGroup stretched = Row(4, a, b);
			LayOut(stretched, 84, 10);
			Assert.AreEqual(0f, a.rect.x);
			Assert.AreEqual(34f, a.rect.width);
			Assert.AreEqual(38f, b.rect.x);
			Assert.AreEqual(42f, b.rect.width);

			// Halves round to the even neighbour.
			GUILayoutGroup halves = Row(0, Entry(2.5f, 2.5f), Entry(3.5f, 3.5f));
			LayOut(halves, 6, 10);
			Assert.AreEqual(2f, halves.entries[0].rect.width);
			Assert.AreEqual(4f, halves.entries[1].rect.width);
			Assert.AreEqual(2f, halves.entries[1].rect.x);
		}

		[Test]
		public static void MarginsSeparateNeighboursAndPassToStyleLessGroups()
		{
			GUIStyle right4 = new GUIStyle();
			right4.margin.right = 4;
			GUIStyle left6 = new GUIStyle();
			left6.margin.left = 6;
			GUILayoutEntry first = new GUILayoutEntry(10, 10, 0, 0, right4);
			GUILayoutEntry space = new GUILayoutEntry(5, 5, 0, 0, GUILayoutUtility.spaceStyle);
			GUILayoutEntry second = new GUILayoutEntry(10, 10, 0, 0, left6);
			first.stretchWidth = second.stretchWidth = 0;
			GUILayoutGroup row = Row(0, first, space, second);
			LayOut(row, 100, 10);
			Assert.AreEqual(0f, first.rect.x);
			Assert.AreEqual(10f, space.rect.x);
			Assert.AreEqual(21f, second.rect.x);

			GUIStyle left3 = new GUIStyle();
			left3.margin.left = 3;
			GUIStyle left7 = new GUIStyle();
			left7.margin.left = 7;
			GUILayoutGroup column = new GUILayoutGroup();
			column.entries.Add(new GUILayoutEntry(10, 10, 0, 0, left3));
			column.entries.Add(new GUILayoutEntry(10, 10, 0, 0, left7));
			column.CalcWidth();
			Assert.AreEqual(3, column.margin.left);
		}

		[Test]
		public static void EmptyGroupsTakeTheirPadding()
		{
			GUILayoutGroup empty = new GUILayoutGroup();
			empty.ApplyOptions(new GUILayoutOption[] { GUILayout.Width(50) });
			LayOut(empty, 100, 100);
			Assert.AreEqual(0f, empty.minWidth);
			Assert.AreEqual(0f, empty.maxHeight);
			GUIStyle padded = new GUIStyle();
			padded.padding.left = 4;
			padded.padding.right = 6;
			padded.padding.top = 2;
			padded.padding.bottom = 8;
			GUILayoutGroup group = new GUILayoutGroup();
			group.style = padded;
			group.CalcWidth();
			group.CalcHeight();
			Assert.AreEqual(10f, group.minWidth);
			Assert.AreEqual(10f, group.maxHeight);
		}

		[Test]
		public static void FreeGroupsTakeTheirOptionsSizes()
		{
			GUILayoutGroup sized = new GUILayoutGroup();
			sized.ApplyOptions(new GUILayoutOption[] { GUILayout.Width(120) });
			GUILayoutUtility.LayoutSingleGroup(sized);
			Assert.AreEqual(120f, sized.rect.width);
			GUILayoutGroup free = new GUILayoutGroup();
			GUILayoutUtility.LayoutSingleGroup(free);
			Assert.AreEqual(0f, free.rect.width);
		}

		[Test]
		public static void ScriptsAndWindowsKeepTheirOwnCaches()
		{
			GUILayoutUtility.LayoutCache five = GUILayoutUtility.SelectIDList(900005, false);
			GUILayoutUtility.LayoutCache seven = GUILayoutUtility.SelectIDList(900007, false);
			Assert.AreSame(seven.topLevel, GUILayoutUtility.s_TopLevel);
			Assert.AreSame(five, GUILayoutUtility.SelectIDList(900005, false));
			Assert.AreSame(five.topLevel, GUILayoutUtility.s_TopLevel);
			Assert.IsFalse(ReferenceEquals(five, GUILayoutUtility.SelectIDList(900005, true)), "a window of the same number has its own");
		}

		// A layout pass builds a fresh tree and lays it out; the repaint that
		// follows sees it.
		[Test]
		public static void APassLaysOutItsTreeInItsLayoutEvent()
		{
			Dictionary<EventType, GUILayoutGroup> roots = new Dictionary<EventType, GUILayoutGroup>();
			GUIPassScript script = GUIPassTests.MakeScript("Layout", delegate(GUIPassScript s) {
				roots[Event.current.type] = GUILayoutUtility.s_TopLevel;
			});
			try
			{
				Native.RunFrames(1);
				GUILayoutGroup first = roots[EventType.Layout];
				Assert.AreSame(first, roots[EventType.Repaint]);
				Assert.AreEqual(new Rect(0, 0, 0, 0), first.rect);
				Native.RunFrames(1);
				Assert.IsFalse(ReferenceEquals(first, roots[EventType.Layout]), "a fresh tree per layout event");
			}
			finally
			{
				Native.DestroyImmediate(script.gameObject);
			}
		}
	}
}
