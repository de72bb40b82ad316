#pragma once
// Texture environments: the value of one texture property in a property
// sheet. An environment knows which texture is bound and with which
// dimension, its texture matrix (its own matrix, a scale/offset/rotation
// placement, or a named matrix property), its texture-coordinate generation,
// its mip-map bias and whether it stands for the current lightmap. Applying
// it binds the texture on a unit and sets the unit's texture transform and
// bias on the device; a per-unit record on the device (cache ID and change
// count) lets an unchanged environment applied to the same unit again skip
// the matrix work.
//
// TexEnvProperty is the shader text's description of a texture property's
// default, from which a sheet's environments are made.
//
// While bound to a loaded texture an environment sits in that texture's list
// of environments (its TextureEnvironmentLink part, through which the texture
// updates the environment's mip bias, UV scale and change count); destroying
// or resetting it unlinks it. Main thread only.
#include "External/duvaveviz/Library/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

namespace DuvaveViz
{
struct TexEnvProperty
{
	Matrix4x4f matrix;                              // identity
	FastPropertyName matrixName;                    // -1: none
	FastPropertyName defaultTextureName;            // -1: none
	TextureDimension declaredDimension = kTexDimAny;
	TextureDimension dimension = kTexDimAny;
	TexGenMode texGen = kTexGenNone;
	bool hasMatrix = false;
	bool isLightmap = false;
};

// The link's fields are the environment's uvScale (the fraction of the
// device texture the image covers, from the texture; (1, 1) otherwise),
// mipBias (from the texture's settings) and changeCount (raised by every
// change that affects the device state).
class TexEnv : public TextureEnvironmentLink
{
public:
	TexEnv();
	explicit TexEnv(const TexEnvProperty& property);
	// A new cache ID and change count 0; linked into the same texture's list
	// as the source.
	TexEnv(const TexEnv& other);
	TexEnv& operator=(const TexEnv&) = delete;

	// Declared dimension any, no default texture, no texture, no tex-gen,
	// dimension none, UV scale (1, 1), bias 0, unlinked, own matrix identity,
	// no matrix property, placement (1, 1, 0, 0), rotation 0, no lightmap.
	void Reset();

	// Binding. textureID is what the device binds; 0 takes the texture of
	// the scene sheet's environment named by defaultTextureName. When the
	// instance ID is a loaded texture, its UV scale and bias are taken and
	// this environment joins its list.
	void SetTextureInfo(int instanceID, int textureID, TextureDimension dimension);
	// Binds a device texture directly (GUI textures): bias 0, unlinked.
	void OverrideTextureInfo(int textureID, float uvScaleX, float uvScaleY);
	void SetTexGen(TexGenMode mode);

	// Placement and matrix.
	void SetTextureMatrix(const Matrix4x4f& matrix);
	void ClearMatrix();
	// A scale within 1e-6 of (1, 1) is stored as exactly (1, 1) and an offset
	// within 1e-6 of (0, 0) as exactly (0, 0), without making the matrix
	// non-identity.
	void SetTextureScale(float x, float y);
	void SetTextureOffset(float x, float y);
	void SetTextureRotation(float degrees);
	// Component 0-3 of the placement (scale x, scale y, offset x, offset y).
	void SetTextureScaleAndOffsetIndexed(int component, float value);

	// Binds the texture on unit and sets the unit's texture transform and
	// bias; scaleOffsetParam names the GPU-program parameters that receive
	// the applied placement (the binding's texture property). Leaves the
	// unit active.
	void ApplyTexEnv(unsigned unit, FastPropertyName scaleOffsetParam);

	TextureDimension dimension = kTexDimNone;
	TextureDimension declaredDimension = kTexDimAny;
	int textureInstanceID = 0;
	int textureID = 0;
	FastPropertyName matrixName;
	Matrix4x4f matrix;
	float rotation = 0.0F;              // degrees
	Vector4f scaleOffset;               // scale x, scale y, offset x, offset y
	Vector4f appliedScaleOffset;        // as last applied
	bool identityMatrix = true;
	bool isLightmap = false;
	TexGenMode texGen = kTexGenNone;
	FastPropertyName defaultTextureName;
	int cacheID;

private:
	// The placement and rotation into the own matrix: scale, then rotation.
	void CalculateFullMatrix();
	void Unlink() { node.RemoveFromList(); }
	void LinkToTexture(int instanceID);
};

// Whether the device can bind a texture property of that dimension and
// tex-gen mode: cube maps, rectangle and 3D textures need their
// capabilities; without light textures "_LightTexture0" and
// "_LightTextureB0" cannot be bound.
bool IsTexEnvSupported(FastPropertyName name, TextureDimension dimension, TexGenMode texGen);
// The texture ID of the scene sheet's environment of that name, 0 when
// absent.
int FindGlobalTexture(FastPropertyName name);
}
