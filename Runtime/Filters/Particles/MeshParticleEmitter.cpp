/*
 * Emits particles from the first submesh of the emitter's mesh. It checks that the mesh has a
 * non-empty 16-bit first submesh, and disables all new particles otherwise. It gathers the vertex,
 * normal and scale data once into a MeshSource. Then it chooses one of four ways to pick corners
 * (systematic vertices, strip triangles, list triangles, random vertices). A shared setup lambda
 * turns the picked corners into a position, a normal-driven velocity, a colour and a size.
 */
#include "Runtime/Filters/Particles/MeshParticleEmitter.h"

#include <algorithm>
#include <vector>

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// What every particle of one SetupParticles call reads of the mesh.
struct MeshSource
{
	const Vector3f* vertices;
	const Tangent* tangents; // null without normals
	Matrix4x4f scaleOnly;
	Matrix3x3f normalMatrix;
};

// k is the index of a triangle's last corner, so it must be at least 2; the triangle is degenerate
// when any two of its three vertex indices match.
bool IsDegenerate(const UInt16* indices, int k)
{
	const UInt16 a = indices[k - 2], b = indices[k - 1], c = indices[k];
	return a == b || b == c || a == c;
}
}

IMPLEMENT_OBJECT_SERIALIZE(MeshParticleEmitter)

MeshParticleEmitter::MeshParticleEmitter(ObjectCreationMode mode)
	: ParticleEmitter(mode)
	, m_InterpolateTriangles(false)
	, m_Systematic(false)
	, m_MinNormalVelocity(0.0F)
	, m_MaxNormalVelocity(0.0F)
	, m_VertexIndex(0)
{
}

void MeshParticleEmitter::Reset()
{
	Super::Reset();
	m_InterpolateTriangles = false;
	m_Systematic = false;
	m_MinNormalVelocity = 0.0F;
	m_MaxNormalVelocity = 0.0F;
}

void MeshParticleEmitter::SetMesh(PPtr<Mesh> mesh)
{
	m_Mesh = mesh;
	SetDirty();
}

void MeshParticleEmitter::SetupParticles(ParticlePositions& positions, ParticleArray& particles, const Vector3f& velocityOffset,
	const Matrix3x3f& rotation, int firstIndex)
{
	const Mesh* mesh = m_Mesh;
	// With no mesh, no submesh or an empty first submesh, every particle from firstIndex is
	// disabled rather than placed.
	if (mesh == nullptr || mesh->GetSubMeshCount() == 0 || mesh->GetSubMesh(0).indexCount == 0)
	{
		DisableParticles(positions, particles, firstIndex);
		return;
	}
	const int vertexCount = mesh->GetVertexCount();
	if (mesh->GetIndexSize() != 2)
	{
		ErrorString("Mesh particle emitter requires 16 bit index buffers. Please use a mesh with fewer vertices.");
		DisableParticles(positions, particles, firstIndex);
		return;
	}

	MeshSource source;
	source.vertices = mesh->GetVertices().data();
	// An empty tangent space leaves tangents null, which later makes the normal, and so the normal
	// velocity, zero.
	source.tangents = mesh->GetTangentSpace().empty() ? nullptr : mesh->GetTangentSpace().data();
	Transform* transform = GetTransformPtr();
	// The scale-only matrix keeps the transform's scale when it reports any; without a transform
	// or without scale it is the identity.
	if (transform == nullptr || (CalculateScaleOnlyTransform(*transform, source.scaleOnly) & kScaleTransformMask) == 0)
		source.scaleOnly.SetIdentity();
	source.normalMatrix = rotation;
	source.normalMatrix *= Matrix3x3f(source.scaleOnly);
	// The inverse transpose of rotation times scale keeps normals perpendicular to the surface
	// under uneven scale. For example, with scale (2, 1, 1) a normal's x is divided by 2 rather
	// than multiplied.
	source.normalMatrix.InvertTranspose();

	const TimeManager* time = GetTimeManager();
	const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0F;
	Rand& rand = GetParticleRand(kParticleRandomMesh);
	const SubMesh& subMesh = mesh->GetSubMesh(0);
	const UInt16* indices = mesh->GetSubMeshBuffer16(0);
	const int indexCount = static_cast<int>(subMesh.indexCount);
	// Taking the smaller of the stored triangle count and indexCount / 3 keeps 3t + 2 inside the
	// buffer. For example, 10 triangles but 24 indices give 8 triangles, so the largest k is 23.
	const int triangleCount = static_cast<int>(std::min<UInt32>(subMesh.triangleCount, subMesh.indexCount / 3));
	MinMaxAABB& aabb = GetPrivateInfo().aabb;

	// One particle. pick runs after the energy draw and chooses the corners
	// (up to three) and their weights; it returns how many, 0 when no
	// triangle could be found.
	auto setup = [&](size_t i, auto pick) {
		Particle& particle = particles[i];
		particle.energy = DrawStartEnergy(rand, deltaTime);
		int corners[3];
		Vector3f weights(1.0F, 0.0F, 0.0F);
		// Weights start at (1, 0, 0), so a one-corner pick uses that vertex at full weight.
		const int cornerCount = pick(corners, weights);
		if (cornerCount == 0)
		{
			DisableParticle(positions[i], particle);
			return;
		}
		Vector3f vertex = Vector3f::zero;
		Vector3f normal = Vector3f::zero;
		for (int c = 0; c < cornerCount; ++c)
		{
			// The weights are read as an array of x, y and z, one per picked corner.
			const float w = (&weights.x)[c];
			vertex += source.vertices[corners[c]] * w;
			if (source.tangents != nullptr)
				normal += source.tangents[corners[c]].normal * w;
		}
		const Vector3f v = source.scaleOnly.MultiplyPoint3(vertex);
		// Without normals n is zero, yet RangedRandom below still draws, so the generator's
		// sequence does not depend on whether the mesh has normals.
		const Vector3f n = source.tangents != nullptr ? NormalizeFast(source.normalMatrix.MultiplyVector3(normal)) : Vector3f::zero;
		Vector3f position = DrawStartPosition(rand, velocityOffset, deltaTime);
		position += rotation.MultiplyVector3(v);
		Vector3f velocity = velocityOffset + n * RangedRandom(rand, m_MinNormalVelocity, m_MaxNormalVelocity);
		velocity += rotation.MultiplyVector3(RandomPointInsideEllipsoid(rand, m_RndVelocity));
		particle.velocity = velocity;
		particle.color = ColorRGBA32(255, 255, 255, 255);
		particle.size = RangedRandom(rand, m_MinSize, m_MaxSize);
		positions[i] = position;
		aabb.Encapsulate(position);
	};
	auto triangle = [&](int* corners, Vector3f& weights, int k) {
		corners[0] = indices[k - 2];
		corners[1] = indices[k - 1];
		corners[2] = indices[k];
		weights = RandomBarycentricCoord(rand);
		return 3;
	};

	const size_t end = particles.size();
	if (m_Systematic)
	{
		if (vertexCount == 0)
			return DisableParticles(positions, particles, firstIndex);
		// m_VertexIndex persists across calls; restarting at 0 covers a mesh that has shrunk since
		// the last emission.
		if (m_VertexIndex >= vertexCount)
			m_VertexIndex = 0;
		for (size_t i = static_cast<size_t>(firstIndex); i < end; ++i)
		{
			const int vertex = m_VertexIndex;
			// Steps through the vertices and wraps at the end. For example, with 3 vertices and
			// index 2, this particle uses vertex 2 and the next one uses vertex 0.
			m_VertexIndex = vertex + 1 < vertexCount ? vertex + 1 : 0;
			setup(i, [vertex](int* corners, Vector3f&) {
				corners[0] = vertex;
				return 1;
			});
		}
	}
	else if (m_InterpolateTriangles && subMesh.isTriStrip != 0)
	{
		// A strip needs three indices and one triangle without repeated
		// corners; after a degenerate first pick the search steps forward,
		// wrapping at the end, over at most one pass of the strip.
		for (size_t i = static_cast<size_t>(firstIndex); i < end; ++i)
		{
			setup(i, [&](int* corners, Vector3f& weights) {
				if (indexCount < 3)
					return 0;
				int k = RangedRandom(rand, 2, indexCount);
				if (IsDegenerate(indices, k))
				{
					k = RangedRandom(rand, 2, indexCount);
					int steps = 0;
					while (IsDegenerate(indices, k))
					{
						// Bounding the walk by indexCount - 2 steps means a strip made only of
						// degenerate triangles gives 0, and the particle is disabled instead of
						// looping forever.
						if (++steps > indexCount - 2)
							return 0;
						// Wrapping to 2, not 0, keeps k a valid last corner of a triangle.
						k = k + 1 < indexCount ? k + 1 : 2;
					}
				}
				return triangle(corners, weights, k);
			});
		}
	}
	else if (m_InterpolateTriangles)
	{
		for (size_t i = static_cast<size_t>(firstIndex); i < end; ++i)
		{
			setup(i, [&](int* corners, Vector3f& weights) {
				if (triangleCount == 0)
					return 0;
				const int t = RangedRandom(rand, 0, triangleCount);
				// List triangle t occupies indices 3t, 3t + 1 and 3t + 2, so its last corner is
				// passed. For example, t = 4 gives indices 12, 13 and 14.
				return triangle(corners, weights, 3 * t + 2);
			});
		}
	}
	else
	{
		if (vertexCount == 0)
			return DisableParticles(positions, particles, firstIndex);
		for (size_t i = static_cast<size_t>(firstIndex); i < end; ++i)
		{
			// Only the first 32768 vertices can come out of the 15-bit draw.
			const int vertex = RangedRandom(rand, 0, vertexCount);
			setup(i, [vertex](int* corners, Vector3f&) {
				corners[0] = vertex;
				return 1;
			});
		}
	}
}
