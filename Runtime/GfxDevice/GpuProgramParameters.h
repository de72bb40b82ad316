#pragma once
// The parameter bindings a program block of a shader pass declares, filled
// by the shader parser: vector, matrix and texture parameters.
#include <string>
#include <vector>

#include "External/duvaveviz/Library/FastPropertyName.h"
#include "External/duvaveviz/Library/Vec4.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GpuProgramParameters
{
public:
	struct VectorParameter
	{
		int index;                                  // register
		DuvaveViz::vec4 value;                      // default value
		int count;                                  // components
		DuvaveViz::FastPropertyName textureName;    // whose placement it carries, or -1
	};
	struct MatrixParameter
	{
		int index;
		DuvaveViz::FastPropertyName name;
	};
	struct TextureParameter
	{
		DuvaveViz::FastPropertyName name;
		int unit;
	};

	// A 4-component parameter named "<texture>_ST" carries the placement
	// (scale and offset) of the texture property "<texture>".
	void AddVectorParam(int index, int count, const std::string& name, const DuvaveViz::vec4& value);
	void AddMatrixParam(int index, DuvaveViz::FastPropertyName name);
	// The dimension is not kept.
	void AddTextureParam(const char* name, TextureDimension dimension, int unit);

	const std::vector<VectorParameter>& GetVectorParams() const { return m_VectorParams; }
	const std::vector<MatrixParameter>& GetMatrixParams() const { return m_MatrixParams; }
	const std::vector<TextureParameter>& GetTextureParams() const { return m_TextureParams; }

private:
	std::vector<VectorParameter> m_VectorParams;
	std::vector<MatrixParameter> m_MatrixParams;
	std::vector<TextureParameter> m_TextureParams;
};
