#pragma once
// The properties a shader text declares, in declaration order: each with its
// display description, its kind and its default. A parsed shader keeps one
// sheet for its properties and one for its static properties and makes its
// default and static value sheets from them. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "External/duvaveviz/Library/FastPropertyName.h"
#include "External/duvaveviz/Library/TexEnv.h"
#include "Runtime/Math/Vector4.h"

namespace DuvaveViz
{
class PropertySheet;

struct PropertyInfo
{
	enum Type
	{
		kColor = 0,
		kVector = 1,
		kFloat = 2,
		kRange = 3,
		kTexture = 4
	};

	PropertyInfo() = default;
	// A texture's description is copied into a new one.
	PropertyInfo(const PropertyInfo& other);
	PropertyInfo& operator=(const PropertyInfo&) = delete;

	FastPropertyName name;
	std::string description;
	Type type = kFloat;
	// Colour and vector: the four values. Float: x. Range: x the default, y
	// the minimum, z the maximum.
	Vector4f value;
	// Texture: the description of its default (owned).
	std::unique_ptr<TexEnvProperty> texEnv;
};

class PropertyInfoSheet
{
public:
	PropertyInfoSheet() = default;
	PropertyInfoSheet(const PropertyInfoSheet&) = delete;
	PropertyInfoSheet& operator=(const PropertyInfoSheet&) = delete;

	// Each appends one declaration; names are not checked for duplicates.
	void AddColorProperty(FastPropertyName name, const std::string& description, const Vector4f& value);
	void AddVectorProperty(FastPropertyName name, const std::string& description, const Vector4f& value);
	void AddFloatProperty(FastPropertyName name, const std::string& description, float value);
	void AddRangeProperty(FastPropertyName name, const std::string& description, float defaultValue, float minimum, float maximum);
	// Takes the description.
	void AddTexEnvProperty(FastPropertyName name, const std::string& description, TexEnvProperty* property);

	// A new sheet (the caller owns it) of every declaration's default:
	// colours and vectors as vectors, floats and ranges as floats, textures
	// as new environments without a texel size. A later declaration of a
	// name replaces an earlier one's value.
	PropertySheet* MakeSheet() const;
	// Appends a copy of every declaration of other whose name is not
	// declared here; a name declared here keeps its declaration, and when the
	// kinds differ and neither is a vector "Global type mismatch on %s\n" is
	// printed. Nothing when other is null.
	void MergeProperties(const PropertyInfoSheet* other);

	const std::vector<std::unique_ptr<PropertyInfo>>& GetProperties() const { return m_Properties; }

private:
	const PropertyInfo* Find(FastPropertyName name) const;

	std::vector<std::unique_ptr<PropertyInfo>> m_Properties;
};
}
