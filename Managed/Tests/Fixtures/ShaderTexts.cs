using VorlanEngine;

namespace VorlanTests
{
	// Shader texts for materials the tests make themselves, so that they do
	// not depend on the scene's shaders.
	public static class ShaderTexts
	{
		public const string kOpaque =
			"Shader \"Test/Opaque\" {\n" +
			"  Properties { _Color (\"Main Color\", Color) = (1,1,1,1) _MainTex (\"Base\", 2D) = \"white\" {} }\n" +
			"  SubShader { Pass { Color [_Color] SetTexture [_MainTex] { combine texture * primary } } }\n" +
			"}\n";

		public const string kTransparent =
			"Shader \"Test/Transparent\" {\n" +
			"  Properties { _Color (\"Main Color\", Color) = (1,1,1,1) }\n" +
			"  SubShader { Tags { \"Queue\" = \"Transparent\" } Pass { Blend SrcAlpha OneMinusSrcAlpha Color [_Color] } }\n" +
			"}\n";

		// Destroys the material and the shader made for it from text.
		public static void Destroy(Material material)
		{
			Shader shader = material.shader;
			Native.DestroyImmediate(material);
			if (Native.IsAlive(shader))
				Native.DestroyImmediate(shader);
		}
	}
}
