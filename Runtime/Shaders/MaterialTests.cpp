// Materials (built sheets, saved values, passes, instances, the stored
// form), the saved property sheet and property blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "External/duvaveviz/Library/IntShader.h"
#include "External/duvaveviz/Library/PropertySheet.h"
#include "External/duvaveviz/Library/ShaderTestSupport.h"
#include "Fuzz/MaterialFuzzInput.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Shaders/BuiltinMaterial.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/RendererMaterialInterface.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/VorlanPropertySheet.h"

namespace
{
using DuvaveViz::FastPropertyName;

// Declares one property of each kind the tests use: a colour, a range float, and a 2D, a cube and
// an any-kind texture. Its Transparent queue tag reads back as queue 3000.
const char* const kTintedText =
	"Shader \"Tinted\" {\n"
	" Properties {\n"
	"  _Color (\"Main Color\", Color) = (1,1,1,1)\n"
	"  _Shininess (\"Shininess\", Range (0.01, 1)) = 0.5\n"
	"  _MainTex (\"Base\", 2D) = \"white\" {}\n"
	"  _Cube (\"Reflection\", Cube) = \"\" {}\n"
	"  _AnyTex (\"Any\", Any) = \"\" {}\n"
	" }\n"
	" SubShader { Tags { \"Queue\" = \"Transparent\" } Pass { Color [_Color] } }\n"
	"}";

class MaterialTest : public ShaderTesting::ShaderTest
{
protected:
	// Runs once per suite, before any object is produced.
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }

	void SetUp() override
	{
		ShaderTest::SetUp();
		// Each test gets a newly parsed shader. The ASSERT stops the test when the text does not
		// parse.
		m_Shader = Make<Shader>();
		ASSERT_TRUE(m_Shader->SetScript(kTintedText));
	}

	void TearDown() override
	{
		// Objects are destroyed in reverse order of making, so materials go before the shader they
		// use. They are looked up again by instance ID at this point.
		for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
			DestroyObject(Object::IDToPointer(*it));
		ShaderTest::TearDown();
	}

	template<class T>
	T* Make()
	{
		// Every object made here is recorded for TearDown.
		T* object = static_cast<T*>(Object::Produce(T::kClassID));
		m_Objects.push_back(object->GetInstanceID());
		return object;
	}

	Vorlan::Material* MakeMaterial()
	{
		// Hide flags 0. The material is recorded so that TearDown destroys it.
		Vorlan::Material* material = Vorlan::Material::CreateMaterial(*m_Shader, 0);
		m_Objects.push_back(material->GetInstanceID());
		return material;
	}

	Texture2D* MakeTexture()
	{
		Texture2D* texture = Make<Texture2D>();
		// A 2x2 ARGB32 texture, which the 2D and any-kind properties accept and the cube property
		// rejects.
		EXPECT_TRUE(texture->InitTexture(2, 2, kTexFormatARGB32));
		return texture;
	}

	Shader* m_Shader = nullptr;
	std::vector<int> m_Objects;
};

const FastPropertyName kColor("_Color");
const FastPropertyName kShininess("_Shininess");
const FastPropertyName kMainTex("_MainTex");
const FastPropertyName kCube("_Cube");
const FastPropertyName kAnyTex("_AnyTex");
// A name the test shader does not declare.
const FastPropertyName kUndeclared("_Undeclared");

// ---- The saved property sheet ----

TEST_F(MaterialTest, ValidateClearsTexturesOfTheWrongDimension)
{
	std::unique_ptr<DuvaveViz::PropertySheet> sheet(m_Shader->MakeProperties());
	Texture2D* texture = MakeTexture();
	VorlanPropertySheet saved;
	saved.m_TexEnvs[kMainTex].m_Texture = texture;
	saved.m_TexEnvs[kAnyTex].m_Texture = texture;
	// Textures under the 2D and any-kind properties pass, so nothing is cleared and Validate
	// returns false.
	EXPECT_FALSE(saved.Validate(*sheet));
	saved.m_TexEnvs[kCube].m_Texture = texture;
	// A 2D texture under the cube property makes Validate clear that binding and return true. The
	// other two keep theirs.
	EXPECT_TRUE(saved.Validate(*sheet));
	EXPECT_EQ(0, saved.m_TexEnvs[kCube].m_Texture.GetInstanceID());
	EXPECT_EQ(texture->GetInstanceID(), saved.m_TexEnvs[kMainTex].m_Texture.GetInstanceID());
	EXPECT_EQ(texture->GetInstanceID(), saved.m_TexEnvs[kAnyTex].m_Texture.GetInstanceID());
}

TEST_F(MaterialTest, SavedSheetWritesOnlyDeclaredPropertiesAndKeepsTheRest)
{
	std::unique_ptr<DuvaveViz::PropertySheet> sheet(m_Shader->MakeProperties());
	VorlanPropertySheet saved;
	saved.m_Floats[kShininess] = 0.75F;
	saved.m_Floats[kUndeclared] = 3.0F;
	saved.m_Colors[kColor] = ColorRGBAf(0.5F, 0.25F, 0, 1);
	saved.m_TexEnvs[kUndeclared].m_Scale = Vector2f(2, 2);
	// Only declared names reach the sheet: _Shininess as 0.75 and the colour's green as 0.25,
	// while _Undeclared stays out.
	saved.AssignDefinedPropertiesTo(*sheet);
	EXPECT_FLOAT_EQ(0.75F, sheet->GetFloat(kShininess));
	EXPECT_FLOAT_EQ(0.25F, sheet->GetVector(kColor).y);
	EXPECT_FALSE(sheet->HasProperty(kUndeclared));

	// Culling removes undeclared textures only.
	saved.CullUnusedProperties(*sheet);
	EXPECT_EQ(0u, saved.m_TexEnvs.count(kUndeclared));
	EXPECT_EQ(1u, saved.m_Floats.count(kUndeclared));

	// Adding never overwrites.
	VorlanPropertySheet other;
	other.m_Floats[kShininess] = 0.1F;
	other.m_Floats[FastPropertyName("_New")] = 9.0F;
	saved.AddProperties(other);
	EXPECT_FLOAT_EQ(0.75F, saved.m_Floats[kShininess]);
	EXPECT_FLOAT_EQ(9.0F, saved.m_Floats[FastPropertyName("_New")]);
	// Adding a built sheet fills names still missing, such as _MainTex with scale 1, but keeps the
	// saved 0.75.
	saved.AddProperties(*sheet);
	EXPECT_FLOAT_EQ(0.75F, saved.m_Floats[kShininess]);
	EXPECT_EQ(1u, saved.m_TexEnvs.count(kMainTex));
	EXPECT_FLOAT_EQ(1.0F, saved.m_TexEnvs[kMainTex].m_Scale.x);
}

// ---- Materials ----

TEST_F(MaterialTest, QueueFollowsTheShaderOnceBuilt)
{
	Vorlan::Material* fresh = Make<Vorlan::Material>();
	// A produced material keeps the field default 2000 until a shader is set; the Transparent tag
	// then gives 3000.
	EXPECT_EQ(2000, fresh->GetRenderQueue());
	fresh->SetShader(m_Shader);
	EXPECT_EQ(3000, fresh->GetRenderQueue());
	EXPECT_EQ(3000, MakeMaterial()->GetRenderQueue());
}

TEST_F(MaterialTest, RenderersReachTheMaterialsShaderQueueAndColours)
{
	// The material service renderers use, reached here the same way.
	RendererMaterialInterface& materials = Service<RendererMaterialInterface>::Get();
	Vorlan::Material* material = MakeMaterial();
	material->SetColor(kColor, ColorRGBAf(0.25F, 0.5F, 0.75F, 1.0F));
	EXPECT_EQ(m_Shader, materials.GetShader(*material));
	EXPECT_EQ(m_Shader->GetIntShader(), materials.GetIntShader(*m_Shader));
	EXPECT_EQ(3000, materials.GetRenderQueue(*material));
	ColorRGBAf color;
	ASSERT_TRUE(materials.GetColor(*material, kColor, color));
	EXPECT_EQ(0.25F, color.r);
	EXPECT_EQ(0.5F, color.g);
	EXPECT_EQ(0.75F, color.b);
	// An undeclared name reports false instead of giving a colour.
	EXPECT_FALSE(materials.GetColor(*material, kUndeclared, color));
	EXPECT_EQ(Vorlan::Material::GetDefault(), materials.GetDefaultMaterial());
}

TEST_F(MaterialTest, SettersChangeTheSavedValueOnlyWhenSaved)
{
	Vorlan::Material* material = MakeMaterial();
	// Clears the bits so the test sees only what the setters mark.
	material->SetChangeTrackingBits(0);
	// _Undeclared is not saved: the built sheet takes the value but the saved map does not, and no
	// bit is set.
	material->SetFloat(kUndeclared, 2.0F);
	EXPECT_FLOAT_EQ(2.0F, material->GetFloat(kUndeclared));
	EXPECT_EQ(0u, material->GetSavedProperties().m_Floats.count(kUndeclared));
	EXPECT_EQ(0, material->GetChangeTrackingBits());

	// _Shininess was saved from the shader's defaults at creation, so its saved value changes and
	// SetDirty sets bit 0.
	material->SetFloat(kShininess, 0.9F);
	EXPECT_FLOAT_EQ(0.9F, material->GetSavedProperties().m_Floats[kShininess]);
	EXPECT_NE(0, material->GetChangeTrackingBits() & 1);

	// Component 1 is green, written both to the sheet and to the saved colour.
	material->SetColorIndexed(kColor, 1, 0.5F);
	EXPECT_FLOAT_EQ(0.5F, material->GetColor(kColor).g);
	EXPECT_FLOAT_EQ(0.5F, material->GetSavedProperties().m_Colors[kColor].g);
}

TEST_F(MaterialTest, GettersOfMissingProperties)
{
	Vorlan::Material* fresh = Make<Vorlan::Material>();
	// Scale and offset come from the saved map without a build, so the fresh material still has no
	// sheet afterwards.
	EXPECT_FLOAT_EQ(1.0F, fresh->GetTextureScale(kMainTex).x);
	EXPECT_FLOAT_EQ(0.0F, fresh->GetTextureOffset(kMainTex).y);
	EXPECT_FALSE(fresh->HasBuiltProperties());

	Vorlan::Material* material = MakeMaterial();
	// A colour the sheet lacks reads as all zeros, while a missing matrix reads as the identity.
	const ColorRGBAf none = material->GetColor(kUndeclared);
	EXPECT_FLOAT_EQ(0.0F, none.r + none.g + none.b + none.a);
	const Matrix4x4f identity;
	for (int i = 0; i < 16; ++i)
		EXPECT_FLOAT_EQ(identity.m_Data[i], material->GetMatrix(kUndeclared).m_Data[i]);
	// No texture was assigned to _MainTex.
	EXPECT_EQ(nullptr, material->GetTexture(kMainTex));
}

TEST_F(MaterialTest, WrongTextureKindIsClearedWithAnError)
{
	Vorlan::Material* material = MakeMaterial();
	// Written straight into the saved map, bypassing the setter, so that the rebuild has to
	// validate it.
	material->GetSavedProperties().m_TexEnvs[kCube].m_Texture = MakeTexture();
	material->BuildProperties();
	// Exactly one message is captured for the cleared binding.
	ASSERT_EQ(1u, m_Log.Count());
	EXPECT_EQ("The material had textures of the wrong type assigned. Texture bindings cleared", m_Log.Logs()[0].message);
	EXPECT_EQ(0, material->GetSavedProperties().m_TexEnvs[kCube].m_Texture.GetInstanceID());
}

TEST_F(MaterialTest, MaterialWithoutShaderDrawsTheDefaultShader)
{
	Vorlan::Material* material = Make<Vorlan::Material>();
	// With no shader set, the default shader answers, with two passes in subshader 0.
	EXPECT_EQ(Shader::GetDefault(), material->GetShader());
	EXPECT_EQ(2, material->GetPassCount());
	EXPECT_TRUE(material->SetPass(1));
	Vorlan::Material* current = nullptr;
	Shader* shader = nullptr;
	// Seeded with -1 so the test can see GetCurrentState overwrite each output.
	int subshader = -1;
	int pass = -1;
	Vorlan::Material::GetCurrentState(current, shader, subshader, pass);
	EXPECT_EQ(material, current);
	EXPECT_EQ(Shader::GetDefault(), shader);
	EXPECT_EQ(0, subshader);
	EXPECT_EQ(1, pass);
}

TEST_F(MaterialTest, InstancesArePerOwner)
{
	Vorlan::Material* shared = MakeMaterial();
	shared->SetName("Shared");
	shared->SetFloat(kShininess, 0.3F);
	// A texture serves as the owner; only its instance ID is used.
	Texture2D* owner = MakeTexture();
	Vorlan::Material* instance = Vorlan::Material::GetInstantiatedMaterial(shared, *owner);
	// Recorded so TearDown destroys the instance too.
	m_Objects.push_back(instance->GetInstanceID());
	EXPECT_NE(shared, instance);
	EXPECT_EQ("Shared (Instance)", instance->GetName());
	EXPECT_EQ(owner->GetInstanceID(), instance->GetOwner());
	EXPECT_FLOAT_EQ(0.3F, instance->GetFloat(kShininess));
	// Passing the instance back with its owner returns it rather than making another.
	EXPECT_EQ(instance, Vorlan::Material::GetInstantiatedMaterial(instance, *owner));
	// The instance's values are its own.
	instance->SetFloat(kShininess, 0.8F);
	// The shared material still reads its own 0.3 after the instance changes to 0.8.
	EXPECT_FLOAT_EQ(0.3F, shared->GetFloat(kShininess));
}

// A material written to a file and read back keeps its name, shader
// reference and saved values, a float of an undeclared name included.
TEST_F(MaterialTest, StoredMaterialRoundTrips)
{
	Vorlan::Material* material = MakeMaterial();
	material->SetName("Round");
	material->SetColor(kColor, ColorRGBAf(0.25F, 0.5F, 0.75F, 1));
	// A float under an undeclared name, written straight into the saved map.
	material->GetSavedProperties().m_Floats[kUndeclared] = 4.0F;
	material->SetTextureScale(kMainTex, Vector2f(2, 3));

	// Written as object 1 into an in-memory serialized file, then opened again from those bytes.
	SerializedFileWriter writer("materials");
	ASSERT_TRUE(writer.AddObject(*material, 1));
	MemoryFile file(WriteFileBytes(writer));
	ASSERT_TRUE(file.opened);
	bool readSafely = true;
	// Read back as a new object, which is recorded for TearDown below.
	Object* read = file.file.ReadObject(1, 0, kCreateObjectDefault, nullptr, &readSafely);
	ASSERT_NE(nullptr, read);
	m_Objects.push_back(read->GetInstanceID());
	Vorlan::Material& copy = static_cast<Vorlan::Material&>(*read);
	EXPECT_EQ("Round", copy.GetName());
	VorlanPropertySheet& saved = copy.GetSavedProperties();
	EXPECT_FLOAT_EQ(0.75F, saved.m_Colors[kColor].b);
	EXPECT_FLOAT_EQ(4.0F, saved.m_Floats[kUndeclared]);
	EXPECT_FLOAT_EQ(3.0F, saved.m_TexEnvs[kMainTex].m_Scale.y);
	// Shininess was never set, so it holds the shader default 0.5 saved at creation.
	EXPECT_FLOAT_EQ(0.5F, saved.m_Floats[kShininess]);
	// Writing and reading the material logs nothing.
	EXPECT_EQ(0u, m_Log.Count());
}

// A material stored with a version, read by its type tree. Before version 3
// its stored saved properties are not read, so its built sheet holds the
// shader's defaults.
template<int kVersion>
struct StoredMaterial
{
	// Field names follow Material's stored form, so only the version differs between the two type
	// trees.
	std::string m_Name;
	PPtr<Shader> m_Shader;
	VorlanPropertySheet m_SavedProperties;

	static const char* GetTypeString() { return "Material"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		// The version under test is written into the type tree the reader compares against
		// Material's.
		transfer.SetVersion(kVersion);
		transfer.Transfer(m_Name, "m_Name", 1);
		transfer.Transfer(m_Shader, "m_Shader", kKeepReferenceWhenCopying);
		transfer.Transfer(m_SavedProperties, "m_SavedProperties");
	}
};

template<int kVersion>
Vorlan::Material& ReadStoredMaterial(Vorlan::Material& material, Shader* shader)
{
	StoredMaterial<kVersion> stored;
	// The stored values differ from the shader's defaults (0.5 and white), so the test can tell
	// which ones were read.
	stored.m_Name = "Old";
	stored.m_Shader = shader;
	stored.m_SavedProperties.m_Floats[kShininess] = 0.9F;
	stored.m_SavedProperties.m_Colors[kColor] = ColorRGBAf(0, 0, 1, 1);
	const TypeTree tree = BuildTypeTree(stored);
	std::vector<UInt8> bytes = WriteToBytes(stored);
	EXPECT_FALSE(SafeReadObject(material, tree, bytes));
	// Drops any built sheet, so the getters below rebuild it from what was read.
	material.AwakeFromLoad(kDefaultAwakeFromLoad);
	return material;
}

TEST_F(MaterialTest, MaterialBeforeVersion3ReadByTypeTreeKeepsEmptySavedProperties)
{
	Vorlan::Material& old = ReadStoredMaterial<2>(*Make<Vorlan::Material>(), m_Shader);
	EXPECT_EQ("Old", old.GetName());
	EXPECT_EQ(m_Shader, old.GetShaderPtr());
	// Version 2: the saved values stay empty, and the getters fall back to the shader defaults,
	// 0.5 and white.
	EXPECT_TRUE(old.GetSavedProperties().m_Floats.empty());
	EXPECT_TRUE(old.GetSavedProperties().m_Colors.empty());
	EXPECT_FLOAT_EQ(0.5F, old.GetFloat(kShininess));
	EXPECT_FLOAT_EQ(1.0F, old.GetColor(kColor).r);
	EXPECT_EQ(3000, old.GetRenderQueue());

	Vorlan::Material& current = ReadStoredMaterial<3>(*Make<Vorlan::Material>(), m_Shader);
	// Version 3: the stored 0.9 and blue (0, 0, 1, 1) are read and override the defaults.
	EXPECT_FLOAT_EQ(0.9F, current.GetFloat(kShininess));
	EXPECT_FLOAT_EQ(0.0F, current.GetColor(kColor).r);
	EXPECT_FLOAT_EQ(1.0F, current.GetColor(kColor).b);
	EXPECT_EQ(0u, m_Log.Count());
}

// Copying objects keeps the shader a material draws with, even when the
// shader is copied too.
TEST_F(MaterialTest, CopyingKeepsTheShader)
{
	Vorlan::Material* material = MakeMaterial();
	Shader* shaderCopy = Make<Shader>();
	// Remaps the material's references as if the shader had been copied too.
	// kKeepReferenceWhenCopying on m_Shader keeps the original shader.
	RemapPPtrs(*material, {{m_Shader->GetInstanceID(), shaderCopy->GetInstanceID()}}, 6);
	EXPECT_EQ(m_Shader, material->GetShaderPtr());
}

// ---- The engine's own materials ----

// Made once from the text; when the material or its shader has been
// destroyed elsewhere, the pair is made again and what was left of the old
// one goes with it; Destroy takes both.
TEST_F(MaterialTest, BuiltinMaterialIsMadeOnceAndMadeAgainWhenHalfIsGone)
{
	BuiltinMaterial owner;
	int built = 0;
	// Counts the text builds; only a make calls the lambda.
	const auto text = [&built] {
		++built;
		return std::string(kTintedText);
	};
	Vorlan::Material* first = owner.Get(text);
	ASSERT_NE(nullptr, first);
	// The second Get finds the live material and does not build the text again.
	EXPECT_EQ(first, owner.Get(text));
	EXPECT_EQ(1, built);
	EXPECT_EQ(13, first->GetHideFlags());
	Shader* firstShader = owner.FindShader();
	ASSERT_NE(nullptr, firstShader);
	EXPECT_EQ(firstShader, first->GetShaderPtr());

	const int firstID = first->GetInstanceID();
	const int firstShaderID = firstShader->GetInstanceID();
	// Destroying only the shader is enough for Find to report nothing.
	DestroyObject(firstShader);
	EXPECT_EQ(nullptr, owner.Find());
	// Get with plain text remakes the pair, and the old material, still alive until now, is
	// destroyed.
	Vorlan::Material* second = owner.Get(kTintedText);
	ASSERT_NE(nullptr, second);
	EXPECT_EQ(nullptr, Object::IDToPointer(firstID));
	ASSERT_NE(nullptr, owner.FindShader());
	// The new shader has a new instance ID.
	EXPECT_NE(firstShaderID, owner.FindShader()->GetInstanceID());

	const int secondIDs[] = { second->GetInstanceID(), owner.FindShader()->GetInstanceID() };
	owner.Destroy();
	for (int id : secondIDs)
		EXPECT_EQ(nullptr, Object::IDToPointer(id));
	EXPECT_EQ(nullptr, owner.Find());
	// A second Destroy, with both IDs now 0, must not fail.
	owner.Destroy();
}

// ---- Property blocks ----

TEST_F(MaterialTest, PropertyBlockHoldsTwelveFloatsAndRefusesAThirteenth)
{
	MaterialPropertyBlock block;
	// Twelve 12-byte floats fill the 144 bytes exactly.
	for (int i = 0; i < 12; ++i)
		EXPECT_TRUE(block.AddFloat(kShininess, static_cast<float>(i))) << i;
	EXPECT_EQ(144, block.GetUsedSize());
	// The thirteenth is refused, and the used size stays at 144.
	EXPECT_FALSE(block.AddFloat(kShininess, 99.0F));
	EXPECT_EQ(144, block.GetUsedSize());

	// The later of two records of one name wins.
	Vorlan::Material* material = MakeMaterial();
	// All twelve records are applied in order, so the last value, 11, wins.
	block.ApplyToMaterial(material);
	EXPECT_FLOAT_EQ(11.0F, material->GetFloat(kShininess));
	// The saved value stays at the shader default 0.5.
	EXPECT_FLOAT_EQ(0.5F, material->GetSavedProperties().m_Floats[kShininess]);
}

TEST_F(MaterialTest, PropertyBlockMatricesAndVectors)
{
	Matrix4x4f matrix;
	matrix.m_Data[12] = 5.0F;
	MaterialPropertyBlock two;
	EXPECT_TRUE(two.AddMatrix(FastPropertyName("_M"), matrix));
	EXPECT_TRUE(two.AddMatrix(FastPropertyName("_M"), matrix));
	// Two 72-byte matrices also fill the buffer exactly.
	EXPECT_EQ(144, two.GetUsedSize());

	MaterialPropertyBlock mixed;
	EXPECT_TRUE(mixed.AddFloat(kShininess, 1.0F));
	EXPECT_TRUE(mixed.AddMatrix(FastPropertyName("_M"), matrix));
	// 12 + 72 = 84 bytes used.
	EXPECT_EQ(84, mixed.GetUsedSize());
	// Another matrix would bring the total to 156, so it is refused.
	EXPECT_FALSE(mixed.AddMatrix(FastPropertyName("_M"), matrix));
	const float blue[4] = {0, 0, 1, 1};
	// A 24-byte vector still fits, bringing the total to 108.
	EXPECT_TRUE(mixed.AddVector(kColor, blue));

	Vorlan::Material* material = MakeMaterial();
	mixed.ApplyToMaterial(material);
	EXPECT_FLOAT_EQ(5.0F, material->GetMatrix(FastPropertyName("_M")).m_Data[12]);
	// The vector reads back as the colour blue, (0, 0, 1, 1).
	EXPECT_FLOAT_EQ(1.0F, material->GetColor(kColor).b);
	EXPECT_FLOAT_EQ(0.0F, material->GetColor(kColor).r);

	// A record whose size is shorter than its type says ends the walk
	// instead of being read past the used bytes.
	MaterialPropertyBlock truncated;
	// A 12-byte float record whose type says matrix. InternalAddProperty accepts it, since it is
	// at least a head long.
	MaterialPropertyFloat shortMatrix;
	shortMatrix.name = FastPropertyName("_Short");
	shortMatrix.type = MaterialPropertyBase::kMatrix;
	shortMatrix.value = 1.0F;
	EXPECT_TRUE(truncated.InternalAddProperty(&shortMatrix, sizeof(shortMatrix)));
	truncated.ApplyToMaterial(material);
	// The walk ends at that record, so nothing is written under _Short.
	EXPECT_FALSE(material->HasProperty(FastPropertyName("_Short")));

	// An empty block only builds the sheet.
	Vorlan::Material* fresh = Make<Vorlan::Material>();
	MaterialPropertyBlock().ApplyToMaterial(fresh);
	EXPECT_TRUE(fresh->HasBuiltProperties());
}
}

// ---- The material fuzz target's corpus ----

namespace
{
class MaterialFuzzCorpus : public LogCaptureTest
{
protected:
	// Built from VORLAN_SOURCE_DIR: the corpus sits beside the fuzz target's sources.
	static std::string CorpusFolder() { return std::string(VORLAN_SOURCE_DIR) + "/Fuzz/corpus/Material/"; }

	struct Entry
	{
		const char* name;
		// Passed to MakeMaterialFuzzInput together with the stored bytes.
		int options;
		std::vector<UInt8> stored;
	};

	// Materials over the fuzz target's shader and texture (made here at the
	// same instance IDs): saved values of declared and undeclared names, the
	// 2D texture under its own property, under the cube map's (which loading
	// clears) and under the any-kind one, a shader reference to the texture
	// (another class), no shader, and a saved float without a shader.
	static std::vector<Entry> Entries()
	{
		InitializeObjectModelForTests();
		gGraphicsCaps.InitGLES();
		// The shader and the texture are produced at their fixed instance IDs only when missing,
		// so a second call in the same process reuses them.
		Object* shaderObject = Object::IDToPointer(kMaterialFuzzShaderID);
		if (shaderObject == nullptr)
		{
			Shader* shader = static_cast<Shader*>(Object::Produce(ClassID::kShader, kMaterialFuzzShaderID));
			shader->SetScript(kMaterialFuzzShaderText);
			static_cast<Texture2D*>(Object::Produce(ClassID::kTexture2D, kMaterialFuzzTextureID))->InitTexture(2, 2, kTexFormatARGB32);
			shaderObject = shader;
		}
		Shader* shader = static_cast<Shader*>(shaderObject);
		Texture* texture = static_cast<Texture*>(Object::IDToPointer(kMaterialFuzzTextureID));

		auto stored = [&](void (*fill)(Vorlan::Material&, Shader*, Texture*)) {
			// Each input is a new material filled by one lambda, written to bytes and destroyed,
			// so only its stored form remains.
			Vorlan::Material* material = static_cast<Vorlan::Material*>(Object::Produce(ClassID::kMaterial));
			material->SetName("Fuzz material");
			fill(*material, shader, texture);
			std::vector<UInt8> bytes;
			WriteObjectToVector(*material, &bytes, 0);
			DestroyObject(material);
			return bytes;
		};
		auto full = [](Vorlan::Material& m, Shader* s, Texture* t) {
			m.SetShader(s);
			m.SetColor(FastPropertyName("_Color"), ColorRGBAf(0.5F, 0.25F, 1, 1));
			m.SetTexture(FastPropertyName("_MainTex"), t);
			m.SetTextureScale(FastPropertyName("_MainTex"), Vector2f(2, 3));
			m.GetSavedProperties().m_Floats[FastPropertyName("_Undeclared")] = 7.0F;
			m.GetSavedProperties().m_TexEnvs[FastPropertyName("_AnyTex")].m_Texture = t;
		};
		auto wrongKind = [](Vorlan::Material& m, Shader* s, Texture* t) {
			m.SetShader(s);
			m.GetSavedProperties().m_TexEnvs[FastPropertyName("_Cube")].m_Texture = t;
		};
		auto floatOnly = [](Vorlan::Material& m, Shader*, Texture*) { m.GetSavedProperties().m_Floats[FastPropertyName("_Shininess")] = 0.25F; };
		auto none = [](Vorlan::Material&, Shader*, Texture*) {};
		std::vector<Entry> entries = {
			{"full", 0, stored(full)},
			{"full-typetree", kMaterialFuzzTypeTreeReader, stored(full)},
			{"wrong-texture-kind", 0, stored(wrongKind)},
			{"no-shader-typetree", kMaterialFuzzTypeTreeReader, stored(none)},
			{"saved-float-only", 0, stored(floatOnly)},
		};
		// The shader reference of the first input turned into the texture's.
		Entry retargeted = {"shader-reference-to-texture", 0, entries[0].stored};
		// Scans every 4-byte window for the first occurrence of the shader's ID, in host byte
		// order, and overwrites only that one with the texture's ID.
		for (size_t i = 0; i + 4 <= retargeted.stored.size(); ++i)
		{
			SInt32 value;
			std::memcpy(&value, &retargeted.stored[i], 4);
			if (value == kMaterialFuzzShaderID)
			{
				value = kMaterialFuzzTextureID;
				std::memcpy(&retargeted.stored[i], &value, 4);
				break;
			}
		}
		entries.push_back(retargeted);
		return entries;
	}
};

// DISABLED_ keeps gtest from running it unless disabled tests are asked for. It rewrites the
// corpus files in place.
TEST_F(MaterialFuzzCorpus, DISABLED_WriteCorpus)
{
	m_Log.Clear();
	for (const Entry& entry : Entries())
	{
		// Wraps the stored bytes with the entry's options in the fuzz target's input form.
		const std::vector<UInt8> input = MakeMaterialFuzzInput(entry.options, entry.stored);
		std::ofstream out(CorpusFolder() + entry.name, std::ios::binary);
		out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
		// A failed write names the entry.
		ASSERT_TRUE(out.good()) << entry.name;
	}
}
}
