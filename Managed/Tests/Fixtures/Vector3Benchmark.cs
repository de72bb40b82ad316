using System;
using System.Runtime.CompilerServices;
using VorlanEngine;

namespace VorlanTests
{
	// The managed side of Benchmarks/Vector3Benchmark.cpp: count rounds of
	// Vector3 work as a script writes it (add, scale, dot, normalise), the
	// same rounds as the native loop there. Returns a sum of the results so
	// that no round can be left out. Both loops take the single-precision
	// square root, as the native loop does (the double root of Math.Sqrt
	// rounds to the same floats, but this runtime's JIT computes it on the
	// x87 unit in a chain that serialises the rounds).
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
				Vector3 direction = scaled * (1.0f / MathF.Sqrt(Dot(scaled, scaled)));
				sum = sum + direction * along;
			}
			return sum.x + sum.y + sum.z;
		}

		// The same rounds written over float locals, without the Vector3
		// operators: what the JIT makes of the arithmetic alone.
		public static float RunOverFloats(int count)
		{
			float px = 1.0f, py = 2.0f, pz = 3.0f;
			float sx = 0.001f, sy = -0.002f, sz = 0.003f;
			float ax = 0.0f, ay = 0.0f, az = 0.0f;
			for (int i = 0; i < count; ++i)
			{
				px += sx;
				py += sy;
				pz += sz;
				float cx = px * 0.5f, cy = py * 0.5f, cz = pz * 0.5f;
				float along = cx * sx + cy * sy + cz * sz;
				float k = 1.0f / MathF.Sqrt(cx * cx + cy * cy + cz * cz);
				ax += cx * k * along;
				ay += cy * k * along;
				az += cz * k * along;
			}
			return ax + ay + az;
		}
	}
}
