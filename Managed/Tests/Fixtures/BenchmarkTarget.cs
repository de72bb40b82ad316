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
