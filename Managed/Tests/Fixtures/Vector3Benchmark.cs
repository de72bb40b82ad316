using System;
using System.Runtime.CompilerServices;
using VorlanEngine;

namespace VorlanTests
{
	// The managed side of Benchmarks/Vector3Benchmark.cpp: count rounds of
	// Vector3 work as a script writes it (add, scale, dot, normalise), the
	// same rounds as the native loop there. Returns a sum of the results so
	// that no round can be left out.
	public static class Vector3Benchmark
	{
		[MethodImpl(MethodImplOptions.AggressiveInlining)]
		static float Dot(Vector3 a, Vector3 b)
		{
			return a.x * b.x + a.y * b.y + a.z * b.z;
		}

		public static float Run(int count)
		{
			Vector3 position = new Vector3(1.0f, 2.0f, 3.0f);
			Vector3 step = new Vector3(0.001f, -0.002f, 0.003f);
			Vector3 sum = new Vector3(0.0f, 0.0f, 0.0f);
			for (int i = 0; i < count; ++i)
			{
				position = position + step;
				Vector3 scaled = position * 0.5f;
				float along = Dot(scaled, step);
				Vector3 direction = scaled * (1.0f / (float)Math.Sqrt(Dot(scaled, scaled)));
				sum = sum + direction * along;
			}
			return sum.x + sum.y + sum.z;
		}
	}
}
