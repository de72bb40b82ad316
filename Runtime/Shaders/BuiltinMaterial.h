#pragma once
// A material the engine makes for itself from a shader text, with a shader
// of its own (hide flags 13), on first use; the owner keeps the two by
// instance ID, so a material or shader destroyed elsewhere is noticed and
// made again. Kept apart from Material.h so its users stay light.

class Shader;
namespace Vorlan
{
class Material;
}

class BuiltinMaterial
{
public:
	// The live material, made from shaderText when there is none (or its
	// shader is gone).
	Vorlan::Material* Get(const char* shaderText);
	// The same for a text built by makeText (a std::string), built only when
	// the material has to be made.
	template <class MakeText>
	Vorlan::Material* Get(MakeText makeText)
	{
		if (Vorlan::Material* material = Find())
			return material;
		return Make(makeText().c_str());
	}
	// The material, or null when it is not made or the material or its
	// shader has been destroyed.
	Vorlan::Material* Find() const;
	// The material's shader while both live; null otherwise.
	Shader* FindShader() const;
	// Destroys the material and its shader.
	void Destroy();

private:
	Vorlan::Material* Make(const char* shaderText);

	int m_MaterialID = 0;
	int m_ShaderID = 0;
};
