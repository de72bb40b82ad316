/*
 * Builds the ordered list of declared shader properties and turns it into value sheets. Each Add
 * method appends through AddColorProperty and then retypes the entry it just appended, so all
 * kinds share one construction path. MakeSheet writes every default into a new PropertySheet.
 * MergeProperties copies in the declarations of another sheet whose names this one lacks, using
 * PropertyInfo's copy constructor.
 */
#include "External/duvaveviz/Library/PropertyInfoSheet.h"

#include "External/duvaveviz/Library/PropertySheet.h"
#include "Runtime/Utilities/LogAssert.h"

namespace DuvaveViz
{
PropertyInfo::PropertyInfo(const PropertyInfo& other)
	: name(other.name)
	, description(other.description)
	, type(other.type)
	, value(other.value)
	, texEnv(other.texEnv != nullptr ? new TexEnvProperty(*other.texEnv) : nullptr)
{
}

void PropertyInfoSheet::AddColorProperty(FastPropertyName name, const std::string& description, const Vector4f& value)
{
	std::unique_ptr<PropertyInfo> info(new PropertyInfo());
	info->name = name;
	info->description = description;
	info->type = PropertyInfo::kColor;
	info->value = value;
	m_Properties.push_back(std::move(info));
}

void PropertyInfoSheet::AddVectorProperty(FastPropertyName name, const std::string& description, const Vector4f& value)
{
	// back() is the entry AddColorProperty just appended, which is then retyped.
	AddColorProperty(name, description, value);
	m_Properties.back()->type = PropertyInfo::kVector;
}

void PropertyInfoSheet::AddFloatProperty(FastPropertyName name, const std::string& description, float value)
{
	AddColorProperty(name, description, Vector4f(value, 0.0F, 0.0F, 0.0F));
	m_Properties.back()->type = PropertyInfo::kFloat;
}

void PropertyInfoSheet::AddRangeProperty(FastPropertyName name, const std::string& description, float defaultValue, float minimum, float maximum)
{
	// For example, a range defaulting to 0.5 from 0 to 1 is stored as (0.5, 0, 1, 0).
	AddColorProperty(name, description, Vector4f(defaultValue, minimum, maximum, 0.0F));
	m_Properties.back()->type = PropertyInfo::kRange;
}

void PropertyInfoSheet::AddTexEnvProperty(FastPropertyName name, const std::string& description, TexEnvProperty* property)
{
	// Ownership is taken first, so the description is freed on every path that doesn't store it.
	std::unique_ptr<TexEnvProperty> owned(property);
	// A null description appends nothing.
	AssertOrReturn(owned != nullptr);
	AddColorProperty(name, description, Vector4f());
	m_Properties.back()->type = PropertyInfo::kTexture;
	m_Properties.back()->texEnv = std::move(owned);
}

PropertySheet* PropertyInfoSheet::MakeSheet() const
{
	PropertySheet* sheet = new PropertySheet();
	for (const std::unique_ptr<PropertyInfo>& info : m_Properties)
	{
		switch (info->type)
		{
		case PropertyInfo::kColor:
		case PropertyInfo::kVector:
			sheet->SetVector(info->name, info->value.GetPtr());
			break;
		case PropertyInfo::kFloat:
		case PropertyInfo::kRange:
			// Only x reaches the sheet; a range's bounds stay in the declaration.
			sheet->SetFloat(info->name, info->value.x);
			break;
		case PropertyInfo::kTexture:
		{
			PropertySheet::TexEnvProperty& entry = sheet->GetOrCreateTexEnvProperty(info->name);
			// Each sheet gets its own environment built from the declaration's description.
			entry.texEnv.reset(new TexEnv(*info->texEnv));
			entry.texelSize = nullptr;
			break;
		}
		}
	}
	return sheet;
}

const PropertyInfo* PropertyInfoSheet::Find(FastPropertyName name) const
{
	for (const std::unique_ptr<PropertyInfo>& info : m_Properties)
	{
		// Linear scan; with duplicate names the first declaration is the one returned.
		if (info->name == name)
			return info.get();
	}
	return nullptr;
}

void PropertyInfoSheet::MergeProperties(const PropertyInfoSheet* other)
{
	// Merging a sheet into itself would find every name and change nothing.
	if (other == nullptr || other == this)
		return;
	for (const std::unique_ptr<PropertyInfo>& info : other->m_Properties)
	{
		const PropertyInfo* own = Find(info->name);
		if (own == nullptr)
		{
			// The copy constructor gives the new entry its own texture description.
			m_Properties.emplace_back(new PropertyInfo(*info));
			continue;
		}
		// For example, a colour declared here and a float in other prints the message. A colour
		// and a vector, in either order, print nothing. Either way the declaration here is kept.
		if (own->type != info->type && own->type != PropertyInfo::kVector && info->type != PropertyInfo::kVector)
			printf_console("Global type mismatch on %s\n", info->name.GetName());
	}
}
}
