#pragma once
// ParticleAnimator: brings the particles of its game object's emitter to
// life once a frame, called by the emitter. It ages the particles in whole
// 1/1024 s units (the rest carries over to the next frame) and removes the
// dead ones, blends their colour through five keys over their life, applies
// force, random force, rotation around an axis and damping to their
// velocity, moves them, grows them, and rebuilds the bounds. With
// autodestruct on, it destroys its game object on the first frame the
// system has run out of particles after having had some (or after emission
// was switched off).
//
// Autodestruct states: 0 off; 1 on, no particle seen since it was switched
// on; 2 on, particles seen. Main thread only.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Particles/AutodestructState.h"
#include "Runtime/Filters/Particles/ParticleStruct.h"
#include "Runtime/Filters/Particles/SiblingComponent.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

class ParticleAnimator : public Vorlan::Component
{
	REGISTER_DERIVED_CLASS(ParticleAnimator, Vorlan::Component)
	DECLARE_OBJECT_SERIALIZE(ParticleAnimator)

	// No forces or rotation, damping 1, no growth, white keys with alpha 10,
	// 180, 255, 180, 10, animating colour, autodestruct off.
	explicit ParticleAnimator(ObjectCreationMode mode);

	// The per-frame step of the system's particles.
	void UpdateAnimator(ParticlePositions& positions, ParticleArray& particles, PrivateParticleInfo& info);
	// Whether an empty system would destroy itself now.
	bool WillAutoDestructIfNoParticles(const PrivateParticleInfo& info) const;
	// Ages, kills, colours, moves and grows every particle over dt seconds
	// and adds each survivor to info.aabb.
	void UpdateParticles(float dt, ParticlePositions& positions, ParticleArray& particles, PrivateParticleInfo& info);

	// The five keys as float colours; setting packs each channel clamped to
	// 0..1.
	void GetColorAnimation(ColorRGBAf out[5]) const;
	void SetColorAnimation(const ColorRGBAf in[5]);
	const ColorRGBA32* GetColorKeys() const { return m_ColorAnimation; }

	// Settings that scripts read and write directly.
	bool GetDoesAnimateColor() const { return m_DoesAnimateColor; }
	void SetDoesAnimateColor(bool value) { m_DoesAnimateColor = value; }
	const Vector3f& GetWorldRotationAxis() const { return m_WorldRotationAxis; }
	void SetWorldRotationAxis(const Vector3f& value) { m_WorldRotationAxis = value; }
	const Vector3f& GetLocalRotationAxis() const { return m_LocalRotationAxis; }
	void SetLocalRotationAxis(const Vector3f& value) { m_LocalRotationAxis = value; }
	const Vector3f& GetRndForce() const { return m_RndForce; }
	void SetRndForce(const Vector3f& value) { m_RndForce = value; }
	const Vector3f& GetForce() const { return m_Force; }
	void SetForce(const Vector3f& value) { m_Force = value; }
	float GetDamping() const { return m_Damping; }
	void SetDamping(float value) { m_Damping = value; }
	float GetSizeGrow() const { return m_SizeGrow; }
	void SetSizeGrow(float value) { m_SizeGrow = value; }
	bool GetStopSimulation() const { return m_StopSimulation; }
	void SetStopSimulation(bool value) { m_StopSimulation = value; }
	// On (state 1, waiting for particles again) or off (0).
	bool GetAutodestruct() const { return m_Autodestruct != 0; }
	void SetAutodestruct(bool value) { m_Autodestruct = value ? 1 : 0; }
	int GetAutodestructState() const { return m_Autodestruct; }
	float GetEnergyRemainder() const { return m_EnergyRemainder; }

private:
	Vector3f m_WorldRotationAxis;
	Vector3f m_LocalRotationAxis;
	Vector3f m_RndForce;
	Vector3f m_Force;
	float m_Damping;
	float m_SizeGrow;
	ColorRGBA32 m_ColorAnimation[5];
	int m_Autodestruct;
	bool m_DoesAnimateColor;
	bool m_StopSimulation;
	float m_EnergyRemainder;
};

// The packed blend of two colours for t in 0..255: red and blue as two
// 16-bit lanes of one word, green and alpha of another, each lane
// a + (((b - a) * t) >> 8) on the lanes together, masked back to 8 bits. At
// t = 255 the result stops a 256th short of b.
ColorRGBA32 LerpPacked(ColorRGBA32 a, ColorRGBA32 b, int t);

template<class TransferFunction>
void ParticleAnimator::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_DoesAnimateColor, "Does Animate Color?");
	transfer.Align();
	transfer.Transfer(m_ColorAnimation[0], "colorAnimation[0]", 0x800);
	transfer.Transfer(m_ColorAnimation[1], "colorAnimation[1]", 0x800);
	transfer.Transfer(m_ColorAnimation[2], "colorAnimation[2]", 0x800);
	transfer.Transfer(m_ColorAnimation[3], "colorAnimation[3]", 0x800);
	transfer.Transfer(m_ColorAnimation[4], "colorAnimation[4]", 0x800);
	transfer.Transfer(m_WorldRotationAxis, "worldRotationAxis");
	transfer.Transfer(m_LocalRotationAxis, "localRotationAxis");
	transfer.Transfer(m_SizeGrow, "sizeGrow", 0x800);
	transfer.Transfer(m_RndForce, "rndForce", 0x800);
	transfer.Transfer(m_Force, "force", 0x800);
	transfer.Transfer(m_Damping, "damping", 0x800);
	transfer.Transfer(m_StopSimulation, "stopSimulation", 1);
	TransferAutodestruct(transfer, m_Autodestruct, "autodestruct");
}
