// Transform hot paths on a hierarchy of 1,000 game objects, 10 levels deep
// (1, 2, 4, ..., 256 nodes per level, then 489 leaves): world-position
// queries walking the parent chain, against the matrix route
// (GetLocalToWorldMatrix) in the same binary; and SetPosition, which
// notifies the transform's subtree, on the leaves and on the root, with and
// without a component that handles the change message.
#include <benchmark/benchmark.h>

#include <typeinfo>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"

namespace
{
// Counts the kTransformChanged messages delivered to the Rigidbody handler. SetPositionOnRoot
// resets it after building its hierarchy.
int gHandled = 0;
void CountTransformChanged(void*, int, MessageData&)
{
	++gHandled;
}

void InitializeOnce()
{
	// The static's initialiser runs once per process, so the object model and the handler
	// registration are set up only on the first Hierarchy built, whichever benchmark builds it.
	static const bool initialized = [] {
		InitializeObjectModel();
		// Rigidbody stands in for any component that follows its transform.
		Vorlan::GameObject::RegisterMessageHandler(ClassID::kRigidbody, kTransformChanged, CountTransformChanged, typeid(int).name());
		Vorlan::InitializeMessageHandlers();
		return true;
	}();
	(void)initialized;
}

// 1 + 2 + … + 256 = 511 nodes, plus 489 leaves, gives 1,000 transforms in all.
const int kLevelSizes[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 489};

struct Hierarchy
{
	std::vector<Transform*> nodes;
	std::vector<Transform*> leaves;

	// When withHandlers is true, every game object also gets a Rigidbody, whose handler receives
	// the change messages.
	explicit Hierarchy(bool withHandlers)
	{
		InitializeOnce();
		std::vector<Transform*> previousLevel;
		int level = 0;
		for (int size : kLevelSizes)
		{
			std::vector<Transform*> thisLevel;
			for (int i = 0; i < size; ++i)
			{
				Vorlan::GameObject* go = static_cast<Vorlan::GameObject*>(Object::Produce(ClassID::kGameObject));
				go->Reset();
				Transform* t = static_cast<Transform*>(Object::Produce(ClassID::kTransform));
				t->Reset();
				go->AddComponent(t);
				if (withHandlers)
					go->AddComponent(static_cast<Vorlan::Component*>(Object::Produce(ClassID::kRigidbody)));
				if (!previousLevel.empty())
					t->SetParent(previousLevel[static_cast<size_t>(i) % previousLevel.size()], 0);
				// Offsets, Y rotations of 0 to 0.4 rad and a non-uniform scale on every third node
				// keep every world transform away from identity, so each query does real
				// arithmetic.
				t->SetLocalPosition(Vector3f(0.5f * static_cast<float>(i % 7), 1.0f, -0.25f * static_cast<float>(level)));
				t->SetLocalRotationSafe(AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 0.1f * static_cast<float>(i % 5)));
				if (i % 3 == 0)
					t->SetLocalScale(Vector3f(1.0f, 1.1f, 0.9f));
				thisLevel.push_back(t);
				nodes.push_back(t);
			}
			previousLevel = thisLevel;
			++level;
		}
		// The last level, 489 transforms, has no children.
		leaves = previousLevel;
	}

	~Hierarchy()
	{
		// Destroying the root's game object takes the whole tree.
		DestroyObject(nodes.front()->GetGameObjectPtr());
	}
};

void BM_GetPosition_AllNodes(benchmark::State& state)
{
	Hierarchy h(false);
	for (auto _ : state)
	{
		Vector3f sum;
		for (Transform* t : h.nodes)
			sum += t->GetPosition();
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(h.nodes.size()));
}
BENCHMARK(BM_GetPosition_AllNodes);

void BM_GetPosition_Leaves(benchmark::State& state)
{
	Hierarchy h(false);
	for (auto _ : state)
	{
		Vector3f sum;
		for (Transform* t : h.leaves)
			sum += t->GetPosition();
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(h.leaves.size()));
}
BENCHMARK(BM_GetPosition_Leaves);

// Reference: the same positions through the full local-to-world matrix.
void BM_LocalToWorldMatrix_Leaves(benchmark::State& state)
{
	Hierarchy h(false);
	for (auto _ : state)
	{
		Vector3f sum;
		for (Transform* t : h.leaves)
			sum += t->GetLocalToWorldMatrix().GetPosition();
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(h.leaves.size()));
}
BENCHMARK(BM_LocalToWorldMatrix_Leaves);

void SetPositionOnLeaves(benchmark::State& state, bool withHandlers)
{
	Hierarchy h(withHandlers);
	float x = 0.0f;
	for (auto _ : state)
	{
		// x advances every iteration, so each SetPosition call writes a position different from
		// the previous one.
		x += 0.001f;
		for (Transform* t : h.leaves)
			t->SetPosition(Vector3f(x, 1.0f, 2.0f));
	}
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(h.leaves.size()));
}

void BM_SetPosition_Leaves(benchmark::State& state) { SetPositionOnLeaves(state, false); }
BENCHMARK(BM_SetPosition_Leaves);
void BM_SetPosition_Leaves_WithHandlers(benchmark::State& state) { SetPositionOnLeaves(state, true); }
BENCHMARK(BM_SetPosition_Leaves_WithHandlers);

// The root's change reaches all 1,000 transforms.
void SetPositionOnRoot(benchmark::State& state, bool withHandlers)
{
	Hierarchy h(withHandlers);
	// The counter is reset after construction, so only the timed root moves are counted.
	gHandled = 0;
	float x = 0.0f;
	for (auto _ : state)
	{
		x += 0.001f;
		h.nodes.front()->SetPosition(Vector3f(x, 0.0f, 0.0f));
	}
	// Each iteration is one call, but it counts as 1,000 items because the change reaches every
	// transform.
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(h.nodes.size()));
	// kAvgIterations divides by the iteration count, giving handled messages per root move.
	// Without handlers it stays 0, because only Rigidbody registers this handler.
	state.counters["handled"] = benchmark::Counter(static_cast<double>(gHandled), benchmark::Counter::kAvgIterations);
}

void BM_SetPosition_Root(benchmark::State& state) { SetPositionOnRoot(state, false); }
BENCHMARK(BM_SetPosition_Root);
void BM_SetPosition_Root_WithHandlers(benchmark::State& state) { SetPositionOnRoot(state, true); }
BENCHMARK(BM_SetPosition_Root_WithHandlers);
}
