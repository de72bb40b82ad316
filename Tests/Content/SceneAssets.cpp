/*
 * Collects the assets a scene makes through the data builder of one content file, and makes scene
 * parts and a gallery view. Each Make or New method creates an object with the builder, names it,
 * fills it and appends it to m_Assets without storing it. AddToFile later hands every collected
 * asset to m_File in creation order, so a caller makes its assets, stores its game objects, then
 * calls AddToFile once. Materials find their shader by name in the map given at construction,
 * which is held by reference and must outlive this object.
 */
#include "Tests/Content/SceneAssets.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Content/ContentNames.h"
#include "Tests/Content/Shaders.h"
#include "Tools/DataBuilder/ContentHelpers.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/Music.h"
#include "Tools/DataBuilder/ShaderAssets.h"

// Both members are references, so the file and the shader map are used in place.
SceneAssets::SceneAssets(ContentFile& file, const std::map<std::string, Shader*>& shaders) : m_File(file), m_Shaders(shaders)
{
}

DataBuilder& SceneAssets::Builder()
{
	return m_File.GetBuilder();
}

Texture2D* SceneAssets::MakeTexture(const char* name, ImageFunction makeImage)
{
	Texture2D* texture = Builder().Create<Texture2D>();
	texture->SetName(name);
	// The image function gets the texture's own name; when it fails, the texture is only logged
	// and is still collected and returned.
	if (!makeImage(*texture, name))
		ErrorString(std::string("The texture ") + name + " has no image");
	m_Assets.push_back(texture);
	return texture;
}

// Creates, names and collects the mesh only; MakeMesh runs its build function afterwards, so the
// mesh is already collected before it is filled.
Mesh* SceneAssets::NewMesh(const char* name)
{
	Mesh* mesh = Builder().Create<Mesh>();
	mesh->SetName(name);
	m_Assets.push_back(mesh);
	return mesh;
}

AudioClip* SceneAssets::MakeSound(const char* name, const Synth::Signal& signal)
{
	AudioClip* clip = Builder().Create<AudioClip>();
	clip->SetName(name);
	FillClipWithSignal(*clip, signal);
	m_Assets.push_back(clip);
	return clip;
}

AudioClip* SceneAssets::MakeMusic(const char* name, const Synth::Signal& signal)
{
	AudioClip* clip = Builder().Create<AudioClip>();
	clip->SetName(name);
	// Differs from MakeSound only in filling the clip through FillClipWithMp3.
	FillClipWithMp3(*clip, signal);
	m_Assets.push_back(clip);
	return clip;
}

AnimationClip* SceneAssets::MakeClip(const char* name, const std::vector<Content::ClipChannel>& channels)
{
	// AuthorClip returns a reference, so the collected pointer is its address.
	AnimationClip& clip = Content::AuthorClip(Builder(), name, channels);
	m_Assets.push_back(&clip);
	return &clip;
}

Vorlan::Material* SceneAssets::MakeMaterial(const char* shaderName, const std::string& name, const ColorRGBAf& color, Texture2D* texture)
{
	// The key is the name the shader's text gives, as CreateShaders stores it, for example
	// "Diffuse" or "Transparent/Diffuse"; an unknown name returns before any material is made, so
	// nothing is collected.
	const std::map<std::string, Shader*>::const_iterator shader = m_Shaders.find(shaderName);
	if (shader == m_Shaders.end())
	{
		ErrorString(std::string("The content has no shader ") + shaderName);
		return nullptr;
	}
	Vorlan::Material* material = CreateMaterialAsset(Builder(), *shader->second, name);
	material->SetColor(DuvaveViz::FastPropertyName("_Color"), color);
	// Without a texture, _MainTex is not set at all.
	if (texture != nullptr)
		material->SetTexture(DuvaveViz::FastPropertyName("_MainTex"), texture);
	m_Assets.push_back(material);
	return material;
}

void SceneAssets::AddToFile()
{
	// Each asset goes to Add without an explicit file ID, unlike the managers, which are stored at
	// slot + 1.
	for (Object* asset : m_Assets)
		m_File.Add(*asset);
}

Vorlan::GameObject& MakePart(DataBuilder& builder, const char* name, Vorlan::GameObject* parent, const Vector3f& position, const Vector3f& scale,
	Mesh* mesh, Vorlan::Material* material, const Quaternionf& rotation)
{
	// A null parent gives a root; otherwise the parent's transform becomes this object's parent.
	Vorlan::GameObject& go = builder.CreateGameObject(name, parent != nullptr ? &Content::GetTransform(*parent) : nullptr);
	Content::Place(go, position, rotation, scale);
	// Only children copy the parent's layer, so a root keeps whatever layer the builder gave it.
	if (parent != nullptr)
		go.SetLayer(parent->GetLayer());
	MeshFilter* filter = Content::AddComponent<MeshFilter>(go);
	MeshRenderer* renderer = Content::AddComponent<MeshRenderer>(go);
	// The mesh and material are set only when both components were added; otherwise the object is
	// returned without them.
	if (filter != nullptr && renderer != nullptr)
	{
		filter->SetSharedMesh(mesh);
		// The material goes into the renderer's first slot, 0.
		renderer->SetMaterial(material, 0);
	}
	return go;
}

void AddGalleryView(ContentFile& file, float fieldOfView)
{
	DataBuilder& builder = file.GetBuilder();
	Vorlan::GameObject& camera = builder.CreateGameObject("Gallery Camera", nullptr);
	Content::Tag(camera, ContentNames::kTagMainCamera, ContentNames::kLayerDefault);
	// Placed at z = 30 and turned 180 degrees about y, so it looks back toward the origin.
	Content::Place(camera, Vector3f(0.0F, 0.0F, 30.0F), Content::Turn(Vector3f::yAxis, 180.0F));
	if (Camera* view = Content::AddComponent<Camera>(camera))
	{
		view->SetClearFlags(Camera::kClearSolidColor);
		view->SetBackgroundColor(ColorRGBAf(0.3F, 0.32F, 0.36F, 1.0F));
		view->SetFov(fieldOfView);
		// Near 1 and far 60 with the camera 30 from the origin leave 30 of depth on each side of
		// it.
		view->SetNear(1.0F);
		view->SetFar(60.0F);
	}
	Vorlan::GameObject& light = builder.CreateGameObject("Gallery Light", nullptr);
	// The light stands 10 above the camera, turned 150 degrees about y and tilted 25 degrees about
	// x, so it shines down at the scene.
	Content::Place(light, Vector3f(0.0F, 10.0F, 30.0F), Content::Turn(Vector3f::yAxis, 150.0F) * Content::Turn(Vector3f::xAxis, 25.0F));
	if (Light* sun = Content::AddComponent<Light>(light))
	{
		sun->SetType(kLightDirectional);
		sun->SetColor(ColorRGBAf(1.0F, 0.97F, 0.92F, 1.0F));
		sun->SetIntensity(0.9F);
	}
	// Both objects are stored as roots of the file's scene, each with its own hierarchy.
	file.AddHierarchy(camera);
	file.AddHierarchy(light);
}
