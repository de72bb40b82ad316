#pragma once
// Test support for culling, renderers, lights and the render queue: a scene
// and render settings in their context slots, renderers that are not
// components (placed boxes that count their visibility callbacks and
// draws), and materials over shaders built in code (the material assets
// are not built yet).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "External/duvaveviz/Library/DuvaveViz.h"
#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "External/duvaveviz/Library/IntShader.h"
#include "External/duvaveviz/Library/Pass.h"
#include "External/duvaveviz/Library/PropertyInfoSheet.h"
#include "External/duvaveviz/Library/SubShader.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RendererNode.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Camera/SceneSlot.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Shaders/RendererMaterialInterface.h"
#include "Tests/LogCapture.h"

namespace RenderLoopTesting
{
// A box at a position that is not a component: filed, culled and drawn
// like any renderer; counts its callbacks.
class BoxRenderer : public BaseRenderer
{
public:
	explicit BoxRenderer(const Vector3f& position, int layer = 0, const Vector3f& extent = Vector3f(0.5F, 0.5F, 0.5F))
		: m_Position(position), m_Extent(extent), m_Layer(layer)
	{
	}
	~BoxRenderer() override { RemoveFromSceneSilently(); }

	void Render(int materialIndex) override { draws.push_back(materialIndex); }
	void GetRenderData(Matrix4x4f& objectToWorld, Matrix4x4f& worldToObject) override
	{
		objectToWorld.SetTranslate(m_Position);
		worldToObject.SetTranslate(Vector3f(-m_Position.x, -m_Position.y, -m_Position.z));
	}
	void GetObjectToWorldMatrix(Matrix4x4f& out) const override { out.SetTranslate(m_Position); }
	void GetWorldAABB(AABB& out) override { out = AABB(m_Position, m_Extent); }
	void GetLocalAABB(AABB& out) override { out = AABB(Vector3f(0, 0, 0), m_Extent); }
	void FillSceneInfo(RendererNode* node, SceneSlot* slot, int flags) override
	{
		m_SceneNode = node;
		fills++;
		if ((flags & kSceneSlotMatrixDirty) != 0)
			slot->objectToWorld.SetTranslate(m_Position);
		if ((flags & kSceneSlotBoundsDirty) != 0)
			slot->bounds = AABB(Vector3f(0, 0, 0), m_Extent);
		slot->wantsWillRenderObject = 0;
	}
	void RendererBecameVisible() override
	{
		visible++;
		if (onVisible)
			onVisible(*this);
	}
	void RendererBecameInvisible() override { invisible++; }
	UInt32 GetLayerMask() const override { return 1U << m_Layer; }
	int GetLayer() const override { return m_Layer; }
	int GetRendererType() const override { return 0; }
	int GetMaterialCount() const override { return static_cast<int>(materials.size()); }
	PPtr<Vorlan::Material> GetMaterial(int index) const override { return materials[static_cast<size_t>(index)]; }

	// Files the box in the scene (as a renderer's update does).
	void File(Vorlan::Scene& scene) { m_SceneNode = scene.AddIntoSpatialIndex(this); }
	void Unfile() { RemoveFromScene(); }
	void MoveTo(Vorlan::Scene& scene, const Vector3f& position, bool* refiled = nullptr)
	{
		m_Position = position;
		const bool done = scene.BoundingVolumeChanged(m_SceneNode);
		if (refiled != nullptr)
			*refiled = done;
	}
	RendererNode* Node() const { return m_SceneNode; }

	int visible = 0;
	int invisible = 0;
	int fills = 0;
	std::vector<int> draws;
	std::vector<PPtr<Vorlan::Material>> materials;
	std::function<void(BoxRenderer&)> onVisible;

private:
	Vector3f m_Position;
	Vector3f m_Extent;
	int m_Layer;
};

// Materials over shaders built in code: each material object (a stand-in
// of class 21) has a parsed shader, a render queue and a property sheet.
class CodeMaterials : public RendererMaterialInterface
{
public:
	struct Entry
	{
		Shader* shader = nullptr;
		DuvaveViz::IntShader* parsed = nullptr;
		int queue = 2000;
		std::unique_ptr<DuvaveViz::PropertySheet> sheet;
	};

	~CodeMaterials() override
	{
		for (auto& entry : m_Entries)
		{
			DestroyObject(Object::IDToPointer(entry.first));
			DestroyObject(entry.second.shader);
		}
		for (DuvaveViz::IntShader* shader : m_Shaders)
			delete shader;
	}

	// A shader of one subshader holding the passes, linked and loaded; the
	// shader owns them.
	DuvaveViz::IntShader* MakeShader(const std::vector<DuvaveViz::Pass*>& passes)
	{
		DuvaveViz::IntShader* shader = new DuvaveViz::IntShader();
		shader->name = "Test";
		DuvaveViz::PropertyInfoSheet props;
		props.AddColorProperty(DuvaveViz::FastPropertyName("_Color"), "Main Color", Vector4f(1, 1, 1, 1));
		shader->MergeProperties(props, DuvaveViz::PropertyInfoSheet());
		DuvaveViz::SubShader* sub = new DuvaveViz::SubShader(*DuvaveViz::baseState);
		sub->SetPasses(passes);
		shader->AddSubShader(sub);
		EXPECT_TRUE(shader->Link());
		shader->PostLoad();
		m_Shaders.push_back(shader);
		return shader;
	}

	// A pass with the light mode (a LIGHTMODE tag name, "" for none).
	static DuvaveViz::Pass* MakePass(const std::string& lightMode = "")
	{
		DuvaveViz::Pass* pass = new DuvaveViz::Pass(*DuvaveViz::baseState);
		if (!lightMode.empty())
			pass->GetTags()["LIGHTMODE"] = lightMode;
		pass->SetupPassOptions();
		return pass;
	}

	Vorlan::Material* MakeMaterial(DuvaveViz::IntShader* parsed, int queue = 2000)
	{
		Vorlan::Material* material = static_cast<Vorlan::Material*>(Object::Produce(ClassID::kMaterial));
		Entry& entry = m_Entries[material->GetInstanceID()];
		entry.shader = static_cast<Shader*>(Object::Produce(ClassID::kShader));
		entry.parsed = parsed;
		entry.queue = queue;
		entry.sheet.reset(parsed->MakeProperties());
		m_ShaderOf[entry.shader] = parsed;
		return material;
	}

	DuvaveViz::PropertySheet& Sheet(Vorlan::Material* material) { return *m_Entries[material->GetInstanceID()].sheet; }

	Shader* GetShader(Vorlan::Material& material) override
	{
		auto it = m_Entries.find(material.GetInstanceID());
		return it != m_Entries.end() ? it->second.shader : nullptr;
	}
	DuvaveViz::IntShader* GetIntShader(Shader& shader) override
	{
		auto it = m_ShaderOf.find(&shader);
		return it != m_ShaderOf.end() ? it->second : nullptr;
	}
	int GetRenderQueue(Vorlan::Material& material) override { return m_Entries[material.GetInstanceID()].queue; }
	bool GetColor(Vorlan::Material& material, DuvaveViz::FastPropertyName name, ColorRGBAf& out) override
	{
		auto it = m_Entries.find(material.GetInstanceID());
		if (it == m_Entries.end())
			return false;
		const Vector4f* value = it->second.sheet->FindColor(name);
		if (value == nullptr)
			return false;
		out = ColorRGBAf(value->x, value->y, value->z, value->w);
		return true;
	}
	bool SetPassWithShader(Vorlan::Material& material, int pass, Shader& shader, int subshader) override
	{
		DuvaveViz::IntShader* parsed = GetIntShader(shader);
		if (parsed == nullptr)
			return false;
		applied.push_back(material.GetInstanceID() * 100 + pass);
		static const DuvaveViz::FastPropertyName kFirstPass("_FirstPass");
		DuvaveViz::GlobalPropertySheet* scene = DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetScene);
		firstPass.push_back(scene != nullptr && scene->GetFloat(kFirstPass) == 1.0F);
		parsed->currentSheet = m_Entries[material.GetInstanceID()].sheet.get();
		DuvaveViz::currentShader = parsed;
		return parsed->GetSubShaders()[static_cast<size_t>(subshader)]->GetPass(pass)->ApplyPass();
	}

	std::vector<int> applied;      // material instance ID x 100 + pass
	std::vector<bool> firstPass;   // the scene's "_FirstPass" at each pass

private:
	std::map<int, Entry> m_Entries;
	std::map<Shader*, DuvaveViz::IntShader*> m_ShaderOf;
	std::vector<DuvaveViz::IntShader*> m_Shaders;
};

// The common entries the shader library's own scene sheet has.
inline void AddSceneCommons(DuvaveViz::GlobalPropertySheet& sheet)
{
	const DuvaveViz::CommonColorProperty kColors[] = {DuvaveViz::kCommonColorSceneAmbient, DuvaveViz::kCommonColorMultiModelAmbient,
		DuvaveViz::kCommonColorPPLAmbient, DuvaveViz::kCommonColorModelAmbient, DuvaveViz::kCommonColorMultiAmbient, DuvaveViz::kCommonColorAddFog,
		DuvaveViz::kCommonColorMultiplyFog, DuvaveViz::kCommonColorObjectSpaceCameraPos};
	for (DuvaveViz::CommonColorProperty color : kColors)
		sheet.AddCommonColor(color);
	sheet.AddCommonMatrix(DuvaveViz::kCommonMatrixObject2World);
	sheet.AddCommonMatrix(DuvaveViz::kCommonMatrixWorld2Object);
}

// A scene (slot 17) and render settings (slot 23) of a test's own, and a
// scene property sheet with only the common entries. Install puts them in
// place (other managers join through InstallManager); Remove destroys the
// managers, last installed first, empties their slots, and puts the
// previous scene sheet back and no light sheet.
class TestScene
{
public:
	void Install()
	{
		m_IsInstalled = true;
		DuvaveViz::InitDuvaveViz();
		m_PreviousSheet = DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetScene);
		AddSceneCommons(sheet);
		DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetScene, &sheet);
		scene = static_cast<Vorlan::Scene*>(InstallManager(ManagerContext::kScene, ClassID::kScene));
		settings = static_cast<RenderSettings*>(InstallManager(ManagerContext::kRenderSettings, ClassID::kRenderSettings));
	}

	Object* InstallManager(int slot, int classID)
	{
		Object* manager = Object::Produce(classID);
		GetManagerContext().m_Managers[slot] = manager;
		m_Installed.push_back({slot, manager->GetInstanceID()});
		return manager;
	}

	// Nothing when Install was not called.
	void Remove()
	{
		if (!m_IsInstalled)
			return;
		m_IsInstalled = false;
		for (auto it = m_Installed.rbegin(); it != m_Installed.rend(); ++it)
		{
			DestroyObject(Object::IDToPointer(it->second));
			GetManagerContext().m_Managers[it->first] = nullptr;
		}
		m_Installed.clear();
		DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetLight, nullptr);
		DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetScene, m_PreviousSheet);
		scene = nullptr;
		settings = nullptr;
	}

	Vorlan::Scene* scene = nullptr;
	RenderSettings* settings = nullptr;
	DuvaveViz::GlobalPropertySheet sheet;

private:
	bool m_IsInstalled = false;
	DuvaveViz::GlobalPropertySheet* m_PreviousSheet = nullptr;
	std::vector<std::pair<int, int>> m_Installed;
};

// A test with a scene of its own (TestScene).
class SceneTest : public LogCaptureTest
{
protected:
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }

	void SetUp() override
	{
		m_TestScene.Install();
		m_Scene = m_TestScene.scene;
		m_Settings = m_TestScene.settings;
	}

	void TearDown() override { m_TestScene.Remove(); }

	TestScene m_TestScene;
	Vorlan::Scene* m_Scene = nullptr;
	RenderSettings* m_Settings = nullptr;
	DuvaveViz::GlobalPropertySheet& m_SceneSheet = m_TestScene.sheet;
};
}
