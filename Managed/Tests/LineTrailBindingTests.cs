using System;
using VorlanEngine;

namespace VorlanTests
{
	// The line and trail renderer bindings: showing and hiding a line by its
	// vertex count, the setters that mark the component changed, the trail's
	// settings.
	public static class LineTrailBindingTests
	{
		[Test]
		public static void ALineShowsWithTwoPositionsAndItsSettersMarkItChanged()
		{
			GameObject go = Native.CreateGameObject("Line");
			try
			{
				LineRenderer line = (LineRenderer)Native.AddComponent(go, "LineRenderer");
				Assert.IsTrue(Native.RendererShown(line), "two positions after Reset");
				line.SetVertexCount(1);
				Assert.IsFalse(Native.RendererShown(line), "one position");
				line.SetVertexCount(2);
				Assert.IsTrue(Native.RendererShown(line), "two positions");

				Native.TakeChanged(line);
				line.SetWidth(0.5f, 0.25f);
				Assert.IsTrue(Native.TakeChanged(line), "SetWidth");
				line.SetColors(Color.red, Color.white);
				Assert.IsTrue(Native.TakeChanged(line), "SetColors");
				line.SetPosition(1, new Vector3(1, 2, 3));
				Assert.IsTrue(Native.TakeChanged(line), "SetPosition");
				Assert.IsFalse(Native.TakeChanged(line), "taken");

				Assert.AreEqual(true, line.useWorldSpace);
				line.useWorldSpace = false;
				Assert.AreEqual(false, line.useWorldSpace);

				Native.BeginConsoleCapture();
				line.SetPosition(2, new Vector3(0, 0, 0));
				Assert.Contains("LineRenderer.SetPosition index out of bounds!", Native.EndConsoleCapture());
			}
			finally
			{
				Native.DestroyImmediate(go);
			}
		}

		[Test]
		public static void TheTrailsSettingsReadBackAndMarkItChanged()
		{
			GameObject go = Native.CreateGameObject("Trail");
			try
			{
				TrailRenderer trail = (TrailRenderer)Native.AddComponent(go, "TrailRenderer");
				Assert.AreEqual(5.0f, trail.time);
				Assert.AreEqual(1.0f, trail.startWidth);
				Assert.AreEqual(false, trail.autodestruct);
				Native.TakeChanged(trail);
				trail.time = 2.5f;
				Assert.IsTrue(Native.TakeChanged(trail), "time");
				trail.startWidth = 0.75f;
				trail.endWidth = 0.125f;
				trail.autodestruct = true;
				Assert.IsTrue(Native.TakeChanged(trail), "widths and autodestruct");
				Assert.AreEqual(2.5f, trail.time);
				Assert.AreEqual(0.75f, trail.startWidth);
				Assert.AreEqual(0.125f, trail.endWidth);
				Assert.AreEqual(true, trail.autodestruct);
			}
			finally
			{
				Native.DestroyImmediate(go);
			}
		}
	}
}
