// Feeds a line renderer's and a trail renderer's stored bytes to the
// streamed reader or the type-tree reader, in either byte order, then uses
// them as the player does: each on a game object of its own, woken as
// loaded from a file, moved, updated and drawn (on a device over a GL that
// does nothing) a few frames with a stand-in shader applied, and destroyed.
// Whatever the bytes (any number of positions, any widths, colours and
// times, NaN and infinities among them), nothing is read or written outside
// the renderers' arrays and the vertex buffer's chunk.
//
// Input: byte 0 holds the options below, bytes 1-4 the line record's length
// (little-endian), then the line record and the trail record.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/Filters/Mesh/MeshTestSupport.h"
#include "Runtime/Filters/Misc/LineRenderer.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"

namespace
{
enum Options
{
	kTypeTreeLine = 1,
	kTypeTreeTrail = 2,
	kSwapped = 4,
};

ChannelShaders gShaders;

void InitializeOnce()
{
	static const bool initialized = [] {
		InitializeObjectModelForTests();
		gGraphicsCaps.InitGLES();
		SetGfxDevice(new GfxDevice(GetNullGLESFunctions()));
		gShaders.shader = static_cast<Shader*>(Object::Produce(ClassID::kShader));
		gShaders.Read(kShaderChannelMaskVertex | kShaderChannelMaskColor | kShaderChannelMaskTexCoord0);
		Service<ShaderInterface>::Install(&gShaders);
		ManagerContext& context = GetManagerContext();
		TimeManager* time = static_cast<TimeManager*>(Object::Produce(ClassID::kTimeManager));
		time->SetCaptureFramerate(10);
		context.m_Managers[ManagerContext::kTimeManager] = time;
		context.m_Managers[ManagerContext::kDelayedCallManager] = Object::Produce(ClassID::kDelayedCallManager);
		GeneratedTypeTree<ClassID::kLineRenderer>();
		GeneratedTypeTree<ClassID::kTrailRenderer>();
		return true;
	}();
	(void)initialized;
}

// The stored renderer on a new game object, woken as loaded.
template<class T>
T* Load(std::vector<UInt8>& bytes, bool typeTree, bool swapped, Vorlan::GameObject*& go)
{
	T* renderer = static_cast<T*>(Object::Produce(T::kClassID));
	renderer->Reset();
	if (typeTree)
		SafeReadObject(*renderer, GeneratedTypeTree<T::kClassID>(), bytes, swapped);
	else
		StreamedReadObject(*renderer, bytes, swapped);
	renderer->SetGameObject(nullptr);
	renderer->SetMaterialArray(std::vector<PPtr<Vorlan::Material>>(1));
	go = CreateGameObject("Fuzz", "Transform", nullptr);
	go->AddComponent(renderer);
	renderer->AwakeFromLoad(kDidLoadFromDisk);
	return renderer;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	InitializeOnce();
	if (size < 5 || size > (1u << 16))
		return 0;
	const int options = data[0];
	const size_t lineLength = static_cast<size_t>(data[1]) | static_cast<size_t>(data[2]) << 8 | static_cast<size_t>(data[3]) << 16 |
		static_cast<size_t>(data[4]) << 24;
	if (lineLength > size - 5)
		return 0;
	std::vector<UInt8> lineBytes(data + 5, data + 5 + lineLength);
	std::vector<UInt8> trailBytes(data + 5 + lineLength, data + size);
	const bool swapped = (options & kSwapped) != 0;

	Vorlan::GameObject* lineGo = nullptr;
	Vorlan::GameObject* trailGo = nullptr;
	LineRenderer* line = Load<LineRenderer>(lineBytes, (options & kTypeTreeLine) != 0, swapped, lineGo);
	TrailRenderer* trail = Load<TrailRenderer>(trailBytes, (options & kTypeTreeTrail) != 0, swapped, trailGo);
	const int trailID = trailGo->GetInstanceID();
	Transform& lineTransform = *static_cast<Transform*>(lineGo->QueryComponentImplementation(ClassID::kTransform));
	Transform& trailTransform = *static_cast<Transform*>(trailGo->QueryComponentImplementation(ClassID::kTransform));

	TimeManager& time = *GetTimeManager();
	for (int frame = 0; frame < 6; ++frame)
	{
		time.Update();
		const float step = static_cast<float>(frame) * 0.3F;
		lineTransform.SetPosition(Vector3f(step, 0, 0));
		if (Object::IDToPointer(trailID) != nullptr)
			trailTransform.SetPosition(Vector3f(0, step * (frame < 4 ? 1.0F : 0.0F), 0));
		Renderer::UpdateAllRenderers();
		line->Render(0);
		AABB box;
		line->GetWorldAABB(box);
		line->GetLocalAABB(box);
		if (Object::IDToPointer(trailID) != nullptr)
		{
			trail->Render(0);
			trail->GetLocalAABB(box);
		}
		if (frame == 2)
		{
			line->SetVertexCount(static_cast<int>(data[size - 1]) - 100);
			line->SetPosition(static_cast<int>(data[size - 1] % 7) - 1, Vector3f(1, 2, 3));
		}
		GetDelayedCallManager()->Update(DelayedCallManager::kPassFrame);
	}
	DestroyObject(lineGo);
	if (Object::IDToPointer(trailID) != nullptr)
		DestroyObject(trailGo);
	return 0;
}
