// Loading a file of 10,000 small objects (transforms) from memory, through
// the two read paths side by side: StreamedPath reads a file whose stored
// type tree matches the class (field order, no names); SafePath reads the
// same bytes under a stored tree that differs only in its version, so every
// field is looked up by name. Both produce, read and delete every object;
// the ratio SafePath / StreamedPath is the cost of reading by name.
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadConversions.h"

namespace
{
const int kObjectCount = 10000;

std::vector<unsigned char> MakeFile(bool storedLayoutDiffers)
{
	InitializeObjectModelForTests();
	SerializedFileWriter writer("bench");
	Transform* transform = static_cast<Transform*>(Object::Produce(Transform::kClassID));
	transform->Reset();
	for (int i = 1; i <= kObjectCount; ++i)
	{
		transform->SetLocalPosition(Vector3f(static_cast<float>(i), 2.f, 3.f));
		writer.AddObject(*transform, i);
	}
	DestroyObject(transform);
	if (storedLayoutDiffers)
	{
		TypeTree tree = *writer.GetType(Transform::kClassID);
		tree.m_Version = 2;
		writer.SetType(Transform::kClassID, tree);
	}
	std::vector<unsigned char> bytes;
	writer.WriteToMemory(&bytes);
	return bytes;
}

void LoadAll(benchmark::State& state, bool storedLayoutDiffers)
{
	InitializeStdConverters();
	std::vector<unsigned char> bytes = MakeFile(storedLayoutDiffers);
	SerializedFile file;
	if (!file.InitializeMemory("bench", bytes.data(), static_cast<int>(bytes.size()), 0))
	{
		state.SkipWithError("the file did not open");
		return;
	}
	std::vector<Object*> objects(kObjectCount);
	bool readSafely = false;
	for (auto _ : state)
	{
		for (int i = 0; i < kObjectCount; ++i)
			objects[i] = file.ReadObject(i + 1, 0, kCreateObjectDefault, nullptr, &readSafely);
		state.PauseTiming();
		for (Object* object : objects)
			delete object;
		state.ResumeTiming();
	}
	if (readSafely != storedLayoutDiffers)
		state.SkipWithError("the objects took the wrong read path");
	state.SetItemsProcessed(state.iterations() * kObjectCount);
}

void StreamedPath(benchmark::State& state)
{
	LoadAll(state, false);
}

void SafePath(benchmark::State& state)
{
	LoadAll(state, true);
}
}

BENCHMARK(StreamedPath)->Unit(benchmark::kMillisecond);
BENCHMARK(SafePath)->Unit(benchmark::kMillisecond);
