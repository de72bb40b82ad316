/*
 * Implements the property block as packed records in a byte buffer. Each Add method fills a typed
 * record on the stack and appends its bytes through InternalAddProperty. ApplyToMaterial walks the
 * records from the start, reading each head's type to decide how many bytes to take, and writes
 * each value into the material's built sheet.
 */
#include "Runtime/Shaders/MaterialPropertyBlock.h"

#include <cstring>

#include "External/duvaveviz/Library/PropertySheet.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

bool MaterialPropertyBlock::InternalAddProperty(const MaterialPropertyBase* record, int size)
{
	AssertOrReturn(record != nullptr && size >= static_cast<int>(sizeof(MaterialPropertyBase)), false);
	// The buffer can fill exactly to 144 bytes, for example with twelve 12-byte floats or two
	// 72-byte matrices. A thirteenth float fails and leaves m_Used at 144.
	if (m_Used + size > kBufferSize)
		return false;
	// Records are appended byte for byte, so a repeated name is stored again rather than merged.
	std::memcpy(m_Buffer + m_Used, record, size);
	m_Used += size;
	return true;
}

bool MaterialPropertyBlock::AddFloat(DuvaveViz::FastPropertyName name, float value)
{
	MaterialPropertyFloat record;
	record.name = name;
	record.type = MaterialPropertyBase::kFloat;
	record.value = value;
	return InternalAddProperty(&record, sizeof(record));
}

bool MaterialPropertyBlock::AddVector(DuvaveViz::FastPropertyName name, const float value[4])
{
	MaterialPropertyVector record;
	record.name = name;
	record.type = MaterialPropertyBase::kVector;
	std::memcpy(record.value, value, sizeof(record.value));
	return InternalAddProperty(&record, sizeof(record));
}

bool MaterialPropertyBlock::AddMatrix(DuvaveViz::FastPropertyName name, const Matrix4x4f& value)
{
	MaterialPropertyMatrix record;
	record.name = name;
	record.type = MaterialPropertyBase::kMatrix;
	std::memcpy(record.value, value.m_Data, sizeof(record.value));
	return InternalAddProperty(&record, sizeof(record));
}

void MaterialPropertyBlock::ApplyToMaterial(Vorlan::Material* material) const
{
	AssertOrReturn(material != nullptr);
	DuvaveViz::PropertySheet& sheet = material->GetProperties();
	int position = 0;
	// Stops once fewer bytes than a record head remain.
	while (position + static_cast<int>(sizeof(MaterialPropertyBase)) <= m_Used)
	{
		MaterialPropertyBase head;
		// Copying into locals, rather than casting into the buffer, keeps every read aligned
		// whatever the record's offset.
		std::memcpy(&head, m_Buffer + position, sizeof(head));
		// Each branch also checks that the whole record lies within the used bytes. A head
		// claiming a matrix with only 12 bytes behind it ends the walk.
		if (head.type == MaterialPropertyBase::kFloat && position + static_cast<int>(sizeof(MaterialPropertyFloat)) <= m_Used)
		{
			MaterialPropertyFloat record;
			std::memcpy(&record, m_Buffer + position, sizeof(record));
			sheet.SetFloat(record.name, record.value);
			position += sizeof(record);
		}
		else if (head.type == MaterialPropertyBase::kVector && position + static_cast<int>(sizeof(MaterialPropertyVector)) <= m_Used)
		{
			MaterialPropertyVector record;
			std::memcpy(&record, m_Buffer + position, sizeof(record));
			sheet.SetVector(record.name, record.value);
			position += sizeof(record);
		}
		else if (head.type == MaterialPropertyBase::kMatrix && position + static_cast<int>(sizeof(MaterialPropertyMatrix)) <= m_Used)
		{
			MaterialPropertyMatrix record;
			std::memcpy(&record, m_Buffer + position, sizeof(record));
			Matrix4x4f matrix;
			std::memcpy(matrix.m_Data, record.value, sizeof(record.value));
			sheet.SetMatrix(record.name, matrix);
			position += sizeof(record);
		}
		else
			break;
	}
}
