#pragma once
// MeshParticleEmitter: particles start on the vertices of a mesh (in order
// or at random) or anywhere on its triangles, with a velocity along the
// surface normal besides the emitter's inherited and random velocities.
// Only the first submesh is used. The mesh filter of the same game object
// hands its mesh over (SetMesh).
//
// A particle that cannot be set up (no mesh, an empty submesh, a strip
// without a whole triangle) gets no energy and no size, so the next aging
// removes it.
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"

class Mesh;

class MeshParticleEmitter : public ParticleEmitter
{
	REGISTER_DERIVED_CLASS(MeshParticleEmitter, ParticleEmitter)
	DECLARE_OBJECT_SERIALIZE(MeshParticleEmitter)

	// No mesh; systematic emission starts at vertex 0.
	explicit MeshParticleEmitter(ObjectCreationMode mode);

	// Random vertices, no normal velocity.
	void Reset() override;

	PPtr<Mesh> GetMesh() const { return m_Mesh; }
	// Stores the mesh and marks the emitter changed.
	void SetMesh(PPtr<Mesh> mesh);

	bool GetInterpolateTriangles() const { return m_InterpolateTriangles; }
	void SetInterpolateTriangles(bool value) { m_InterpolateTriangles = value; }
	bool GetSystematic() const { return m_Systematic; }
	void SetSystematic(bool value) { m_Systematic = value; }
	float GetMinNormalVelocity() const { return m_MinNormalVelocity; }
	void SetMinNormalVelocity(float value) { m_MinNormalVelocity = value; }
	float GetMaxNormalVelocity() const { return m_MaxNormalVelocity; }
	void SetMaxNormalVelocity(float value) { m_MaxNormalVelocity = value; }
	// The next vertex of systematic emission.
	int GetVertexIndex() const { return m_VertexIndex; }

protected:
	void SetupParticles(ParticlePositions& positions, ParticleArray& particles, const Vector3f& velocityOffset, const Matrix3x3f& rotation,
		int firstIndex) override;

private:
	bool m_InterpolateTriangles;
	bool m_Systematic;
	float m_MinNormalVelocity;
	float m_MaxNormalVelocity;
	int m_VertexIndex;
	PPtr<Mesh> m_Mesh;
};

template<class TransferFunction>
void MeshParticleEmitter::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_InterpolateTriangles, "m_InterpolateTriangles");
	transfer.Transfer(m_Systematic, "m_Systematic");
	transfer.Transfer(m_MinNormalVelocity, "m_MinNormalVelocity");
	transfer.Transfer(m_MaxNormalVelocity, "m_MaxNormalVelocity");
	transfer.Transfer(m_Mesh, "m_Mesh");
}
