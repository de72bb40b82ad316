/*
 * Builds the camera-space quads that draw an emitter's particles and works out the renderer's
 * bounds. Render finds the sibling emitter and the current camera. PrepareQuadSetup then folds the
 * renderer's settings, the camera and the emitter's info into one ParticleQuadSetup, and mode 2
 * first sorts the emitter's own arrays back to front. BuildParticleQuads picks a builder by mode
 * and by whether curves exist, and it writes four vertices a particle into a dynamic vertex buffer
 * chunk. The setup borrows this renderer's frame table and curves, so it lives only for one draw.
 */
#include "Runtime/Filters/Particles/ParticleRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Misc/LineBuilder.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Filters/Particles/SiblingComponent.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

namespace
{
// Every vertex gets this normal, facing +z in camera space.
const Vector3f kQuadNormal(0.0F, 0.0F, 1.0F);
// The frame used when there is no frame table.
const Rectf kWholeTexture(0.0F, 0.0F, 1.0F, 1.0F);

// Below this squared length a velocity or screen direction counts as none.
const float kMinimumSquaredLength = 0.00001F;

// The scratch arrays of the back-to-front sort, shared by every renderer and
// kept between frames: they only ever grow.
struct SortScratch
{
	std::vector<UInt64> keys;
	ParticlePositions positions;
	ParticleArray particles;
};

// A function-local static, made on the first call and kept for the program's life; nothing locks
// it, so all sorting must stay on one thread.
SortScratch& GetSortScratch()
{
	static SortScratch scratch;
	return scratch;
}

// The depth as an unsigned key in the same order as the floats: -0 counts
// as +0 and NaN after everything.
UInt32 OrderedDepthKey(float depth)
{
	if (std::isnan(depth))
		return 0xFFFFFFFFU;
	// For negative floats, ~bits reverses their order and clears the top bit so they fall below
	// every positive one, which gains the top bit. Example: 1.0F (0x3F800000) becomes 0xBF800000
	// and -1.0F (0xBF800000) becomes 0x407FFFFF, so -1 sorts first.
	const UInt32 bits = std::bit_cast<UInt32>(depth + 0.0F);
	return (bits & 0x80000000U) != 0 ? ~bits : bits | 0x80000000U;
}

bool HasCurve(const ParticleCurve& curve)
{
	return curve.GetKeyCount() >= 2;
}

inline void WriteQuad(ParticleVertex* out, const Vector3f& v0, const Vector3f& v1, const Vector3f& v2, const Vector3f& v3, ColorRGBA32 color, const Rectf& uv)
{
	const float left = uv.x;
	const float right = uv.x + uv.width;
	const float bottom = uv.y;
	const float top = uv.y + uv.height;
	// Corners go top-left, top-right, bottom-right, bottom-left, matching the quad order of the
	// dynamic buffer's quad mode.
	out[0] = ParticleVertex { v0, kQuadNormal, color, Vector2f(left, top) };
	out[1] = ParticleVertex { v1, kQuadNormal, color, Vector2f(right, top) };
	out[2] = ParticleVertex { v2, kQuadNormal, color, Vector2f(right, bottom) };
	out[3] = ParticleVertex { v3, kQuadNormal, color, Vector2f(left, bottom) };
}

// The part of a particle's look shared by every path: colour and frame.
struct QuadLook
{
	const ParticleQuadSetup& setup;

	ColorRGBA32 Color(const Particle& particle) const
	{
		ColorRGBA32 color = particle.color;
		// Some devices take vertex colours with red and blue exchanged.
		if (setup.swizzleColors)
			std::swap(color.r, color.b);
		return color;
	}
	const Rectf& Frame(const Particle& particle) const
	{
		// With no frame table the particle shows the whole texture.
		return setup.frameCount >= 1 ? setup.frames[ParticleFrameIndex(setup, particle.energy)] : kWholeTexture;
	}
};

// The velocity and stretch factor of the stretched paths.
inline float StretchFactor(const ParticleQuadSetup& setup, const Vector3f& v, float size)
{
	const float lengthSquared = Dot(v, v);
	// v x k equals v x velocityScale plus a stretch of lengthScale x size along v's direction.
	// Example: v (0, 0, 10), velocityScale 0.1, lengthScale 2, size 0.5 give k 0.1 + 2 x 0.5 / 10
	// = 0.2, so v x k is (0, 0, 2).
	return lengthSquared > kMinimumSquaredLength ? setup.velocityScale + setup.lengthScale * size * FastInvSqrt(lengthSquared) : 0.0F;
}

// Curve time of a particle: 0 at birth, 1 at death; 0 where it would not be
// finite.
inline float CurveTime(const ParticleQuadSetup& setup, SInt32 energy)
{
	// Example: lifeFractionPerEnergyUnit 1 / 2048 (maximum energy 2) and energy 1024 give t = 0.5.
	const float t = 1.0F - static_cast<float>(energy) * setup.lifeFractionPerEnergyUnit;
	return setup.lifeFractionPerEnergyUnit != 0.0F && std::isfinite(t) ? t : 0.0F;
}

void BuildSquares(const ParticleQuadSetup& setup, const Vector3f* positions, const Particle* particles, int count, ParticleVertex* out)
{
	const QuadLook look { setup };
	const Matrix4x4f view = setup.view;
	const float maxPlane = setup.maxPlane;
	// out moves on four vertices per particle, so the caller must supply 4 x count.
	for (int i = 0; i < count; ++i, out += 4)
	{
		const Particle& particle = particles[i];
		const Vector3f c = view.MultiplyPoint3(positions[i]);
		// maxPlane is negative and c.z is negative in front of the camera, so the cap is positive
		// and grows with distance. Example: maxPlane -0.025 at c.z -40 caps the width at 1, so
		// size 3 gives h 0.5.
		const float h = std::min(particle.size, maxPlane * c.z) * 0.5F;
		WriteQuad(out, Vector3f(c.x - h, c.y + h, c.z), Vector3f(c.x + h, c.y + h, c.z), Vector3f(c.x + h, c.y - h, c.z), Vector3f(c.x - h, c.y - h, c.z),
			look.Color(particle), look.Frame(particle));
	}
}

void BuildPlanes(const ParticleQuadSetup& setup, const Vector3f* positions, const Particle* particles, int count, ParticleVertex* out)
{
	const QuadLook look { setup };
	const Matrix4x4f view = setup.view;
	// view x (p + a) = view x p + view x a (as a direction).
	const Vector3f right = view.MultiplyVector3(setup.right);
	const Vector3f up = view.MultiplyVector3(setup.up);
	for (int i = 0; i < count; ++i, out += 4)
	{
		const Particle& particle = particles[i];
		const Vector3f c = view.MultiplyPoint3(positions[i]);
		const float h = std::min(particle.size, setup.maxPlane * c.z) * 0.5F;
		const Vector3f r = right * h;
		const Vector3f u = up * h;
		WriteQuad(out, c - r + u, c + r + u, c + r - u, c - r - u, look.Color(particle), look.Frame(particle));
	}
}

// Mode 3 (kForward false): from the particle back along its path, widened
// across the view ray. Mode 1: from the particle forward, widened on screen.
template<bool kForward>
void BuildStretchedQuads(const ParticleQuadSetup& setup, const Vector3f* positions, const Particle* particles, int count, ParticleVertex* out)
{
	const QuadLook look { setup };
	const Vector3f cameraVelocity = setup.cameraVelocity * setup.cameraVelocityScale;
	for (int i = 0; i < count; ++i, out += 4)
	{
		const Particle& particle = particles[i];
		// The stretch follows the velocity relative to the camera, scaled by cameraVelocityScale.
		const Vector3f v = particle.velocity - cameraVelocity;
		const float k = StretchFactor(setup, v, particle.size);
		if constexpr (!kForward)
		{
			const Vector3f head = setup.view.MultiplyPoint3(positions[i]);
			const Vector3f tail = setup.view.MultiplyPoint3(positions[i] - v * k);
			// The width cap is taken at the tail's depth, not the head's.
			const float w = std::min(particle.size, setup.maxPlane * tail.z);
			// The offset lies across the head-to-tail direction in the view's x-y plane, so the
			// quad stays flat to the screen.
			const Vector2f e = Calculate2DLineExtrusion(head, head - tail, w * 0.5F);
			const Vector3f offset(e.x, e.y, 0.0F);
			WriteQuad(out, head + offset, tail + offset, tail - offset, head - offset, look.Color(particle), look.Frame(particle));
		}
		else
		{
			const Vector3f a = setup.view.MultiplyPoint3(positions[i]);
			const Vector3f b = setup.view.MultiplyPoint3(positions[i] + v * k);
			Vector2f d(b.x - a.x, b.y - a.y);
			float lengthSquared = d.x * d.x + d.y * d.y;
			// The negated test sends NaN lengths to the fallback as well, and the fallback lays
			// the quad out horizontally.
			if (!(lengthSquared >= kMinimumSquaredLength))
			{
				d = Vector2f(1.0F, 0.0F);
				lengthSquared = 1.0F;
			}
			const float w = std::min(particle.size, setup.maxPlane * b.z);
			// scale shortens d to half the width; e is d turned a quarter turn in x-y, so it
			// stands across the stretch.
			const float scale = w * 0.5F * FastInvSqrt(lengthSquared);
			const Vector3f e(-d.y * scale, d.x * scale, 0.0F);
			WriteQuad(out, a + e, b + e, b - e, a - e, look.Color(particle), look.Frame(particle));
		}
	}
}

// What the curves say for a particle: the rotation's sine and cosine
// (none without a rotation curve; the curve is in degrees), and the width
// and height factors (the width's default given; the height follows the
// width without a curve of its own).
struct CurveShape
{
	float sn;
	float cs;
	float width;
	float height;
};

inline CurveShape EvaluateCurves(const ParticleQuadSetup& setup, SInt32 energy, float defaultWidth)
{
	const float t = CurveTime(setup, energy);
	// The rotation curve's degrees become radians.
	const float angle = setup.rotationCurve != nullptr ? setup.rotationCurve->Evaluate(t) * (2.0F * 3.14159265358979F / 360.0F) : 0.0F;
	const float width = setup.widthCurve != nullptr ? setup.widthCurve->Evaluate(t) : defaultWidth;
	const float height = setup.heightCurve != nullptr ? setup.heightCurve->Evaluate(t) : width;
	return CurveShape { std::sin(angle), std::cos(angle), width, height };
}

void BuildCurveSquares(const ParticleQuadSetup& setup, const Vector3f* positions, const Particle* particles, int count, ParticleVertex* out)
{
	const QuadLook look { setup };
	for (int i = 0; i < count; ++i, out += 4)
	{
		const Particle& particle = particles[i];
		// A default width of 1 makes the factor leave the size unchanged when only height or
		// rotation curves exist.
		const CurveShape shape = EvaluateCurves(setup, particle.energy, 1.0F);
		const Vector3f c = setup.view.MultiplyPoint3(positions[i]);
		const float cap = setup.maxPlane * c.z;
		const float hw = std::min(shape.width * particle.size, cap) * 0.5F;
		const float hh = std::min(shape.height * particle.size, cap) * 0.5F;
		// r and u are the x and y axes turned by the same angle, so they stay perpendicular.
		// Example: 90 degrees gives sn 1 and cs 0, so r = (0, -hw) and u = (hh, 0).
		const Vector3f r(shape.cs * hw, -shape.sn * hw, 0.0F);
		const Vector3f u(shape.sn * hh, shape.cs * hh, 0.0F);
		WriteQuad(out, c - r + u, c + r + u, c + r - u, c - r - u, look.Color(particle), look.Frame(particle));
	}
}

void BuildCurvePlanes(const ParticleQuadSetup& setup, const Vector3f* positions, const Particle* particles, int count, ParticleVertex* out)
{
	const QuadLook look { setup };
	const Vector3f right = setup.view.MultiplyVector3(setup.right);
	const Vector3f up = setup.view.MultiplyVector3(setup.up);
	for (int i = 0; i < count; ++i, out += 4)
	{
		const Particle& particle = particles[i];
		// Here the curves add to the size.
		const CurveShape shape = EvaluateCurves(setup, particle.energy, 0.0F);
		const float sn = shape.sn, cs = shape.cs;
		const Vector3f c = setup.view.MultiplyPoint3(positions[i]);
		const float cap = setup.maxPlane * c.z;
		// With the default width of 0, no width curve leaves the particle's own size. Example: a
		// width of 0.5 and size 1 give hw 0.75 before the cap.
		const float hw = std::min(shape.width + particle.size, cap) * 0.5F;
		const float hh = std::min(shape.height + particle.size, cap) * 0.5F;
		// Maps plane coordinates onto the view-space axes; the four pairs below are the same
		// rotation as in BuildCurveSquares.
		auto corner = [&](float x, float y) { return c + right * x + up * y; };
		WriteQuad(out, corner(-hw * cs + hh * sn, hw * sn + hh * cs), corner(hw * cs + hh * sn, -hw * sn + hh * cs), corner(hw * cs - hh * sn, -hw * sn - hh * cs),
			corner(-hw * cs - hh * sn, hw * sn - hh * cs), look.Color(particle), look.Frame(particle));
	}
}
}

int ParticleFrameIndex(const ParticleQuadSetup& setup, SInt32 energy)
{
	// Example: framesPerEnergyUnit 0.004, cyclesFrames 4 and frameCount 4. Energy 600 gives passed
	// 2 and index 4 - 2 - 1 = 1. Energy 0 gives index 3, so the frame number rises as energy
	// falls.
	const SInt64 passed = TruncateToIntClamped(setup.framesPerEnergyUnit * static_cast<float>(energy));
	const UInt32 index = static_cast<UInt32>(static_cast<SInt64>(setup.cyclesFrames) - passed - 1);
	// The unsigned modulo keeps the result in 0 .. frameCount - 1; a frameCount of 0 would divide
	// by zero.
	return static_cast<int>(index % static_cast<UInt32>(setup.frameCount));
}

void BuildParticleQuads(const ParticleQuadSetup& setup, const Vector3f* positions, const Particle* particles, int count, ParticleVertex* out)
{
	// Any one curve selects a curve variant; the stretched modes ignore curves.
	const bool curves = setup.widthCurve != nullptr || setup.heightCurve != nullptr || setup.rotationCurve != nullptr;
	switch (setup.mode)
	{
		case kStretchedForward:
			BuildStretchedQuads<true>(setup, positions, particles, count, out);
			break;
		case kStretched:
			BuildStretchedQuads<false>(setup, positions, particles, count, out);
			break;
		case kHorizontalBillboard:
		case kVerticalBillboard:
			if (curves)
				BuildCurvePlanes(setup, positions, particles, count, out);
			else
				BuildPlanes(setup, positions, particles, count, out);
			break;
		default:
			// Modes 0 and 2, and any value outside the modes.
			if (curves)
				BuildCurveSquares(setup, positions, particles, count, out);
			else
				BuildSquares(setup, positions, particles, count, out);
			break;
	}
}

void SortParticlesBackToFront(const Matrix4x4f& view, ParticlePositions& positions, ParticleArray& particles)
{
	const size_t count = particles.size();
	// None or one particle is already in order.
	if (count < 2)
		return;
	SortScratch& scratch = GetSortScratch();
	if (scratch.keys.size() < count)
		scratch.keys.resize(count);
	// The view's translation adds the same amount to every depth, so leaving it out keeps the
	// order.
	const float r0 = view.Get(2, 0), r1 = view.Get(2, 1), r2 = view.Get(2, 2);
	// Each key is the depth's ordered bits above the particle's index, so
	// sorting the keys (in place, without allocating) keeps particles of
	// equal depth in their order: the result of a stable sort.
	bool ordered = true;
	float previous = 0.0F;
	for (size_t i = 0; i < count; ++i)
	{
		const Vector3f& p = positions[i];
		const float depth = r0 * p.x + r1 * p.y + r2 * p.z;
		// If the depths already ascend, nothing is copied.
		if (i > 0 && previous > depth)
			ordered = false;
		previous = depth;
		// The index sits in the low 32 bits, so count must fit in 32 bits.
		scratch.keys[i] = (static_cast<UInt64>(OrderedDepthKey(depth)) << 32) | static_cast<UInt64>(i);
	}
	if (ordered)
		return;
	// No two keys are equal, since their indices differ, so an unstable sort still gives a stable
	// order.
	std::sort(scratch.keys.begin(), scratch.keys.begin() + static_cast<std::ptrdiff_t>(count));

	// The two scratch arrays are only resized together, so checking one covers both.
	if (scratch.positions.size() < count)
	{
		scratch.positions.resize(count);
		scratch.particles.resize(count);
	}
	for (size_t i = 0; i < count; ++i)
	{
		// The low half of each sorted key names the particle that belongs at position i.
		const size_t from = static_cast<size_t>(scratch.keys[i] & 0xFFFFFFFFU);
		scratch.positions[i] = positions[from];
		scratch.particles[i] = particles[from];
	}
	// The results go back into the emitter's own arrays, so the new order outlasts this draw.
	std::copy(scratch.positions.begin(), scratch.positions.begin() + static_cast<std::ptrdiff_t>(count), positions.begin());
	std::copy(scratch.particles.begin(), scratch.particles.begin() + static_cast<std::ptrdiff_t>(count), particles.begin());
}

IMPLEMENT_OBJECT_SERIALIZE(ParticleRenderer)

ParticleRenderer::ParticleRenderer(ObjectCreationMode mode)
	: Renderer(mode)
	, m_StretchParticles(kBillboard)
	, m_LengthScale(2.0F)
	, m_VelocityScale(0.0F)
	, m_MaxParticleSize(0.25F)
	, m_CameraVelocityScale(0.0F)
	, m_NumberOfFrames(0)
{
	// Stays hidden until UpdateRenderer sees particles.
	SetVisible(false);
}

void ParticleRenderer::Reset()
{
	// Curves, the frame table and the frame count are left as they are; the new tiles take effect
	// at the next GenerateUVFrames.
	Super::Reset();
	m_StretchParticles = kBillboard;
	m_LengthScale = 2.0F;
	m_VelocityScale = 0.0F;
	m_MaxParticleSize = 0.25F;
	m_UVAnimation = UVAnimation();
	m_CameraVelocityScale = 0.0F;
}

void ParticleRenderer::CheckConsistency()
{
	Super::CheckConsistency();
	// These clamps only raise values; they never lower large ones.
	if (m_MaxParticleSize <= 0.0F)
		m_MaxParticleSize = 0.0F;
	if (m_UVAnimation.xTile <= 1)
		m_UVAnimation.xTile = 1;
	if (m_UVAnimation.yTile <= 1)
		m_UVAnimation.yTile = 1;
	if (m_UVAnimation.cycles <= 0.0F)
		m_UVAnimation.cycles = 0.0F;
}

void ParticleRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	// The frame table is not transferred, so it is rebuilt from the tiles after each load.
	GenerateUVFrames();
}

void ParticleRenderer::Activate()
{
	Super::Activate();
	GenerateUVFrames();
}

void ParticleRenderer::GenerateUVFrames()
{
	if (m_UVAnimation.xTile <= 0)
		m_UVAnimation.xTile = 1;
	if (m_UVAnimation.yTile <= 0)
		m_UVAnimation.yTile = 1;
	const int xTile = m_UVAnimation.xTile;
	const int yTile = m_UVAnimation.yTile;
	// The product is 64-bit so huge tile counts cannot overflow int before the kMaxUVFrames check.
	const SInt64 count = static_cast<SInt64>(xTile) * yTile;
	// Swapping with an empty vector frees the memory, which clear alone would keep.
	std::vector<Rectf>().swap(m_UVFrames);
	m_NumberOfFrames = 0;
	// One tile leaves no table, so the whole texture is used.
	if (count == 1 || count > kMaxUVFrames)
		return;
	m_UVFrames.resize(static_cast<size_t>(count));
	const float width = 1.0F / static_cast<float>(xTile);
	const float height = 1.0F / static_cast<float>(yTile);
	for (int i = 0; i < static_cast<int>(count); ++i)
	{
		const int row = i / xTile;
		const int column = i - row * xTile;
		// Frames run left to right, top row first. Example: a 2 x 2 grid makes frame 0 (0, 0.5,
		// 0.5, 0.5) at the top left and frame 3 (0.5, 0, 0.5, 0.5) at the bottom right.
		m_UVFrames[static_cast<size_t>(i)] = Rectf(static_cast<float>(column) / static_cast<float>(xTile),
			1.0F - height - static_cast<float>(row) / static_cast<float>(yTile), width, height);
	}
	m_NumberOfFrames = static_cast<int>(count);
}

void ParticleRenderer::SetUVFrames(const Rectf* frames, int count)
{
	if (count < 1 || frames == nullptr)
	{
		std::vector<Rectf>().swap(m_UVFrames);
		m_NumberOfFrames = 0;
		return;
	}
	// The tile counts are untouched, so a later GenerateUVFrames from a load or an activation
	// replaces this table.
	m_UVFrames.assign(frames, frames + count);
	m_NumberOfFrames = count;
}

void ParticleRenderer::SetWidthCurve(const ParticleCurve& curve)
{
	m_WidthCurve = curve;
	// Marks the renderer changed so the new curve is saved.
	SetDirty();
}

void ParticleRenderer::SetHeightCurve(const ParticleCurve& curve)
{
	m_HeightCurve = curve;
	SetDirty();
}

void ParticleRenderer::SetRotationCurve(const ParticleCurve& curve)
{
	m_RotationCurve = curve;
	SetDirty();
}

void ParticleRenderer::UpdateParticleRenderer()
{
	// Called by the emitter every frame; UpdateRenderer takes the renderer off the list again when
	// no emitter is found.
	UpdateManagerState(true);
}

void ParticleRenderer::UpdateRenderer()
{
	if (const ParticleEmitter* emitter = FindSiblingComponent<ParticleEmitter>(*this))
	{
		const bool hasParticles = emitter->GetParticleCount() > 0;
		// Bounds are only refreshed while there is something to draw, since they follow the
		// emitter's box.
		SetVisible(hasParticles);
		if (hasParticles)
			BoundsChanged();
	}
	else
		UpdateManagerState(false);
	Super::UpdateRenderer();
}

void ParticleRenderer::PrepareQuadSetup(const ParticleEmitter& emitter, const Camera& camera, ParticleQuadSetup& setup) const
{
	const PrivateParticleInfo& info = emitter.GetPrivateInfo();
	setup.mode = m_StretchParticles;
	setup.lengthScale = m_LengthScale;
	setup.velocityScale = m_VelocityScale;
	setup.cameraVelocityScale = m_CameraVelocityScale;
	setup.swizzleColors = gGraphicsCaps.needsToSwizzleVertexColors;

	const Transform* cameraTransform = FindSiblingComponent<Transform>(camera);
	// Without a camera transform, forward falls back to +z.
	const Vector3f cameraForward = cameraTransform != nullptr ? cameraTransform->TransformDirection(Vector3f(0.0F, 0.0F, 1.0F)) : Vector3f(0.0F, 0.0F, 1.0F);
	if (m_StretchParticles == kHorizontalBillboard)
	{
		setup.right = Vector3f(1.0F, 0.0F, 0.0F);
		setup.up = Vector3f(0.0F, 0.0F, 1.0F);
	}
	else if (m_StretchParticles == kVerticalBillboard)
	{
		setup.up = Vector3f(0.0F, 1.0F, 0.0F);
		// The right axis is horizontal, perpendicular both to world up and to the camera's forward
		// direction.
		setup.right = NormalizeSafe(Cross(setup.up, cameraForward));
	}

	const Transform* transform = FindSiblingComponent<Transform>(*this);
	// Local-space particles go through the transform without its scale, and the camera velocity is
	// turned into that space to match.
	if (info.useWorldSpace || transform == nullptr)
	{
		setup.view = camera.GetWorldToCameraMatrix();
		setup.cameraVelocity = camera.GetVelocity();
	}
	else
	{
		setup.view = camera.GetWorldToCameraMatrix() * transform->GetLocalToWorldMatrixNoScale();
		setup.cameraVelocity = transform->InverseTransformDirection(camera.GetVelocity());
	}

	// Negated so that times the negative camera z it gives a positive cap; under perspective,
	// dividing by the far distance makes the cap grow in proportion to depth.
	setup.maxPlane = -(camera.CalculateFarPlaneWorldSpaceLength() * m_MaxParticleSize);
	if (!camera.GetOrthographic())
		setup.maxPlane /= camera.GetFar();

	setup.frameCount = m_NumberOfFrames;
	setup.frames = GetUVFrames();
	setup.cyclesFrames = 0;
	setup.framesPerEnergyUnit = 0.0F;
	if (m_NumberOfFrames >= 1)
	{
		const float cycles = m_UVAnimation.cycles;
		const float frames = static_cast<float>(m_NumberOfFrames);
		// cyclesFrames is the total number of frames shown over one life.
		setup.cyclesFrames = TruncateToIntClamped(cycles * frames);
		// Example: a maximum energy of 0 makes the divisor 0 and perUnit infinite, so the else
		// branch gives every particle frame 0.
		const double perUnit = frames / ((info.maxEnergy / cycles) * 1026.0);
		if (std::isfinite(perUnit) && std::fabs(perUnit) <= std::numeric_limits<float>::max())
			setup.framesPerEnergyUnit = static_cast<float>(perUnit);
		else
		{
			// Without a usable maximum energy every particle shows frame 0.
			setup.framesPerEnergyUnit = 0.0F;
			setup.cyclesFrames = 1;
		}
	}

	// The setup points at this renderer's curves, which must not change while it is in use.
	setup.widthCurve = HasCurve(m_WidthCurve) ? &m_WidthCurve : nullptr;
	setup.heightCurve = HasCurve(m_HeightCurve) ? &m_HeightCurve : nullptr;
	setup.rotationCurve = HasCurve(m_RotationCurve) ? &m_RotationCurve : nullptr;
	// A maximum energy of 0 makes this infinite, so it is stored as 0.
	const float lifeFraction = 1.0F / (info.maxEnergy * 1024.0F);
	setup.lifeFractionPerEnergyUnit = std::isfinite(lifeFraction) ? lifeFraction : 0.0F;
}

void ParticleRenderer::Render(int subsetIndex)
{
	(void)subsetIndex;
	ParticleEmitter* emitter = FindSiblingComponent<ParticleEmitter>(*this);
	if (emitter == nullptr || emitter->GetParticleCount() == 0)
		return;
	const RenderManager* renderManager = GetRenderManager();
	const Camera* camera = renderManager != nullptr ? renderManager->GetCurrentCamera() : nullptr;
	if (camera == nullptr)
		return;

	ParticleQuadSetup setup;
	PrepareQuadSetup(*emitter, *camera, setup);
	// Sorting reorders the emitter's own arrays before the quads are built from them.
	if (m_StretchParticles == kSortedBillboard)
		SortParticlesBackToFront(setup.view, emitter->GetPositions(), emitter->GetParticles());

	const int count = emitter->GetParticleCount();
	DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
	void* vertices = nullptr;
	void* indices = nullptr;
	// Four vertices per particle, no indices, in quad mode; if no chunk is given, nothing is
	// drawn.
	if (!vbo.GetChunk(kParticleChannelMask, static_cast<unsigned>(4 * count), 0, DynamicVBO::kDrawQuads, &vertices, &indices))
		return;
	BuildParticleQuads(setup, emitter->GetPositions().data(), emitter->GetParticles().data(), count, static_cast<ParticleVertex*>(vertices));
	vbo.ReleaseChunk(static_cast<unsigned>(4 * count), 0);
	// The vertices are already in camera space.
	DrawCameraSpaceChunk();
}

bool ParticleRenderer::GetSimulationBounds(const ParticleEmitter& emitter, AABB& out) const
{
	const PrivateParticleInfo& info = emitter.GetPrivateInfo();
	MinMaxAABB box = info.aabb;
	// A box with min.x above max.x, or a NaN, counts as empty.
	if (emitter.GetParticleCount() == 0 || !(box.GetMin().x <= box.GetMax().x))
		return false;
	if (m_StretchParticles == kStretched)
	{
		// The tails of the stretched quads; mode 1 reaches forward instead.
		const ParticlePositions& positions = emitter.GetPositions();
		const ParticleArray& particles = emitter.GetParticles();
		for (size_t i = 0; i < particles.size(); ++i)
		{
			const Vector3f& v = particles[i].velocity;
			const float lengthSquared = Dot(v, v);
			if (lengthSquared > kMinimumSquaredLength)
				box.Encapsulate(positions[i] - v * (m_VelocityScale + m_LengthScale * particles[i].size * FastInvSqrt(lengthSquared)));
		}
	}
	// Half the largest particle size covers each quad's extent around its centre.
	box.Expand(info.maxParticleSize * 0.5F);
	out.FromMinMaxAABB(box);
	return true;
}

void ParticleRenderer::GetWorldAABB(AABB& out)
{
	const ParticleEmitter* emitter = FindSiblingComponent<ParticleEmitter>(*this);
	AABB box;
	if (emitter == nullptr || !GetSimulationBounds(*emitter, box))
	{
		// Without particles the bounds collapse to a zero box at the origin.
		out = AABB(Vector3f::zero, Vector3f::zero);
		return;
	}
	const Transform* transform = FindSiblingComponent<Transform>(*this);
	// World-space particles already have world bounds; local ones go through the transform's
	// rotation and position, with no scale as in the view.
	if (emitter->GetPrivateInfo().useWorldSpace || transform == nullptr)
		out = box;
	else
		TransformAABB(box, transform->GetRotation(), transform->GetPosition(), out);
}

void ParticleRenderer::GetLocalAABB(AABB& out)
{
	const ParticleEmitter* emitter = FindSiblingComponent<ParticleEmitter>(*this);
	AABB box;
	if (emitter == nullptr || !GetSimulationBounds(*emitter, box))
	{
		out = AABB(Vector3f::zero, Vector3f::zero);
		return;
	}
	const Transform* transform = FindSiblingComponent<Transform>(*this);
	// Local bounds of world-space particles need the inverse transform; local ones are used as
	// they are.
	if (!emitter->GetPrivateInfo().useWorldSpace || transform == nullptr)
		out = box;
	else
		InverseTransformAABB(box, transform->GetRotation(), transform->GetPosition(), out);
}
