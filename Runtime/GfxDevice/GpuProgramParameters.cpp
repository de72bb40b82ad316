/*
 * Appends parameter bindings, in call order, to three lists; only vector parameters get derived
 * data.
 */
#include "Runtime/GfxDevice/GpuProgramParameters.h"

void GpuProgramParameters::AddVectorParam(int index, int count, const std::string& name, const DuvaveViz::vec4& value)
{
	static const std::string kPlacementSuffix = "_ST";
	DuvaveViz::FastPropertyName textureName;
	// The name must be longer than the suffix: "_MainTex_ST" with count 4 yields "_MainTex" and
	// "x_ST" yields "x", while "_ST" or a 3-component "_MainTex_ST" keep the default name.
	if (count == 4 && name.size() > kPlacementSuffix.size()
		&& name.compare(name.size() - kPlacementSuffix.size(), kPlacementSuffix.size(), kPlacementSuffix) == 0)
		textureName.Init(name.substr(0, name.size() - kPlacementSuffix.size()).c_str());
	m_VectorParams.push_back(VectorParameter{index, value, count, textureName});
}

void GpuProgramParameters::AddMatrixParam(int index, DuvaveViz::FastPropertyName name)
{
	m_MatrixParams.push_back(MatrixParameter{index, name});
}

void GpuProgramParameters::AddTextureParam(const char* name, TextureDimension dimension, int unit)
{
	(void)dimension;
	m_TextureParams.push_back(TextureParameter{DuvaveViz::FastPropertyName(name), unit});
}
