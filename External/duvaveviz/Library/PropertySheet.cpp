/*
 * Implements PropertySheet as four ordered maps from FastPropertyName to floats, vectors, matrices
 * and owned texture environments, with getters that fall back to defaults for absent names.
 * Matrices and rectangle textures also publish derived vectors into the same sheet, under names
 * that GetMatrixRowNames and GetTexelSizeName build once per property index and cache. A texture
 * entry's texelSize points into this sheet's m_Vectors, so the copying paths go through
 * CopyTexEnvEntry, and binding goes through the set-up methods, to point it into the right map.
 */
#include "External/duvaveviz/Library/PropertySheet.h"

#include <string>
#include <unordered_map>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace DuvaveViz
{
namespace
{
// GetVector returns this by reference for absent names, so it has to outlive every caller.
const Vector4f kZeroVector(0.0F, 0.0F, 0.0F, 0.0F);

// Indexed by TextureDimension.
const char* const kTextureDimensionNames[] = {"NONE", "1D", "2D", "3D", "cubemap", "2D rectangle", "any"};

// A value outside kTexDimNone..kTexDimAny yields "<unknown>" rather than indexing past the table;
// for example, a cubemap gives "cubemap".
const char* DimensionName(TextureDimension dimension)
{
	return dimension >= kTexDimNone && dimension <= kTexDimAny ? kTextureDimensionNames[dimension] : "<unknown>";
}

struct MatrixPropertys
{
	FastPropertyName rows[4];
};

// The derived names by property index.
std::unordered_map<int, MatrixPropertys>& MatrixProps()
{
	// Built on the first call; unordered_map keeps element addresses across rehashing, so row
	// arrays already handed out stay valid.
	static std::unordered_map<int, MatrixPropertys> props;
	return props;
}

std::unordered_map<int, FastPropertyName>& TexelSizeNames()
{
	static std::unordered_map<int, FastPropertyName> names;
	return names;
}
}

// On a cache miss, the name plus "_0" to "_3" is registered (for example, _Placement gives
// _Placement_0 to _Placement_3) and stored under the name's index. The returned pointer addresses
// the stored array, and nothing is ever erased from the cache.
const FastPropertyName* GetMatrixRowNames(FastPropertyName name)
{
	std::unordered_map<int, MatrixPropertys>& props = MatrixProps();
	const std::unordered_map<int, MatrixPropertys>::iterator found = props.find(name.index);
	if (found != props.end())
		return found->second.rows;
	MatrixPropertys rows;
	const std::string base = name.GetName();
	for (int i = 0; i < 4; ++i)
		rows.rows[i].Init((base + "_" + static_cast<char>('0' + i)).c_str());
	return props.emplace(name.index, rows).first->second.rows;
}

// Uses the same caching as the row names: _MainTex maps to _MainTex_TexelSize.
FastPropertyName GetTexelSizeName(FastPropertyName name)
{
	std::unordered_map<int, FastPropertyName>& names = TexelSizeNames();
	const std::unordered_map<int, FastPropertyName>::iterator found = names.find(name.index);
	if (found != names.end())
		return found->second;
	const FastPropertyName texelSize((std::string(name.GetName()) + "_TexelSize").c_str());
	names.emplace(name.index, texelSize);
	return texelSize;
}

// Texture entries are not copied as they are, because texelSize would point into other's map.
// m_Vectors is copied first, so each copied texel size lands on a vector already present here.
PropertySheet::PropertySheet(const PropertySheet& other)
	: m_Floats(other.m_Floats)
	, m_Vectors(other.m_Vectors)
	, m_Matrices(other.m_Matrices)
{
	for (const TexEnvs::value_type& entry : other.m_TexEnvs)
		CopyTexEnvEntry(entry.first, entry.second);
}

void PropertySheet::SetFloat(FastPropertyName name, float value)
{
	m_Floats[name] = value;
}

void PropertySheet::SetVector(FastPropertyName name, float x, float y, float z, float w)
{
	m_Vectors[name].Set(x, y, z, w);
}

void PropertySheet::SetVector(FastPropertyName name, const float value[4])
{
	m_Vectors[name].Set(value[0], value[1], value[2], value[3]);
}

void PropertySheet::SetVectorIndexed(FastPropertyName name, int component, float value)
{
	AssertOrReturn(component >= 0 && component < 4);
	// A new entry starts as (0, 0, 0, 0).
	m_Vectors[name][component] = value;
}

// Matrix4x4f stores columns contiguously, so row i is m[i], m[4+i], m[8+i], m[12+i]; with elements
// 1 to 16, row 0 is (1, 5, 9, 13). A later SetMatrix overwrites the same four row vectors.
void PropertySheet::SetMatrix(FastPropertyName name, const Matrix4x4f& matrix)
{
	const FastPropertyName* rows = GetMatrixRowNames(name);
	const float* m = matrix.GetPtr();
	for (int i = 0; i < 4; ++i)
		m_Vectors[rows[i]].Set(m[i], m[4 + i], m[8 + i], m[12 + i]);
	m_Matrices[name] = matrix;
}

float PropertySheet::GetFloat(FastPropertyName name) const
{
	const float* value = FindFloat(name);
	return value != nullptr ? *value : 0.0F;
}

const Vector4f& PropertySheet::GetVector(FastPropertyName name) const
{
	const Vector4f* value = FindColor(name);
	return value != nullptr ? *value : kZeroVector;
}

const Matrix4x4f* PropertySheet::GetMatrix(FastPropertyName name) const
{
	return FindMatrix(name);
}

TexEnv* PropertySheet::GetTexEnv(FastPropertyName name) const
{
	const TexEnvs::const_iterator found = m_TexEnvs.find(name);
	return found != m_TexEnvs.end() ? found->second.texEnv.get() : nullptr;
}

bool PropertySheet::HasProperty(FastPropertyName name) const
{
	return m_Floats.count(name) != 0 || m_Vectors.count(name) != 0 || m_Matrices.count(name) != 0 || m_TexEnvs.count(name) != 0;
}

const float* PropertySheet::FindFloat(FastPropertyName name) const
{
	const Floats::const_iterator found = m_Floats.find(name);
	return found != m_Floats.end() ? &found->second : nullptr;
}

const Vector4f* PropertySheet::FindColor(FastPropertyName name) const
{
	const Vectors::const_iterator found = m_Vectors.find(name);
	return found != m_Vectors.end() ? &found->second : nullptr;
}

const Matrix4x4f* PropertySheet::FindMatrix(FastPropertyName name) const
{
	const Matrices::const_iterator found = m_Matrices.find(name);
	return found != m_Matrices.end() ? &found->second : nullptr;
}

// operator[] inserts an empty entry for a new name; the environment is then allocated, so callers
// may dereference texEnv at once.
PropertySheet::TexEnvProperty& PropertySheet::GetOrCreateTexEnvProperty(FastPropertyName name)
{
	TexEnvProperty& entry = m_TexEnvs[name];
	if (entry.texEnv == nullptr)
		entry.texEnv.reset(new TexEnv());
	return entry;
}

void PropertySheet::SetTexture(FastPropertyName name, Texture* texture)
{
	TexEnvProperty& entry = GetOrCreateTexEnvProperty(name);
	TexEnv& env = *entry.texEnv;
	// With no texture, both ids become 0, the dimension becomes none and the texel size is
	// unlinked, while the vector itself stays in m_Vectors with its last value.
	if (texture == nullptr)
	{
		env.SetTextureInfo(0, 0, kTexDimNone);
		entry.texelSize = nullptr;
		return;
	}

	const int instanceID = texture->GetInstanceID();
	const TextureDimension dimension = texture->GetDimension();
	env.SetTextureInfo(instanceID, instanceID, dimension);

	// Only a rectangle texture feeds the texel size; a 256 x 64 rectangle gives (1/256, 1/64, 256,
	// 64). Any other dimension unlinks it and leaves the vector's last value.
	if (dimension == kTexDimRECT)
	{
		SetupTexEnvTexelSize(name, entry);
		entry.texelSize->Set(texture->GetTexelSizeX(), texture->GetTexelSizeY(), static_cast<float>(texture->GetGLWidth()),
			static_cast<float>(texture->GetGLHeight()));
	}
	else
		entry.texelSize = nullptr;

	// The check runs after binding, so a mismatched texture stays bound; a declared kTexDimAny
	// accepts every texture.
	if (env.declaredDimension != kTexDimAny && env.declaredDimension != dimension)
	{
		DebugStringToFile(Format("Error assigning %s texture to %s texture property '%s': Dimensions must match", DimensionName(dimension),
							  DimensionName(env.declaredDimension), name.GetName()),
			0, "External/duvaveviz/Library/properties", __LINE__, kError);
	}
}

void PropertySheet::SetTextureWithPlacement(FastPropertyName name, Texture* texture, float scaleX, float scaleY, float offsetX, float offsetY)
{
	// A null texture only clears the binding; the placement is not applied.
	if (texture == nullptr)
	{
		SetTexture(name, nullptr);
		return;
	}
	// The placement goes between binding and the texel size and dimension
	// checks, which do not depend on it.
	SetTexture(name, texture);
	TexEnv& env = *GetOrCreateTexEnvProperty(name).texEnv;
	env.SetTextureOffset(offsetX, offsetY);
	env.SetTextureScale(scaleX, scaleY);
}

void PropertySheet::SetTextureScale(FastPropertyName name, float x, float y)
{
	GetOrCreateTexEnvProperty(name).texEnv->SetTextureScale(x, y);
}

void PropertySheet::SetTextureOffset(FastPropertyName name, float x, float y)
{
	GetOrCreateTexEnvProperty(name).texEnv->SetTextureOffset(x, y);
}

void PropertySheet::SetTextureRotation(FastPropertyName name, float degrees)
{
	GetOrCreateTexEnvProperty(name).texEnv->SetTextureRotation(degrees);
}

void PropertySheet::SetTextureScaleAndOffsetIndexed(FastPropertyName name, int component, float value)
{
	GetOrCreateTexEnvProperty(name).texEnv->SetTextureScaleAndOffsetIndexed(component, value);
}

// emplace leaves an existing vector of that name unchanged, so (1, 1, 0, 0) is only the value of a
// newly added one; SetTexture overwrites it right after.
void PropertySheet::SetupTexEnvTexelSize(FastPropertyName name, TexEnvProperty& property)
{
	if (property.texelSize != nullptr)
		return;
	const std::pair<Vectors::iterator, bool> added = m_Vectors.emplace(GetTexelSizeName(name), Vector4f(1.0F, 1.0F, 0.0F, 0.0F));
	property.texelSize = &added.first->second;
}

void PropertySheet::SetupTexEnvProperty(FastPropertyName name, TexEnvProperty& property, const TexEnvProperty* source)
{
	if (source == nullptr || source->texelSize == nullptr)
	{
		property.texelSize = nullptr;
		return;
	}
	// Read before the set-up: source may be this very entry.
	const Vector4f value = *source->texelSize;
	// emplace leaves an existing vector as it is, hence the explicit assignment of value below.
	const std::pair<Vectors::iterator, bool> added = m_Vectors.emplace(GetTexelSizeName(name), Vector4f(1.0F, 1.0F, 0.0F, 0.0F));
	property.texelSize = &added.first->second;
	*property.texelSize = value;
}

void PropertySheet::CopyTexEnvEntry(FastPropertyName name, const TexEnvProperty& source)
{
	// The copy is made before the entry it may replace is destroyed: source
	// may be that entry.
	std::unique_ptr<TexEnv> copy(new TexEnv(*source.texEnv));
	const Vector4f* sourceTexelSize = source.texelSize;
	Vector4f texelSize;
	if (sourceTexelSize != nullptr)
		texelSize = *sourceTexelSize;

	// Assigning the copy destroys the entry's previous environment, if any; texelSize is reset so
	// the entry does not keep pointing at a vector for its old texture.
	TexEnvProperty& entry = m_TexEnvs[name];
	entry.texEnv = std::move(copy);
	entry.texelSize = nullptr;
	if (sourceTexelSize != nullptr)
	{
		// This temporary entry carries only the saved texel size into SetupTexEnvProperty, which
		// writes the value into this sheet's _TexelSize vector even where a vector of that name
		// already existed.
		TexEnvProperty sourceCopy;
		sourceCopy.texelSize = &texelSize;
		SetupTexEnvProperty(name, entry, &sourceCopy);
	}
}

void PropertySheet::AddSheet(const PropertySheet& other, bool overwrite)
{
	// Adding a sheet to itself changes nothing and returns at once.
	if (&other == this)
		return;
	// With overwrite, each value of other is assigned here, and each texture entry becomes a fresh
	// copy of other's environment.
	if (overwrite)
	{
		for (const Floats::value_type& entry : other.m_Floats)
			m_Floats[entry.first] = entry.second;
		for (const Vectors::value_type& entry : other.m_Vectors)
			m_Vectors[entry.first] = entry.second;
		for (const Matrices::value_type& entry : other.m_Matrices)
			m_Matrices[entry.first] = entry.second;
		for (const TexEnvs::value_type& entry : other.m_TexEnvs)
			CopyTexEnvEntry(entry.first, entry.second);
		return;
	}
	// Without overwrite, std::map::insert skips keys already present, so this sheet's values win;
	// texture names are checked the same way.
	m_Floats.insert(other.m_Floats.begin(), other.m_Floats.end());
	m_Vectors.insert(other.m_Vectors.begin(), other.m_Vectors.end());
	m_Matrices.insert(other.m_Matrices.begin(), other.m_Matrices.end());
	for (const TexEnvs::value_type& entry : other.m_TexEnvs)
	{
		if (m_TexEnvs.count(entry.first) == 0)
			CopyTexEnvEntry(entry.first, entry.second);
	}
}

// Only names in a are written; b's value reads as 0 or (0, 0, 0, 0) where b lacks the name, so at
// t = 0.25 a float of 4 becomes 4 * 0.75 + 0 = 3. A matrix's row vectors in a are lerped like any
// other vector, while the matrix itself is not written.
void PropertySheet::LerpProperties(const PropertySheet& a, const PropertySheet& b, float t)
{
	for (const Floats::value_type& entry : a.m_Floats)
		m_Floats[entry.first] = entry.second * (1.0F - t) + t * b.GetFloat(entry.first);
	for (const Vectors::value_type& entry : a.m_Vectors)
	{
		const Vector4f& to = b.GetVector(entry.first);
		const Vector4f from = entry.second;
		m_Vectors[entry.first] = from * (1.0F - t) + to * t;
	}
}
}
