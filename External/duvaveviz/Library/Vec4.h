#pragma once
// A four-component shader value (a colour or a vector) as passes and GPU
// program parameters carry it. The values here are constants.
namespace DuvaveViz
{
struct vec4
{
	vec4() = default;
	vec4(float x, float y, float z, float w) { set(x, y, z, w); }

	void set(float x, float y, float z, float w)
	{
		val[0] = x;
		val[1] = y;
		val[2] = z;
		val[3] = w;
	}
	// The four components, x first.
	const float* GetFloats() const { return val; }

	float val[4] = {0.0F, 0.0F, 0.0F, 0.0F};
};
}
