// Trails and lines as drawn every frame: 100 trails of 200 points, each
// moved, updated (expiry and sampling) and built into the device's dynamic
// vertex buffer (over a GL that does nothing); and the strip of a
// 10,000-point line. Each against a plain loop over plain arrays doing the
// same arithmetic (ring of points, camera transform, extrusion, fixed-point
// colour, vertex writes). Items are points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Filters/Misc/LineBuilder.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Misc/TimeManager.h"

namespace
{
// A frame is 0.01 s of simulated time, so a trail whose time is kFrame * 199 = 1.99 s spans 199
// frame steps.
const int kTrails = 100;
const int kTrailPoints = 200;
const int kLinePoints = 10000;
const double kFrame = 0.01;

// Set by InitializeOnce and advanced by BM_Trails' frame lambda before any trail is updated.
TimeManager* gTime = nullptr;

void InitializeOnce()
{
	// The function-local static runs the lambda only on the first call, so every benchmark in this
	// file can call InitializeOnce and share one device and one time manager.
	static const bool initialized = [] {
		InitializeObjectModel();
		gGraphicsCaps.InitGLES();
		SetGfxDevice(new GfxDevice(GetNullGLESFunctions()));
		gTime = static_cast<TimeManager*>(Object::Produce(ClassID::kTimeManager));
		// Registered in the manager context so that lookups of the time manager through the
		// context find gTime, the one each frame advances.
		GetManagerContext().m_Managers[ManagerContext::kTimeManager] = gTime;
		return true;
	}();
	(void)initialized;
}

// A view looking down +z from (0, 0, -10).
Matrix4x4f View()
{
	Matrix4x4f view;
	// Translating by +10 with the identity rotation maps the eye point (0, 0, -10) to the view
	// origin.
	view.SetTR(Vector3f(0, 0, 10), Quaternionf(0, 0, 0, 1));
	return view;
}

Vector3f Circle(int trail, double time)
{
	// Each trail is one radian ahead of the previous one and sits 0.01 further along z. For
	// example, trail 2 at time 0.5 has angle 3.5 and z 0.02, on a circle of radius 4.
	const float angle = static_cast<float>(time) * 3.0F + static_cast<float>(trail);
	return Vector3f(std::cos(angle) * 4.0F, std::sin(angle) * 4.0F, static_cast<float>(trail) * 0.01F);
}

void BM_Trails(benchmark::State& state)
{
	InitializeOnce();
	std::vector<Vorlan::GameObject*> objects;
	std::vector<TrailRenderer*> trails;
	std::vector<Transform*> transforms;
	for (int i = 0; i < kTrails; ++i)
	{
		Vorlan::GameObject* go = CreateGameObject("trail", "Transform", "TrailRenderer", nullptr);
		objects.push_back(go);
		trails.push_back(static_cast<TrailRenderer*>(go->QueryComponentImplementation(ClassID::kTrailRenderer)));
		// 0.01 * (200 - 1) = 1.99 s, the same lifetime BM_PlainTrails uses.
		trails.back()->SetTime(static_cast<float>(kFrame * (kTrailPoints - 1)));
		trails.back()->SetMinVertexDistance(0.0F);
		transforms.push_back(static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform)));
	}
	double time = 0.0;
	// Positions are set for all trails before any trail is updated, so each UpdateRenderer sees
	// this frame's transform.
	auto frame = [&] {
		time += kFrame;
		gTime->SetTime(time);
		for (int i = 0; i < kTrails; ++i)
			transforms[static_cast<size_t>(i)]->SetPosition(Circle(i, time));
		for (TrailRenderer* trail : trails)
		{
			trail->UpdateRenderer();
			trail->Render(0);
		}
	};
	// 400 warm-up frames are 4 s, more than twice the 1.99 s lifetime, so expiry and new points
	// balance before timing starts.
	for (int i = 0; i < 2 * kTrailPoints; ++i)
		frame();
	for (auto _ : state)
		frame();
	// Counts points from the first trail only. All trails get the same settings and the same
	// number of frames.
	state.SetItemsProcessed(state.iterations() * kTrails * trails.front()->GetPointCount());
	for (Vorlan::GameObject* go : objects)
		DestroyObject(go);
}
BENCHMARK(BM_Trails)->Unit(benchmark::kMicrosecond);

// The plain trail: a ring of points with times, expired from the back,
// sampled at the front, built into a vertex array.
struct PlainTrail
{
	// A ring of 201 slots holds the newest point at head, then older points at (head + k) % size
	// for k < count.
	std::vector<Vector3f> points = std::vector<Vector3f>(kTrailPoints + 1);
	std::vector<float> times = std::vector<float>(kTrailPoints + 1);
	size_t head = 0;
	size_t count = 0;
};

void PlainStrip(const Vector3f* points, int count, const Matrix4x4f& view, const ColorRGBA32* keys, float startWidth, float endWidth, StripVertex* out,
	MinMaxAABB& box)
{
	// Requires count >= 2 (BM_PlainTrails checks this before calling).
	const float step = 1.0F / static_cast<float>(count - 1);
	// Colour position is 16.16 fixed point over the four gaps between five keys. For 200 points,
	// step is 1/199, 262143/199 - 3 floors to 1314, and the last position 199 * 1314 = 261486 has
	// index 3. The 3 subtracted keeps (index + 1) at or below 4.
	const int colorStep = static_cast<int>(std::floor(262143.0F * step - 3.0F));
	float width = startWidth;
	int colorPos = 0;
	Vector3f next = view.MultiplyPoint3(points[0]);
	// The first point takes its direction from its successor. At the last point d keeps the
	// previous segment's direction.
	Vector3f d = next - view.MultiplyPoint3(points[1]);
	for (int i = 0; i < count; ++i)
	{
		const Vector3f p = next;
		if (i + 1 < count)
		{
			next = view.MultiplyPoint3(points[i + 1]);
			d = p - next;
		}
		// Only the x and y parts of cross(p, d) are needed, since the vertices keep p.z.
		const float cx = p.y * d.z - p.z * d.y, cy = p.z * d.x - p.x * d.z;
		const float l = cx * cx + cy * cy;
		// A zero-length cross product gives no extrusion instead of a division by zero.
		const float s = l != 0.0F ? width * 0.5F / std::sqrt(l) : 0.0F;
		width += step * (endWidth - startWidth);
		const ColorRGBA32& a = keys[colorPos >> 16];
		const ColorRGBA32& b = keys[(colorPos >> 16) + 1];
		// t is the weight of the next key. At colorPos 98304 (1.5), keys 1 and 2 mix with t = 128,
		// half each.
		const int t = (colorPos >> 8) & 255;
		const ColorRGBA32 c(static_cast<UInt8>((a.r * (256 - t) + b.r * t) >> 8), static_cast<UInt8>((a.g * (256 - t) + b.g * t) >> 8),
			static_cast<UInt8>((a.b * (256 - t) + b.b * t) >> 8), static_cast<UInt8>((a.a * (256 - t) + b.a * t) >> 8));
		const float u = static_cast<float>(i) * step;
		out[2 * i] = StripVertex { Vector3f(p.x - cx * s, p.y - cy * s, p.z), c, Vector2f(u, 1.0F) };
		out[2 * i + 1] = StripVertex { Vector3f(p.x + cx * s, p.y + cy * s, p.z), c, Vector2f(u, 0.0F) };
		colorPos += colorStep;
		// The box grows by the input points, not the view-space ones.
		box.Encapsulate(points[i]);
	}
}

void BM_PlainTrails(benchmark::State& state)
{
	InitializeOnce();
	std::vector<PlainTrail> trails(kTrails);
	// Holds the ring unrolled newest-first, because PlainStrip needs a contiguous array.
	std::vector<Vector3f> scratch(kTrailPoints + 1);
	std::vector<StripVertex> vertices(2 * (kTrailPoints + 1));
	// White throughout. Only the last key drops alpha, so the oldest end fades.
	const ColorRGBA32 keys[5] = { { 255, 255, 255, 255 }, { 255, 255, 255, 255 }, { 255, 255, 255, 255 }, { 255, 255, 255, 255 }, { 255, 255, 255, 0 } };
	const Matrix4x4f view = View();
	const float lifetime = static_cast<float>(kFrame * (kTrailPoints - 1));
	double time = 0.0;
	auto frame = [&] {
		time += kFrame;
		const float now = static_cast<float>(time);
		for (int i = 0; i < kTrails; ++i)
		{
			PlainTrail& trail = trails[static_cast<size_t>(i)];
			const size_t size = trail.points.size();
			// Drops the oldest points, at (head + count - 1) % size, once they are older than the
			// lifetime. This leaves about 199 points, so with the new one count stays near 200,
			// within the 201 slots.
			while (trail.count > 0 && trail.times[(trail.head + trail.count - 1) % size] + lifetime < now)
				--trail.count;
			// Adding size - 1 steps back without going below zero: head 0 becomes 200.
			trail.head = (trail.head + size - 1) % size;
			trail.points[trail.head] = Circle(i, time);
			trail.times[trail.head] = now;
			++trail.count;
			for (size_t k = 0; k < trail.count; ++k)
				scratch[k] = trail.points[(trail.head + k) % size];
			MinMaxAABB box;
			if (trail.count >= 2)
				PlainStrip(scratch.data(), static_cast<int>(trail.count), view, keys, 1.0F, 1.0F, vertices.data(), box);
			benchmark::DoNotOptimize(box);
		}
		benchmark::DoNotOptimize(vertices.data());
	};
	for (int i = 0; i < 2 * kTrailPoints; ++i)
		frame();
	for (auto _ : state)
		frame();
	// Uses the first trail's count; all trails advance identically.
	state.SetItemsProcessed(state.iterations() * kTrails * static_cast<int64_t>(trails.front().count));
}
BENCHMARK(BM_PlainTrails)->Unit(benchmark::kMicrosecond);

std::vector<Vector3f> LinePoints()
{
	std::vector<Vector3f> points(kLinePoints);
	// x spans 0 to 9.999, and the sine repeats about every 628 points.
	for (int i = 0; i < kLinePoints; ++i)
		points[static_cast<size_t>(i)] = Vector3f(static_cast<float>(i) * 0.001F, std::sin(static_cast<float>(i) * 0.01F), 0.0F);
	return points;
}

void BM_Build3DLine(benchmark::State& state)
{
	const std::vector<Vector3f> points = LinePoints();
	std::vector<StripVertex> vertices(2 * points.size());
	// Red, yellow, green, cyan, blue.
	const ColorRGBA32 keys[5] = { { 255, 0, 0, 255 }, { 255, 255, 0, 255 }, { 0, 255, 0, 255 }, { 0, 255, 255, 255 }, { 0, 0, 255, 255 } };
	LineParameters parameters;
	parameters.cameraTransform = View();
	parameters.gradient = keys;
	for (auto _ : state)
	{
		MinMaxAABB box;
		// The output pointers are reset each iteration so they point at this iteration's fresh
		// box.
		parameters.outVertices = vertices.data();
		parameters.outAABB = &box;
		Build3DLine(&parameters, points.data(), kLinePoints);
		benchmark::DoNotOptimize(vertices.data());
	}
	state.SetItemsProcessed(state.iterations() * kLinePoints);
}
BENCHMARK(BM_Build3DLine)->Unit(benchmark::kMicrosecond);

void BM_PlainLine(benchmark::State& state)
{
	const std::vector<Vector3f> points = LinePoints();
	std::vector<StripVertex> vertices(2 * points.size());
	const ColorRGBA32 keys[5] = { { 255, 0, 0, 255 }, { 255, 255, 0, 255 }, { 0, 255, 0, 255 }, { 0, 255, 255, 255 }, { 0, 0, 255, 255 } };
	const Matrix4x4f view = View();
	for (auto _ : state)
	{
		MinMaxAABB box;
		// Same points, view, keys and width 1 as the engine builder above, so the two timings
		// compare the same work.
		PlainStrip(points.data(), kLinePoints, view, keys, 1.0F, 1.0F, vertices.data(), box);
		benchmark::DoNotOptimize(vertices.data());
		benchmark::DoNotOptimize(box);
	}
	state.SetItemsProcessed(state.iterations() * kLinePoints);
}
BENCHMARK(BM_PlainLine)->Unit(benchmark::kMicrosecond);
}
