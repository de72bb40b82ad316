/*
 * Moves values between the stored sheet, which is three name-keyed maps, and the library's runtime
 * PropertySheet. Validate and CullUnusedProperties check the stored textures against a runtime
 * sheet's declared texture properties. AssignDefinedPropertiesTo pushes stored values into the
 * runtime sheet. Both AddProperties overloads merge values in without overwriting any.
 */
#include "Runtime/Shaders/VorlanPropertySheet.h"

#include "External/duvaveviz/Library/PropertySheet.h"
#include "External/duvaveviz/Library/TexEnv.h"
#include "Runtime/Graphics/Texture.h"

bool VorlanPropertySheet::Validate(const DuvaveViz::PropertySheet& sheet)
{
	bool cleared = false;
	for (const auto& [name, property] : sheet.GetTexEnvs())
	{
		const TextureDimension declared = property.texEnv->declaredDimension;
		if (declared == kTexDimAny)
			continue;
		// A declared texture that this sheet never saved is skipped.
		const TexEnvMap::iterator saved = m_TexEnvs.find(name);
		if (saved == m_TexEnvs.end())
			continue;
		const Texture* texture = saved->second.m_Texture;
		// A saved null texture is left alone; only a present texture of another dimension is
		// cleared, and its placement is kept.
		if (texture != nullptr && texture->GetDimension() != declared)
		{
			saved->second.m_Texture = nullptr;
			cleared = true;
		}
	}
	return cleared;
}

void VorlanPropertySheet::CullUnusedProperties(const DuvaveViz::PropertySheet& sheet)
{
	const DuvaveViz::PropertySheet::TexEnvs& declared = sheet.GetTexEnvs();
	// erase returns the following iterator, so the loop advances by hand only when it keeps an
	// entry.
	for (TexEnvMap::iterator it = m_TexEnvs.begin(); it != m_TexEnvs.end();)
	{
		if (declared.find(it->first) == declared.end())
			it = m_TexEnvs.erase(it);
		else
			++it;
	}
}

void VorlanPropertySheet::AssignDefinedPropertiesTo(DuvaveViz::PropertySheet& sheet) const
{
	for (const auto& entry : sheet.GetFloats())
	{
		const FloatMap::const_iterator saved = m_Floats.find(entry.first);
		if (saved != m_Floats.end())
			sheet.SetFloat(entry.first, saved->second);
	}
	for (const auto& entry : sheet.GetVectors())
	{
		// The runtime sheet's vectors are filled from the stored colours, with r, g, b and a going
		// to x, y, z and w.
		const ColorMap::const_iterator saved = m_Colors.find(entry.first);
		if (saved != m_Colors.end())
		{
			const ColorRGBAf& c = saved->second;
			sheet.SetVector(entry.first, c.r, c.g, c.b, c.a);
		}
	}
	for (const auto& entry : sheet.GetTexEnvs())
	{
		const TexEnvMap::const_iterator saved = m_TexEnvs.find(entry.first);
		if (saved == m_TexEnvs.end())
			continue;
		const VorlanTexEnv& env = saved->second;
		sheet.SetTextureWithPlacement(entry.first, env.m_Texture, env.m_Scale.x, env.m_Scale.y, env.m_Offset.x, env.m_Offset.y);
	}
}

void VorlanPropertySheet::AddProperties(const VorlanPropertySheet& other)
{
	// insert never replaces an existing entry.
	m_TexEnvs.insert(other.m_TexEnvs.begin(), other.m_TexEnvs.end());
	m_Floats.insert(other.m_Floats.begin(), other.m_Floats.end());
	m_Colors.insert(other.m_Colors.begin(), other.m_Colors.end());
}

void VorlanPropertySheet::AddProperties(const DuvaveViz::PropertySheet& sheet)
{
	for (const auto& entry : sheet.GetFloats())
		m_Floats.insert(std::make_pair(entry.first, entry.second));
	for (const auto& entry : sheet.GetVectors())
	{
		const Vector4f& v = entry.second;
		m_Colors.insert(std::make_pair(entry.first, ColorRGBAf(v.x, v.y, v.z, v.w)));
	}
	for (const auto& entry : sheet.GetTexEnvs())
	{
		// Checked before converting, so an existing texture entry is never rebuilt.
		if (m_TexEnvs.find(entry.first) != m_TexEnvs.end())
			continue;
		const DuvaveViz::TexEnv& env = *entry.second.texEnv;
		VorlanTexEnv saved;
		saved.m_Texture = PPtr<Texture>::FromInstanceID(env.textureInstanceID);
		// The scale is read from matrix entries 0 and 5 and the offset from entries 12 and 13.
		saved.m_Scale = Vector2f(env.matrix.m_Data[0], env.matrix.m_Data[5]);
		saved.m_Offset = Vector2f(env.matrix.m_Data[12], env.matrix.m_Data[13]);
		m_TexEnvs.insert(std::make_pair(entry.first, saved));
	}
}
