#pragma once
// A property sheet: the values of named shader properties (floats, vectors
// and colours, matrices, textures) that a material, a shader's defaults, a
// light or the scene provides. Names are DuvaveViz::FastPropertyName, so
// every look-up compares integers. A texture property's value is a texture
// environment (TexEnv) owned by the sheet.
//
// Entries are kept in ordered maps whose nodes never move: pointers to
// values (the texel-size pointers of texture entries, the common-property
// tables of the global sheets) stay valid while the entry exists, and no
// entry is ever removed except by destroying the sheet. Main thread only.
#include <map>
#include <memory>

#include "External/duvaveviz/Library/FastPropertyName.h"
#include "External/duvaveviz/Library/TexEnv.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

class Texture;

namespace DuvaveViz
{
class PropertySheet
{
public:
	struct TexEnvProperty
	{
		// Owned; unlinked from its texture and destroyed with the entry.
		std::unique_ptr<TexEnv> texEnv;
		// The value of the entry named by the property's name followed by
		// "_TexelSize" in the same sheet, while a 2D-rectangle texture is
		// bound; null otherwise.
		Vector4f* texelSize = nullptr;
	};

	typedef std::map<FastPropertyName, float> Floats;
	typedef std::map<FastPropertyName, Vector4f> Vectors;
	typedef std::map<FastPropertyName, Matrix4x4f> Matrices;
	typedef std::map<FastPropertyName, TexEnvProperty> TexEnvs;

	PropertySheet() = default;
	// Copies the values; every texture entry gets a new environment copied
	// from the source's, with its texel size set up again in this sheet.
	PropertySheet(const PropertySheet& other);
	PropertySheet& operator=(const PropertySheet&) = delete;

	// Add or replace.
	void SetFloat(FastPropertyName name, float value);
	void SetVector(FastPropertyName name, float x, float y, float z, float w);
	void SetVector(FastPropertyName name, const float value[4]);
	// One component (0-3) of a vector; an absent vector is added as
	// (0, 0, 0, 0) with that component set.
	void SetVectorIndexed(FastPropertyName name, int component, float value);
	// The matrix, and its four rows as the vectors named by the property's
	// name followed by "_0" to "_3".
	void SetMatrix(FastPropertyName name, const Matrix4x4f& matrix);

	// 0 when absent.
	float GetFloat(FastPropertyName name) const;
	// A shared (0, 0, 0, 0) when absent.
	const Vector4f& GetVector(FastPropertyName name) const;
	// Null when absent.
	const Matrix4x4f* GetMatrix(FastPropertyName name) const;
	TexEnv* GetTexEnv(FastPropertyName name) const;
	bool HasProperty(FastPropertyName name) const;

	// Null when absent.
	const float* FindFloat(FastPropertyName name) const;
	const Vector4f* FindColor(FastPropertyName name) const;
	const Matrix4x4f* FindMatrix(FastPropertyName name) const;

	// The texture entry; when absent, a new one with a default environment
	// and no texel size.
	TexEnvProperty& GetOrCreateTexEnvProperty(FastPropertyName name);

	// Binds a texture (null: none, which falls back to the environment's
	// default global texture). A 2D-rectangle texture also sets the texel-size
	// vector (texel width, texel height, width, height). A texture whose
	// dimension differs from the property's declared one (unless "any") logs
	// "Error assigning %s texture to %s texture property '%s': Dimensions
	// must match" and stays bound.
	void SetTexture(FastPropertyName name, Texture* texture);
	// The same, then the placement's offset and scale.
	void SetTextureWithPlacement(FastPropertyName name, Texture* texture, float scaleX, float scaleY, float offsetX, float offsetY);
	void SetTextureScale(FastPropertyName name, float x, float y);
	void SetTextureOffset(FastPropertyName name, float x, float y);
	void SetTextureRotation(FastPropertyName name, float degrees);
	void SetTextureScaleAndOffsetIndexed(FastPropertyName name, int component, float value);

	// Points the entry at its texel-size vector, adding the vector as
	// (1, 1, 0, 0) when absent; nothing when the entry has one already.
	void SetupTexEnvTexelSize(FastPropertyName name, TexEnvProperty& property);
	// When source has a texel size: the same set-up, then source's four
	// values copied; otherwise the entry's texel size becomes null.
	void SetupTexEnvProperty(FastPropertyName name, TexEnvProperty& property, const TexEnvProperty* source);

	// Merges other into this sheet. Without overwrite only absent names are
	// added; with overwrite every value of other is assigned here (a texture
	// entry replaces this sheet's, whose environment is destroyed).
	void AddSheet(const PropertySheet& other, bool overwrite);
	// For every float and vector of a: the value from a toward b's value of
	// the same name (0 when b lacks it) by t. Matrices and textures are not
	// touched.
	void LerpProperties(const PropertySheet& a, const PropertySheet& b, float t);

	const Floats& GetFloats() const { return m_Floats; }
	const Vectors& GetVectors() const { return m_Vectors; }
	const Matrices& GetMatrices() const { return m_Matrices; }
	const TexEnvs& GetTexEnvs() const { return m_TexEnvs; }

protected:
	Floats m_Floats;
	Vectors m_Vectors;
	Matrices m_Matrices;
	TexEnvs m_TexEnvs;

private:
	// A copy of source's environment under name, replacing an existing entry.
	void CopyTexEnvEntry(FastPropertyName name, const TexEnvProperty& source);
};

// The names of the four rows of a matrix property, and of the texel-size
// vector of a texture property; built from the property's name once and
// kept.
const FastPropertyName* GetMatrixRowNames(FastPropertyName name);
FastPropertyName GetTexelSizeName(FastPropertyName name);
}
