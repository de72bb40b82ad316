// The two emitter shapes: where particles start and the velocity they get
// from the shape, and the mesh a mesh emitter emits from.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Particles/ParticleTestSupport.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"

namespace
{
using namespace ParticleTesting;

// Fixture for the shape tests: emitters are made with emission off, so particles appear only
// through explicit Emit calls, and meshes are built directly with one submesh.
class ParticleShapeTest : public ParticleTest
{
protected:
	// The minimum range is passed straight through; the tests use 1 for particles on the surface
	// and 0 for particles filling the volume.
	EllipsoidParticleEmitter& MakeEllipsoid(const Vector3f& radii, float minRange = 0.0F)
	{
		EllipsoidParticleEmitter& emitter = Get<EllipsoidParticleEmitter>(MakeObject("ellipsoid", { ClassID::kEllipsoidParticleEmitter }));
		emitter.SetEmit(false);
		emitter.SetEllipsoid(radii);
		emitter.SetMinEmitterRange(minRange);
		return emitter;
	}

	MeshParticleEmitter& MakeMeshEmitter(Mesh* mesh)
	{
		MeshParticleEmitter& emitter = Get<MeshParticleEmitter>(MakeObject("mesh emitter", { ClassID::kMeshParticleEmitter }));
		emitter.SetEmit(false);
		emitter.SetMesh(mesh);
		return emitter;
	}

	// A mesh of the vertices (and normals, when given) with one submesh of
	// the indices, a strip when asked.
	Mesh& MakeMesh(const std::vector<Vector3f>& vertices, const std::vector<Vector3f>& normals, const std::vector<UInt32>& indices, bool strip = false)
	{
		// The mesh is produced on its own, not on a game object, so its instance ID is recorded in
		// m_OwnedObjects for the fixture to track.
		Mesh& mesh = *static_cast<Mesh*>(Object::Produce(ClassID::kMesh));
		m_OwnedObjects.push_back(mesh.GetInstanceID());
		mesh.SetVertices(vertices.data(), static_cast<unsigned>(vertices.size()));
		// Normals are set only when given; MakeQuad(false) relies on this to build a mesh without
		// normals, for which normal velocity is expected to be zero.
		if (!normals.empty())
			mesh.SetNormals(normals.data(), static_cast<int>(normals.size()));
		mesh.SetSubMeshCount(1);
		// A failed SetTriangles is reported as a test failure, but the mesh is still returned; the
		// degenerate and too-short strips below are expected to be accepted here.
		EXPECT_TRUE(mesh.SetTriangles(indices.data(), static_cast<unsigned>(indices.size()), 0, strip));
		return mesh;
	}

	// The unit square in the x-y plane, facing +z.
	Mesh& MakeQuad(bool withNormals = true)
	{
		const std::vector<Vector3f> normals(4, Vector3f(0, 0, 1));
		// Triangles 0-1-2 and 0-2-3 together cover the square; an empty normals vector skips
		// SetNormals.
		return MakeMesh({ { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } }, withNormals ? normals : std::vector<Vector3f>(), { 0, 1, 2, 0, 2, 3 });
	}
};

TEST_F(ParticleShapeTest, APointEllipsoidEmitsAtTheEmitterAndAShellOnItsSurface)
{
	EllipsoidParticleEmitter& point = MakeEllipsoid(Vector3f::zero);
	TransformOf(*point.GetGameObjectPtr()).SetPosition(Vector3f(3, 4, 5));
	// With zero radii every particle starts at the transform's position (3, 4, 5) with no
	// velocity.
	point.Emit(20);
	for (int i = 0; i < 20; ++i)
	{
		EXPECT_EQ(Vector3f(3, 4, 5), point.GetPositions()[static_cast<size_t>(i)]);
		EXPECT_EQ(Vector3f::zero, point.GetParticles()[static_cast<size_t>(i)].velocity);
		EXPECT_EQ(ColorRGBA32(255, 255, 255, 255).a, point.GetParticles()[static_cast<size_t>(i)].color.a);
	}
	// All particles coincide, so the emitter's bounds collapse to that one point.
	EXPECT_EQ(Vector3f(3, 4, 5), point.GetPrivateInfo().aabb.GetMin());

	// Minimum range 1: every particle on the surface of the ellipsoid.
	const Vector3f radii(1, 2, 3);
	EllipsoidParticleEmitter& shell = MakeEllipsoid(radii, 1.0F);
	shell.Emit(200);
	float nearest = 10.0F;
	for (const Vector3f& p : shell.GetPositions())
	{
		// Ellipsoidal radius for radii (1, 2, 3): each coordinate is divided by its radius
		// squared. It is 1 on the surface; for example, (0, 2, 0) gives sqrt(4 / 4) = 1.
		const float r = std::sqrt(p.x * p.x / 1.0F + p.y * p.y / 4.0F + p.z * p.z / 9.0F);
		EXPECT_NEAR(1.0F, r, 1e-4F);
		nearest = std::min(nearest, r);
	}
	// Minimum range 0 fills the volume.
	EllipsoidParticleEmitter& volume = MakeEllipsoid(radii, 0.0F);
	volume.Emit(200);
	float inner = 10.0F;
	for (const Vector3f& p : volume.GetPositions())
	{
		const float r = std::sqrt(p.x * p.x / 1.0F + p.y * p.y / 4.0F + p.z * p.z / 9.0F);
		EXPECT_LE(r, 1.0F + 1e-4F);
		inner = std::min(inner, r);
	}
	// Some particle well inside half the radius shows that range 0 fills the volume rather than
	// only the shell.
	EXPECT_LT(inner, 0.5F);
}

TEST_F(ParticleShapeTest, TheThirdTangentVelocityFliesRadiallyOutward)
{
	EllipsoidParticleEmitter& emitter = MakeEllipsoid(Vector3f(2, 2, 2), 1.0F);
	TransformOf(*emitter.GetGameObjectPtr()).SetPosition(Vector3f(10, 0, 0));
	// The third tangent component is expected to send each particle straight outward from the
	// emitter at (10, 0, 0) with speed 3.
	emitter.SetTangentVelocity(Vector3f(0, 0, 3));
	emitter.Emit(50);
	for (size_t i = 0; i < 50; ++i)
	{
		const Vector3f outward = emitter.GetPositions()[i] - Vector3f(10, 0, 0);
		const Vector3f& velocity = emitter.GetParticles()[i].velocity;
		EXPECT_NEAR(3.0F, Magnitude(velocity), 1e-4F);
		// Both vectors are normalized, so a dot product near 1 means the velocity is parallel to
		// the outward direction.
		EXPECT_NEAR(1.0F, Dot(NormalizeSafe(outward), NormalizeSafe(velocity)), 1e-4F);
	}
	// The first component turns around the y axis: no y velocity.
	EllipsoidParticleEmitter& around = MakeEllipsoid(Vector3f(2, 2, 2), 1.0F);
	// This emitter sits at the origin, so its positions are the offsets themselves: a velocity
	// perpendicular to them with no y part is a turn around the y axis.
	around.SetTangentVelocity(Vector3f(3, 0, 0));
	around.Emit(20);
	for (size_t i = 0; i < 20; ++i)
	{
		EXPECT_EQ(0.0F, around.GetParticles()[i].velocity.y);
		EXPECT_NEAR(0.0F, Dot(around.GetPositions()[i], around.GetParticles()[i].velocity), 1e-4F);
	}
}

TEST_F(ParticleShapeTest, SystematicEmissionWalksTheVerticesAcrossFrames)
{
	Mesh& mesh = MakeQuad();
	MeshParticleEmitter& emitter = MakeMeshEmitter(&mesh);
	// Systematic emission takes the vertices in order, and interpolation does not change that
	// here: 6 particles land on vertices 0, 1, 2, 3, 0, 1.
	emitter.SetSystematic(true);
	emitter.SetInterpolateTriangles(true);
	emitter.Emit(6);
	const std::vector<Vector3f> expected = { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 }, { 0, 0, 0 }, { 1, 0, 0 } };
	EXPECT_EQ(expected, emitter.GetPositions());
	// The vertex index carries across Emit calls: 6 emissions over 4 vertices leave it at 2, so
	// the next particle starts at vertex 2, (1, 1, 0).
	EXPECT_EQ(2, emitter.GetVertexIndex());
	emitter.Emit(1);
	EXPECT_EQ(Vector3f(1, 1, 0), emitter.GetPositions()[6]);
}

TEST_F(ParticleShapeTest, NormalVelocityFollowsTheSurfaceAndNeedsNormals)
{
	const struct
	{
		bool normals, interpolate;
		float expectedSpeed;
	} cases[] = { { true, false, 2.0F }, { true, true, 2.0F }, { false, false, 0.0F }, { false, true, 0.0F } };
	for (const auto& c : cases)
	{
		MeshParticleEmitter& emitter = MakeMeshEmitter(&MakeQuad(c.normals));
		emitter.SetInterpolateTriangles(c.interpolate);
		emitter.SetMinNormalVelocity(2.0F);
		emitter.SetMaxNormalVelocity(2.0F);
		emitter.Emit(30);
		ASSERT_EQ(30, emitter.GetParticleCount());
		for (size_t i = 0; i < 30; ++i)
		{
			EXPECT_EQ(Vector3f(0, 0, c.expectedSpeed), emitter.GetParticles()[i].velocity) << c.normals << c.interpolate;
			const Vector3f& p = emitter.GetPositions()[i];
			EXPECT_TRUE(p.z == 0.0F && p.x >= 0.0F && p.x <= 1.0F && p.y >= 0.0F && p.y <= 1.0F) << p.x << " " << p.y;
			// A positive energy shows that a usable triangle gives live particles, unlike the
			// unusable meshes below.
			EXPECT_GT(emitter.GetParticles()[i].energy, 0);
		}
	}
}

TEST_F(ParticleShapeTest, AScaledEmitterPlacesOnTheScaledMeshWithNormalsPerpendicularToIt)
{
	// A slanted quad: normal (1, 1, 0) / sqrt 2 before scaling.
	const Vector3f n = NormalizeSafe(Vector3f(1, 1, 0));
	// The slanted quad lies in the plane x + y = 1.
	Mesh& mesh = MakeMesh({ { 1, 0, 0 }, { 0, 1, 0 }, { 0, 1, 1 }, { 1, 0, 1 } }, std::vector<Vector3f>(4, n), { 0, 1, 2, 0, 2, 3 });
	MeshParticleEmitter& emitter = MakeMeshEmitter(&mesh);
	// Scaling x by 2 moves the plane to x / 2 + y = 1; for example, vertex (1, 0, 0) goes to (2,
	// 0, 0), and 2 / 2 + 0 = 1. The plane's normal is (1/2, 1, 0), not the scaled normal (2, 1,
	// 0).
	TransformOf(*emitter.GetGameObjectPtr()).SetLocalScale(Vector3f(2, 1, 1));
	emitter.SetInterpolateTriangles(true);
	emitter.SetMinNormalVelocity(1.0F);
	emitter.SetMaxNormalVelocity(1.0F);
	emitter.Emit(20);
	for (size_t i = 0; i < 20; ++i)
	{
		// On the scaled plane x / 2 + y = 1, moving along its normal (1/2, 1, 0).
		const Vector3f& p = emitter.GetPositions()[i];
		EXPECT_NEAR(1.0F, p.x / 2.0F + p.y, 1e-4F);
		const Vector3f& v = emitter.GetParticles()[i].velocity;
		EXPECT_NEAR(1.0F, Magnitude(v), 1e-4F);
		EXPECT_NEAR(1.0F, Dot(v, NormalizeSafe(Vector3f(0.5F, 1.0F, 0.0F))), 1e-4F);
	}
}

TEST_F(ParticleShapeTest, UnusableMeshesGiveParticlesThatTheNextAgingRemoves)
{
	// A strip of only degenerate triangles, a strip too short for one, a
	// mesh without triangles, and no mesh at all.
	Mesh& degenerate = MakeMesh({ { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 } }, {}, { 0, 0, 1, 1, 2, 2 }, true);
	Mesh& shortStrip = MakeMesh({ { 0, 0, 0 }, { 1, 0, 0 } }, {}, { 0, 1 }, true);
	Mesh& empty = MakeMesh({ { 0, 0, 0 } }, {}, {});
	struct
	{
		Mesh* mesh;
		bool interpolate;
	} cases[] = { { &degenerate, true }, { &shortStrip, true }, { &empty, false }, { nullptr, false } };
	for (const auto& c : cases)
	{
		// The animator is added so that Frame ages the particles, which removes the zero-energy
		// ones.
		Vorlan::GameObject& go = MakeObject("unusable", { ClassID::kMeshParticleEmitter, ClassID::kParticleAnimator });
		MeshParticleEmitter& emitter = Get<MeshParticleEmitter>(go);
		emitter.SetEmit(false);
		emitter.SetMesh(c.mesh);
		emitter.SetInterpolateTriangles(c.interpolate);
		emitter.Emit(5);
		// Particles are still added, five of them, but with energy 0 and size 0.
		ASSERT_EQ(5, emitter.GetParticleCount());
		for (const Particle& particle : emitter.GetParticles())
		{
			EXPECT_EQ(0, particle.energy);
			EXPECT_EQ(0.0F, particle.size);
		}
		Frame(0.01F);
		EXPECT_EQ(0, emitter.GetParticleCount());
	}
	// None of these meshes may log a message.
	EXPECT_EQ(0u, m_Log.Count());

	// A strip whose only whole triangle is found by stepping on.
	Mesh& oneGood = MakeMesh({ { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 } }, {}, { 0, 0, 0, 0, 1, 2, 2, 2 }, true);
	MeshParticleEmitter& found = MakeMeshEmitter(&oneGood);
	found.SetInterpolateTriangles(true);
	found.Emit(20);
	for (size_t i = 0; i < 20; ++i)
	{
		EXPECT_GT(found.GetParticles()[i].energy, 0);
		const Vector3f& p = found.GetPositions()[i];
		EXPECT_TRUE(p.x >= p.y && p.x <= 1.0F && p.y >= 0.0F) << "on the triangle " << p.x << " " << p.y;
	}
}

TEST_F(ParticleShapeTest, TheMeshFiltersMeshReachesTheEmitterWhenSetLoadedOrAddedLater)
{
	Mesh& first = MakeQuad();
	Mesh& second = MakeQuad(false);
	Vorlan::GameObject& go = MakeObject("filtered", { ClassID::kMeshFilter });
	MeshFilter& filter = Get<MeshFilter>(go);
	filter.SetSharedMesh(&first);
	std::string error;
	// The emitter is added after the filter already holds a mesh and is expected to take that mesh
	// on creation.
	MeshParticleEmitter& emitter = *static_cast<MeshParticleEmitter*>(AddComponent(go, ClassID::kMeshParticleEmitter, nullptr, &error));
	EXPECT_EQ(PPtr<Mesh>(&first), emitter.GetMesh()) << "added later";
	filter.SetSharedMesh(&second);
	EXPECT_EQ(PPtr<Mesh>(&second), emitter.GetMesh()) << "set";
	// The emitter's mesh is cleared first, so the check below shows that the filter's
	// AwakeFromLoad hands its mesh on again.
	emitter.SetMesh(PPtr<Mesh>());
	filter.AwakeFromLoad(kDidLoadFromDisk);
	EXPECT_EQ(PPtr<Mesh>(&second), emitter.GetMesh()) << "loaded";
}
}
