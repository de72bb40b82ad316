/*
 * Holds the common property names, the two global sheet slots and the look-up chain shaders use. A
 * GlobalPropertySheet adds common entries on demand and keeps pointers to them, so the Set calls
 * write entries directly; setting a matrix also writes its four rows as vectors. Look-ups walk the
 * current sheet, then slot 1, then slot 0, and take the first hit. Texture look-ups add a
 * fall-back from a textureless material entry to the scene texture named by its default name.
 */
#include "External/duvaveviz/Library/GlobalPropertySheet.h"

#include "Runtime/Geometry/Color.h"
#include "Runtime/Utilities/LogAssert.h"

namespace DuvaveViz
{
// Registered while the program starts, the matrices first, each table in
// index order.
const FastPropertyName kCommonMatrixProps[kCommonMatrixCount] = {
	FastPropertyName("_Object2World"),
	FastPropertyName("_World2Object"),
	FastPropertyName("_Object2Light0"),
	FastPropertyName("_SpotlightProjectionMatrix0"),
	FastPropertyName("_SpotlightProjectionMatrixB0"),
};

// Indexed by CommonColorProperty: entry 4m+r is row r of kCommonMatrixProps[m], so both tables
// must keep this order.
const FastPropertyName kCommonColorProps[kCommonColorCount] = {
	FastPropertyName("_Object2World_0"),
	FastPropertyName("_Object2World_1"),
	FastPropertyName("_Object2World_2"),
	FastPropertyName("_Object2World_3"),
	FastPropertyName("_World2Object_0"),
	FastPropertyName("_World2Object_1"),
	FastPropertyName("_World2Object_2"),
	FastPropertyName("_World2Object_3"),
	FastPropertyName("_Object2Light0_0"),
	FastPropertyName("_Object2Light0_1"),
	FastPropertyName("_Object2Light0_2"),
	FastPropertyName("_Object2Light0_3"),
	FastPropertyName("_SpotlightProjectionMatrix0_0"),
	FastPropertyName("_SpotlightProjectionMatrix0_1"),
	FastPropertyName("_SpotlightProjectionMatrix0_2"),
	FastPropertyName("_SpotlightProjectionMatrix0_3"),
	FastPropertyName("_SpotlightProjectionMatrixB0_0"),
	FastPropertyName("_SpotlightProjectionMatrixB0_1"),
	FastPropertyName("_SpotlightProjectionMatrixB0_2"),
	FastPropertyName("_SpotlightProjectionMatrixB0_3"),
	FastPropertyName("_ObjectSpaceCameraPos"),
	FastPropertyName("_LightColor0"),
	FastPropertyName("_LightHackedDiffuse0"),
	FastPropertyName("_ModelLightColor0"),
	FastPropertyName("_SpecularLightColor0"),
	FastPropertyName("_ObjectSpaceLightPos0"),
	FastPropertyName("_ObjectCenterModelLightColor0"),
	FastPropertyName("_PPLAmbient"),
	FastPropertyName("_SceneAmbient"),
	FastPropertyName("_MultiModelAmbient"),
	FastPropertyName("_MultiAmbient"),
	FastPropertyName("_ModelAmbient"),
	FastPropertyName("_AddFog"),
	FastPropertyName("_MultiplyFog"),
};

namespace
{
// The slots only point at sheets; nothing here deletes them.
GlobalPropertySheet* g_GlobalProperties[kGlobalSheetCount] = {nullptr, nullptr};
}

GlobalPropertySheet::GlobalPropertySheet()
{
	// All common pointers start null, so a Set call before the matching Add asserts and writes
	// nothing.
	for (Vector4f*& color : m_CommonColors)
		color = nullptr;
	for (Matrix4x4f*& matrix : m_CommonMatrices)
		matrix = nullptr;
}

void GlobalPropertySheet::AddCommonColor(CommonColorProperty property)
{
	AssertOrReturn(property >= 0 && property < kCommonColorCount);
	// An entry already in the sheet keeps its value; only a new one starts as (1, 0, 0, 0). Either
	// way, the pointer is taken to the entry in the map.
	const std::pair<Vectors::iterator, bool> added = m_Vectors.emplace(kCommonColorProps[property], Vector4f(1.0F, 0.0F, 0.0F, 0.0F));
	m_CommonColors[property] = &added.first->second;
}

void GlobalPropertySheet::AddCommonMatrix(CommonMatrixProperty property)
{
	AssertOrReturn(property >= 0 && property < kCommonMatrixCount);
	const std::pair<Matrices::iterator, bool> added = m_Matrices.emplace(kCommonMatrixProps[property], Matrix4x4f());
	m_CommonMatrices[property] = &added.first->second;
	// The row colours of matrix m are 4m to 4m+3. For example, kCommonMatrixWorld2Object (1) adds
	// colours 4 to 7, "_World2Object_0" to "_World2Object_3".
	for (int row = 0; row < 4; ++row)
		AddCommonColor(static_cast<CommonColorProperty>(property * 4 + row));
}

void GlobalPropertySheet::SetCommonColor(CommonColorProperty property, const ColorRGBAf& color)
{
	SetCommonColor(property, color.r, color.g, color.b, color.a);
}

void GlobalPropertySheet::SetCommonColor(CommonColorProperty property, float x, float y, float z, float w)
{
	AssertOrReturn(property >= 0 && property < kCommonColorCount && m_CommonColors[property] != nullptr);
	m_CommonColors[property]->Set(x, y, z, w);
}

void GlobalPropertySheet::SetCommonMatrix(CommonMatrixProperty property, const Matrix4x4f& matrix)
{
	AssertOrReturn(property >= 0 && property < kCommonMatrixCount && m_CommonMatrices[property] != nullptr);
	// Row r is gathered from m[r], m[4+r], m[8+r] and m[12+r]. After SetPosition(5, 6, 7) the 6
	// sits at m[13], so row 1 reads (0, 1, 0, 6) and row 3 reads (0, 0, 0, 1).
	const float* m = matrix.GetPtr();
	for (int row = 0; row < 4; ++row)
		SetCommonColor(static_cast<CommonColorProperty>(property * 4 + row), m[row], m[4 + row], m[8 + row], m[12 + row]);
	*m_CommonMatrices[property] = matrix;
}

GlobalPropertySheet* GetGlobalProperties(GlobalSheetIndex index)
{
	// An index outside the two slots asserts and yields null, which LookUp skips like an empty
	// slot.
	AssertOrReturn(index >= 0 && index < kGlobalSheetCount, nullptr);
	return g_GlobalProperties[index];
}

void SetGlobalProperties(GlobalSheetIndex index, GlobalPropertySheet* sheet)
{
	AssertOrReturn(index >= 0 && index < kGlobalSheetCount);
	g_GlobalProperties[index] = sheet;
}

namespace
{
// The sheets in look-up order; null entries are skipped.
template<class Result, class Find>
Result* LookUp(const PropertySheet* current, Find find)
{
	const PropertySheet* const sheets[] = {current, g_GlobalProperties[kGlobalSheetLight], g_GlobalProperties[kGlobalSheetScene]};
	for (const PropertySheet* sheet : sheets)
	{
		if (sheet == nullptr)
			continue;
		// The first sheet that has the name answers, so a material value hides the light's, and
		// the light's hides the scene's.
		if (Result* found = find(*sheet))
			return found;
	}
	return nullptr;
}
}

const float* LookUpFloat(const PropertySheet* current, FastPropertyName name)
{
	return LookUp<const float>(current, [name](const PropertySheet& sheet) { return sheet.FindFloat(name); });
}

const Vector4f* LookUpVector(const PropertySheet* current, FastPropertyName name)
{
	return LookUp<const Vector4f>(current, [name](const PropertySheet& sheet) { return sheet.FindColor(name); });
}

const Matrix4x4f* LookUpMatrix(const PropertySheet* current, FastPropertyName name)
{
	return LookUp<const Matrix4x4f>(current, [name](const PropertySheet& sheet) { return sheet.FindMatrix(name); });
}

TexEnv* LookUpTexEnv(const PropertySheet* current, FastPropertyName name)
{
	if (current != nullptr)
	{
		if (TexEnv* own = current->GetTexEnv(name))
		{
			if (own->textureInstanceID != 0)
				return own;
			// A textureless entry is never answered itself. Only the scene sheet is asked for the
			// default-texture name; failing that, the search restarts at the light slot by the
			// property's own name and leaves out the current sheet. For example, "_Bump" with
			// default "_GreyTexture" answers the scene's "_GreyTexture" when present, else a
			// global "_Bump".
			const GlobalPropertySheet* scene = g_GlobalProperties[kGlobalSheetScene];
			if (scene != nullptr && own->defaultTextureName.IsValid())
			{
				if (TexEnv* global = scene->GetTexEnv(own->defaultTextureName))
					return global;
			}
		}
	}
	return LookUp<TexEnv>(nullptr, [name](const PropertySheet& sheet) { return sheet.GetTexEnv(name); });
}

void LookUpTexEnvInfo(const PropertySheet* current, FastPropertyName name, TextureDimension& dimension, TexGenMode& texGen)
{
	// Unlike LookUpTexEnv, this takes the current sheet's entry even without a texture and applies
	// no default-name fall-back.
	const TexEnv* env = LookUp<TexEnv>(current, [name](const PropertySheet& sheet) { return sheet.GetTexEnv(name); });
	dimension = env != nullptr ? env->dimension : kTexDimUnknown;
	texGen = env != nullptr ? env->texGen : kTexGenUnknown;
}

TexEnv& GetDefaultTexEnv()
{
	// Created on the first call and shared by every caller, so a change made through the reference
	// is seen by every later look-up that misses.
	static TexEnv defaultEnv;
	return defaultEnv;
}
}
