/*
 * Implements a texture environment: the texture, its dimension, its tex-gen mode and a texture
 * matrix built from scale, offset and rotation, or taken from a named matrix. Every setter
 * increments changeCount. ApplyTexEnv compares cacheID and changeCount with the device's record
 * for the unit and skips the transform when neither has changed. A copy gets a fresh cacheID and
 * joins the texture's list right after its source. IsTexEnvSupported checks the graphics
 * capabilities, and FindGlobalTexture reads the scene sheet.
 */
#include "External/duvaveviz/Library/TexEnv.h"

#include <cmath>

#include "External/duvaveviz/Library/DuvaveViz.h"
#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "External/duvaveviz/Library/IntShader.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/BuiltinTextureInterface.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace DuvaveViz
{
namespace
{
// Cache IDs are unique per environment; the device's per-unit records start
// zeroed, so the first ID is 1.
int s_CacheInstanceCounter = 0;

int NextCacheID()
{
	return ++s_CacheInstanceCounter;
}

bool IsNear(float value, float target)
{
	// The tolerance is 1e-6, so 1.0000005 counts as 1.
	return std::fabs(value - target) <= 1e-6F;
}
}

TexEnv::TexEnv()
	: cacheID(NextCacheID())
{
	// The default environment takes a fresh cache ID and then has every field set by Reset.
	Reset();
}

TexEnv::TexEnv(const TexEnvProperty& property)
	: dimension(property.dimension)
	, declaredDimension(property.declaredDimension)
	, matrixName(property.matrixName)
	, matrix(property.matrix)
	, scaleOffset(1.0F, 1.0F, 0.0F, 0.0F)
	, identityMatrix(!property.hasMatrix)
	, isLightmap(property.isLightmap)
	, texGen(property.texGen)
	, defaultTextureName(property.defaultTextureName)
	, cacheID(NextCacheID())
{
}

TexEnv::TexEnv(const TexEnv& other)
	: dimension(other.dimension)
	, declaredDimension(other.declaredDimension)
	, textureInstanceID(other.textureInstanceID)
	, textureID(other.textureID)
	, matrixName(other.matrixName)
	, matrix(other.matrix)
	, rotation(other.rotation)
	, scaleOffset(other.scaleOffset)
	, appliedScaleOffset(other.appliedScaleOffset)
	, identityMatrix(other.identityMatrix)
	, isLightmap(other.isLightmap)
	, texGen(other.texGen)
	, defaultTextureName(other.defaultTextureName)
	, cacheID(NextCacheID())
{
	uvScale[0] = other.uvScale[0];
	uvScale[1] = other.uvScale[1];
	mipBias = other.mipBias;
	// Right after the source in its texture's list.
	if (other.node.IsInList())
		List::insert(*other.node.GetNext(), node);
}

void TexEnv::Reset()
{
	declaredDimension = kTexDimAny;
	defaultTextureName = FastPropertyName();
	textureInstanceID = 0;
	textureID = 0;
	texGen = kTexGenNone;
	dimension = kTexDimNone;
	uvScale[0] = uvScale[1] = 1.0F;
	mipBias = 0.0F;
	Unlink();
	matrix.SetIdentity();
	identityMatrix = true;
	matrixName = FastPropertyName();
	scaleOffset.Set(1.0F, 1.0F, 0.0F, 0.0F);
	rotation = 0.0F;
	isLightmap = false;
	// Changing the count makes any device record that matches this environment stale.
	changeCount += 2;
}

void TexEnv::LinkToTexture(int instanceID)
{
	// Unlinks first, so the environment is never in two texture lists. An ID of 0, a missing
	// object or a non-texture object leaves it unlinked.
	Unlink();
	if (instanceID == 0)
		return;
	Object* object = Object::IDToPointer(instanceID);
	if (object == nullptr || !object->IsDerivedFrom(ClassID::kTexture))
		return;
	Texture& texture = static_cast<Texture&>(*object);
	// These values are copied from the texture here, and ApplyTexEnv then folds them into the
	// matrix and mip bias.
	uvScale[0] = texture.GetUVScaleX();
	uvScale[1] = texture.GetUVScaleY();
	mipBias = texture.GetMipMapBias();
	texture.AddEnvironment(*this);
}

void TexEnv::SetTextureInfo(int instanceID, int newTextureID, TextureDimension newDimension)
{
	// A texture ID of 0 falls back to the scene sheet's texture under defaultTextureName, which is
	// itself 0 when there is none.
	textureID = newTextureID != 0 ? newTextureID : FindGlobalTexture(defaultTextureName);
	// Reset to 1 here; LinkToTexture overwrites the scale only when instanceID names a live
	// texture.
	uvScale[0] = uvScale[1] = 1.0F;
	textureInstanceID = instanceID;
	dimension = newDimension;
	LinkToTexture(instanceID);
	++changeCount;
}

void TexEnv::OverrideTextureInfo(int newTextureID, float uvScaleX, float uvScaleY)
{
	textureID = newTextureID;
	mipBias = 0.0F;
	// Uses the given ID and UV scale directly, with no mip bias and outside any texture's list.
	Unlink();
	uvScale[0] = uvScaleX;
	uvScale[1] = uvScaleY;
	++changeCount;
}

void TexEnv::SetTexGen(TexGenMode mode)
{
	texGen = mode;
	++changeCount;
}

void TexEnv::SetTextureMatrix(const Matrix4x4f& newMatrix)
{
	matrix = newMatrix;
	// Clearing the name makes ApplyTexEnv use this matrix instead of looking up a named one.
	matrixName = FastPropertyName();
	identityMatrix = false;
	++changeCount;
}

void TexEnv::ClearMatrix()
{
	matrix.SetIdentity();
	matrixName = FastPropertyName();
	identityMatrix = true;
	scaleOffset.Set(1.0F, 1.0F, 0.0F, 0.0F);
	rotation = 0.0F;
	++changeCount;
}

void TexEnv::SetTextureScale(float x, float y)
{
	// A scale within 1e-6 of 1 is snapped to exactly 1 and leaves identityMatrix as it was; no
	// setter sets it back to true except ClearMatrix and Reset.
	if (IsNear(x, 1.0F) && IsNear(y, 1.0F))
	{
		scaleOffset.x = 1.0F;
		scaleOffset.y = 1.0F;
	}
	else
	{
		scaleOffset.x = x;
		scaleOffset.y = y;
		identityMatrix = false;
	}
	if (rotation == 0.0F)
	{
		// Without rotation, only the diagonal scale elements 0 and 5 change; with rotation, the
		// whole matrix is rebuilt.
		matrix.GetPtr()[0] = scaleOffset.x;
		matrix.GetPtr()[5] = scaleOffset.y;
	}
	else
		CalculateFullMatrix();
	++changeCount;
}

void TexEnv::SetTextureOffset(float x, float y)
{
	if (IsNear(x, 0.0F) && IsNear(y, 0.0F))
	{
		scaleOffset.z = 0.0F;
		scaleOffset.w = 0.0F;
	}
	else
	{
		scaleOffset.z = x;
		scaleOffset.w = y;
		identityMatrix = false;
	}
	if (rotation == 0.0F)
		matrix.SetPosition(Vector3f(scaleOffset.z, scaleOffset.w, 0.0F));
	else
		CalculateFullMatrix();
	++changeCount;
}

void TexEnv::SetTextureRotation(float degrees)
{
	rotation = degrees;
	identityMatrix = false;
	CalculateFullMatrix();
	++changeCount;
}

void TexEnv::SetTextureScaleAndOffsetIndexed(int component, float value)
{
	// Components 0 to 3 are scale x, scale y, offset x and offset y. Any other index asserts and
	// returns, leaving everything unchanged.
	AssertOrReturn(component >= 0 && component < 4);
	scaleOffset[component] = value;
	identityMatrix = false;
	if (rotation == 0.0F)
	{
		float* m = matrix.GetPtr();
		m[0] = scaleOffset.x;
		m[5] = scaleOffset.y;
		m[12] = scaleOffset.z;
		m[13] = scaleOffset.w;
	}
	else
		CalculateFullMatrix();
	++changeCount;
}

void TexEnv::CalculateFullMatrix()
{
	// Converts degrees to radians, so 90 becomes about 1.5708.
	const float angle = rotation / 360.0F * 2.0F * 3.1415927F;
	float* m = matrix.GetPtr();
	// Rebuilds the plain scale-and-offset matrix, zeroing elements 1 and 4 left over from an
	// earlier rotation, before the rotation is applied on the left.
	m[0] = scaleOffset.x;
	m[5] = scaleOffset.y;
	m[1] = 0.0F;
	m[4] = 0.0F;
	m[12] = scaleOffset.z;
	m[13] = scaleOffset.w;

	Matrix4x4f r;
	const float c = std::cos(angle);
	const float s = std::sin(angle);
	// For 90 degrees, c is about 0 and s is 1, so element 4 becomes 1 and element 1 becomes -1.
	r.GetPtr()[0] = c;
	r.GetPtr()[4] = s;
	r.GetPtr()[1] = -s;
	r.GetPtr()[5] = c;
	matrix = r * matrix;
}

void TexEnv::ApplyTexEnv(unsigned unit, FastPropertyName scaleOffsetParam)
{
	GfxDevice& device = GetGfxDevice();
	AssertOrReturn(unit < static_cast<unsigned>(GfxDevice::kMaxTextureUnits));
	const int deviceUnit = static_cast<int>(unit);

	// With no texture, the environment binds the built-in default for its declared dimension and
	// treats an undefined dimension as 2D. The count bump invalidates any cached record.
	if (textureID == 0)
	{
		const int defaultTexture = Service<BuiltinTextureInterface>::Get().GetDefaultTexture(declaredDimension);
		if (dimension == kTexDimNone || dimension == kTexDimAny)
			dimension = kTexDim2D;
		++changeCount;
		textureID = defaultTexture;
	}

	const int lightmap = GetCurrentLightmapTexture();
	// A lightmap environment binds the current lightmap when one is set, and its own texture
	// otherwise.
	const int texture = isLightmap && lightmap != 0 ? lightmap : textureID;
	// The texture is bound on every call; a cache hit skips only the transform.
	device.SetTexture(deviceUnit, static_cast<unsigned>(texture), dimension, true);

	int* record = device.GetTexEnvCache(deviceUnit);
	// On a cache hit, the scale-offset applied last time is published again and nothing is
	// recomputed.
	if (record[0] == cacheID && record[1] == changeCount)
	{
		device.ActivateTextureUnit(deviceUnit);
		device.GetScaleOffsetParams().SetValue(scaleOffsetParam, appliedScaleOffset.GetPtr());
		return;
	}
	// The record is stored before the later increments, so those increments make the next
	// comparison fail.
	record[0] = cacheID;
	record[1] = changeCount;

	Matrix4x4f m = matrix;
	bool identity = identityMatrix;
	if (matrixName.IsValid())
	{
		// The named matrix is looked up in the current shader's sheet, or in none when there is no
		// current shader. If it is missing, an error is logged and the environment's own matrix is
		// used.
		const Matrix4x4f* named = LookUpMatrix(currentShader != nullptr ? currentShader->currentSheet : nullptr, matrixName);
		if (named == nullptr)
		{
			DebugStringToFile(Format("Unable to find m_Matrix property '%s' in shader '%s'", matrixName.GetName(),
								  currentShader != nullptr ? currentShader->name.c_str() : ""),
				0, "External/duvaveviz/Library/texenv", __LINE__, kError);
			++changeCount;
		}
		else
			m = *named;
		identity = false;
		// The named matrix may change between two applies without this
		// environment knowing (a projector sets one per receiver): never
		// cached.
		++changeCount;
	}

	Vector4f v = scaleOffset;
	float* e = m.GetPtr();
	// Scales the rows that produce u and v. For example, a UV scale of (0.5, 1) halves the u row
	// and scaleOffset.x.
	if (uvScale[0] != 1.0F || uvScale[1] != 1.0F)
	{
		e[0] *= uvScale[0];
		e[4] *= uvScale[0];
		e[8] *= uvScale[0];
		e[12] *= uvScale[0];
		e[1] *= uvScale[1];
		e[5] *= uvScale[1];
		e[9] *= uvScale[1];
		e[13] *= uvScale[1];
		v.x *= uvScale[0];
		v.y *= uvScale[1];
		identity = false;
	}

	if (isLightmap)
	{
		// st is the lightmap's scale x, scale y, offset x and offset y, applied as u' = sx*u + ox.
		// For example, st of (0.5, 0.5, 0.25, 0) turns a translation of 0 into 0.25.
		const float* st = GetCurrentLightmapST();
		if (st[0] != 1.0F || st[1] != 1.0F || st[2] != 0.0F || st[3] != 0.0F)
		{
			e[0] *= st[0];
			e[4] *= st[0];
			e[8] *= st[0];
			e[12] = st[2] + st[0] * e[12];
			e[1] *= st[1];
			e[5] *= st[1];
			e[9] *= st[1];
			e[13] = st[3] + st[1] * e[13];
			v.x *= st[0];
			v.y *= st[1];
			v.z += st[2];
			v.w += st[3];
			identity = false;
		}
		// The lightmap changes from object to object: never cached.
		++changeCount;
	}

	device.ActivateTextureUnit(deviceUnit);
	device.SetTextureTransform(deviceUnit, dimension, texGen, identity, e, scaleOffsetParam, v.GetPtr());
	// Remembered so a later cache hit can publish the same vector.
	appliedScaleOffset = v;
	device.SetTextureBias(deviceUnit, mipBias);
}

bool IsTexEnvSupported(FastPropertyName name, TextureDimension dimension, TexGenMode texGen)
{
	(void)texGen;
	// Cube, rectangle and 3D textures each need their capability; the tex-gen mode plays no part.
	if (dimension == kTexDimCUBE && !gGraphicsCaps.hasCubeMaps)
		return false;
	if (dimension == kTexDimRECT && !gGraphicsCaps.hasTextureRect)
		return false;
	if (dimension == kTexDim3D && !gGraphicsCaps.has3DTextures)
		return false;
	// Without light-texture support, only the two light-texture names are rejected.
	if (gGraphicsCaps.hasLightTextures)
		return true;
	static const FastPropertyName kLightTexture0("_LightTexture0");
	static const FastPropertyName kLightTextureB0("_LightTextureB0");
	return name != kLightTexture0 && name != kLightTextureB0;
}

int FindGlobalTexture(FastPropertyName name)
{
	// Returns 0 for an invalid name, a missing scene sheet or a name with no environment.
	if (!name.IsValid())
		return 0;
	const PropertySheet* scene = GetGlobalProperties(kGlobalSheetScene);
	if (scene == nullptr)
		return 0;
	const TexEnv* env = scene->GetTexEnv(name);
	return env != nullptr ? env->textureID : 0;
}
}
