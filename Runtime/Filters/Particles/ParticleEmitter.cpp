/*
 * Runs the particle systems: a process-wide list holds every emitter whose game object is active,
 * and once a frame UpdateAllParticleSystems walks it, each emitter emitting new particles, then
 * handing its two parallel arrays to the sibling animator, collider and renderer. Emission is
 * counted in particles a second, with the fraction carried between frames. Capacity is reserved
 * ahead from the settings. Life is kept as an integer count of 1/1024 s units, clamped so the
 * extra unit added at birth cannot overflow. In world space the emitter's previous and current
 * positions spread new particles along its path over the last frame.
 */
#include "Runtime/Filters/Particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Filters/Particles/WorldParticleCollider.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The emitters whose game object is active, in update order.
List gActiveEmitters;
// While UpdateAllParticleSystems walks the list: the node it visits next.
ListNode_* gNextEmitterNode = nullptr;

// Only emitters' own nodes join gActiveEmitters, so every node on the list is a
// ListNode<ParticleEmitter*>.
ParticleEmitter& OwnerOf(ListNode_& node)
{
	return *static_cast<ListNode<ParticleEmitter*>&>(node).GetData();
}

// Without a time manager the frame lasts 0 s, so timed emission adds nothing.
float FrameDeltaTime()
{
	const TimeManager* time = GetTimeManager();
	return time != nullptr ? time->GetDeltaTime() : 0.0F;
}

// Without a time manager this is 0, so the emitter's own velocity counts as zero.
float FrameInverseDeltaTime()
{
	const TimeManager* time = GetTimeManager();
	return time != nullptr ? time->GetInvDeltaTime() : 0.0F;
}

const ColorRGBA32 kOpaqueWhite(255, 255, 255, 255);
}

// Truncates toward zero (-2.7 gives -2). NaN and infinities give 0, and values past either end are
// pinned: 3e9 gives 2147483520.
int TruncateToIntClamped(float value)
{
	if (!std::isfinite(value))
		return 0;
	// The largest float below 2^31 and -2^31 itself convert exactly.
	if (value >= 2147483520.0F)
		return 2147483520;
	if (value <= -2147483648.0F)
		return -2147483647 - 1;
	return static_cast<int>(value);
}

// Converts seconds to 1024 units a second: 1.5 s gives 1536. At or beyond ±1048575 s the result is
// pinned at ±0x7FFFFFFE, leaving room for the +1 the emit paths add. NaN gives 0.
SInt32 SecondsToEnergy(float seconds)
{
	if (seconds >= 1048575.0F)
		return 0x7FFFFFFE;
	if (seconds <= -1048575.0F)
		return -0x7FFFFFFE;
	return TruncateToIntClamped(seconds * 1024.0F);
}

// One generator per stream, shared by every emitter; stream must be below
// kParticleRandomStreamCount.
Rand& GetParticleRand(ParticleRandomStream stream)
{
	static Rand generators[kParticleRandomStreamCount];
	return generators[stream];
}

IMPLEMENT_OBJECT_SERIALIZE(ParticleEmitter)

ParticleEmitter::ParticleEmitter(ObjectCreationMode mode)
	: Vorlan::Component(mode)
	, m_MinSize(0.1F)
	, m_MaxSize(0.1F)
	, m_MinEnergy(3.0F)
	, m_MaxEnergy(3.0F)
	, m_TangentVelocity(Vector3f::zero)
	, m_RndVelocity(Vector3f::zero)
	, m_EmitterPos(Vector3f::zero)
	, m_PrevEmitterPos(Vector3f::zero)
	, m_EmissionFrac(0.0F)
	, m_MinEmission(50.0F)
	, m_MaxEmission(50.0F)
	, m_EmitterVelocityScale(0.05F)
	, m_WorldVelocity(Vector3f::zero)
	, m_LocalVelocity(Vector3f::zero)
	, m_UseWorldSpace(true)
	, m_Emit(true)
	, m_OneShot(false)
	, m_FirstFrame(true)
{
}

ParticleEmitter::~ParticleEmitter()
{
	// Leaving first keeps a running walk from stepping onto this node once it is freed.
	Unlink();
}

void ParticleEmitter::Unlink()
{
	// A walk over the list that was about to visit this emitter moves on.
	if (gNextEmitterNode == &m_EmittersNode)
		gNextEmitterNode = m_EmittersNode.GetNext();
	m_EmittersNode.RemoveFromList();
}

// Called after particle changes and SetEmit; it joins the end of the list or leaves it only when
// the active state and list membership differ.
void ParticleEmitter::SyncActiveList()
{
	const bool active = IsActive();
	if (active == m_EmittersNode.IsInList())
		return;
	if (active)
		gActiveEmitters.push_back(m_EmittersNode);
	else
		Unlink();
}

void ParticleEmitter::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	ResetEmitterPos();
	// A system loaded from disk starts as if emission had never been on, which autodestruct
	// checks.
	if ((mode & kDidLoadFromDisk) != 0)
		m_PrivateInfo.hadEverEmitOn = false;
	// Timed emission fires a one-shot burst only into an empty system, so clearing lets the burst
	// fire again.
	if (m_OneShot)
		ClearParticles();
	SyncActiveList();
}

void ParticleEmitter::Activate()
{
	Super::Activate();
	ResetEmitterPos();
	m_PrivateInfo.hadEverEmitOn = false;
	// The check keeps a second Activate from linking the node twice.
	if (!m_EmittersNode.IsInList())
		gActiveEmitters.push_back(m_EmittersNode);
}

void ParticleEmitter::Deactivate(Vorlan::DeactivateOperation operation)
{
	Super::Deactivate(operation);
	Unlink();
}

Transform* ParticleEmitter::GetTransformPtr() const
{
	return FindSiblingComponent<Transform>(*this);
}

void ParticleEmitter::UpdateAllParticleSystems()
{
	List::iterator it = gActiveEmitters.begin();
	while (it != gActiveEmitters.end())
	{
		// The successor is saved before the update, so the current emitter may unlink or be
		// destroyed. If the saved successor itself leaves, Unlink moves gNextEmitterNode past it.
		gNextEmitterNode = it->GetNext();
		OwnerOf(*it).UpdateParticleSystem();
		it = List::iterator(gNextEmitterNode);
	}
	gNextEmitterNode = nullptr;
}

void ParticleEmitter::UpdateParticleSystem()
{
	if (!IsActive())
		return;
	// Refreshed every frame so the animator and collider see the current settings. maxParticleSize
	// starts at the emitter's size, and the animator then adds growth to it.
	m_PrivateInfo.maxEmitterParticleSize = m_MaxSize;
	m_PrivateInfo.maxParticleSize = m_MaxSize;
	m_PrivateInfo.maxEnergy = m_MaxEnergy;
	m_PrivateInfo.useWorldSpace = m_UseWorldSpace;
	if (m_Emit)
		m_PrivateInfo.hadEverEmitOn = true;
	m_PrivateInfo.isEmitOn = m_Emit;

	ParticleAnimator* animator = FindSiblingComponent<ParticleAnimator>(*this);
	// A one-shot system about to destroy itself does not fire again.
	const bool aboutToDestroy = animator != nullptr && m_OneShot && m_Particles.empty() && animator->WillAutoDestructIfNoParticles(m_PrivateInfo);
	if (m_Emit && !aboutToDestroy)
		TimedEmit(FrameDeltaTime());
	if (animator != nullptr)
		animator->UpdateAnimator(m_ParticlePositions, m_Particles, m_PrivateInfo);
	if (WorldParticleCollider* collider = FindSiblingComponent<WorldParticleCollider>(*this))
		collider->UpdateParticleCollider(m_ParticlePositions, m_Particles, m_PrivateInfo);
	if (ParticleRenderer* renderer = FindSiblingComponent<ParticleRenderer>(*this))
		renderer->UpdateParticleRenderer();
	// Last: the handlers may destroy this system, or anything else.
	WorldParticleCollider::SendParticleCollisionMessages();
}

void ParticleEmitter::TimedEmit(float deltaTime)
{
	// Room for the most particles that can live at once.
	SInt64 capacity = m_OneShot ? TruncateToIntClamped(std::round(m_MaxEmission)) : static_cast<SInt64>(TruncateToIntClamped(m_MaxEmission * m_MaxEnergy)) + 1;
	if (capacity < 0 || capacity > kMaxParticleCount)
		capacity = kMaxParticleCount;
	m_ParticlePositions.reserve(static_cast<size_t>(capacity));
	m_Particles.reserve(static_cast<size_t>(capacity));

	SInt64 count = 0;
	if (!m_OneShot)
	{
		const float rate = RangedRandom(GetParticleRand(kParticleRandomEmission), m_MinEmission, m_MaxEmission);
		// Example: carried 0.4 plus 50 a second over 0.013 s is 1.05, so 1 particle is emitted and
		// 0.05 carried. A non-finite total resets to 0.
		float owed = m_EmissionFrac + rate * deltaTime;
		if (!std::isfinite(owed))
			owed = 0.0F;
		const float whole = std::trunc(owed);
		count = TruncateToIntClamped(whole);
		m_EmissionFrac = owed - whole;
	}
	else if (m_Particles.empty())
	{
		count = TruncateToIntClamped(std::round(RangedRandom(GetParticleRand(kParticleRandomEmission), m_MinEmission, m_MaxEmission)));
	}
	// What does not fit is dropped, not owed.
	count = std::min(count, capacity - static_cast<SInt64>(m_Particles.size()));

	if (m_UseWorldSpace)
	{
		// The previous position takes the current one before it is refreshed, so the pair spans
		// this frame's movement for DrawStartPosition.
		m_PrevEmitterPos = m_EmitterPos;
		const Transform* transform = GetTransformPtr();
		m_EmitterPos = transform != nullptr ? transform->GetPosition() : Vector3f::zero;
	}
	else
	{
		m_PrevEmitterPos = Vector3f::zero;
		m_EmitterPos = Vector3f::zero;
	}

	if (count >= 1)
		Emit(static_cast<int>(count));
}

void ParticleEmitter::Emit(int count)
{
	if (count <= 0)
		return;
	// The first emission starts tracking from the current position, so new particles do not
	// inherit movement from a stale stored position.
	if (m_FirstFrame)
	{
		ResetEmitterPos();
		m_FirstFrame = false;
	}
	const SInt64 live = static_cast<SInt64>(m_Particles.size());
	// Clamped to the particle limit; a full emitter returns without touching the arrays.
	const SInt64 newSize = std::min<SInt64>(live + count, kMaxParticleCount);
	if (newSize <= live)
		return;
	m_ParticlePositions.resize(static_cast<size_t>(newSize));
	m_Particles.resize(static_cast<size_t>(newSize));
	Vector3f velocityOffset;
	Matrix3x3f rotation;
	CalcOffsets(&velocityOffset, &rotation);
	// Only the new tail, from the old size on, gets start values.
	SetupParticles(m_ParticlePositions, m_Particles, velocityOffset, rotation, static_cast<int>(live));
}

void ParticleEmitter::Emit(const Vector3f& position, const Vector3f& velocity, float size, float energy, const ColorRGBA32& color)
{
	if (m_Particles.size() >= static_cast<size_t>(kMaxParticleCount))
		return;
	Particle particle;
	particle.velocity = velocity;
	particle.size = size;
	// The extra unit outlasts the first aging: 2 s gives 2049 units, and 0 s gives 1, which dies
	// on the next update.
	particle.energy = SecondsToEnergy(energy) + 1;
	particle.color = color;
	m_Particles.push_back(particle);
	m_ParticlePositions.push_back(position);
	SyncActiveList();
}

void ParticleEmitter::ClearParticles()
{
	m_Particles.clear();
	m_ParticlePositions.clear();
	SyncActiveList();
}

void ParticleEmitter::SetEmit(bool emit)
{
	// Setting the same value again leaves the tracked positions untouched.
	if (m_Emit == emit)
		return;
	m_Emit = emit;
	SyncActiveList();
	// The first frame must not inherit the movement made while off.
	if (emit)
		ResetEmitterPos();
}

void ParticleEmitter::ResetEmitterPos()
{
	const Transform* transform = m_UseWorldSpace ? GetTransformPtr() : nullptr;
	m_EmitterPos = transform != nullptr ? transform->GetPosition() : Vector3f::zero;
	m_PrevEmitterPos = m_EmitterPos;
}

void ParticleEmitter::CalcOffsets(Vector3f* velocityOffset, Matrix3x3f* rotation)
{
	const Transform* transform = GetTransformPtr();
	if (m_UseWorldSpace)
	{
		if (transform != nullptr)
		{
			m_EmitterPos = transform->GetPosition();
			QuaternionToMatrix(transform->GetRotation(), *rotation);
		}
		else
		{
			m_EmitterPos = Vector3f::zero;
			rotation->SetIdentity();
		}
		// Example: moving 1 unit in a 0.02 s frame is 50 units a second, and the default scale
		// 0.05 adds 2.5 to the inherited velocity.
		const Vector3f emitterVelocity = (m_EmitterPos - m_PrevEmitterPos) * FrameInverseDeltaTime();
		*velocityOffset = rotation->MultiplyVector3(m_LocalVelocity) + m_WorldVelocity + emitterVelocity * m_EmitterVelocityScale;
	}
	else
	{
		// Local simulation needs no rotation; the world velocity is turned into emitter space
		// instead.
		rotation->SetIdentity();
		*velocityOffset = m_LocalVelocity + (transform != nullptr ? transform->InverseTransformDirection(m_WorldVelocity) : m_WorldVelocity);
	}
}

SInt32 ParticleEmitter::DrawStartEnergy(Rand& rand, float deltaTime) const
{
	// Example: energy 3 s with a 0.02 s frame gives trunc(3.02 * 1024) = 3092, plus 1, which is
	// 3093 units.
	return SecondsToEnergy(RangedRandom(rand, m_MinEnergy, m_MaxEnergy) + deltaTime) + 1;
}

Vector3f ParticleEmitter::DrawStartPosition(Rand& rand, const Vector3f& velocityOffset, float deltaTime) const
{
	// First draw: how far into the frame the particle was born, along the inherited velocity.
	// Second draw: where along the emitter's path it started.
	Vector3f position = m_PrevEmitterPos;
	position += velocityOffset * RangedRandom(rand, 0.0F, deltaTime);
	position += (m_EmitterPos - m_PrevEmitterPos) * rand.GetFloat();
	return position;
}

void ParticleEmitter::DisableParticle(Vector3f& position, Particle& particle) const
{
	position = m_EmitterPos;
	particle.velocity = Vector3f::zero;
	particle.size = 0.0F;
	// Zero energy means the next aging removes the particle.
	particle.energy = 0;
	particle.color = kOpaqueWhite;
}

void ParticleEmitter::DisableParticles(ParticlePositions& positions, ParticleArray& particles, int firstIndex) const
{
	for (size_t i = static_cast<size_t>(firstIndex); i < particles.size(); ++i)
		DisableParticle(positions[i], particles[i]);
}

void ParticleEmitter::ReadParticles(SimpleParticle* out, int first, int count) const
{
	// The sum is taken in 64 bits, so a large first plus count cannot wrap past the check.
	if (first < 0 || count < 0 || static_cast<SInt64>(first) + count > static_cast<SInt64>(m_Particles.size()))
	{
		ErrorString("Reading out of bounds particles");
		return;
	}
	for (int i = 0; i < count; ++i)
	{
		const size_t index = static_cast<size_t>(first + i);
		const Particle& particle = m_Particles[index];
		SimpleParticle& record = out[i];
		record.position = m_ParticlePositions[index];
		record.velocity = particle.velocity;
		record.size = particle.size;
		record.energy = EnergyToSeconds(particle.energy);
		record.color = particle.color;
	}
}

void ParticleEmitter::WriteParticles(const SimpleParticle* in, int count)
{
	if (count > kMaxParticleCount)
	{
		ErrorString(Format("You are assigning more than %d particles", kMaxParticleCount));
		count = kMaxParticleCount;
	}
	// A negative count clears the particles.
	count = std::max(count, 0);
	// The bounds restart and take every record's position, dropped ones included.
	m_PrivateInfo.aabb.Init();
	m_ParticlePositions.resize(static_cast<size_t>(count));
	m_Particles.resize(static_cast<size_t>(count));
	size_t kept = 0;
	for (int i = 0; i < count; ++i)
	{
		const SimpleParticle& record = in[i];
		// Compacts in place: kept never passes i, so a record with no energy is overwritten by the
		// next one. Energy here gets no extra unit, so 0.0005 s truncates to 0 units and is
		// dropped.
		m_ParticlePositions[kept] = record.position;
		m_PrivateInfo.aabb.Encapsulate(record.position);
		Particle& particle = m_Particles[kept];
		particle.velocity = record.velocity;
		particle.size = record.size;
		particle.energy = SecondsToEnergy(record.energy);
		particle.color.Set(record.color);
		if (particle.energy > 0)
			++kept;
	}
	m_ParticlePositions.resize(kept);
	m_Particles.resize(kept);
}
