using System;
using System.Collections.Generic;
using VorlanEngine;

namespace VorlanTests
{
	// The renderer bindings: shared materials and the renderer's own copies,
	// the lighting flags and the refusals.
	public static class RendererBindingTests
	{
		// Renderers on new game objects, and materials made for them; the test
		// destroys what it made.
		sealed class Made : IDisposable
		{
			readonly List<VorlanEngine.Object> made = new List<VorlanEngine.Object>();

			public Renderer Renderer(string name)
			{
				GameObject go = Native.CreateGameObject(name);
				made.Add(go);
				return (Renderer)Native.AddComponent(go, "MeshRenderer");
			}

			public Material Material(string name)
			{
				Material material = new Material(ShaderTexts.kOpaque);
				material.name = name;
				made.Add(material);
				return material;
			}

			public void Dispose()
			{
				foreach (VorlanEngine.Object o in made)
				{
					Material material = o as Material;
					if (material != null && Native.IsAlive(material))
						ShaderTexts.Destroy(material);
					else if (Native.IsAlive(o))
						Native.DestroyImmediate(o);
				}
			}
		}

		static int Materials()
		{
			return Native.FindObjectsOfType(typeof(Material), 2).Length;
		}

		[Test]
		public static void ReadingMaterialMakesExactlyOneInstanceNamedAfterTheShared()
		{
			using (Made made = new Made())
			{
				Renderer renderer = made.Renderer("Instanced");
				Material shared = made.Material("Brick");
				renderer.sharedMaterial = shared;
				int before = Materials();
				Material instance = renderer.material;
				Assert.AreEqual(before + 1, Materials());
				Assert.AreEqual("Brick (Instance)", instance.name);
				Assert.IsTrue(instance != shared, "a copy");
				Assert.AreEqual(instance, renderer.sharedMaterial);
				Assert.AreEqual(instance, renderer.material);
				Assert.AreEqual(before + 1, Materials());
				Assert.AreEqual("Brick", shared.name);
				Native.DestroyImmediate(instance);
			}
		}

		[Test]
		public static void ARendererWithoutMaterialsGetsACopyOfTheDefault()
		{
			using (Made made = new Made())
			{
				Renderer renderer = made.Renderer("Bare");
				renderer.sharedMaterials = new Material[0];
				Assert.IsNull(renderer.sharedMaterial);
				Assert.AreEqual(0, renderer.sharedMaterials.Length);
				Material instance = renderer.material;
				Assert.IsNotNull(instance);
				Assert.IsTrue(instance.name.EndsWith(" (Instance)"), instance.name);
				Assert.AreEqual(1, renderer.sharedMaterials.Length);
				Native.DestroyImmediate(instance);
			}
		}

		[Test]
		public static void MaterialArraysReplaceTheListAndSingleMaterialsTheFirstSlot()
		{
			using (Made made = new Made())
			{
				Renderer renderer = made.Renderer("Slots");
				Material a = made.Material("A"), b = made.Material("B"), c = made.Material("C"), d = made.Material("D");
				renderer.sharedMaterials = new Material[] { a, b, c };
				renderer.material = d;
				Material[] slots = renderer.sharedMaterials;
				Assert.AreEqual(3, slots.Length);
				Assert.AreEqual(d, slots[0]);
				Assert.AreEqual(c, slots[2]);

				// One shared material in two slots gives two distinct copies.
				renderer.materials = new Material[] { a, a };
				Material[] copies = renderer.materials;
				Assert.AreEqual(2, copies.Length);
				Assert.IsTrue(copies[0] != copies[1], "two copies");
				Assert.AreEqual("A (Instance)", copies[1].name);
				Native.DestroyImmediate(copies[0]);
				Native.DestroyImmediate(copies[1]);
				// A slot whose material is gone reads as null.
				Assert.IsNull(renderer.sharedMaterials[0]);

				// A null element or a destroyed material stores an empty slot.
				Material gone = made.Material("Gone");
				Native.DestroyImmediate(gone);
				renderer.sharedMaterials = new Material[] { null, gone, b };
				slots = renderer.sharedMaterials;
				Assert.IsNull(slots[0]);
				Assert.IsNull(slots[1]);
				Assert.AreEqual(b, slots[2]);
				Assert.Throws<NullReferenceException>(delegate { renderer.materials = null; });
				Assert.AreEqual(3, renderer.sharedMaterials.Length);
				renderer.sharedMaterials = new Material[0];
				Assert.AreEqual(0, renderer.sharedMaterials.Length);
			}
		}

		[Test]
		public static void FlagsAndTheLightmapIndex()
		{
			using (Made made = new Made())
			{
				Renderer renderer = made.Renderer("Flags");
				renderer.castShadows = false;
				renderer.receiveShadows = true;
				Assert.IsFalse(renderer.castShadows, "cast");
				Assert.IsTrue(renderer.receiveShadows, "receive");
				Vector4 tiling = new Vector4();
				tiling.x = 2;
				tiling.w = 0.5f;
				renderer.lightmapTilingOffset = tiling;
				Assert.AreEqual(2.0f, renderer.lightmapTilingOffset.x);
				Assert.AreEqual(0.5f, renderer.lightmapTilingOffset.w);
				Assert.AreEqual(-1, renderer.lightmapIndex);
				renderer.lightmapIndex = 3;
				Assert.AreEqual(3, renderer.lightmapIndex);
				Native.BeginConsoleCapture();
				renderer.lightmapIndex = 300;
				Assert.Contains("Lightmap index must be less than 256", Native.EndConsoleCapture());
				renderer.enabled = false;
				Assert.IsFalse(renderer.enabled, "enabled");
				Assert.IsFalse(renderer.isVisible, "visible");
				renderer.INTERNAL_CALL_Render(0);
				IndexOutOfRangeException raised = Assert.Throws<IndexOutOfRangeException>(delegate { renderer.INTERNAL_CALL_Render(-1); });
				Assert.AreEqual("Material index out of range.", raised.Message);
				Native.DestroyImmediate(renderer);
				Assert.Throws<NullReferenceException>(delegate { Material unused = renderer.material; });
			}
		}
	}
}
