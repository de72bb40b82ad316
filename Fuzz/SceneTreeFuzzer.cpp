// Feeds stored bytes to a scene's spatial tree through the streamed reader
// (either byte order), then uses the tree the way the engine does: files
// renderers of many sizes into its cells, culls it from several viewpoints
// with and without its visibility data, moves and removes renderers. Whatever
// the input, no walk may leave the arrays or loop, every filed renderer must
// be reported at most once per cull, and the read tree must be a tree
// (checked here; a broken one stops the run).
//
// An input is one options byte, then the scene's stored bytes:
//   options bit 0   the bytes are in the opposite byte order
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RendererNode.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Camera/SceneSlot.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"

namespace
{
void InitializeOnce()
{
	static const bool initialized = [] {
		InitializeObjectModelForTests();
		return true;
	}();
	(void)initialized;
}

void Require(bool condition)
{
	if (!condition)
		std::abort();
}

class Box : public BaseRenderer
{
public:
	Box(const Vector3f& center, const Vector3f& extent, int layer) : m_Box(center, extent), m_Layer(layer) {}
	~Box() override { RemoveFromSceneSilently(); }

	void Render(int) override {}
	void GetRenderData(Matrix4x4f& objectToWorld, Matrix4x4f& worldToObject) override
	{
		objectToWorld.SetIdentity();
		worldToObject.SetIdentity();
	}
	void GetObjectToWorldMatrix(Matrix4x4f& out) const override { out.SetIdentity(); }
	void GetWorldAABB(AABB& out) override { out = m_Box; }
	void GetLocalAABB(AABB& out) override { out = m_Box; }
	void FillSceneInfo(RendererNode* node, SceneSlot*, int) override { m_SceneNode = node; }
	UInt32 GetLayerMask() const override { return 1U << m_Layer; }
	int GetLayer() const override { return m_Layer; }
	int GetRendererType() const override { return 0; }
	int GetMaterialCount() const override { return 0; }
	PPtr<Vorlan::Material> GetMaterial(int) const override { return PPtr<Vorlan::Material>(); }

	void File(Vorlan::Scene& scene) { m_SceneNode = scene.AddIntoSpatialIndex(this); }
	void Unfile() { RemoveFromScene(); }
	void Move(Vorlan::Scene& scene, const Vector3f& center)
	{
		m_Box.m_Center = center;
		if (m_SceneNode != nullptr)
			scene.BoundingVolumeChanged(m_SceneNode);
	}

private:
	AABB m_Box;
	int m_Layer;
};

struct Walk
{
	std::map<RendererNode*, int> reported;
	Box* removeOnReport = nullptr;
};

void Count(void* userData, RendererNode* node, const Plane*, unsigned long, bool)
{
	Walk& walk = *static_cast<Walk*>(userData);
	Require(node->renderer != nullptr);
	Require(++walk.reported[node] == 1);
	if (walk.removeOnReport != nullptr)
	{
		walk.removeOnReport->Unfile();
		walk.removeOnReport = nullptr;
	}
}

template<bool kSwap>
void Read(Vorlan::Scene& scene, std::vector<UInt8>& bytes)
{
	MemoryCacherRead cacher(bytes.data(), static_cast<int>(bytes.size()));
	StreamedBinaryRead<kSwap> reader;
	reader.m_Cache.InitRead(cacher, 0, static_cast<int>(bytes.size()));
	reader.Transfer(scene, "Base");
}

void CheckTree(const Vorlan::Scene& scene)
{
	const std::vector<KDTreeNode>& tree = scene.GetKDTree();
	Require(!tree.empty());
	for (size_t i = 0; i < tree.size(); i++)
	{
		for (long child : tree[i].m_Children)
			Require(child == -1 || (child > static_cast<long>(i) && child < static_cast<long>(tree.size())));
	}
	for (long cell : scene.GetVisibleData())
		Require(cell >= 0 && cell < static_cast<long>(tree.size()));
}

void Cull(Vorlan::Scene& scene, const Vector3f& position, bool useVisibility, Box* removeOnReport)
{
	Matrix4x4f projection, view;
	projection.SetPerspective(70.0F, 1.0F, 0.3F, 500.0F);
	view.SetTranslate(Vector3f(-position.x, -position.y, -position.z));
	Plane planes[kPlaneCount];
	ExtractProjectionPlanes(projection * view, planes);
	float distances[32];
	for (int i = 0; i < 32; i++)
		distances[i] = planes[kPlaneFar].m_Distance - static_cast<float>(i);
	Walk walk;
	walk.removeOnReport = removeOnReport;
	scene.Cull(position, &Count, &walk, planes, 0xFFFFFFFDUL, distances, nullptr, useVisibility);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	InitializeOnce();
	if (size < 1 || size > 1 << 20)
		return 0;
	std::vector<UInt8> bytes(data + 1, data + size);
	Vorlan::Scene* scene = static_cast<Vorlan::Scene*>(Object::Produce(ClassID::kScene));
	if ((data[0] & 1) != 0)
		Read<true>(*scene, bytes);
	else
		Read<false>(*scene, bytes);
	CheckTree(*scene);

	{
		std::vector<Box*> boxes;
		const float sizes[] = {0.0F, 0.5F, 4.0F, 50.0F, 1000.0F};
		int layer = 0;
		for (float x = -60.0F; x <= 60.0F; x += 30.0F)
		{
			for (float size : sizes)
			{
				boxes.push_back(new Box(Vector3f(x, x * 0.5F, -20.0F + x), Vector3f(size, size, size), layer++ % 32));
				boxes.back()->File(*scene);
			}
		}
		const Vector3f viewpoints[] = {Vector3f(0, 0, 0), Vector3f(0, 0, -100), Vector3f(50, 10, 30), Vector3f(1e6F, 0, 0)};
		for (const Vector3f& viewpoint : viewpoints)
		{
			Cull(*scene, viewpoint, false, nullptr);
			Cull(*scene, viewpoint, true, boxes[3]);
		}
		for (size_t i = 0; i < boxes.size(); i += 2)
			boxes[i]->Move(*scene, Vector3f(static_cast<float>(i), 0, 0));
		Cull(*scene, Vector3f(0, 0, -50), true, nullptr);
		for (Box* box : boxes)
			delete box;
	}
	DestroyObject(scene);
	return 0;
}
