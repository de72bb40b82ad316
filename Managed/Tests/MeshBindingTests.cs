using System;
using VorlanEngine;

namespace VorlanTests
{
	// The mesh bindings: whole channels read and written, empty channels as
	// empty arrays, triangles by submesh and the mesh's own refusals.
	public static class MeshBindingTests
	{
		static Vector3[] Quad()
		{
			return new Vector3[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(1, 1, 0), new Vector3(0, 1, 0) };
		}

		static string Text(int[] values)
		{
			return string.Join(" ", Array.ConvertAll(values, v => v.ToString()));
		}

		[Test]
		public static void ANewMeshAndAnEmptyChannelReadAsEmptyArrays()
		{
			Mesh mesh = new Mesh();
			try
			{
				Assert.AreEqual(0, mesh.vertices.Length);
				Assert.AreEqual(0, mesh.uv.Length);
				Assert.AreEqual(0, mesh.colors.Length);
				Assert.AreEqual(0, mesh.triangles.Length);
				Assert.AreEqual(0, mesh.vertexCount);
				mesh.vertices = Quad();
				Assert.AreEqual(4, mesh.vertexCount);
				// Vertices but no UVs, normals, tangents, colours or weights.
				Assert.AreEqual(0, mesh.uv.Length);
				Assert.AreEqual(0, mesh.uv2.Length);
				Assert.AreEqual(0, mesh.normals.Length);
				Assert.AreEqual(0, mesh.tangents.Length);
				Assert.AreEqual(0, mesh.colors.Length);
				Assert.AreEqual(0, mesh.boneWeights.Length);
				Assert.AreEqual(0, mesh.bindposes.Length);
			}
			finally
			{
				Native.DestroyImmediate(mesh);
			}
		}

		[Test]
		public static void ChannelsReadBackWhatWasWritten()
		{
			Mesh mesh = new Mesh();
			try
			{
				mesh.vertices = Quad();
				Vector2[] uv = { new Vector2(0, 0), new Vector2(1, 0), new Vector2(1, 1), new Vector2(0, 1) };
				mesh.uv = uv;
				mesh.uv2 = uv;
				Vector3 up = new Vector3(0, 0, -1);
				mesh.normals = new Vector3[] { up, up, up, up };
				Vector4 tangent = new Vector4();
				tangent.x = 1;
				tangent.w = -1;
				mesh.tangents = new Vector4[] { tangent, tangent, tangent, tangent };
				Assert.AreEqual(new Vector2(1, 1), mesh.uv[2]);
				Assert.AreEqual(new Vector2(0, 1), mesh.uv2[3]);
				Assert.AreEqual(up, mesh.normals[1]);
				Assert.AreEqual(-1.0f, mesh.tangents[3].w);
				// Colours keep 8 bits per component.
				mesh.colors = new Color[] { new Color(0.5f, 0.25f, 1, 0.1f), Color.white, Color.white, Color.white };
				Color stored = mesh.colors[0];
				Assert.AreEqual(128 / 255.0f, stored.r);
				Assert.AreEqual(64 / 255.0f, stored.g);
				Assert.AreEqual(1.0f, stored.b);
				Assert.AreEqual(26 / 255.0f, stored.a);
				BoneWeight weight = new BoneWeight();
				weight.weight0 = 0.75f;
				weight.weight1 = 0.25f;
				weight.boneIndex1 = 1;
				mesh.boneWeights = new BoneWeight[] { weight, weight, weight, weight };
				Assert.AreEqual(0.25f, mesh.boneWeights[2].weight1);
				Assert.AreEqual(1, mesh.boneWeights[2].boneIndex1);
				mesh.bindposes = new Matrix4x4[] { Matrix4x4.identity, Matrix4x4.identity };
				Assert.AreEqual(2, mesh.bindposes.Length);
				mesh.INTERNAL_CALL_RecalculateBounds();
				Assert.AreEqual(new Vector3(0.5f, 0.5f, 0), mesh.bounds.m_Center);
				Assert.AreEqual(new Vector3(0.5f, 0.5f, 0), mesh.bounds.m_Extents);
			}
			finally
			{
				Native.DestroyImmediate(mesh);
			}
		}

		[Test]
		public static void NullArraysAndWrongSizesAreTheMeshsToRefuse()
		{
			Mesh mesh = new Mesh();
			try
			{
				Assert.Throws<NullReferenceException>(delegate { mesh.vertices = null; });
				Assert.Throws<NullReferenceException>(delegate { mesh.tangents = null; });
				mesh.vertices = Quad();
				Vector3 up = new Vector3(0, 1, 0);
				mesh.normals = new Vector3[] { up, up, up, up };
				mesh.normals = null;
				Assert.AreEqual(0, mesh.normals.Length);
				Native.BeginConsoleCapture();
				mesh.uv = new Vector2[3];
				string log = Native.EndConsoleCapture();
				Assert.Contains("Mesh.uv is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.", log);
				Assert.AreEqual(0, mesh.uv.Length);
			}
			finally
			{
				Native.DestroyImmediate(mesh);
			}
		}

		[Test]
		public static void TrianglesBySubmesh()
		{
			Mesh mesh = new Mesh();
			try
			{
				mesh.vertices = Quad();
				mesh.subMeshCount = 3;
				mesh.INTERNAL_CALL_SetTriangles(new int[] { 0, 1, 2 }, 1);
				mesh.INTERNAL_CALL_SetTriangles(new int[] { 0, 2, 3 }, 2);
				Assert.AreEqual(3, mesh.subMeshCount);
				Assert.AreEqual("0 2 3", Text(mesh.INTERNAL_CALL_GetTriangles(2)));
				Assert.AreEqual("0 1 2 0 2 3", Text(mesh.triangles));
				// A list submesh has no strip.
				Native.BeginConsoleCapture();
				int[] strip = mesh.INTERNAL_CALL_GetTriangleStrip(1);
				Native.EndConsoleCapture();
				Assert.AreEqual(0, strip.Length);
				mesh.triangles = new int[] { 3, 2, 1 };
				Assert.AreEqual(1, mesh.subMeshCount);
				Assert.AreEqual("3 2 1", Text(mesh.triangles));
				mesh.INTERNAL_CALL_SetTriangleStrip(new int[] { 0, 1, 3, 2 }, 0);
				Assert.AreEqual("0 1 3 2", Text(mesh.INTERNAL_CALL_GetTriangleStrip(0)));
				Assert.AreEqual(6, mesh.triangles.Length);
				// An index past the vertices is refused by the mesh.
				Native.BeginConsoleCapture();
				mesh.triangles = new int[] { 0, 1, 9 };
				Native.EndConsoleCapture();
				Assert.AreEqual(6, mesh.triangles.Length);
				mesh.INTERNAL_CALL_Clear();
				Assert.AreEqual(0, mesh.vertexCount);
			}
			finally
			{
				Native.DestroyImmediate(mesh);
			}
			Assert.Throws<NullReferenceException>(delegate { int unused = mesh.vertexCount; });
		}
	}
}
