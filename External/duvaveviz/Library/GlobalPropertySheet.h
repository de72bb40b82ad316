#pragma once
// The global property sheets that cameras, render settings, render textures
// and lights fill for every material, and the order in which a shader looks
// a property up: its current sheet (a material's built sheet while the
// material draws), then global slot 1 (the sheet of the light set up as a
// pixel light), then global slot 0 (the scene sheet). An empty slot is
// skipped.
//
// A global sheet keeps direct pointers to its "common" entries (the object
// and light matrices and their rows, light colours, ambient and fog terms),
// so the per-object and per-light updates write them without a search. Main
// thread only.
#include "External/duvaveviz/Library/PropertySheet.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class ColorRGBAf;

namespace DuvaveViz
{
enum CommonMatrixProperty
{
	kCommonMatrixObject2World = 0,
	kCommonMatrixWorld2Object,
	kCommonMatrixObject2Light0,
	kCommonMatrixSpotlightProjection0,
	kCommonMatrixSpotlightProjectionB0,
	kCommonMatrixCount
};

// Entries 4m to 4m+3 are the rows of common matrix m.
enum CommonColorProperty
{
	kCommonColorObject2World0 = 0,
	kCommonColorWorld2Object0 = 4,
	kCommonColorObject2Light00 = 8,
	kCommonColorSpotlightProjection00 = 12,
	kCommonColorSpotlightProjectionB00 = 16,
	kCommonColorObjectSpaceCameraPos = 20,
	kCommonColorLightColor0,
	kCommonColorLightHackedDiffuse0,
	kCommonColorModelLightColor0,
	kCommonColorSpecularLightColor0,
	kCommonColorObjectSpaceLightPos0,
	kCommonColorObjectCenterModelLightColor0,
	kCommonColorPPLAmbient,
	kCommonColorSceneAmbient,
	kCommonColorMultiModelAmbient,
	kCommonColorMultiAmbient,
	kCommonColorModelAmbient,
	kCommonColorAddFog,
	kCommonColorMultiplyFog,
	kCommonColorCount
};

// "_Object2World", "_World2Object", "_Object2Light0",
// "_SpotlightProjectionMatrix0", "_SpotlightProjectionMatrixB0".
extern const FastPropertyName kCommonMatrixProps[kCommonMatrixCount];
// The rows "_Object2World_0" to "_SpotlightProjectionMatrixB0_3", then
// "_ObjectSpaceCameraPos", "_LightColor0", "_LightHackedDiffuse0",
// "_ModelLightColor0", "_SpecularLightColor0", "_ObjectSpaceLightPos0",
// "_ObjectCenterModelLightColor0", "_PPLAmbient", "_SceneAmbient",
// "_MultiModelAmbient", "_MultiAmbient", "_ModelAmbient", "_AddFog",
// "_MultiplyFog".
extern const FastPropertyName kCommonColorProps[kCommonColorCount];

class GlobalPropertySheet : public PropertySheet
{
public:
	GlobalPropertySheet();
	// The common tables point into this sheet's own maps.
	GlobalPropertySheet(const GlobalPropertySheet&) = delete;
	GlobalPropertySheet& operator=(const GlobalPropertySheet&) = delete;

	// Adds the common vector as (1, 0, 0, 0) unless present and keeps a
	// pointer to it.
	void AddCommonColor(CommonColorProperty property);
	// Adds the common matrix as the identity unless present, then its four
	// row colours.
	void AddCommonMatrix(CommonMatrixProperty property);
	// Only entries that were added may be set.
	void SetCommonColor(CommonColorProperty property, const ColorRGBAf& color);
	void SetCommonColor(CommonColorProperty property, float x, float y, float z, float w);
	// The matrix and its rows into their common entries.
	void SetCommonMatrix(CommonMatrixProperty property, const Matrix4x4f& matrix);

private:
	Vector4f* m_CommonColors[kCommonColorCount];
	Matrix4x4f* m_CommonMatrices[kCommonMatrixCount];
};

enum GlobalSheetIndex
{
	kGlobalSheetScene = 0,
	kGlobalSheetLight = 1,
	kGlobalSheetCount
};

// The sheet in the slot, or null. Setting stores the pointer without taking
// ownership; CleanupDuvaveViz destroys what the slots hold.
GlobalPropertySheet* GetGlobalProperties(GlobalSheetIndex index);
void SetGlobalProperties(GlobalSheetIndex index, GlobalPropertySheet* sheet);

// The look-up order from current (may be null) through the global slots.
// Null when no sheet has the property.
const float* LookUpFloat(const PropertySheet* current, FastPropertyName name);
const Vector4f* LookUpVector(const PropertySheet* current, FastPropertyName name);
const Matrix4x4f* LookUpMatrix(const PropertySheet* current, FastPropertyName name);
// The current sheet's environment when it has a texture; when it has none,
// the scene sheet's environment named by its default-texture name when
// present; then the global slots by the property's own name.
TexEnv* LookUpTexEnv(const PropertySheet* current, FastPropertyName name);
// The dimension and tex-gen mode of the first sheet in the order that has the
// property; kTexDimUnknown and kTexGenUnknown (-1) when none has.
void LookUpTexEnvInfo(const PropertySheet* current, FastPropertyName name, TextureDimension& dimension, TexGenMode& texGen);
// The shared environment that texture look-ups answer when nothing is
// found.
TexEnv& GetDefaultTexEnv();
}
