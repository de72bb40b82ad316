#pragma once
// Test support for particle systems: game objects with a transform and
// particle components, a time manager whose frames take exactly the delta
// time a test asks for, the delayed calls that carry out autodestruction,
// and the four particle generators back at their first value.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BehaviourTestSupport.h"
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/Filters/Particles/EllipsoidParticleEmitter.h"
#include "Runtime/Filters/Particles/MeshParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"

namespace ParticleTesting
{
class ParticleTest : public BehaviourTesting::BehaviourFixture
{
protected:
	void SetUp() override
	{
		BehaviourFixture::SetUp();
		m_Time = static_cast<TimeManager*>(InstallManager(ManagerContext::kTimeManager, ClassID::kTimeManager));
		m_Delayed = static_cast<DelayedCallManager*>(InstallManager(ManagerContext::kDelayedCallManager, ClassID::kDelayedCallManager));
		m_Time->SetCaptureFramerate(1);
		for (int stream = 0; stream < kParticleRandomStreamCount; ++stream)
			GetParticleRand(static_cast<ParticleRandomStream>(stream)).SetSeed(0);
	}

	// An active game object with a transform and components of the classes
	// given, in that order; destroyed after the test unless it was before.
	Vorlan::GameObject& MakeObject(const std::string& name, std::initializer_list<int> classes)
	{
		Vorlan::GameObject& go = *CreateGameObject(name, "Transform", nullptr);
		m_OwnedObjects.push_back(go.GetInstanceID());
		for (int classID : classes)
		{
			std::string error;
			EXPECT_NE(nullptr, AddComponent(go, classID, nullptr, &error)) << error;
		}
		return go;
	}

	template<class T>
	static T& Get(Vorlan::GameObject& go)
	{
		return *static_cast<T*>(go.QueryComponentImplementation(T::kClassID));
	}

	// The next frame's clock: exactly dt seconds later.
	void AdvanceTime(float dt)
	{
		m_Time->SetTimeScale(dt);
		m_Time->Update();
	}

	// One frame of dt seconds: the clock, every particle system, then the
	// delayed calls (which carry out autodestruction).
	void Frame(float dt)
	{
		AdvanceTime(dt);
		ParticleEmitter::UpdateAllParticleSystems();
		m_Delayed->Update(DelayedCallManager::kPassFrame);
	}

	static bool IsAlive(int instanceID) { return Object::IDToPointer(instanceID) != nullptr; }

	TimeManager* m_Time = nullptr;
	DelayedCallManager* m_Delayed = nullptr;
};

// Writes a seed of the particle system and line/trail fuzz targets into
// Fuzz/corpus/<folder>: byte 0 the options, then the lengths of every
// record but the last (4 bytes each, little-endian), then the records; with
// option 4 every record is in the other byte order.
inline void WriteFuzzSeed(const std::string& folderName, const std::string& name, int options, std::initializer_list<Object*> objects)
{
	const bool swapped = (options & 4) != 0;
	auto stored = [swapped](Object& object) {
		std::vector<UInt8> bytes;
		WriteObjectToVector(object, &bytes, 0);
		if (swapped)
		{
			TypeTree tree;
			GenerateTypeTree(object, &tree, 0);
			EXPECT_TRUE(SwapStoredBytes(tree, bytes));
		}
		return bytes;
	};
	std::vector<std::vector<UInt8>> records;
	for (Object* object : objects)
		records.push_back(stored(*object));
	std::vector<UInt8> input = { static_cast<UInt8>(options) };
	for (size_t r = 0; r + 1 < records.size(); ++r)
	{
		for (int shift = 0; shift < 32; shift += 8)
			input.push_back(static_cast<UInt8>(records[r].size() >> shift));
	}
	for (const std::vector<UInt8>& record : records)
		input.insert(input.end(), record.begin(), record.end());
	const std::filesystem::path folder = std::filesystem::path(VORLAN_SOURCE_DIR) / "Fuzz" / "corpus" / folderName;
	std::filesystem::create_directories(folder);
	std::ofstream out(folder / name, std::ios::binary);
	out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
}

inline void WriteFuzzSeed(const std::string& folderName, const std::string& name, int options, Object& first, Object& second)
{
	WriteFuzzSeed(folderName, name, options, { &first, &second });
}
}
