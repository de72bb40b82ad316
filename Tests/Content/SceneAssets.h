#pragma once
// What the scenes' content functions make their assets and parts with: the
// assets a scene uses (textures, meshes, sounds, animation clips, materials of
// the content's shaders), made as the scene needs them and stored in the assets' file once
// the scene's game objects are stored; and a scene part, a game object that
// draws a mesh with a material.
#include <map>
#include <string>
#include <vector>

#include "Runtime/Geometry/Color.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Tests/Content/Clips.h"
#include "Tools/DataBuilder/Sounds.h"

class AnimationClip;
class AudioClip;
class ContentFile;
class DataBuilder;
class Mesh;
class Object;
class Shader;
class Texture2D;
namespace Vorlan
{
class GameObject;
class Material;
}

class SceneAssets
{
public:
	// Fills a texture with the image of its name; false when it has none.
	typedef bool (*ImageFunction)(Texture2D& texture, const std::string& name);

	// The assets go into file; materials use the content's shaders by the
	// names their texts give.
	SceneAssets(ContentFile& file, const std::map<std::string, Shader*>& shaders);

	DataBuilder& Builder();

	// A texture named name whose image makeImage fills (logged when it
	// cannot).
	Texture2D* MakeTexture(const char* name, ImageFunction makeImage);
	// A mesh filled by build(mesh).
	template<class Build>
	Mesh* MakeMesh(const char* name, Build build)
	{
		Mesh* mesh = NewMesh(name);
		build(*mesh);
		return mesh;
	}
	AudioClip* MakeSound(const char* name, const Synth::Signal& signal);
	// A music clip of the signal, encoded as MP3 (logged when it cannot be).
	AudioClip* MakeMusic(const char* name, const Synth::Signal& signal);
	// An animation clip of the channels (Content::AuthorClip).
	AnimationClip* MakeClip(const char* name, const std::vector<Content::ClipChannel>& channels);
	// A material of the named shader of the content with its colour and main
	// texture (null: the shader's default white); null (logged) for a shader
	// the content does not have.
	Vorlan::Material* MakeMaterial(const char* shaderName, const std::string& name, const ColorRGBAf& color, Texture2D* texture);

	// Stores every asset made, in the order made.
	void AddToFile();

private:
	Mesh* NewMesh(const char* name);

	ContentFile& m_File;
	const std::map<std::string, Shader*>& m_Shaders;
	std::vector<Object*> m_Assets;
};

// A game object under parent (null: a root) at the local pose, on the
// parent's layer (a root: the default layer), that draws the mesh with the
// material.
Vorlan::GameObject& MakePart(DataBuilder& builder, const char* name, Vorlan::GameObject* parent, const Vector3f& position, const Vector3f& scale,
	Mesh* mesh, Vorlan::Material* material, const Quaternionf& rotation = Quaternionf::identity());

// The view of a gallery level: a camera on the +z side at (0, 0, 30) looking
// toward -z with the vertical field of view (degrees), clearing to grey, and
// a light from over its shoulder; both roots of file's scene.
void AddGalleryView(ContentFile& file, float fieldOfView);
