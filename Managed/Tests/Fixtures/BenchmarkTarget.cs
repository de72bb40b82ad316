using System.Runtime.CompilerServices;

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
