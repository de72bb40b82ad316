// Projectors: their stored form and registration, the matrices they hand to
// their material, and what they throw onto white receivers through the
// cameras, culling and the render queue on the shell's headless surface
// (320 x 480, RGB565), read back.
//
// The pixel tests look at a plane of 8 x 8 units at z = 0 through an
// orthographic camera at (0, 0, -10) that shows 8 units over the surface's
// 480 rows: 60 pixels a unit, the world's origin at pixel (160, 240). The
// projector stands at (0, 0, -5) looking down +z, orthographic with size 1:
// it covers x and y from -1 to 1, where the cookie's dark cross lies over
// the axes from -0.75 to 0.75 (a quarter of white: 64).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "External/duvaveviz/Library/DuvaveViz.h"
#include "External/duvaveviz/Library/PropertySheet.h"
#include "Fuzz/SceneEffectsFuzzInput.h"
#include "Runtime/Camera/CameraPixelTestSupport.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Camera/SceneEffectsTestSupport.h"
#include "Runtime/Camera/RenderLoopInterface.h"
#include "Runtime/Camera/RenderLoopTestSupport.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/AllocationCounting.h"

namespace
{
using namespace RenderLoopTesting;
using namespace SceneEffectsTesting;
using DuvaveViz::FastPropertyName;

const char* const kWhiteShader = "Shader \"Test/White\" { Properties { _Color (\"Color\", Color) = (1,1,1,1) } "
								 "SubShader { Pass { Cull Off Color [_Color] } } }";
const char* const kIgnoredWhiteShader = "Shader \"Test/IgnoredWhite\" { Properties { _Color (\"Color\", Color) = (1,1,1,1) } "
										"SubShader { Tags { \"IgnoreProjector\" = \"True\" } Pass { Cull Off Color [_Color] } } }";

// The shade of the cross, and white, as read back.
const int kDark = 64;
const int kWhite = 255;

// ---------------------------------------------------------------------------
// Stored form and registration

// The first stored form: the frustum in the cameras' older record.
struct StoredProjectorVersion1
{
	UInt8 enabled = 1;
	CameraViewportVersion1 viewport;
	PPtr<Vorlan::Material> material;
	UInt32 ignoreLayers = 0x30;
	bool withViewport = true;

	static const char* GetTypeString() { return "Projector"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(enabled, "m_Enabled", 1);
		transfer.Align();
		if (withViewport)
			transfer.Transfer(viewport, "m_Viewport");
		transfer.Transfer(material, "m_Material");
		BitField mask;
		mask.m_Bits = ignoreLayers;
		transfer.Transfer(mask, "m_IgnoreLayers");
	}
};

// The current form under the names of older files.
struct StoredProjectorOldNames
{
	UInt8 enabled = 1;
	bool orthographic = true;
	float orthographicSize = 3.5F;

	static const char* GetTypeString() { return "Projector"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.SetVersion(2);
		transfer.Transfer(enabled, "m_Enabled", 1);
		transfer.Align();
		transfer.Transfer(orthographic, "m_IsOrthoGraphic");
		transfer.Align();
		transfer.Transfer(orthographicSize, "m_OrthoGraphicSize");
	}
};

class ProjectorTest : public CameraTest
{
protected:
	template<class Stored>
	Projector& Read(Stored& stored)
	{
		TypeTree tree;
		std::vector<UInt8> bytes;
		SafeBinaryReadTesting::StoreLayout(stored, tree, bytes);
		Projector& projector = *static_cast<Projector*>(Object::Produce(ClassID::kProjector));
		m_Read.reset(&projector);
		EXPECT_FALSE(SafeBinaryReadTesting::SafeReadFromBytes(projector, tree, bytes));
		return projector;
	}

	Projector& MakeProjector(const std::string& name)
	{
		Vorlan::GameObject& go = *CreateGameObject(name, "Transform", "Projector", nullptr);
		m_GameObjects.push_back(&go);
		return *static_cast<Projector*>(go.QueryComponentImplementation(ClassID::kProjector));
	}

	struct DestroyLater
	{
		void operator()(Object* object) const { DestroyObject(object); }
	};
	std::unique_ptr<Object, DestroyLater> m_Read;
};

TEST_F(ProjectorTest, TheCurrentFormStoresItsFieldsInOrder)
{
	Projector& projector = MakeProjector("Projector");
	projector.SetFieldOfView(33.0F);
	projector.SetOrthographic(true);
	projector.SetIgnoreLayers(0x1234);
	const TypeTree tree = BuildTypeTree(projector);
	// The projector's own fields (after the behaviour's two) with their
	// meta flags, less the alignment the writer adds itself.
	std::vector<std::string> fields;
	for (const TypeTree& child : tree.m_Children)
		fields.push_back(child.m_Name + ":" + child.m_Type + ":" + std::to_string(child.m_MetaFlag & ~kAlignBytesFlag));
	ASSERT_EQ(10U, fields.size());
	fields.erase(fields.begin(), fields.begin() + 2);
	const std::vector<std::string> expected = {"m_NearClipPlane:float:2048", "m_FarClipPlane:float:2048", "m_FieldOfView:float:2048",
		"m_AspectRatio:float:0", "m_Orthographic:bool:0", "m_OrthographicSize:float:0", "m_Material:PPtr<Material>:2048", "m_IgnoreLayers:BitField:0"};
	EXPECT_EQ(expected, fields);
	EXPECT_EQ(2, tree.m_Version);

	std::vector<UInt8> bytes = WriteToBytes(projector);
	Projector& read = *static_cast<Projector*>(Object::Produce(ClassID::kProjector));
	m_Read.reset(&read);
	EXPECT_FALSE(SafeBinaryReadTesting::SafeReadFromBytes(read, tree, bytes));
	EXPECT_FLOAT_EQ(33.0F, read.GetFieldOfView());
	EXPECT_TRUE(read.GetOrthographic());
	EXPECT_EQ(0x1234U, read.GetIgnoreLayers());
}

TEST_F(ProjectorTest, Version1DataTakesItsFrustumFromTheViewportRecord)
{
	StoredProjectorVersion1 stored;
	stored.viewport.nearClip = 2.0F;
	stored.viewport.farClip = 50.0F;
	stored.viewport.fov = 35.0F;
	stored.viewport.aspect = 1.5F;
	stored.viewport.orthographic = true;
	stored.viewport.orthographicSize = 7.0F;
	stored.material = PPtr<Vorlan::Material>::FromInstanceID(4321);
	Projector& projector = Read(stored);
	EXPECT_EQ(4321, projector.GetMaterialInstanceID());
	EXPECT_FLOAT_EQ(2.0F, projector.GetNearClipPlane());
	EXPECT_FLOAT_EQ(50.0F, projector.GetFarClipPlane());
	EXPECT_FLOAT_EQ(35.0F, projector.GetFieldOfView());
	EXPECT_FLOAT_EQ(1.5F, projector.GetAspectRatio());
	EXPECT_TRUE(projector.GetOrthographic());
	EXPECT_FLOAT_EQ(7.0F, projector.GetOrthographicSize());
	EXPECT_EQ(0x30U, projector.GetIgnoreLayers());
}

TEST_F(ProjectorTest, Version1DataWithoutViewportGetsTheRecordsDefaults)
{
	StoredProjectorVersion1 stored;
	stored.withViewport = false;
	Projector& projector = Read(stored);
	EXPECT_FLOAT_EQ(0.1F, projector.GetNearClipPlane());
	EXPECT_FLOAT_EQ(1000.0F, projector.GetFarClipPlane());
	EXPECT_FLOAT_EQ(47.0F, projector.GetFieldOfView());
	EXPECT_FLOAT_EQ(1.0F, projector.GetAspectRatio());
	EXPECT_FALSE(projector.GetOrthographic());
	EXPECT_FLOAT_EQ(100.0F, projector.GetOrthographicSize());
}

TEST_F(ProjectorTest, OldFieldNamesAreReadIntoTheCurrentFields)
{
	StoredProjectorOldNames stored;
	Projector& projector = Read(stored);
	EXPECT_TRUE(projector.GetOrthographic());
	EXPECT_FLOAT_EQ(3.5F, projector.GetOrthographicSize());
	// What the record lacks keeps the defaults.
	EXPECT_FLOAT_EQ(100.0F, projector.GetFarClipPlane());
}

TEST_F(ProjectorTest, ResetKeepsTheMaterial)
{
	Projector& projector = MakeProjector("Projector");
	projector.SetMaterialInstanceID(1234);
	projector.SetFarClipPlane(5.0F);
	projector.SetIgnoreLayers(3);
	projector.Reset();
	EXPECT_FLOAT_EQ(100.0F, projector.GetFarClipPlane());
	EXPECT_EQ(0U, projector.GetIgnoreLayers());
	EXPECT_EQ(1234, projector.GetMaterialInstanceID());
}

TEST_F(ProjectorTest, IsACameraRenderableAt2501WhileEnabledAndActive)
{
	Projector& projector = MakeProjector("Projector");
	auto registrations = [&] {
		int found = 0;
		for (const auto& entry : m_Manager->GetRenderables())
		{
			if (entry.second == &projector)
			{
				EXPECT_EQ(2501, entry.first);
				++found;
			}
		}
		return found;
	};
	EXPECT_EQ(1, registrations());
	projector.SetEnabled(false);
	EXPECT_EQ(0, registrations());
	projector.SetEnabled(true);
	EXPECT_EQ(1, registrations());
	projector.GetGameObjectPtr()->Deactivate(Vorlan::kNormalDeactivate);
	EXPECT_EQ(0, registrations());
	projector.GetGameObjectPtr()->Activate();
	EXPECT_EQ(1, registrations());
	// Added again, it still stands once.
	projector.AddToManager();
	EXPECT_EQ(1, registrations());
}

// Writes the projector records of the scene-effects fuzz target's corpus
// (Fuzz/corpus/SceneEffects).
TEST_F(ProjectorTest, DISABLED_WriteSceneEffectsFuzzCorpus)
{
	const std::filesystem::path folder = std::filesystem::path(VORLAN_SOURCE_DIR) / "Fuzz" / "corpus" / "SceneEffects";
	std::filesystem::create_directories(folder);
	auto write = [&](const char* name, int options, int scene, const TypeTree* tree, const std::vector<UInt8>& record) {
		const std::vector<UInt8> input = MakeSceneEffectsFuzzInput(options | kSceneEffectsFuzzProjector << kSceneEffectsFuzzKindShift, scene, tree, record);
		std::ofstream out(folder / name, std::ios::binary);
		out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
	};
	Projector& projector = MakeProjector("Projector");
	projector.SetOrthographic(true);
	projector.SetOrthographicSize(2.0F);
	projector.SetFarClipPlane(20.0F);
	projector.SetMaterialInstanceID(1);
	const TypeTree tree = BuildTypeTree(projector);
	write("projector-orthographic", 0, 0, nullptr, WriteToBytes(projector));
	write("projector-orthographic-swapped", kSceneEffectsFuzzSwapped, 0x10, nullptr, WriteToBytes(projector));
	write("projector-type-tree", kSceneEffectsFuzzTypeTreeReader, 0x10 | 0x04, &tree, WriteToBytes(projector));

	projector.SetOrthographic(false);
	projector.SetIgnoreLayers(1U << 1);
	write("projector-perspective-ignoring-layer-1", kSceneEffectsFuzzTypeTreeReader, 0x24 | 1, &tree, WriteToBytes(projector));
	projector.SetFarClipPlane(0.05F);
	write("projector-far-before-near", 0, 0x10, nullptr, WriteToBytes(projector));

	StoredProjectorVersion1 version1;
	version1.material = PPtr<Vorlan::Material>::FromInstanceID(1);
	version1.viewport.farClip = 30.0F;
	TypeTree oldTree;
	std::vector<UInt8> oldBytes;
	SafeBinaryReadTesting::StoreLayout(version1, oldTree, oldBytes);
	write("projector-version-1", kSceneEffectsFuzzTypeTreeReader, 0x10, &oldTree, oldBytes);
	StoredProjectorOldNames oldNames;
	SafeBinaryReadTesting::StoreLayout(oldNames, oldTree, oldBytes);
	write("projector-old-names", kSceneEffectsFuzzTypeTreeReader, 0, &oldTree, oldBytes);
}

// Settings that give no finite frustum are recognised (NaN included); the
// pixel test below shows that such a projector draws nothing.
TEST_F(ProjectorTest, SettingsWithoutAFiniteFrustumAreDegenerate)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const struct
	{
		const char* name;
		float nearClip, farClip, fov, aspect;
		bool orthographic;
		float size;
		bool degenerate;
	} cases[] = {
		{"defaults", 0.1F, 100.0F, 60.0F, 1.0F, false, 10.0F, false},
		{"far equals near", 5.0F, 5.0F, 60.0F, 1.0F, false, 10.0F, true},
		{"far before near", 5.0F, 1.0F, 60.0F, 1.0F, true, 10.0F, true},
		{"no field of view", 0.1F, 100.0F, 0.0F, 1.0F, false, 10.0F, true},
		{"negative field of view", 0.1F, 100.0F, -30.0F, 1.0F, false, 10.0F, true},
		{"half a turn", 0.1F, 100.0F, 180.0F, 1.0F, false, 10.0F, true},
		{"no aspect", 0.1F, 100.0F, 60.0F, 0.0F, false, 10.0F, true},
		{"negative aspect", 0.1F, 100.0F, 60.0F, -1.0F, true, 10.0F, true},
		{"perspective near plane at the eye", 0.0F, 100.0F, 60.0F, 1.0F, false, 10.0F, true},
		{"orthographic near plane behind", -1.0F, 100.0F, 60.0F, 1.0F, true, 10.0F, false},
		{"orthographic size 0", 0.1F, 100.0F, 60.0F, 1.0F, true, 0.0F, true},
		{"orthographic size negative", 0.1F, 100.0F, 60.0F, 1.0F, true, -2.0F, false},
		{"field of view unused when orthographic", 0.1F, 100.0F, 0.0F, 1.0F, true, 10.0F, false},
		{"NaN near", nan, 100.0F, 60.0F, 1.0F, false, 10.0F, true},
		{"NaN size", 0.1F, 100.0F, 60.0F, 1.0F, true, nan, true},
	};
	Projector& projector = MakeProjector("Projector");
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		projector.SetNearClipPlane(c.nearClip);
		projector.SetFarClipPlane(c.farClip);
		projector.SetFieldOfView(c.fov);
		projector.SetAspectRatio(c.aspect);
		projector.SetOrthographic(c.orthographic);
		projector.SetOrthographicSize(c.size);
		EXPECT_EQ(c.degenerate, projector.IsDegenerate());
	}
}

// ---------------------------------------------------------------------------
// Drawing

// A receiver that destroys itself when it becomes visible, as a script may
// from "OnBecameVisible".
class SelfDestroyingBox : public BoxRenderer
{
public:
	using BoxRenderer::BoxRenderer;
	void RendererBecameVisible() override { delete this; }
};

class ProjectorPixelTest : public HeadlessCameraTest
{
protected:
	void SetUp() override
	{
		HeadlessCameraTest::SetUp();
		if (HasFatalFailure())
			return;
		m_TestScene.Install();
		m_White = MakeOwnedMaterial(kWhiteShader);
		m_IgnoredWhite = MakeOwnedMaterial(kIgnoredWhiteShader);
		m_Cookie = MakeOwnedMaterial(ReadCookieShaderText());
		Texture2D* cookie = Own(static_cast<Texture2D*>(Object::Produce(ClassID::kTexture2D)));
		MakeCrossCookie(*cookie);
		m_Cookie->SetTexture(FastPropertyName("_ShadowTex"), cookie);

		m_Camera = &MakeCamera("camera", Vector3f(0, 0, -10));
		m_Camera->SetClearFlags(Camera::kClearSolidColor);
		m_Camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
		m_Camera->SetOrthographic(true);
		m_Camera->SetOrthographicSize(4.0F);

		Vorlan::GameObject& go = *CreateGameObject("projector", "Transform", "Projector", nullptr);
		m_GameObjects.push_back(&go);
		::TransformOf(go).SetPosition(Vector3f(0, 0, -5));
		m_Projector = static_cast<Projector*>(go.QueryComponentImplementation(ClassID::kProjector));
		m_Projector->SetOrthographic(true);
		m_Projector->SetOrthographicSize(1.0F);
		m_Projector->SetFarClipPlane(20.0F);
		m_Projector->SetMaterialInstanceID(m_Cookie->GetInstanceID());
	}

	void TearDown() override
	{
		HeadlessCameraTest::TearDown();
		for (auto it = m_Owned.rbegin(); it != m_Owned.rend(); ++it)
			DestroyObject(Object::IDToPointer(*it));
		m_Owned.clear();
		m_TestScene.Remove();
		DuvaveViz::currentShader = nullptr;
	}

	template<class T>
	T* Own(T* object)
	{
		m_Owned.push_back(object->GetInstanceID());
		return object;
	}

	Vorlan::Material* MakeOwnedMaterial(const std::string& text)
	{
		Vorlan::Material& material = MakeMaterial(text);
		Own(material.GetShaderPtr());
		return Own(&material);
	}

	// A square of 2 half x 2 half units at z = 0 around the origin, wound clockwise as
	// the camera sees it (a front face for the device: the cookie shader
	// culls back faces); with two submeshes its left half (x < 0) is the
	// first and its right half the second.
	Mesh& MakePlaneMesh(int subMeshCount, float half = 4.0F)
	{
		const Vector3f vertices[] = {Vector3f(-half, -half, 0), Vector3f(0, -half, 0), Vector3f(half, -half, 0), Vector3f(-half, half, 0), Vector3f(0, half, 0),
			Vector3f(half, half, 0)};
		const UInt16 left[] = {0, 3, 1, 3, 4, 1};
		const UInt16 right[] = {1, 4, 2, 4, 5, 2};
		Mesh& mesh = *Own(static_cast<Mesh*>(Object::Produce(ClassID::kMesh)));
		mesh.SetVertices(vertices, 6);
		mesh.SetSubMeshCount(subMeshCount);
		if (subMeshCount == 1)
		{
			const UInt16 both[] = {0, 3, 1, 3, 4, 1, 1, 4, 2, 4, 5, 2};
			mesh.SetTriangles(both, 12, 0, false);
		}
		else
		{
			mesh.SetTriangles(left, 6, 0, false);
			mesh.SetTriangles(right, 6, 1, false);
		}
		mesh.RecalculateBounds();
		return mesh;
	}

	// A plane receiver on a game object of the layer, drawn with the
	// materials (one per submesh).
	MeshRenderer& MakePlane(int layer, const Vector3f& position, std::initializer_list<Vorlan::Material*> materials, float half = 4.0F)
	{
		Vorlan::GameObject& go = *CreateGameObject("plane", "Transform", "MeshFilter", "MeshRenderer", nullptr);
		m_GameObjects.push_back(&go);
		go.SetLayer(layer);
		::TransformOf(go).SetPosition(position);
		static_cast<MeshFilter*>(go.QueryComponentImplementation(ClassID::kMeshFilter))->SetSharedMesh(&MakePlaneMesh(static_cast<int>(materials.size()), half));
		MeshRenderer& renderer = *static_cast<MeshRenderer*>(go.QueryComponentImplementation(ClassID::kMeshRenderer));
		renderer.SetMaterialCount(static_cast<int>(materials.size()));
		int index = 0;
		for (Vorlan::Material* material : materials)
			renderer.SetMaterial(material, index++);
		return renderer;
	}

	static void RenderFrame()
	{
		RenderLoopInterface& renderLoop = Service<RenderLoopInterface>::Get();
		renderLoop.UpdateAllRenderers();
		renderLoop.RenderCameras();
		renderLoop.ClearIntermediateRenderers();
	}

	// The shade (green, 0-255) at a world point of the plane z = 0.
	static int ShadeAt(float x, float y) { return ReadPixel(160 + static_cast<int>(std::lround(60.0F * x)), 240 + static_cast<int>(std::lround(60.0F * y))).g; }

	// The projector matrix last set on the cookie material; null when none.
	const Matrix4x4f* MaterialMatrix(const char* name) { return m_Cookie->GetProperties().FindMatrix(FastPropertyName(name)); }

	void ExpectClean()
	{
		EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
		EXPECT_EQ(0U, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
	}

	TestScene m_TestScene;
	std::vector<int> m_Owned;
	Vorlan::Material* m_White = nullptr;
	Vorlan::Material* m_IgnoredWhite = nullptr;
	Vorlan::Material* m_Cookie = nullptr;
	Camera* m_Camera = nullptr;
	Projector* m_Projector = nullptr;
};

TEST_F(ProjectorPixelTest, TheCrossDarkensTheReceiverInsideTheFrustumOnly)
{
	MakePlane(0, Vector3f::zero, {m_White});
	RenderFrame();
	EXPECT_NEAR(kDark, ShadeAt(0, 0), 8) << "the cross's middle";
	EXPECT_NEAR(kDark, ShadeAt(0, 0.5F), 8) << "its upper arm";
	EXPECT_NEAR(kDark, ShadeAt(-0.5F, 0), 8) << "its left arm";
	EXPECT_NEAR(kWhite, ShadeAt(0.5F, 0.5F), 8) << "between the arms";
	EXPECT_NEAR(kWhite, ShadeAt(0, 1.5F), 8) << "beyond the frustum, above";
	EXPECT_NEAR(kWhite, ShadeAt(2.5F, -2.0F), 8) << "beyond the frustum, aside";
	ExpectClean();
}

// Each receiver is drawn with the matrices of its own place: two squares
// side by side, each 2 units wide, show the one cross across both.
TEST_F(ProjectorPixelTest, EachReceiverGetsTheMatricesOfItsOwnPlace)
{
	MakePlane(0, Vector3f(-1, 0, 0), {m_White}, 1.0F);
	MakePlane(0, Vector3f(1, 0, 0), {m_White}, 1.0F);
	RenderFrame();
	EXPECT_NEAR(kDark, ShadeAt(-0.5F, 0), 8) << "the left arm, on the left square";
	EXPECT_NEAR(kDark, ShadeAt(0.5F, 0), 8) << "the right arm, on the right square";
	EXPECT_NEAR(kDark, ShadeAt(0.06F, 0.5F), 8) << "the upper arm, on the right square";
	EXPECT_NEAR(kWhite, ShadeAt(0.5F, 0.5F), 8);
	EXPECT_NEAR(kWhite, ShadeAt(-0.5F, -0.5F), 8);
	ExpectClean();
}

// Who receives: the layers the projector ignores, the camera's frustum with
// its layer cull distances, and the camera's layers for the projector.
TEST_F(ProjectorPixelTest, OnlyWhatTheCameraCanSeeOnLayersNotIgnoredReceives)
{
	const struct
	{
		const char* name;
		int receiverLayer;
		UInt32 ignoreLayers;
		int projectorLayer;
		int hiddenLayer;      // left out of the camera's culling mask; -1 none
		int shortLayer;       // culled at 5 units by the camera; -1 none
		float background;
		int centre;
	} cases[] = {
		{"the receiver's layer is ignored", 8, 1U << 8, 0, -1, -1, 0.0F, kWhite},
		{"another layer is ignored", 8, 1U << 9, 0, -1, -1, 0.0F, kDark},
		// The camera does not draw the plane; neither does the projector.
		{"the receiver lies beyond its layer's cull distance", 9, 0, 0, -1, 9, 1.0F, kWhite},
		// The camera does not draw the plane, yet the projector throws the
		// cross onto it (over the white background).
		{"the camera does not render the receiver's layer", 11, 0, 0, 11, -1, 1.0F, kDark},
		{"the camera does not render the projector's layer", 0, 0, 10, 10, -1, 0.0F, kWhite},
	};
	MeshRenderer& plane = MakePlane(0, Vector3f::zero, {m_White});
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		plane.GetGameObjectPtr()->SetLayer(c.receiverLayer);
		m_Projector->SetIgnoreLayers(c.ignoreLayers);
		m_Projector->GetGameObjectPtr()->SetLayer(c.projectorLayer);
		m_Camera->SetCullingMask(c.hiddenLayer < 0 ? 0xFFFFFFFFU : ~(1U << c.hiddenLayer));
		float distances[32] = {};
		if (c.shortLayer >= 0)
			distances[c.shortLayer] = 5.0F;
		m_Camera->SetLayerCullDistances(distances);
		m_Camera->SetBackgroundColor(ColorRGBAf(c.background, c.background, c.background, 1));
		RenderFrame();
		EXPECT_NEAR(c.centre, ShadeAt(0, 0), 8);
		EXPECT_NEAR(kWhite, ShadeAt(0.5F, 0.5F), 8) << "between the arms";
	}
	ExpectClean();
}

TEST_F(ProjectorPixelTest, SubmeshesWhoseShaderIgnoresProjectorsAreSkipped)
{
	MakePlane(0, Vector3f::zero, {m_White, m_IgnoredWhite});
	RenderFrame();
	EXPECT_NEAR(kDark, ShadeAt(-0.5F, 0), 8) << "the left half receives";
	EXPECT_NEAR(kWhite, ShadeAt(0.5F, 0), 8) << "the right half's shader ignores projectors";
	EXPECT_NEAR(kWhite, ShadeAt(0.5F, 3.0F), 8) << "the right half is drawn";
	ExpectClean();
}

TEST_F(ProjectorPixelTest, OneFrameRenderersReceiveUnlessTheContentIsOlderThan2_1)
{
	BuildSettings* build = static_cast<BuildSettings*>(m_TestScene.InstallManager(ManagerContext::kBuildSettings, ClassID::kBuildSettings));
	Mesh& plane = MakePlaneMesh(1);
	const struct
	{
		const char* version;
		bool camerasOwn;
		int centre;
	} cases[] = {
		{"2.1.0", false, kDark},
		{"2.1.0", true, kDark},
		{"2.0.2", false, kWhite},
		{"2.0.2", true, kWhite},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::string(c.version) + (c.camerasOwn ? " the camera's" : " the scene's"));
		build->m_Version = c.version;
		build->AwakeFromLoad(kDefaultAwakeFromLoad);
		AddIntermediateRenderer(new IntermediateRenderer(Matrix4x4f(), &plane, m_White, 0, false, false, 0), c.camerasOwn ? m_Camera : nullptr);
		RenderFrame();
		EXPECT_NEAR(c.centre, ShadeAt(0, 0), 8);
		EXPECT_NEAR(kWhite, ShadeAt(0.5F, 3.0F), 8) << "the renderer is drawn";
	}
	ExpectClean();
}

// Settings without a finite frustum reach neither the material nor the
// scene walk.
TEST_F(ProjectorPixelTest, AProjectorWithoutAFiniteFrustumDrawsNothing)
{
	const float inf = std::numeric_limits<float>::infinity();
	const struct
	{
		const char* name;
		float nearClip, farClip, size;
	} cases[] = {
		{"far equals near", 5.0F, 5.0F, 1.0F},
		{"orthographic size 0", 0.1F, 20.0F, 0.0F},
		{"an infinite far plane", 0.1F, inf, 1.0F},
	};
	MakePlane(0, Vector3f::zero, {m_White});
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		m_Projector->SetNearClipPlane(c.nearClip);
		m_Projector->SetFarClipPlane(c.farClip);
		m_Projector->SetOrthographicSize(c.size);
		RenderFrame();
		EXPECT_NEAR(kWhite, ShadeAt(0, 0), 8);
		EXPECT_EQ(nullptr, MaterialMatrix("_Projector"));
	}
	ExpectClean();
}

// The three matrices on the material map the receiver's own points (here a
// plane moved 1 along x) into the projector's texture space. The
// projector's scale is not used.
TEST_F(ProjectorPixelTest, TheMatricesMapTheFrustumIntoTextureSpace)
{
	MakePlane(0, Vector3f(1, 0, 0), {m_White});
	::TransformOf(*m_Projector->GetGameObjectPtr()).SetLocalScale(Vector3f(3, 3, 3));
	m_Projector->SetOrthographicSize(10.0F);
	m_Projector->SetAspectRatio(2.0F);
	m_Projector->SetNearClipPlane(2.0F);
	m_Projector->SetFarClipPlane(12.0F);
	RenderFrame();
	const Matrix4x4f* projector = MaterialMatrix("_Projector");
	const Matrix4x4f* distance = MaterialMatrix("_ProjectorDistance");
	const Matrix4x4f* clip = MaterialMatrix("_ProjectorClip");
	ASSERT_NE(nullptr, projector);
	ASSERT_NE(nullptr, distance);
	ASSERT_NE(nullptr, clip);
	EXPECT_EQ(nullptr, MaterialMatrix("_ProjectorCull"));

	// World points, carried into the plane's own space.
	auto local = [](float x, float y, float z) { return Vector3f(x - 1.0F, y, z); };
	auto texture = [&](const Vector3f& p) {
		Vector3f out;
		EXPECT_TRUE(projector->PerspectiveMultiplyPoint3(p, out));
		return out;
	};
	// 40 x 20 units across: 2 x 10 wide, 10 high above and below.
	const struct
	{
		float x, y, u, v;
	} corners[] = {{-20, -10, 0, 0}, {20, 10, 1, 1}, {20, -10, 1, 0}, {0, 0, 0.5F, 0.5F}, {10, 5, 0.75F, 0.75F}};
	for (const auto& corner : corners)
	{
		const Vector3f uv = texture(local(corner.x, corner.y, 0.0F));
		EXPECT_NEAR(corner.u, uv.x, 1e-5F) << corner.x << ", " << corner.y;
		EXPECT_NEAR(corner.v, uv.y, 1e-5F) << corner.x << ", " << corner.y;
	}
	// The projector stands at z = -5: near plane at z = -3, far at 7.
	EXPECT_NEAR(1.0F, distance->MultiplyPoint3(local(3, 4, 7)).x, 1e-5F);
	EXPECT_NEAR(0.5F, distance->MultiplyPoint3(local(0, 0, 1)).x, 1e-5F);
	EXPECT_NEAR(0.0F, clip->MultiplyPoint3(local(3, 4, -3)).x, 1e-5F);
	EXPECT_NEAR(1.0F, clip->MultiplyPoint3(local(-3, 4, 7)).x, 1e-5F);
	EXPECT_NEAR(0.5F, clip->MultiplyPoint3(local(0, 0, 2)).x, 1e-5F);
	ExpectClean();
}

// A receiver that no camera culler holds (on a layer the camera does not
// render) becomes visible for the projector's draw and invisible again when
// the draw releases it; one the camera holds keeps its visibility.
TEST_F(ProjectorPixelTest, AReceiverNoCameraHoldsIsVisibleForTheDrawOnly)
{
	m_Camera->SetCullingMask(~(1U << 11));
	BoxRenderer hidden(Vector3f(0, 0, 0), 11);
	BoxRenderer seen(Vector3f(0.5F, 0, 0), 0);
	for (BoxRenderer* box : {&hidden, &seen})
	{
		box->materials = {m_White};
		box->File(*m_TestScene.scene);
	}
	RenderFrame();
	EXPECT_EQ(1, hidden.visible);
	EXPECT_EQ(1, hidden.invisible);
	EXPECT_EQ(std::vector<int>{0}, hidden.draws);
	EXPECT_EQ(1, seen.visible);
	EXPECT_EQ(0, seen.invisible);
	EXPECT_EQ((std::vector<int>{0, 0}), seen.draws) << "by the camera and by the projector";
	RenderFrame();
	EXPECT_EQ(2, hidden.visible);
	EXPECT_EQ(2, hidden.invisible);
	EXPECT_EQ(1, seen.visible);
	ExpectClean();
}

// The scene's visibility data is looked up where the camera stands: from
// there both halves of the scene are seen, from the world's origin only the
// left half. Both receivers (on a layer the camera does not render) get the
// projection.
TEST_F(ProjectorPixelTest, VisibilityDataIsLookedUpAtTheCamera)
{
	// Cells: the root (x -10..10) split at x = 0 into cell 1 (left) and
	// cell 2 (right). Viewpoint regions: z < -7.5 sees both, z >= -7.5 the
	// left only.
	std::vector<KDTreeNode> tree(3);
	tree[0].m_Bounds = AABB(Vector3f(0, 0, 0), Vector3f(10, 10, 10));
	tree[0].m_Children[0] = 1;
	tree[0].m_Children[1] = 2;
	tree[1].m_Bounds = AABB(Vector3f(-5, 0, 0), Vector3f(5, 10, 10));
	tree[2].m_Bounds = AABB(Vector3f(5, 0, 0), Vector3f(5, 10, 10));
	std::vector<KDTreeVisibilityNode> visibility(3);
	visibility[0].m_Bounds = AABB(Vector3f(0, 0, 0), Vector3f(100, 100, 100));
	visibility[0].m_Children[0] = 1;
	visibility[0].m_Children[1] = 2;
	visibility[1].m_Bounds = AABB(Vector3f(0, 0, -53.75F), Vector3f(100, 100, 46.25F));
	visibility[1].m_VisibleDataIndex = 0;
	visibility[1].m_VisibleDataSize = 2;
	visibility[2].m_Bounds = AABB(Vector3f(0, 0, 46.25F), Vector3f(100, 100, 53.75F));
	visibility[2].m_VisibleDataIndex = 2;
	visibility[2].m_VisibleDataSize = 1;
	m_TestScene.scene->SetTree(tree, visibility, {1, 2, 1});

	m_Camera->SetCullingMask(~(1U << 11));
	BoxRenderer left(Vector3f(-0.5F, 0, 0), 11, Vector3f(0.4F, 0.4F, 0.4F));
	BoxRenderer right(Vector3f(0.5F, 0, 0), 11, Vector3f(0.4F, 0.4F, 0.4F));
	for (BoxRenderer* box : {&left, &right})
	{
		box->materials = {m_White};
		box->File(*m_TestScene.scene);
	}
	RenderFrame();
	EXPECT_EQ(std::vector<int>{0}, left.draws);
	EXPECT_EQ(std::vector<int>{0}, right.draws);
	ExpectClean();
}

// Scripts run by "OnBecameVisible" during the projector's walk may destroy
// the renderer being made visible, a receiver later in the walk, or the
// projector's material: nothing freed is touched (run under the
// sanitizers), and what is left is drawn.
TEST_F(ProjectorPixelTest, ReceiversAndTheMaterialMayBeDestroyedFromTheWalk)
{
	m_Camera->SetCullingMask(~(1U << 11));
	std::vector<BoxRenderer*> boxes;
	auto add = [&](BoxRenderer* box) {
		box->materials = {m_White};
		box->File(*m_TestScene.scene);
		boxes.push_back(box);
		return box;
	};
	BoxRenderer* first = add(new BoxRenderer(Vector3f(0, 0, 0), 11));
	add(new SelfDestroyingBox(Vector3f(0.1F, 0, 0), 11));
	BoxRenderer* victim = add(new BoxRenderer(Vector3f(0.2F, 0, 0), 11));
	BoxRenderer* last = add(new BoxRenderer(Vector3f(0.3F, 0, 0), 11));
	first->onVisible = [&](BoxRenderer&) {
		delete victim;
		victim = nullptr;
	};
	RenderFrame();
	ASSERT_EQ(nullptr, victim);
	EXPECT_EQ(std::vector<int>{0}, first->draws);
	EXPECT_EQ(std::vector<int>{0}, last->draws);

	// The next frame's first receiver destroys the material: it is released
	// undrawn, and the walk visits nothing more.
	first->onVisible = [&](BoxRenderer&) { DestroyObject(m_Cookie); };
	first->draws.clear();
	last->draws.clear();
	RenderFrame();
	EXPECT_TRUE(first->draws.empty());
	EXPECT_EQ(2, first->invisible);
	EXPECT_TRUE(last->draws.empty());
	EXPECT_EQ(1, last->visible);
	RenderFrame();
	EXPECT_EQ(2, first->visible) << "a projector without its material walks no more";
	delete first;
	delete last;
	ExpectClean();
}

TEST_F(ProjectorPixelTest, TheWalkAndTheRedrawAllocateNothingInSteadyState)
{
	MakePlane(0, Vector3f::zero, {m_White});
	m_Camera->SetCullingMask(~(1U << 11));
	MakePlane(11, Vector3f(0, 0, 1), {m_White});
	Mesh& plane = MakePlaneMesh(1);
	auto frame = [&](int index) {
		::TransformOf(*m_Projector->GetGameObjectPtr()).SetPosition(Vector3f(0.01F * static_cast<float>(index), 0, -5));
		AddIntermediateRenderer(new IntermediateRenderer(Matrix4x4f(), &plane, m_White, 0, false, false, 0), nullptr);
		RenderFrame();
	};
	for (int i = 0; i < 5; ++i)
		frame(i);
	BeginCountingAllocations();
	for (int i = 0; i < 50; ++i)
		frame(i);
	EXPECT_EQ(0, EndCountingAllocations());
	// The plane and the one-frame plane lie on each other: the cross is
	// multiplied in twice (a sixteenth of white).
	EXPECT_NEAR(16, ShadeAt(0, 0), 8);
	ExpectClean();
}
}
