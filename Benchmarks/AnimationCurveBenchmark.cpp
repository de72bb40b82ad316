// Curve evaluation as playback uses it: 1,000 float curves of 16 keys, each
// sampled once a frame at +1/60 s, their keys spaced differently so that
// segments change at different frames. The reference evaluates the same
// cubics from precomputed coefficients with the segment already known (the
// cheapest possible playback). Beside it: random-time sampling (cache
// misses and searches) and the Vector3f and Quaternionf instances. Results
// are reported per track (one curve's value for one frame).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Runtime/Animation/AnimationCurve.h"

namespace
{
const int kTracks = 1000;
const int kKeys = 16;
const int kFrames = 600; // 10 s, the curves' length, so every frame plays

template<class T>
T Value(std::mt19937& random);
template<>
float Value<float>(std::mt19937& random)
{
	return std::uniform_real_distribution<float>(-1.0f, 1.0f)(random);
}
template<>
Vector3f Value<Vector3f>(std::mt19937& random)
{
	return Vector3f(Value<float>(random), Value<float>(random), Value<float>(random));
}
template<>
Quaternionf Value<Quaternionf>(std::mt19937& random)
{
	return Quaternionf(Value<float>(random), Value<float>(random), Value<float>(random), Value<float>(random));
}

// kTracks curves of kKeys keys over [0, 10] s, key times jittered per curve.
template<class T>
std::vector<AnimationCurveTpl<T>> MakeCurves()
{
	std::mt19937 random(7);
	std::uniform_real_distribution<float> jitter(-0.25f, 0.25f);
	std::vector<AnimationCurveTpl<T>> curves(kTracks);
	for (AnimationCurveTpl<T>& curve : curves)
	{
		for (int k = 0; k < kKeys; ++k)
		{
			const float spacing = 10.0f / (kKeys - 1);
			float time = spacing * static_cast<float>(k);
			if (k != 0 && k != kKeys - 1)
				time += jitter(random) * spacing;
			typename AnimationCurveTpl<T>::Keyframe key(time, Value<T>(random));
			key.inSlope = Value<T>(random);
			key.outSlope = Value<T>(random);
			curve.GetKeys().push_back(key);
		}
	}
	return curves;
}

template<class T>
void Playback(benchmark::State& state)
{
	std::vector<AnimationCurveTpl<T>> curves = MakeCurves<T>();
	int frame = 0;
	for (auto _ : state)
	{
		const float time = static_cast<float>(frame) / 60.0f;
		for (const AnimationCurveTpl<T>& curve : curves)
			benchmark::DoNotOptimize(curve.Evaluate(time));
		frame = frame + 1 == kFrames ? 0 : frame + 1;
	}
	state.SetItemsProcessed(state.iterations() * kTracks);
}

template<class T>
void RandomTimes(benchmark::State& state)
{
	std::vector<AnimationCurveTpl<T>> curves = MakeCurves<T>();
	std::mt19937 random(3);
	std::uniform_real_distribution<float> anywhere(0.0f, 10.0f);
	std::vector<float> times(4096);
	for (float& time : times)
		time = anywhere(random);
	size_t next = 0;
	for (auto _ : state)
	{
		for (const AnimationCurveTpl<T>& curve : curves)
		{
			benchmark::DoNotOptimize(curve.Evaluate(times[next]));
			next = (next + 1) & 4095;
		}
	}
	state.SetItemsProcessed(state.iterations() * kTracks);
}

// The reference: every segment's cubic precomputed, the track's segment
// advanced by a plain comparison as time moves forward.
void BM_PlaybackReference(benchmark::State& state)
{
	struct Segment
	{
		float start, end;
		float a, b, c, d;
	};
	struct Track
	{
		std::vector<Segment> segments;
		size_t current;
	};
	const std::vector<AnimationCurveTpl<float>> curves = MakeCurves<float>();
	std::vector<Track> tracks(kTracks);
	for (int i = 0; i < kTracks; ++i)
	{
		const AnimationCurveTpl<float>& curve = curves[static_cast<size_t>(i)];
		for (int k = 0; k + 1 < kKeys; ++k)
		{
			AnimationCurveTpl<float>::Cache cache;
			curve.CalculateCacheData(cache, k, 0.0f);
			tracks[static_cast<size_t>(i)].segments.push_back({ cache.time, cache.timeEnd, cache.coeff[0], cache.coeff[1], cache.coeff[2], cache.coeff[3] });
		}
		tracks[static_cast<size_t>(i)].current = 0;
	}
	int frame = 0;
	for (auto _ : state)
	{
		const float time = static_cast<float>(frame) / 60.0f;
		for (Track& track : tracks)
		{
			if (frame == 0)
				track.current = 0;
			while (time > track.segments[track.current].end && track.current + 1 < track.segments.size())
				++track.current;
			const Segment& s = track.segments[track.current];
			const float dt = time - s.start;
			benchmark::DoNotOptimize(s.d + dt * (s.c + dt * (s.b + dt * s.a)));
		}
		frame = frame + 1 == kFrames ? 0 : frame + 1;
	}
	state.SetItemsProcessed(state.iterations() * kTracks);
}

void BM_PlaybackFloat(benchmark::State& state)
{
	Playback<float>(state);
}
void BM_PlaybackVector3(benchmark::State& state)
{
	Playback<Vector3f>(state);
}
void BM_PlaybackQuaternion(benchmark::State& state)
{
	Playback<Quaternionf>(state);
}
void BM_RandomTimesFloat(benchmark::State& state)
{
	RandomTimes<float>(state);
}
void BM_RandomTimesVector3(benchmark::State& state)
{
	RandomTimes<Vector3f>(state);
}
void BM_RandomTimesQuaternion(benchmark::State& state)
{
	RandomTimes<Quaternionf>(state);
}
}

BENCHMARK(BM_PlaybackReference);
BENCHMARK(BM_PlaybackFloat);
BENCHMARK(BM_PlaybackVector3);
BENCHMARK(BM_PlaybackQuaternion);
BENCHMARK(BM_RandomTimesFloat);
BENCHMARK(BM_RandomTimesVector3);
BENCHMARK(BM_RandomTimesQuaternion);
