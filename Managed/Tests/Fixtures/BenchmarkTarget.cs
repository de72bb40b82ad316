using System.Runtime.CompilerServices;
using VorlanEngine;

namespace VorlanTests
{
	// The method the call benchmarks invoke (Benchmarks/MonoCallBenchmark.cpp).
	public class BenchmarkTarget
	{
		public int counter;

		[MethodImpl(MethodImplOptions.NoInlining)]
		public void Update()
		{
			counter++;
		}

		// Reads the transform's position count times through its internal call
		// (Benchmarks/InternalCallBenchmark.cpp); returns the sum of the x
		// values, so that no read can be left out.
		public static float ReadPositions(Transform transform, int count)
		{
			float sum = 0.0f;
			for (int i = 0; i < count; ++i)
				sum += transform.position.x;
			return sum;
		}
	}
}

namespace VorlanTests
{
	// The script the update-pass benchmark runs (Benchmarks/
	// ScriptUpdateBenchmark.cpp).
	public class BenchmarkScript : VorlanEngine.MonoBehaviour
	{
		public int counter;

		[MethodImpl(MethodImplOptions.NoInlining)]
		void Update()
		{
			counter++;
		}
	}
}

namespace VorlanTests
{
	// The scripts of the binding benchmarks (Benchmarks/
	// ScriptBindingBenchmark.cpp).
	public class BenchmarkCoroutineScript : VorlanEngine.MonoBehaviour
	{
		public int steps;

		// Resumes every frame, for ever.
		System.Collections.IEnumerator Loop()
		{
			for (;;)
			{
				steps++;
				yield return null;
			}
		}
	}

	public static class BenchmarkBindings
	{
		// Moves each transform a little along x: one position read and one
		// write through the internal calls per transform.
		public static void MoveAll(VorlanEngine.Transform[] transforms)
		{
			for (int i = 0; i < transforms.Length; ++i)
			{
				VorlanEngine.Vector3 p = transforms[i].position;
				p.x += 0.001f;
				transforms[i].position = p;
			}
		}
	}
}
