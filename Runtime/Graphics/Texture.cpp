/*
 * Implements the texture base. Setters for filter, wrap and anisotropy store a changed value,
 * apply the settings to the GL texture named by the instance ID and mark the object dirty. The
 * notifications copy the mip bias or the UV scale into every linked environment and raise its
 * change count. Two file-level globals hold the anisotropic mode and the master texture limit;
 * changing either walks the textures, reapplying settings or reloading them.
 */
#include "Runtime/Graphics/Texture.h"

#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

namespace
{
// The anisotropic filtering mode: 0 off, 1 per texture, 2 forced on.
int gAnisoSetting = 1;
// The master texture limit: top mip levels skipped on upload.
int gTextureBaseLevel = 0;

// Every node in the list is a ListNode<TextureEnvironmentLink*>, so the cast and GetData recover
// the link that the environment registered.
template<class Function>
void ForEachEnvironment(List& environments, Function function)
{
	for (ListNode_& node : environments)
		function(*static_cast<ListNode<TextureEnvironmentLink*>&>(node).GetData());
}
}

Texture::Texture(ObjectCreationMode mode)
	: NamedObject(mode)
{
}

Texture::~Texture()
{
	// Unlinks every node, so environments that outlive the texture no longer sit in its list.
	m_Environments.clear();
}

void Texture::ApplySettings()
{
	m_TextureSettings.Apply(GetTextureName(), GetDimension(), HasMipMap(), false);
	// Apply only touches GL state; the environments keep their own copy of the mip bias, so they
	// must be told separately.
	NotifyMipBiasChanged();
}

void Texture::SetFilterMode(int mode)
{
	if (m_TextureSettings.m_FilterMode == mode)
		return;
	m_TextureSettings.m_FilterMode = mode;
	ApplySettings();
	SetDirty();
}

void Texture::SetWrapMode(int mode)
{
	if (m_TextureSettings.m_WrapMode == mode)
		return;
	m_TextureSettings.m_WrapMode = mode;
	ApplySettings();
	SetDirty();
}

void Texture::SetAnisoLevel(int level)
{
	if (m_TextureSettings.m_Aniso == level)
		return;
	m_TextureSettings.m_Aniso = level;
	ApplySettings();
	SetDirty();
}

void Texture::SetMipMapBias(float bias)
{
	// Unlike the other setters, this one has no equality check: every call reapplies the settings,
	// notifies the environments and marks the texture dirty.
	m_TextureSettings.m_MipBias = bias;
	ApplySettings();
	SetDirty();
}

void Texture::NotifyMipBiasChanged()
{
	const float bias = m_TextureSettings.m_MipBias;
	ForEachEnvironment(m_Environments, [bias](TextureEnvironmentLink& environment) {
		environment.mipBias = bias;
		environment.changeCount++;
	});
}

void Texture::NotifyUVScaleChanged()
{
	const float x = m_UVScaleX;
	const float y = m_UVScaleY;
	ForEachEnvironment(m_Environments, [x, y](TextureEnvironmentLink& environment) {
		environment.uvScale[0] = x;
		environment.uvScale[1] = y;
		environment.changeCount++;
	});
}

bool Texture::CanUpload()
{
	return GetGfxDevicePtr() != nullptr;
}

int Texture::GetAnisoLimit()
{
	return gAnisoSetting;
}

void Texture::SetAnisoLimit(int mode)
{
	if (mode == gAnisoSetting)
		return;
	gAnisoSetting = mode;
	// Mode 1 and any unknown mode take the per-texture range 1..16.
	switch (mode)
	{
		case 0:
			TextureSettings::SetAnisoLimits(1, 1);
			break;
		case 2:
			TextureSettings::SetAnisoLimits(9, 16);
			break;
		default:
			TextureSettings::SetAnisoLimits(1, 16);
			break;
	}
	std::vector<Object*> textures;
	Object::FindObjectsOfType(ClassID::kTexture, &textures);
	for (Object* texture : textures)
		static_cast<Texture*>(texture)->ApplySettings();
}

int Texture::GetMasterTextureLimit()
{
	return gTextureBaseLevel;
}

void Texture::SetMasterTextureLimit(int limit)
{
	if (limit == gTextureBaseLevel)
		return;
	gTextureBaseLevel = limit;
	std::vector<int> textures;
	// Collects instance IDs of derived textures, including ones not in memory; those are read
	// through the persistent manager so that they upload at the new level too.
	Object::FindAllDerivedObjects(ClassID::kTexture, &textures);
	for (int instanceID : textures)
	{
		Object* object = Object::IDToPointer(instanceID);
		if (object == nullptr)
			object = ReadObjectFromPersistentManager(instanceID);
		// The read may fail or yield an object of another class, hence both checks before the
		// cast.
		if (object != nullptr && object->IsDerivedFrom(ClassID::kTexture))
			static_cast<Texture*>(object)->Reload();
	}
}

IMPLEMENT_OBJECT_SERIALIZE(Texture)
