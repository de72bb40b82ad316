using System;
using VorlanEngine;

namespace VorlanTests
{
	// The mesh-filter and skinned-mesh-renderer bindings.
	public static class MeshFilterBindingTests
	{
		[Test]
		public static void AFilterTakesItsMeshByReferenceAndMakesItsOwnCopyOnce()
		{
			GameObject go = Native.CreateGameObject("Filtered");
			Mesh mesh = new Mesh();
			Mesh gone = new Mesh();
			Mesh copy = null;
			try
			{
				mesh.name = "Shared";
				MeshFilter filter = (MeshFilter)Native.AddComponent(go, "MeshFilter");
				Assert.IsNull(filter.sharedMesh);
				filter.sharedMesh = mesh;
				Assert.AreEqual(mesh, filter.sharedMesh);
				copy = filter.mesh;
				Assert.IsTrue(copy != mesh, "a copy");
				Assert.AreEqual(copy, filter.mesh);
				Assert.AreEqual(copy, filter.sharedMesh);
				filter.mesh = mesh;
				Assert.AreEqual(mesh, filter.sharedMesh);
				// A mesh destroyed before it is set is stored and reads as null.
				Native.DestroyImmediate(gone);
				filter.sharedMesh = gone;
				Assert.IsNull(filter.sharedMesh);
				filter.sharedMesh = null;
				Assert.IsNull(filter.sharedMesh);
			}
			finally
			{
				Native.DestroyImmediate(go);
				Native.DestroyImmediate(mesh);
				if (copy != null)
					Native.DestroyImmediate(copy);
			}
		}

		[Test]
		public static void ThePlayersSkinnedRendererShowsItsBonesAndSettings()
		{
			SkinnedMeshRenderer skin = (SkinnedMeshRenderer)Native.GetComponent(GameObject.Find("Street/Player"), typeof(SkinnedMeshRenderer));
			Assert.IsNotNull(skin);
			Transform[] bones = skin.bones;
			Assert.AreEqual(9, bones.Length);
			Assert.AreEqual("Hips", bones[0].name);
			Assert.IsNotNull(skin.sharedMesh);
			int quality = skin.quality;
			bool offscreen = skin.updateWhenOffscreen;
			bool normals = skin.skinNormals;
			try
			{
				skin.quality = 2;
				skin.updateWhenOffscreen = !offscreen;
				skin.skinNormals = !normals;
				Assert.AreEqual(2, skin.quality);
				Assert.AreEqual(!offscreen, skin.updateWhenOffscreen);
				Assert.AreEqual(!normals, skin.skinNormals);
				// Null clears the bones; a null element is an empty bone.
				skin.bones = null;
				Assert.AreEqual(0, skin.bones.Length);
				skin.bones = new Transform[] { bones[0], null };
				Assert.AreEqual(2, skin.bones.Length);
				Assert.IsNull(skin.bones[1]);
			}
			finally
			{
				skin.bones = bones;
				skin.quality = quality;
				skin.updateWhenOffscreen = offscreen;
				skin.skinNormals = normals;
			}
			Assert.AreEqual(9, skin.bones.Length);
		}
	}
}
