using System;
using VorlanEngine;

namespace VorlanTests
{
	// Mesh colliders as scripts reach them: their properties, the wrapper of
	// a destroyed mesh, and the texture coordinate at a hit on their mesh.
	// Everything lies 40 below the first scene's street.
	public static class MeshColliderBindingTests
	{
		static readonly Vector3 kOrigin = new Vector3(0, -40, 0);

		// A floor quad at the origin: triangles (0, 1, 2) and (0, 2, 3), each
		// vertex with its own UV in both sets (the second set doubled).
		static Mesh Quad(bool secondSet)
		{
			Mesh mesh = new Mesh();
			mesh.vertices = new Vector3[] { new Vector3(-1, 0, -1), new Vector3(-1, 0, 1), new Vector3(1, 0, 1), new Vector3(1, 0, -1) };
			mesh.uv = new Vector2[] { new Vector2(0.1f, 0.2f), new Vector2(0.3f, 0.4f), new Vector2(0.5f, 0.6f), new Vector2(0.7f, 0.8f) };
			if (secondSet)
				mesh.uv2 = new Vector2[] { new Vector2(0.2f, 0.4f), new Vector2(0.6f, 0.8f), new Vector2(1.0f, 1.2f), new Vector2(1.4f, 1.6f) };
			mesh.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
			return mesh;
		}

		static MeshCollider Collider(TestScene scene, Mesh mesh)
		{
			GameObject go = scene.Create("Mesh Collider");
			go.transform.position = kOrigin;
			MeshCollider collider = (MeshCollider)Native.AddComponent(go, "MeshCollider");
			collider.sharedMesh = mesh;
			return collider;
		}

		static Vector2 TexCoord(Collider collider, float u, float v, int face, int set)
		{
			Vector2 barycentric = new Vector2(u, v);
			Vector3 point = kOrigin;
			Vector2 result;
			RaycastHit.INTERNAL_CALL_CalculateRaycastTexCoord(out result, collider, ref barycentric, ref point, face, set);
			return result;
		}

		static void Near(Vector2 expected, Vector2 actual, string what)
		{
			Assert.IsTrue(Math.Abs(expected.x - actual.x) < 1e-6f && Math.Abs(expected.y - actual.y) < 1e-6f,
				what + ": expected " + expected + ", got " + actual);
		}

		[Test]
		public static void TextureCoordinatesWeighTheHitTrianglesUVs()
		{
			Mesh mesh = Quad(false);
			Mesh twoSets = Quad(true);
			try
			{
				using (TestScene scene = new TestScene())
				{
					MeshCollider collider = Collider(scene, mesh);
					// Triangle 1 is (0, 2, 3): w on vertex 0, u on 2, v on 3.
					Near(new Vector2(0.1f, 0.2f), TexCoord(collider, 0, 0, 1, 0), "(0, 0)");
					Near(new Vector2(0.5f, 0.6f), TexCoord(collider, 1, 0, 1, 0), "(1, 0)");
					Near(new Vector2(0.7f, 0.8f), TexCoord(collider, 0, 1, 1, 0), "(0, 1)");
					Near(new Vector2(0.1f * 0.5f + 0.5f * 0.25f + 0.7f * 0.25f, 0.2f * 0.5f + 0.6f * 0.25f + 0.8f * 0.25f),
						TexCoord(collider, 0.25f, 0.25f, 1, 0), "(0.25, 0.25)");
					// Past the last triangle, and a negative index read as unsigned.
					Assert.AreEqual(Vector2.zero, TexCoord(collider, 0.5f, 0.5f, 2, 0));
					Assert.AreEqual(Vector2.zero, TexCoord(collider, 0.5f, 0.5f, -1, 0));
					// Set 1 falls back to set 0 without a second set; any set but 1 is set 0.
					Near(new Vector2(0.5f, 0.6f), TexCoord(collider, 1, 0, 1, 1), "set 1 without a second set");
					collider.sharedMesh = twoSets;
					Near(new Vector2(1.0f, 1.2f), TexCoord(collider, 1, 0, 1, 1), "set 1");
					Near(new Vector2(0.5f, 0.6f), TexCoord(collider, 1, 0, 1, 7), "set 7");

					// A real hit: straight down onto (0.5, 0, -0.25) of triangle 1.
					RaycastHit hit;
					Assert.IsTrue(Physics.Raycast(kOrigin + new Vector3(0.5f, 5, -0.25f), new Vector3(0, -1, 0), out hit, 10, -1), "hit");
					Assert.AreSame(collider, hit.collider);
					Assert.AreEqual(1, hit.triangleIndex);
					// (0.5, -0.25) = w (-1, -1) + u (1, 1) + v (1, -1): u 0.375, v 0.375, w 0.25.
					Near(new Vector2(0.25f * 0.2f + 0.375f * 1.0f + 0.375f * 1.4f, 0.25f * 0.4f + 0.375f * 1.2f + 0.375f * 1.6f), hit.textureCoord2, "hit");

					// A box collider has no triangles.
					GameObject boxObject = scene.Create("Box");
					boxObject.transform.position = kOrigin + new Vector3(10, 0, 0);
					BoxCollider box = (BoxCollider)Native.AddComponent(boxObject, "BoxCollider");
					Assert.AreEqual(Vector2.zero, TexCoord(box, 0.5f, 0.5f, 0, 0));
					// Nor has a mesh collider without a mesh.
					collider.sharedMesh = null;
					Assert.AreEqual(Vector2.zero, TexCoord(collider, 1, 0, 1, 0));
				}
			}
			finally
			{
				Native.DestroyImmediate(mesh);
				Native.DestroyImmediate(twoSets);
			}
		}

		[Test]
		public static void PropertiesRoundTripAndADestroyedMeshGivesNoShape()
		{
			Mesh mesh = Quad(false);
			Mesh gone = Quad(false);
			try
			{
				using (TestScene scene = new TestScene())
				{
					MeshCollider collider = Collider(scene, mesh);
					Assert.AreSame(mesh, collider.sharedMesh);
					RaycastHit hit;
					Vector3 above = kOrigin + new Vector3(0.5f, 5, -0.25f);
					Vector3 down = new Vector3(0, -1, 0);
					Assert.IsTrue(Physics.Raycast(above, down, out hit, 10, -1), "a shape");
					Assert.IsFalse(collider.convex, "convex at first");
					Assert.IsFalse(collider.smoothSphereCollisions, "smoothing at first");
					collider.smoothSphereCollisions = true;
					Assert.IsTrue(collider.smoothSphereCollisions, "smoothing set");
					collider.convex = true;
					Assert.IsTrue(collider.convex, "convex set");
					// The flat quad has no hull: convex, it has no shape, and
					// turning convex off again gives it its triangles back.
					Assert.IsFalse(Physics.Raycast(above, down, out hit, 10, -1), "no hull");
					collider.convex = false;
					Assert.IsFalse(collider.convex, "convex cleared");
					Assert.IsTrue(Physics.Raycast(above, down, out hit, 10, -1), "rebuilt as triangles");
					collider.sharedMesh = mesh;
					Assert.IsTrue(Physics.Raycast(above, down, out hit, 10, -1), "the same mesh set again");

					// The wrapper of a destroyed mesh is taken (its instance ID)
					// and gives no shape.
					Native.DestroyImmediate(gone);
					collider.sharedMesh = gone;
					Assert.IsFalse(Physics.Raycast(above, down, out hit, 10, -1), "no shape");
					Assert.IsTrue(collider.sharedMesh == null, "reads as null");
					collider.sharedMesh = null;
					Assert.IsNull(collider.sharedMesh);
					collider.sharedMesh = mesh;
					Assert.AreSame(mesh, collider.sharedMesh);
				}
			}
			finally
			{
				Native.DestroyImmediate(mesh);
			}
		}
	}
}
