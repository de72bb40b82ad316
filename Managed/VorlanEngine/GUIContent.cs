namespace VorlanEngine
{
	// What a GUI control draws: a text, an optional image and a tooltip.
	// Controls wrap a bare text or texture in one of the shared temporaries,
	// valid until the next call of the same Temp.
	public class GUIContent
	{
		string m_Text = "";
		Texture m_Image;
		string m_Tooltip = "";

		// Shared and never changed: the slider and scrollbar parts draw with it.
		public static readonly GUIContent none = new GUIContent("");
		static readonly GUIContent s_Text = new GUIContent();
		static readonly GUIContent s_Image = new GUIContent();
		static readonly GUIContent s_TextImage = new GUIContent();

		public GUIContent()
		{
		}

		// A null text stays null.
		public GUIContent(string text)
		{
			m_Text = text;
		}

		public GUIContent(Texture image)
		{
			m_Image = image;
		}

		public string text
		{
			get { return m_Text; }
			set { m_Text = value; }
		}

		public Texture image
		{
			get { return m_Image; }
			set { m_Image = value; }
		}

		public string tooltip
		{
			get { return m_Tooltip; }
			set { m_Tooltip = value; }
		}

		// The control-ID hint of the content: 0 for no text, else the
		// text's string hash (h = h * 31 + unit) times 37, wrapping.
		internal int hash
		{
			get
			{
				if (m_Text == null || m_Text.Length == 0)
					return 0;
				int h = 0;
				unchecked
				{
					for (int i = 0; i < m_Text.Length; i++)
						h = h * 31 + m_Text[i];
					return h * 37;
				}
			}
		}

		internal static GUIContent Temp(string t)
		{
			s_Text.m_Text = t;
			return s_Text;
		}

		internal static GUIContent Temp(Texture i)
		{
			s_Image.m_Image = i;
			return s_Image;
		}

		internal static GUIContent Temp(string t, Texture i)
		{
			s_TextImage.m_Text = t;
			s_TextImage.m_Image = i;
			return s_TextImage;
		}

		internal static GUIContent[] Temp(string[] texts)
		{
			GUIContent[] contents = new GUIContent[texts.Length];
			for (int i = 0; i < texts.Length; i++)
				contents[i] = new GUIContent(texts[i]);
			return contents;
		}

		internal static GUIContent[] Temp(Texture[] images)
		{
			GUIContent[] contents = new GUIContent[images.Length];
			for (int i = 0; i < images.Length; i++)
				contents[i] = new GUIContent(images[i]);
			return contents;
		}
	}
}
