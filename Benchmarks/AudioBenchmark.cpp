// The audio manager's frame update with 40 playing sources and a listener
// (the game has 37 sources), on the loopback output (nothing is mixed):
//
// - ManagerUpdate: AudioManager::Update drives the listener (position,
//   velocity, orientation) and every source in instance-ID order: each
//   source settles its update mode, asks whether its voice has stopped,
//   and places it (position and velocity).
// - DirectReference: the same OpenAL calls made directly from arrays of the
//   positions: per source the state query and the two placements, and the
//   listener's three calls.
// Items are sources: the time per item is the time per source.
#include <benchmark/benchmark.h>

#include <vector>

#include <AL/al.h>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Misc/TimeManager.h"
#include "Tools/DataBuilder/Sounds.h"

namespace
{
const int kSourceCount = 40;

// The scene: the managers in their slots, a listener and the sources,
// playing a looping clip, spread around the listener.
struct AudioScene
{
	AudioScene()
	{
		InitializeObjectModelForTests();
		GetManagerContext().m_Managers[ManagerContext::kAudioManager] = manager = static_cast<AudioManager*>(CreateManager(ClassID::kAudioManager));
		GetManagerContext().m_Managers[ManagerContext::kTimeManager] = time = static_cast<TimeManager*>(CreateManager(ClassID::kTimeManager));
		time->SetCaptureFramerate(60);
		time->Update();
		clip = static_cast<AudioClip*>(Object::Produce(ClassID::kAudioClip));
		FillClipWithSignal(*clip, Synth::Sine(440.0, 1.0, 0.5));
		std::string error;
		Vorlan::GameObject& ear = ProduceTestGameObject("ear", true, owned);
		ear.Activate();
		AddComponent(ear, ClassID::kAudioListener, nullptr, &error);
		for (int i = 0; i < kSourceCount; ++i)
		{
			Vorlan::GameObject& go = ProduceTestGameObject("source", true, owned);
			static_cast<Transform*>(go.QueryComponentImplementation(ClassID::kTransform))->SetPosition(Vector3f(static_cast<float>(i % 8) - 4.0F, 0.0F, static_cast<float>(i / 8)));
			go.Activate();
			AudioSource* source = static_cast<AudioSource*>(AddComponent(go, ClassID::kAudioSource, nullptr, &error));
			source->SetAudioClip(clip);
			source->SetLoop(true);
			source->Play();
			sources.push_back(source->GetPlayingSource().GetSource());
			positions.push_back(Vector3f(static_cast<float>(i % 8) - 4.0F, 0.0F, -static_cast<float>(i / 8)));
		}
	}

	~AudioScene()
	{
		for (std::vector<int>::reverse_iterator it = owned.rbegin(); it != owned.rend(); ++it)
			DestroyObject(Object::IDToPointer(*it));
		DestroyObject(clip);
		GetManagerContext().m_Managers[ManagerContext::kAudioManager] = nullptr;
		GetManagerContext().m_Managers[ManagerContext::kTimeManager] = nullptr;
		DestroyObject(manager);
		DestroyObject(time);
	}

	AudioManager* manager;
	TimeManager* time;
	AudioClip* clip;
	std::vector<int> owned;
	std::vector<unsigned> sources;
	std::vector<Vector3f> positions;
};

void ManagerUpdate(benchmark::State& state)
{
	AudioScene scene;
	for (auto _ : state)
		scene.manager->Update();
	state.SetItemsProcessed(state.iterations() * kSourceCount);
}
BENCHMARK(ManagerUpdate);

void DirectReference(benchmark::State& state)
{
	AudioScene scene;
	const float orientation[6] = { 0.0F, 0.0F, -1.0F, 0.0F, 1.0F, 0.0F };
	for (auto _ : state)
	{
		alListener3f(AL_POSITION, 0.0F, 0.0F, 0.0F);
		alListener3f(AL_VELOCITY, 0.0F, 0.0F, 0.0F);
		alListenerfv(AL_ORIENTATION, orientation);
		for (int i = 0; i < kSourceCount; ++i)
		{
			const unsigned source = scene.sources[static_cast<size_t>(i)];
			ALint sourceState = 0;
			alGetSourcei(source, AL_SOURCE_STATE, &sourceState);
			benchmark::DoNotOptimize(sourceState);
			const Vector3f& p = scene.positions[static_cast<size_t>(i)];
			alSource3f(source, AL_POSITION, p.x, p.y, p.z);
			alSource3f(source, AL_VELOCITY, 0.0F, 0.0F, 0.0F);
		}
	}
	state.SetItemsProcessed(state.iterations() * kSourceCount);
}
BENCHMARK(DirectReference);
}
