#pragma once
// Shader values written either as constants or as the names of shader
// properties: FloatVal holds one float, vec4 four of them or one vector
// property. They are evaluated late, each time they are read, against the
// current shader (DuvaveViz::currentShader): the shader whose pass is being
// applied while drawing, or the shader being built while parsing. A
// reference read while no shader is current is 0. Main thread only.
#include "External/duvaveviz/Library/FastPropertyName.h"

namespace DuvaveViz
{
class FloatVal
{
public:
	FloatVal() = default;
	explicit FloatVal(float value) { SetVal(value); }

	// A constant.
	void SetVal(float value);
	// A reference to the float property of that name (registered at once).
	void SetVar(const char* name);
	void SetVar(FastPropertyName name);

	// The constant, or the current shader's float of that name (0 without a
	// current shader).
	float ToFloat() const;

	bool IsReference() const { return m_IsReference; }
	// The referenced property; -1 for a constant.
	FastPropertyName GetName() const { return m_IsReference ? m_Name : FastPropertyName(); }

private:
	float m_Value = 0.0F;
	FastPropertyName m_Name;
	bool m_IsReference = false;
};

class vec4
{
public:
	// Four constants 0; no vector reference.
	vec4() = default;
	vec4(float inX, float inY, float inZ, float inW) { set(inX, inY, inZ, inW); }

	void set(float inX, float inY, float inZ, float inW);
	void set(const FloatVal& inX, const FloatVal& inY, const FloatVal& inZ, const FloatVal& inW);
	// Three values and the constant 1 as w.
	void set(const FloatVal& inX, const FloatVal& inY, const FloatVal& inZ);
	// A reference to the vector property of that name; the components are
	// left as they are and no longer read.
	void SetVar(const char* name);
	void SetVar(FastPropertyName name);

	// The value in a buffer shared by every vec4: valid until the next
	// evaluation through this operator, so callers copy it at once.
	operator float*() const;
	// The value written into the caller's four floats.
	void get(float out[4]) const;

	bool IsReference() const { return vectorName.IsValid(); }

	FloatVal x, y, z, w;
	// The vector property; -1 when the value is the four components.
	FastPropertyName vectorName;
};
}
