using System;
using VorlanEngine;

namespace VorlanTests
{
	// The font and text-mesh bindings.
	public static class TextBindingTests
	{
		static Font BuiltinFont()
		{
			return (Font)Resources.GetBuiltinResource(typeof(Font), "Arial Rounded Bold.ttf", 15);
		}

		[Test]
		public static void ATextMeshKeepsItsTextAndFont()
		{
			GameObject go = Native.CreateGameObject("Text");
			Font font = (Font)Native.WrapperOf(Native.CreateEngineObject("Font"));
			try
			{
				TextMesh text = (TextMesh)Native.AddComponent(go, "TextMesh");
				Assert.AreEqual("", text.text);
				text.text = "Hello \u00e9";
				Assert.AreEqual("Hello \u00e9", text.text);
				text.text = null;
				Assert.AreEqual("", text.text);

				// Without a font of its own it shows the built-in one.
				Assert.AreEqual(BuiltinFont(), text.font);
				Native.TakeChanged(text);
				text.font = font;
				Assert.AreEqual(font, text.font);
				Assert.IsTrue(Native.TakeChanged(text), "the font marks the text mesh changed");
				text.font = null;
				Assert.AreEqual(BuiltinFont(), text.font);
			}
			finally
			{
				Native.DestroyImmediate(go);
				Native.DestroyImmediate(font);
			}
		}

		[Test]
		public static void AFontKeepsItsMaterialAndOffsetUnchanged()
		{
			Font font = (Font)Native.WrapperOf(Native.CreateEngineObject("Font"));
			Material material = new Material(ShaderTexts.kOpaque);
			try
			{
				Assert.IsNull(font.material);
				Native.TakeChanged(font);
				font.material = material;
				Assert.AreEqual(material, font.material);
				Assert.IsFalse(Native.TakeChanged(font), "the material is no font data");
				font.material = null;
				Assert.IsNull(font.material);

				Assert.AreEqual(Vector2.zero, font.hackedOffset);
				font.hackedOffset = new Vector2(1.5f, -2f);
				Assert.AreEqual(new Vector2(1.5f, -2f), font.hackedOffset);
				Assert.IsFalse(Native.TakeChanged(font), "the offset is no font data");
			}
			finally
			{
				Native.DestroyImmediate(font);
				Native.DestroyImmediate(material);
			}
		}

		[Test]
		public static void TheBuiltinFontHasTheCharactersItWasMadeWith()
		{
			Font font = BuiltinFont();
			Assert.IsNotNull(font);
			Assert.IsTrue(font.HasCharacter((char)65), "A");
			Assert.IsTrue(font.HasCharacter('\u00e9'), "a code above 127 is looked up whole");
			Assert.IsFalse(font.HasCharacter('\u0141'), "a code above 255 is not its low byte (0x41)");
			Assert.IsFalse(font.HasCharacter((char)31), "below the space");
		}
	}
}
