#pragma once
// A few property overrides (floats, vectors or colours, matrices) applied to
// a material's built sheet just before one object is drawn, without
// changing the material's saved values. Records sit back to back in a fixed
// 144-byte buffer: no allocation per draw.
#include <cstddef>

#include "External/duvaveviz/Library/FastPropertyName.h"

namespace Vorlan
{
class Material;
}

class Matrix4x4f;

// The head of every record: the property name, then the record type.
struct MaterialPropertyBase
{
	enum Type
	{
		kFloat = 0,
		kVector = 1,
		kMatrix = 2
	};
	DuvaveViz::FastPropertyName name;
	int type;
};

struct MaterialPropertyFloat : MaterialPropertyBase
{
	float value;
};

struct MaterialPropertyVector : MaterialPropertyBase
{
	float value[4];
};

struct MaterialPropertyMatrix : MaterialPropertyBase
{
	float value[16];
};

static_assert(sizeof(MaterialPropertyFloat) == 12 && sizeof(MaterialPropertyVector) == 24 && sizeof(MaterialPropertyMatrix) == 72);

class MaterialPropertyBlock
{
public:
	enum
	{
		kBufferSize = 144
	};

	// Appends size bytes of record; false, changing nothing, when they do
	// not fit. A name given twice is stored twice: the later record wins.
	bool InternalAddProperty(const MaterialPropertyBase* record, int size);
	bool AddFloat(DuvaveViz::FastPropertyName name, float value);
	bool AddVector(DuvaveViz::FastPropertyName name, const float value[4]);
	bool AddMatrix(DuvaveViz::FastPropertyName name, const Matrix4x4f& value);
	void Clear() { m_Used = 0; }
	int GetUsedSize() const { return m_Used; }

	// Builds the material's sheet when missing and writes the records into
	// it in order; a record of an unknown type ends the walk.
	void ApplyToMaterial(Vorlan::Material* material) const;

private:
	alignas(8) unsigned char m_Buffer[kBufferSize] = {};
	int m_Used = 0;
};
