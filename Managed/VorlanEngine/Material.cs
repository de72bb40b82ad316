namespace VorlanEngine
{
	// A shader with values for its properties.
	public partial class Material
	{
		// The properties that color and mainTexture stand for.
		const string kMainColor = "_Color";
		const string kMainTexture = "_MainTex";

		// A new material with a new shader made from shader-language text.
		public Material(string contents)
		{
			INTERNAL_CALL_Internal_CreateWithString(this, contents);
		}

		// A new material of the shader, with the shader's default values.
		public Material(Shader shader)
		{
			INTERNAL_CALL_Internal_CreateWithShader(this, shader);
		}

		// A copy of source: its shader and its values.
		public Material(Material source)
		{
			INTERNAL_CALL_Internal_CreateWithMaterial(this, source);
		}

		// The main colour ("_Color").
		public Color color
		{
			get { return GetColor(kMainColor); }
			set { SetColor(kMainColor, value); }
		}

		// The main texture ("_MainTex").
		public Texture mainTexture
		{
			get { return GetTexture(kMainTexture); }
			set { SetTexture(kMainTexture, value); }
		}

		public Color GetColor(string propertyName)
		{
			return INTERNAL_CALL_GetColor(propertyName);
		}

		public void SetColor(string propertyName, Color color)
		{
			INTERNAL_CALL_SetColor(propertyName, ref color);
		}

		public Texture GetTexture(string propertyName)
		{
			return INTERNAL_CALL_GetTexture(propertyName);
		}

		// Null unbinds the property.
		public void SetTexture(string propertyName, Texture texture)
		{
			INTERNAL_CALL_SetTexture(propertyName, texture);
		}
	}
}
