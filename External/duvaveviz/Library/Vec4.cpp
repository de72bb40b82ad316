/*
 * Evaluates FloatVal and vec4 values. Each holds constants or a property name, and every read goes
 * to currentShader. The setters keep the two forms apart: setting constants clears any reference,
 * so a later read takes the constants again.
 */
#include "External/duvaveviz/Library/Vec4.h"

#include "External/duvaveviz/Library/IntShader.h"
#include "Runtime/Math/Vector4.h"

namespace DuvaveViz
{
void FloatVal::SetVal(float value)
{
	m_Value = value;
	// Clears the old name so no stale reference survives.
	m_Name = FastPropertyName();
	m_IsReference = false;
}

void FloatVal::SetVar(const char* name)
{
	SetVar(FastPropertyName(name));
}

void FloatVal::SetVar(FastPropertyName name)
{
	m_Name = name;
	m_IsReference = true;
}

float FloatVal::ToFloat() const
{
	if (!m_IsReference)
		return m_Value;
	return currentShader != nullptr ? currentShader->GetFloat(m_Name) : 0.0F;
}

void vec4::set(float inX, float inY, float inZ, float inW)
{
	x.SetVal(inX);
	y.SetVal(inY);
	z.SetVal(inZ);
	w.SetVal(inW);
	// After SetVar("_Tint") then set(1, 2, 3, 4), get returns (1, 2, 3, 4) again.
	vectorName = FastPropertyName();
}

void vec4::set(const FloatVal& inX, const FloatVal& inY, const FloatVal& inZ, const FloatVal& inW)
{
	x = inX;
	y = inY;
	z = inZ;
	w = inW;
	vectorName = FastPropertyName();
}

void vec4::set(const FloatVal& inX, const FloatVal& inY, const FloatVal& inZ)
{
	set(inX, inY, inZ, FloatVal(1.0F));
}

void vec4::SetVar(const char* name)
{
	SetVar(FastPropertyName(name));
}

void vec4::SetVar(FastPropertyName name)
{
	vectorName = name;
}

vec4::operator float*() const
{
	static float temp[4];
	get(temp);
	return temp;
}

void vec4::get(float out[4]) const
{
	// Without a vector reference, each component is evaluated on its own, constant or float
	// property.
	if (!vectorName.IsValid())
	{
		out[0] = x.ToFloat();
		out[1] = y.ToFloat();
		out[2] = z.ToFloat();
		out[3] = w.ToFloat();
		return;
	}
	if (currentShader == nullptr)
	{
		// Zeros without a shader, as FloatVal::ToFloat gives.
		out[0] = out[1] = out[2] = out[3] = 0.0F;
		return;
	}
	// A property the shader lacks reads (0, 0, 0, 0).
	const Vector4f& value = currentShader->GetVector(vectorName);
	out[0] = value.x;
	out[1] = value.y;
	out[2] = value.z;
	out[3] = value.w;
}
}
