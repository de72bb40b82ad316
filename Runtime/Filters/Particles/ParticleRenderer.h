#pragma once
// ParticleRenderer: draws the live particles of the emitter on its game
// object as one batch of textured, coloured quads, built on the processor
// in camera space every time it is rendered, four vertices a particle, into
// the device's dynamic vertex buffer (quad mode).
//
// Render modes: camera-facing squares (0, and 2 drawn back to front),
// quads stretched forward (1) or backward (3) along the velocity, squares
// in the simulation space's X-Z plane (4) or standing on its Y axis and
// turned toward the camera (5). Width, height and rotation curves of two
// or more keys turn modes 0, 2, 4 and 5 into their curve variants. Any
// other mode value draws as 0.
//
// The texture can be cut into a grid of frames that a particle steps
// through over its life; each particle's on-screen size is capped to a
// fraction of the view's width at its depth. Main thread only: the sort
// and frame scratch arrays are shared by every renderer.
#include <type_traits>
#include <vector>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Filters/Particles/ParticleStruct.h"
#include "Runtime/Geometry/Rect.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

class Camera;
class ParticleEmitter;

enum ParticleRenderMode
{
	kBillboard = 0,
	kStretchedForward = 1,
	kSortedBillboard = 2,
	kStretched = 3,
	kHorizontalBillboard = 4,
	kVerticalBillboard = 5,
};

// One vertex of a particle quad: 36 bytes, channel mask 0xF.
struct ParticleVertex
{
	Vector3f position; // camera space
	Vector3f normal;   // always (0, 0, 1)
	ColorRGBA32 color;
	Vector2f uv;
};
static_assert(sizeof(ParticleVertex) == 36, "particle vertices are 36 bytes");

// Position, normal, colour, first texture coordinate.
inline constexpr unsigned kParticleChannelMask = 0xF;

// The most frames a frame table is made for; a grid of more frames shows
// the whole texture.
inline constexpr SInt64 kMaxUVFrames = 65536;

typedef AnimationCurveTpl<float> ParticleCurve;

// Everything the quad builder needs besides the particles, worked out once
// per draw.
struct ParticleQuadSetup
{
	// Simulation space to camera space.
	Matrix4x4f view;
	// The camera's velocity in simulation space.
	Vector3f cameraVelocity = Vector3f::zero;
	// The plane axes of modes 4 and 5.
	Vector3f right = Vector3f::zero;
	Vector3f up = Vector3f::zero;
	// The widest a particle may be per unit of (negative) camera depth.
	float maxPlane = 0.0F;
	int mode = kBillboard;
	float lengthScale = 2.0F;
	float velocityScale = 0.0F;
	float cameraVelocityScale = 0.0F;
	// Frames: none (the whole texture) when frameCount is 0.
	const Rectf* frames = nullptr;
	int frameCount = 0;
	int cyclesFrames = 0;
	float framesPerEnergyUnit = 0.0F;
	// Curves of fewer than two keys are null.
	const ParticleCurve* widthCurve = nullptr;
	const ParticleCurve* heightCurve = nullptr;
	const ParticleCurve* rotationCurve = nullptr;
	// 1 / (1024 x the emitter's maximum energy): stored energy to the part of
	// a life still left; 0 when the maximum energy gives no finite factor
	// (every particle then sits at curve time 0).
	float lifeFractionPerEnergyUnit = 0.0F;
	bool swizzleColors = false;
};

// The frame of a particle with that stored energy: 0 .. frameCount - 1.
// Needs frameCount >= 1.
int ParticleFrameIndex(const ParticleQuadSetup& setup, SInt32 energy);

// Writes the four vertices of each of count particles into out.
void BuildParticleQuads(const ParticleQuadSetup& setup, const Vector3f* positions, const Particle* particles, int count, ParticleVertex* out);

// Orders both arrays by ascending depth (the third row of view, without
// translation), farthest first for a camera looking down -z; particles of
// equal depth keep their order. Uses the shared scratch arrays, which only
// ever grow.
void SortParticlesBackToFront(const Matrix4x4f& view, ParticlePositions& positions, ParticleArray& particles);

class ParticleRenderer : public Renderer
{
	REGISTER_DERIVED_CLASS(ParticleRenderer, Renderer)
	DECLARE_OBJECT_SERIALIZE(ParticleRenderer)

	// A grid of frames played `cycles` times over a particle's life.
	struct UVAnimation
	{
		int xTile = 1;
		int yTile = 1;
		float cycles = 1.0F;

		template<class TransferFunction>
		void Transfer(TransferFunction& transfer)
		{
			transfer.Transfer(xTile, "x Tile", 0x800);
			transfer.Transfer(yTile, "y Tile", 0x800);
			transfer.Transfer(cycles, "cycles", 0x800);
		}
		static const char* GetTypeString() { return "UVAnimation"; }
		static bool IsBlockReadable() { return false; }
		static bool CanHoldReferences() { return false; }
	};

	// Empty curves, no frame table, invisible.
	explicit ParticleRenderer(ObjectCreationMode mode);

	// Billboards, length scale 2, no velocity scales, maximum size 0.25 of
	// the view, one tile, one cycle.
	void Reset() override;
	// A maximum size below 0 becomes 0, tile counts below 1 become 1,
	// negative cycles 0.
	void CheckConsistency() override;
	// The base's, then the frame table.
	void AwakeFromLoad(AwakeFromLoadMode mode) override;
	// Only the frame table: the emitter lists the renderer every frame.
	void Activate() override;

	void Render(int subsetIndex) override;
	void GetWorldAABB(AABB& out) override;
	void GetLocalAABB(AABB& out) override;
	// Visible exactly while the emitter has particles; leaves the update
	// list without an emitter.
	void UpdateRenderer() override;
	// Called by the emitter every frame: joins the renderer update list.
	void UpdateParticleRenderer();

	// Rebuilds the frame table from the tiles (tile counts below 1 stored as
	// 1); one tile, or more than kMaxUVFrames, gives none.
	void GenerateUVFrames();
	// Replaces the frame table by a copy of count rectangles (none for a
	// count below 1).
	void SetUVFrames(const Rectf* frames, int count);
	const Rectf* GetUVFrames() const { return m_UVFrames.empty() ? nullptr : m_UVFrames.data(); }
	int GetNumberOfFrames() const { return m_NumberOfFrames; }

	ParticleCurve& GetWidthCurve() { return m_WidthCurve; }
	ParticleCurve& GetHeightCurve() { return m_HeightCurve; }
	ParticleCurve& GetRotationCurve() { return m_RotationCurve; }
	// Copy the curve in and mark the renderer changed.
	void SetWidthCurve(const ParticleCurve& curve);
	void SetHeightCurve(const ParticleCurve& curve);
	void SetRotationCurve(const ParticleCurve& curve);

	// Settings that scripts read and write directly; changing the tiles
	// leaves the frame table as it is.
	int GetRenderMode() const { return m_StretchParticles; }
	void SetRenderMode(int value) { m_StretchParticles = value; }
	float GetLengthScale() const { return m_LengthScale; }
	void SetLengthScale(float value) { m_LengthScale = value; }
	float GetVelocityScale() const { return m_VelocityScale; }
	void SetVelocityScale(float value) { m_VelocityScale = value; }
	float GetCameraVelocityScale() const { return m_CameraVelocityScale; }
	void SetCameraVelocityScale(float value) { m_CameraVelocityScale = value; }
	float GetMaxParticleSize() const { return m_MaxParticleSize; }
	void SetMaxParticleSize(float value) { m_MaxParticleSize = value; }
	int GetUVAnimationXTile() const { return m_UVAnimation.xTile; }
	void SetUVAnimationXTile(int value) { m_UVAnimation.xTile = value; }
	int GetUVAnimationYTile() const { return m_UVAnimation.yTile; }
	void SetUVAnimationYTile(int value) { m_UVAnimation.yTile = value; }
	float GetUVAnimationCycles() const { return m_UVAnimation.cycles; }
	void SetUVAnimationCycles(float value) { m_UVAnimation.cycles = value; }

	// The set-up of a draw through this camera, for the emitter's particles
	// (the frame and curve pointers borrow this renderer's).
	void PrepareQuadSetup(const ParticleEmitter& emitter, const Camera& camera, ParticleQuadSetup& setup) const;

private:
	// The emitter's box in simulation space, with the stretch of mode 3 and
	// half the largest particle size around it; false without particles.
	bool GetSimulationBounds(const ParticleEmitter& emitter, AABB& out) const;

	int m_StretchParticles;
	float m_LengthScale;
	float m_VelocityScale;
	float m_MaxParticleSize;
	UVAnimation m_UVAnimation;
	float m_CameraVelocityScale;
	int m_NumberOfFrames;
	std::vector<Rectf> m_UVFrames;
	ParticleCurve m_HeightCurve;
	ParticleCurve m_WidthCurve;
	ParticleCurve m_RotationCurve;
};

template<class TransferFunction>
void ParticleRenderer::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.SetVersion(2);
	transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
	transfer.Transfer(m_StretchParticles, "m_StretchParticles", 0x800);
	transfer.Transfer(m_LengthScale, "m_LengthScale", 0x800);
	transfer.Transfer(m_VelocityScale, "m_VelocityScale");
	transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
	transfer.Transfer(m_HeightCurve, "m_HeightCurve", kProtocolFieldFlag);
	transfer.Transfer(m_WidthCurve, "m_WidthCurve", kProtocolFieldFlag);
	transfer.Transfer(m_RotationCurve, "m_RotationCurve", kProtocolFieldFlag);
	// Data of version 1 held only the horizontal tile count.
	if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
	{
		if (transfer.IsOldVersion(1))
		{
			transfer.Transfer(m_UVAnimation.xTile, "m_AnimatedTextureCount");
			return;
		}
	}
	transfer.Transfer(m_UVAnimation, "UV Animation");
}
