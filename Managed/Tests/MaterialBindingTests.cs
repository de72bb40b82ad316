using System;
using System.Runtime.CompilerServices;
using VorlanEngine;

namespace VorlanTests
{
	// The material, shader and property-block bindings: materials made from
	// text, shaders or other materials, properties by name, the script's
	// render queue, tags, lerping and copying, shader look-ups, and property
	// blocks with their fixed room and their references.
	public static class MaterialBindingTests
	{
		// Two subshaders; only the second carries the tag "Fallback".
		const string kTwoSubShaders =
			"Shader \"Test/Tagged\" {\n" +
			"  Properties { _Color (\"Main Color\", Color) = (1,0,0,1) _Shininess (\"Shine\", Float) = 0.25 }\n" +
			"  SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { Color [_Color] } }\n" +
			"  SubShader { Tags { \"Fallback\" = \"Found\" } Pass { Color [_Color] } }\n" +
			"}\n";

		static void Near(Color expected, Color actual, string what)
		{
			const float tolerance = 0.0001f;
			if (Math.Abs(expected.r - actual.r) > tolerance || Math.Abs(expected.g - actual.g) > tolerance || Math.Abs(expected.b - actual.b) > tolerance || Math.Abs(expected.a - actual.a) > tolerance)
				Assert.Fail(what + ": expected " + expected + ", got " + actual);
		}

		[Test]
		public static void AMaterialFromShaderTextHasItsPropertiesAndTags()
		{
			Material material = new Material(kTwoSubShaders);
			try
			{
				Assert.IsTrue(material.shader.isSupported, "supported");
				Near(new Color(1, 0, 0, 1), material.color, "default colour");
				Assert.AreEqual(0.25f, material.INTERNAL_CALL_GetFloat("_Shininess"));
				Assert.IsTrue(material.INTERNAL_CALL_HasProperty("_Shininess"), "declared property");
				Assert.IsFalse(material.INTERNAL_CALL_HasProperty("_Nothing"), "undeclared property");
				Assert.AreEqual(Matrix4x4.identity, material.INTERNAL_CALL_GetMatrix("_Nothing"));

				material.color = new Color(0, 0.5f, 1, 1);
				Near(new Color(0, 0.5f, 1, 1), material.GetColor("_Color"), "colour set");
				material.INTERNAL_CALL_SetFloat("_Shininess", 0.75f);
				Assert.AreEqual(0.75f, material.INTERNAL_CALL_GetFloat("_Shininess"));

				Assert.AreEqual("Opaque", material.INTERNAL_CALL_GetTag("RenderType", false, "none"));
				Assert.AreEqual("none", material.INTERNAL_CALL_GetTag("Fallback", false, "none"));
				Assert.AreEqual("Found", material.INTERNAL_CALL_GetTag("Fallback", true, "none"));
				Assert.AreEqual("none", material.INTERNAL_CALL_GetTag("Missing", true, "none"));

				Assert.IsTrue(material.INTERNAL_CALL_SetPass(0), "pass 0");
				Assert.IsFalse(material.INTERNAL_CALL_SetPass(1), "pass 1");
				Assert.IsFalse(material.INTERNAL_CALL_SetPass(-1), "pass -1");
			}
			finally
			{
				ShaderTexts.Destroy(material);
			}
		}

		[Test]
		public static void TexturesBindByNameAndNullUnbinds()
		{
			Material material = new Material(ShaderTexts.kOpaque);
			Texture2D texture = new Texture2D(4, 4);
			try
			{
				material.mainTexture = texture;
				Assert.AreEqual(texture, material.mainTexture);
				Vector2 scale = new Vector2(2, 3);
				material.INTERNAL_CALL_SetTextureScale("_MainTex", ref scale);
				Vector2 read;
				material.INTERNAL_CALL_Internal_GetTextureScale("_MainTex", out read);
				Assert.AreEqual(2.0f, read.x);
				Assert.AreEqual(3.0f, read.y);
				material.SetTexture("_MainTex", null);
				Assert.IsNull(material.mainTexture);
			}
			finally
			{
				Native.DestroyImmediate(texture);
				ShaderTexts.Destroy(material);
			}
		}

		[Test]
		public static void AScriptsRenderQueueOutlivesANewShader()
		{
			Material untouched = new Material(ShaderTexts.kOpaque);
			Material set = new Material(untouched.shader);
			Material transparent = new Material(ShaderTexts.kTransparent);
			Shader opaque = untouched.shader;
			try
			{
				Assert.AreEqual(opaque.renderQueue, untouched.renderQueue);
				set.renderQueue = 3000;
				Assert.AreEqual(3000, set.renderQueue);
				set.shader = transparent.shader;
				Assert.AreEqual(3000, set.renderQueue);
				untouched.shader = transparent.shader;
				Assert.AreEqual(transparent.shader.renderQueue, untouched.renderQueue);
				Assert.IsTrue(untouched.renderQueue != opaque.renderQueue, "the transparent queue");
			}
			finally
			{
				Native.DestroyImmediate(untouched);
				Native.DestroyImmediate(set);
				ShaderTexts.Destroy(transparent);
				Native.DestroyImmediate(opaque);
			}
		}

		[Test]
		public static void LerpClampsItsFactorAndCopyTakesTheOthersValues()
		{
			Material start = new Material(ShaderTexts.kOpaque);
			Material end = new Material(start.shader);
			Material target = new Material(start.shader);
			try
			{
				start.color = new Color(0, 0, 0, 0);
				end.color = new Color(1, 0.5f, 0.25f, 1);
				float[][] cases = {
					// t, the fraction of the way to end
					new float[] { 0.5f, 0.5f },
					new float[] { 1.5f, 1 },
					new float[] { -1, 0 },
					new float[] { float.NaN, 0 },
				};
				foreach (float[] c in cases)
				{
					target.INTERNAL_CALL_Lerp(start, end, c[0]);
					float f = c[1];
					Near(new Color(f, 0.5f * f, 0.25f * f, f), target.color, "lerp at " + c[0]);
				}
				target.INTERNAL_CALL_CopyPropertiesFromMaterial(end);
				Near(end.color, target.color, "copied colour");
				target.INTERNAL_CALL_CopyPropertiesFromMaterial(target);
				Near(end.color, target.color, "copied from itself");
				Assert.Throws<NullReferenceException>(delegate { target.INTERNAL_CALL_CopyPropertiesFromMaterial(null); });
				Assert.Throws<NullReferenceException>(delegate { target.INTERNAL_CALL_Lerp(start, null, 0.5f); });
			}
			finally
			{
				Native.DestroyImmediate(end);
				Native.DestroyImmediate(target);
				ShaderTexts.Destroy(start);
			}
			Assert.Throws<NullReferenceException>(delegate { Color unused = target.color; });
		}

		[Test]
		public static void UnknownShadersAreNotFoundAndPropertyNamesKeepOneIndex()
		{
			Material material = new Material(ShaderTexts.kOpaque);
			Material copy = new Material(material);
			Assert.AreEqual(material.shader, copy.shader);
			Native.DestroyImmediate(copy);
			ShaderTexts.Destroy(material);
			Assert.IsNull(Shader.INTERNAL_CALL_Find("No Such Shader"));
			string longName = new string('p', 300);
			string[] names = { "_Color", longName, "_Farbe\u00e4\u00f6", "" };
			foreach (string name in names)
			{
				int id = Shader.INTERNAL_CALL_PropertyToID(name);
				Assert.AreEqual(id, Shader.INTERNAL_CALL_PropertyToID(string.Copy(name)));
				Assert.IsTrue(id >= 0, "an index for <" + name + ">");
			}
			Assert.IsTrue(Shader.INTERNAL_CALL_PropertyToID(longName) != Shader.INTERNAL_CALL_PropertyToID(longName + "q"), "distinct long names");
			int lod = Shader.globalMaximumLOD;
			Shader.globalMaximumLOD = 150;
			Assert.AreEqual(150, Shader.globalMaximumLOD);
			Shader.globalMaximumLOD = lod;
		}

		// Global calls that name no texture property, or a generation mode
		// the device lacks, change nothing and fail nothing.
		[Test]
		public static void GlobalTextureCallsWithoutATargetAreIgnored()
		{
			Texture2D texture = new Texture2D(2, 2);
			try
			{
				Shader.INTERNAL_CALL_SetGlobalTexture("_TestGlobalTexture", texture);
				foreach (int mode in new int[] { -1, 6, 99, int.MinValue })
					Shader.INTERNAL_CALL_SetGlobalTexGenMode("_TestGlobalTexture", mode);
				Shader.INTERNAL_CALL_SetGlobalTexGenMode("_TestGlobalTexture", 1);
				Shader.INTERNAL_CALL_SetGlobalTexGenMode("_NoSuchGlobalTexture", 1);
				Shader.INTERNAL_CALL_SetGlobalTextureMatrixName("_NoSuchGlobalTexture", "_TestMatrix");
				Shader.INTERNAL_CALL_SetGlobalTextureMatrixName("_TestGlobalTexture", "_TestMatrix");
				Assert.Throws<NullReferenceException>(delegate { Shader.INTERNAL_CALL_SetGlobalTexture("_TestGlobalTexture", null); });
				Native.RunFrames(1);
			}
			finally
			{
				Native.DestroyImmediate(texture);
			}
		}

		[Test]
		public static void APropertyBlockHolds144BytesOfRecords()
		{
			MaterialPropertyBlock block = new MaterialPropertyBlock();
			Native.HoldPropertyBlock(block);
			try
			{
				int color = Shader.INTERNAL_CALL_PropertyToID("_Color");
				Color red = new Color(1, 0, 0, 1);
				for (int i = 0; i < 7; ++i)
					MaterialPropertyBlock.INTERNAL_CALL_AddColor(block, color, ref red);
				Assert.AreEqual(6 * 24, Native.HeldPropertyBlockUsedSize());
				MaterialPropertyBlock.INTERNAL_CALL_Clear(block);
				Assert.AreEqual(0, Native.HeldPropertyBlockUsedSize());
				for (int i = 0; i < 5; ++i)
					MaterialPropertyBlock.INTERNAL_CALL_AddColor(block, color, ref red);
				// A matrix does not fit any more; a float still does.
				Matrix4x4 matrix = Matrix4x4.identity;
				MaterialPropertyBlock.INTERNAL_CALL_AddMatrix(block, color, ref matrix);
				MaterialPropertyBlock.INTERNAL_CALL_AddFloat(block, color, 1);
				Assert.AreEqual(5 * 24 + 12, Native.HeldPropertyBlockUsedSize());
			}
			finally
			{
				Native.ReleaseHeldPropertyBlock();
				MaterialPropertyBlock.INTERNAL_CALL_DestroyBlock(block);
			}
		}

		[Test]
		public static void ADestroyedPropertyBlockStaysReadableByItsOtherHolders()
		{
			MaterialPropertyBlock block = new MaterialPropertyBlock();
			MaterialPropertyBlock.INTERNAL_CALL_AddFloat(block, Shader.INTERNAL_CALL_PropertyToID("_Shininess"), 0.5f);
			Native.HoldPropertyBlock(block);
			Assert.AreEqual(2, Native.HeldPropertyBlockReferences());
			MaterialPropertyBlock.INTERNAL_CALL_DestroyBlock(block);
			try
			{
				// The script's object let go; the holder still reads the records.
				Assert.AreEqual(1, Native.HeldPropertyBlockReferences());
				Assert.AreEqual(12, Native.HeldPropertyBlockUsedSize());
				NullReferenceException raised = Assert.Throws<NullReferenceException>(delegate { MaterialPropertyBlock.INTERNAL_CALL_AddFloat(block, 0, 1); });
				Assert.AreEqual("The MaterialPropertyBlock has been destroyed.", raised.Message);
				Assert.Throws<NullReferenceException>(delegate { MaterialPropertyBlock.INTERNAL_CALL_Clear(block); });
				// Destroying it again changes nothing.
				MaterialPropertyBlock.INTERNAL_CALL_DestroyBlock(block);
				Assert.AreEqual(1, Native.HeldPropertyBlockReferences());
			}
			finally
			{
				Native.ReleaseHeldPropertyBlock();
			}
			Assert.AreEqual(-1, Native.HeldPropertyBlockReferences());
		}

		// Run by the collector's finaliser thread (clean under the sanitizers):
		// the script object's reference goes, a second holder's stays.
		[Test]
		public static void ABlockLeftToTheCollectorIsReleasedByItsFinaliser()
		{
			try
			{
				DropBlocks(100);
				Assert.AreEqual(2, Native.HeldPropertyBlockReferences());
				// Collected again while waiting: a stale stack slot may keep
				// an object alive for a while.
				for (int round = 0; round < 20 && Native.HeldPropertyBlockReferences() != 1; ++round)
				{
					GC.Collect();
					GC.WaitForPendingFinalizers();
				}
				Assert.AreEqual(1, Native.HeldPropertyBlockReferences());
				Assert.AreEqual(12, Native.HeldPropertyBlockUsedSize());
			}
			finally
			{
				Native.ReleaseHeldPropertyBlock();
			}
		}

		// Blocks of one float each that nothing refers to; the first is also
		// held natively.
		[MethodImpl(MethodImplOptions.NoInlining)]
		static void DropBlocks(int count)
		{
			for (int i = 0; i < count; ++i)
			{
				MaterialPropertyBlock block = new MaterialPropertyBlock();
				MaterialPropertyBlock.INTERNAL_CALL_AddFloat(block, 0, i);
				if (i == 0)
					Native.HoldPropertyBlock(block);
			}
		}
	}
}
