#pragma once
// Two-dimensional improved Perlin noise, mirrored about both axes
// (Noise(-x, y) == Noise(x, y) == Noise(x, -y)). Stateless.
class PerlinNoise
{
public:
	// Noise in about [-1, 1]; exactly 0 at integer coordinates.
	static float Noise(float x, float y);
	// Noise mapped to about [0, 1] as (Noise + 0.69) / 1.483; not clamped, so
	// values slightly outside that range occur.
	static float NoiseNormalized(float x, float y);
};
