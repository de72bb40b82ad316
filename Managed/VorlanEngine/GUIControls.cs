using System;
using System.Collections.Generic;

namespace VorlanEngine
{
	// How DrawTexture fits a texture into its rectangle.
	public enum ScaleMode
	{
		Stretch = 0,
		FillAndCrop = 1,
		FitInside = 2,
	}

	// The drag of one slider: kept as the state object of its control ID.
	internal sealed class SliderState
	{
		public float dragStartPos;
		public float dragStartValue;
		public bool isDragging;
	}

	// One scroll view control, kept as the state object of its control ID.
	internal sealed class ScrollViewState
	{
		public Rect position;
		public Rect viewport;
		public Vector2 scrollPosition;
		public bool scrollChanged;
		public bool hasScrollRequest;
		public Rect scrollRequest = new Rect(0, 0, 0, 0);
	}

	// The controls scripts call in "OnGUI". Each takes its control ID in call
	// order, reacts to the event as the event reports it for that ID, holds
	// the mouse from press to release, draws only in a repaint with the
	// current skin, and returns the caller's value. Groups and scroll views
	// clip and offset the controls inside them.
	public partial class GUI
	{
		// A fixed hash of a text: the control-ID hint of a control family.
		static int Hint(string text)
		{
			int h = 0;
			unchecked
			{
				for (int i = 0; i < text.Length; i++)
					h = h * 31 + text[i];
			}
			return h;
		}

		internal static readonly int s_BoxHint = Hint("Box");
		internal static readonly int s_ButtonHint = Hint("Button");
		internal static readonly int s_HoldButtonHint = Hint("HoldButton");
		internal static readonly int s_ToggleHint = Hint("Toggle");
		internal static readonly int s_ButtonGridHint = Hint("ButtonGrid");
		internal static readonly int s_SliderHint = Hint("Slider");
		internal static readonly int s_BeginGroupHint = Hint("BeginGroup");
		internal static readonly int s_ScrollViewHint = Hint("ScrollView");
		internal static float s_ScrollStepSize = 10.0f;
		internal static readonly Stack<ScrollViewState> s_ScrollViewStates = new Stack<ScrollViewState>();
		static Material s_BlendMaterial;
		static Material s_OpaqueMaterial;

		// Suffixes of a toolbar's variant styles and of a scrollbar's parts.
		const string kFirstSuffix = "left";
		const string kMidSuffix = "mid";
		const string kLastSuffix = "right";
		const string kThumbSuffix = "thumb";
		const string kLeftButtonSuffix = "leftbutton";
		const string kRightButtonSuffix = "rightbutton";
		const string kUpButtonSuffix = "upbutton";
		const string kDownButtonSuffix = "downbutton";

		static bool IsRepaint()
		{
			return Event.current.type == EventType.Repaint;
		}

		// The press and release of a clickable control: a press over position
		// takes the mouse for the control, the release of its press gives the
		// mouse back; both use the event. True for that release over position,
		// false for any other event.
		static bool ClickedOver(int id, Rect position, Event evt, EventType type)
		{
			if (type == EventType.MouseDown)
			{
				if (position.Contains(evt.mousePosition))
				{
					GUIUtility.s_MouseControl = id;
					evt.Use();
				}
				return false;
			}
			return type == EventType.MouseUp && ReleaseMouse(id, evt) && position.Contains(evt.mousePosition);
		}

		// The release of the control's press: gives the mouse back and uses the
		// event; false (the event untouched) when the mouse is not the control's.
		static bool ReleaseMouse(int id, Event evt)
		{
			if (GUIUtility.s_MouseControl != id)
				return false;
			GUIUtility.s_MouseControl = 0;
			evt.Use();
			return true;
		}

		// Labels

		public static void Label(Rect position, string text) { Label(position, GUIContent.Temp(text), s_Skin.label); }
		public static void Label(Rect position, Texture image) { Label(position, GUIContent.Temp(image), s_Skin.label); }
		public static void Label(Rect position, GUIContent content) { Label(position, content, s_Skin.label); }
		public static void Label(Rect position, string text, GUIStyle style) { Label(position, GUIContent.Temp(text), style); }
		public static void Label(Rect position, Texture image, GUIStyle style) { Label(position, GUIContent.Temp(image), style); }

		// Takes no control ID: the controls after it keep theirs.
		public static void Label(Rect position, GUIContent content, GUIStyle style)
		{
			GUIUtility.RequireGUIPass();
			if (IsRepaint())
				style.Draw(position, content, false, false, false, false);
		}

		// Boxes

		public static void Box(Rect position, string text) { Box(position, GUIContent.Temp(text), s_Skin.box); }
		public static void Box(Rect position, Texture image) { Box(position, GUIContent.Temp(image), s_Skin.box); }
		public static void Box(Rect position, GUIContent content) { Box(position, content, s_Skin.box); }
		public static void Box(Rect position, string text, GUIStyle style) { Box(position, GUIContent.Temp(text), style); }
		public static void Box(Rect position, Texture image, GUIStyle style) { Box(position, GUIContent.Temp(image), style); }

		// Takes a control ID in every event, so its hover shows.
		public static void Box(Rect position, GUIContent content, GUIStyle style)
		{
			GUIUtility.RequireGUIPass();
			int id = GUIUtility.NextControlID(s_BoxHint, FocusType.Passive);
			if (IsRepaint())
				style.Draw(position, content, id);
		}

		// Images

		public static void DrawTexture(Rect position, Texture image) { DrawTexture(position, image, ScaleMode.Stretch, true, 0); }
		public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode) { DrawTexture(position, image, scaleMode, true, 0); }
		public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode, bool alphaBlend) { DrawTexture(position, image, scaleMode, alphaBlend, 0); }

		// The texture times the tint, blended by its alpha or drawn opaque,
		// masked by the GUI clip.
		const string kBlendShader =
			"Shader \"__GUI_DRAW_TEXTURE_BLENDED\" {\n" +
			"Properties { _MainTex (\"Texture\", 2D) = \"white\" {} }\n" +
			"SubShader {\n" +
			"Lighting Off Cull Off ZWrite Off Fog { Mode Off } ZTest Always\n" +
			"BindChannels { Bind \"Vertex\", vertex Bind \"Color\", color Bind \"TexCoord\", texcoord }\n" +
			"Blend SrcAlpha OneMinusSrcAlpha\n" +
			"Pass {\n" +
			"SetTexture [_MainTex] { combine primary * texture, primary * texture }\n" +
			"SetTexture [_GUIClipTexture] { combine previous, previous * texture alpha }\n" +
			"}\n}\n}\n";
		const string kOpaqueShader =
			"Shader \"__GUI_DRAW_TEXTURE_OPAQUE\" {\n" +
			"Properties { _MainTex (\"Texture\", 2D) = \"white\" {} }\n" +
			"SubShader {\n" +
			"Lighting Off Cull Off ZWrite Off Fog { Mode Off } ZTest Always\n" +
			"BindChannels { Bind \"Vertex\", vertex Bind \"Color\", color Bind \"TexCoord\", texcoord }\n" +
			"Blend SrcAlpha OneMinusSrcAlpha\n" +
			"Pass {\n" +
			"SetTexture [_MainTex] { combine primary * texture, primary }\n" +
			"SetTexture [_GUIClipTexture] { combine previous, previous * texture alpha }\n" +
			"}\n}\n}\n";

		// Made on first use and again when destroyed.
		static Material DrawTextureMaterial(bool alphaBlend)
		{
			Material material = alphaBlend ? s_BlendMaterial : s_OpaqueMaterial;
			if (material)
				return material;
			material = new Material(alphaBlend ? kBlendShader : kOpaqueShader);
			material.hideFlags = 13;
			material.shader.hideFlags = 13;
			if (alphaBlend)
				s_BlendMaterial = material;
			else
				s_OpaqueMaterial = material;
			return material;
		}

		public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode, bool alphaBlend, float imageAspect)
		{
			if (!IsRepaint())
				return;
			if (imageAspect == 0)
				imageAspect = (float)image.width / (float)image.height;
			Material material = DrawTextureMaterial(alphaBlend);
			float destAspect = position.width / position.height;
			switch (scaleMode)
			{
				case ScaleMode.Stretch:
					Graphics.DrawTexture(position, image, new Rect(0, 0, 1, 1), 0, 0, 0, 0, s_Color, material);
					break;
				case ScaleMode.FillAndCrop:
					if (destAspect > imageAspect)
					{
						float s = imageAspect / destAspect;
						Graphics.DrawTexture(position, image, new Rect(0, (1 - s) * 0.5f, 1, s), 0, 0, 0, 0, s_Color, material);
					}
					else
					{
						float s = destAspect / imageAspect;
						Graphics.DrawTexture(position, image, new Rect(0.5f - s * 0.5f, 0, s, 1), 0, 0, 0, 0, s_Color, material);
					}
					break;
				case ScaleMode.FitInside:
					if (destAspect > imageAspect)
					{
						float s = imageAspect / destAspect;
						Graphics.DrawTexture(new Rect(position.xMin + position.width * (1 - s) * 0.5f, position.yMin, s * position.width, position.height),
							image, new Rect(0, 0, 1, 1), 0, 0, 0, 0, s_Color, material);
					}
					else
					{
						float s = destAspect / imageAspect;
						Graphics.DrawTexture(new Rect(position.xMin, position.yMin + position.height * (1 - s) * 0.5f, position.width, s * position.height),
							image, new Rect(0, 0, 1, 1), 0, 0, 0, 0, s_Color, material);
					}
					break;
			}
		}

		// Buttons

		public static bool Button(Rect position, string text) { return Button(position, GUIContent.Temp(text), s_Skin.button); }
		public static bool Button(Rect position, Texture image) { return Button(position, GUIContent.Temp(image), s_Skin.button); }
		public static bool Button(Rect position, GUIContent content) { return Button(position, content, s_Skin.button); }
		public static bool Button(Rect position, string text, GUIStyle style) { return Button(position, GUIContent.Temp(text), style); }
		public static bool Button(Rect position, Texture image, GUIStyle style) { return Button(position, GUIContent.Temp(image), style); }

		// True in the pass that handles the release of a press that began on
		// the button, when the pointer is still over it.
		public static bool Button(Rect position, GUIContent content, GUIStyle style)
		{
			GUIUtility.RequireGUIPass();
			int id = GUIUtility.NextControlID(s_ButtonHint, FocusType.Native);
			Event evt = Event.current;
			EventType type = evt.GetTypeForControl(id);
			switch (type)
			{
				case EventType.MouseDrag:
					if (GUIUtility.s_MouseControl == id)
						evt.Use();
					return false;
				case EventType.Repaint:
					style.Draw(position, content, id);
					return false;
				default:
					return ClickedOver(id, position, evt, type);
			}
		}

		public static bool HoldButton(Rect position, string text) { return HoldButton(position, GUIContent.Temp(text), s_Skin.button, FocusType.Native); }
		public static bool HoldButton(Rect position, Texture image) { return HoldButton(position, GUIContent.Temp(image), s_Skin.button, FocusType.Native); }
		public static bool HoldButton(Rect position, GUIContent content) { return HoldButton(position, content, s_Skin.button, FocusType.Native); }
		public static bool HoldButton(Rect position, string text, GUIStyle style) { return HoldButton(position, GUIContent.Temp(text), style, FocusType.Native); }
		public static bool HoldButton(Rect position, Texture image, GUIStyle style) { return HoldButton(position, GUIContent.Temp(image), style, FocusType.Native); }
		public static bool HoldButton(Rect position, GUIContent content, GUIStyle style) { return HoldButton(position, content, style, FocusType.Native); }

		// True on every repaint while held with the pointer over it, and on
		// the release over it.
		internal static bool HoldButton(Rect position, GUIContent content, GUIStyle style, FocusType focus)
		{
			GUIUtility.RequireGUIPass();
			int id = GUIUtility.NextControlID(s_HoldButtonHint, focus);
			Event evt = Event.current;
			EventType type = evt.GetTypeForControl(id);
			if (type != EventType.Repaint)
				return ClickedOver(id, position, evt, type);
			style.Draw(position, content, id);
			return GUIUtility.s_MouseControl == id && position.Contains(evt.mousePosition);
		}

		// Toggles

		public static bool Toggle(Rect position, bool value, string text) { return Toggle(position, value, GUIContent.Temp(text), s_Skin.toggle); }
		public static bool Toggle(Rect position, bool value, Texture image) { return Toggle(position, value, GUIContent.Temp(image), s_Skin.toggle); }
		public static bool Toggle(Rect position, bool value, GUIContent content) { return Toggle(position, value, content, s_Skin.toggle); }
		public static bool Toggle(Rect position, bool value, string text, GUIStyle style) { return Toggle(position, value, GUIContent.Temp(text), style); }
		public static bool Toggle(Rect position, bool value, Texture image, GUIStyle style) { return Toggle(position, value, GUIContent.Temp(image), style); }

		// Flips on a completed click over it, raising changed.
		public static bool Toggle(Rect position, bool value, GUIContent content, GUIStyle style)
		{
			GUIUtility.RequireGUIPass();
			int id = GUIUtility.NextControlID(s_ToggleHint, FocusType.Native);
			Event evt = Event.current;
			EventType type = evt.GetTypeForControl(id);
			if (type == EventType.Repaint)
			{
				style.Draw(position, content, id, value);
				return value;
			}
			if (!ClickedOver(id, position, evt, type))
				return value;
			s_Changed = true;
			return !value;
		}

		// Toolbars and button grids

		public static int Toolbar(Rect position, int selected, string[] texts) { return Toolbar(position, selected, GUIContent.Temp(texts), s_Skin.button); }
		public static int Toolbar(Rect position, int selected, Texture[] images) { return Toolbar(position, selected, GUIContent.Temp(images), s_Skin.button); }
		public static int Toolbar(Rect position, int selected, GUIContent[] contents) { return Toolbar(position, selected, contents, s_Skin.button); }
		public static int Toolbar(Rect position, int selected, string[] texts, GUIStyle style) { return Toolbar(position, selected, GUIContent.Temp(texts), style); }
		public static int Toolbar(Rect position, int selected, Texture[] images, GUIStyle style) { return Toolbar(position, selected, GUIContent.Temp(images), style); }

		// One row; the first, middle and last buttons draw with the style's
		// variants ("<name>left", "<name>mid", "<name>right") when the skin has them.
		public static int Toolbar(Rect position, int selected, GUIContent[] contents, GUIStyle style)
		{
			GUIStyle firstStyle, midStyle, lastStyle;
			FindStyles(ref style, out firstStyle, out midStyle, out lastStyle, kFirstSuffix, kMidSuffix, kLastSuffix);
			return ButtonGridWorker(position, selected, contents, contents.Length, style, firstStyle, midStyle, lastStyle);
		}

		public static int ButtonGrid(Rect position, int selected, string[] texts, int xCount) { return ButtonGrid(position, selected, GUIContent.Temp(texts), xCount, null); }
		public static int ButtonGrid(Rect position, int selected, Texture[] images, int xCount) { return ButtonGrid(position, selected, GUIContent.Temp(images), xCount, null); }
		public static int ButtonGrid(Rect position, int selected, GUIContent[] contents, int xCount) { return ButtonGrid(position, selected, contents, xCount, null); }
		public static int ButtonGrid(Rect position, int selected, string[] texts, int xCount, GUIStyle style) { return ButtonGrid(position, selected, GUIContent.Temp(texts), xCount, style); }
		public static int ButtonGrid(Rect position, int selected, Texture[] images, int xCount, GUIStyle style) { return ButtonGrid(position, selected, GUIContent.Temp(images), xCount, style); }

		// xCount columns; a null style is the skin's button style.
		public static int ButtonGrid(Rect position, int selected, GUIContent[] contents, int xCount, GUIStyle style)
		{
			if (style == null)
				style = s_Skin.button;
			return ButtonGridWorker(position, selected, contents, xCount, style, style, style, style);
		}

		internal static void FindStyles(ref GUIStyle style, out GUIStyle firstStyle, out GUIStyle midStyle, out GUIStyle lastStyle, string first, string mid, string last)
		{
			if (style == null)
				style = skin.button;
			string name = style.name;
			midStyle = skin.FindStyle(name + mid) ?? style;
			firstStyle = skin.FindStyle(name + first) ?? midStyle;
			lastStyle = skin.FindStyle(name + last) ?? midStyle;
		}

		// The margins between the buttons of one row.
		internal static int CalcTotalHorizSpacing(int xCount, GUIStyle style, GUIStyle firstStyle, GUIStyle midStyle, GUIStyle lastStyle)
		{
			if (xCount < 2)
				return 0;
			if (xCount == 2)
				return Mathf.Max(firstStyle.margin.right, lastStyle.margin.left);
			int inner = Mathf.Max(midStyle.margin.left, midStyle.margin.right);
			return Mathf.Max(firstStyle.margin.right, midStyle.margin.left) + Mathf.Max(midStyle.margin.right, lastStyle.margin.left) + inner * (xCount - 3);
		}

		static GUIStyle StyleOf(int i, int count, GUIStyle style, GUIStyle firstStyle, GUIStyle midStyle, GUIStyle lastStyle)
		{
			if (count == 1)
				return style;
			if (i == 0)
				return firstStyle;
			if (i == count - 1)
				return lastStyle;
			return midStyle;
		}

		static int ButtonGridWorker(Rect position, int selected, GUIContent[] contents, int xCount, GUIStyle style, GUIStyle firstStyle, GUIStyle midStyle, GUIStyle lastStyle)
		{
			GUIUtility.RequireGUIPass();
			int count = contents.Length;
			if (count == 0)
				return selected;
			if (xCount < 0)
				throw new ArgumentException("A button grid needs a positive number of columns", "xCount");
			int id = GUIUtility.NextControlID(s_ButtonGridHint, FocusType.Native);
			int rows = count / xCount;
			if (count % xCount != 0)
				rows++;
			float elemWidth = (position.width - CalcTotalHorizSpacing(xCount, style, firstStyle, midStyle, lastStyle)) / xCount;
			float elemHeight = (position.height - (rows - 1) * Mathf.Max(style.margin.top, style.margin.bottom)) / rows;
			if (style.fixedWidth != 0)
				elemWidth = style.fixedWidth;
			if (style.fixedHeight != 0)
				elemHeight = style.fixedHeight;
			Event evt = Event.current;
			switch (evt.GetTypeForControl(id))
			{
				case EventType.MouseDown:
					if (position.Contains(evt.mousePosition))
					{
						Rect[] rects = CalcMouseRects(position, count, xCount, elemWidth, elemHeight, style, firstStyle, midStyle, lastStyle);
						if (GetButtonGridMouseSelection(rects, evt.mousePosition, true) != -1)
						{
							GUIUtility.s_MouseControl = id;
							evt.Use();
						}
					}
					return selected;
				case EventType.MouseUp:
					if (!ReleaseMouse(id, evt))
						return selected;
					s_Changed = true;
					return GetButtonGridMouseSelection(CalcMouseRects(position, count, xCount, elemWidth, elemHeight, style, firstStyle, midStyle, lastStyle), evt.mousePosition, true);
				case EventType.Repaint:
				{
					GUIClip.Push(position);
					Rect grid = new Rect(0, 0, position.width, position.height);
					Rect[] rects = CalcMouseRects(grid, count, xCount, elemWidth, elemHeight, style, firstStyle, midStyle, lastStyle);
					bool holding = GUIUtility.s_MouseControl == id;
					int over = GetButtonGridMouseSelection(rects, evt.mousePosition, holding);
					GUIUtility.mouseUsed = GUIUtility.mouseUsed || grid.Contains(evt.mousePosition);
					for (int i = 0; i < count; i++)
					{
						if (i == selected)
							continue;
						bool hover = i == over && (GUIClip.enabled || holding) && (holding || GUIUtility.s_MouseControl == 0);
						StyleOf(i, count, style, firstStyle, midStyle, lastStyle).Draw(rects[i], contents[i], hover, holding && s_Enabled, false, false);
					}
					if (selected >= 0 && selected < count)
					{
						StyleOf(selected, count, style, firstStyle, midStyle, lastStyle).Draw(rects[selected], contents[selected], selected == over && holding, holding, true, false);
					}
					GUIClip.Pop(evt, evt.type);
					return selected;
				}
				default:
					return selected;
			}
		}

		// Cells whose neighbours meet on whole pixels.
		internal static Rect[] CalcMouseRects(Rect position, int count, int xCount, float elemWidth, float elemHeight, GUIStyle style, GUIStyle firstStyle, GUIStyle midStyle, GUIStyle lastStyle)
		{
			Rect[] rects = new Rect[count];
			float x = position.xMin;
			float y = position.yMin;
			int column = 0;
			for (int i = 0; i < count; i++)
			{
				Rect r = new Rect(x, y, elemWidth, elemHeight);
				r.width = Mathf.Round(r.xMax) - Mathf.Round(r.x);
				r.x = Mathf.Round(r.x);
				rects[i] = r;
				GUIStyle current = StyleOf(i, count, style, firstStyle, midStyle, lastStyle);
				GUIStyle next = StyleOf(i + 1, count, style, firstStyle, midStyle, lastStyle);
				x += elemWidth + Mathf.Max(current.margin.right, next.margin.left);
				column++;
				if (column >= xCount)
				{
					column = 0;
					y += elemHeight + Mathf.Max(style.margin.top, style.margin.bottom);
					x = position.xMin;
				}
			}
			return rects;
		}

		// The button under the point; with findNearest the nearest one within
		// a squared distance of 10,000,000; else -1.
		internal static int GetButtonGridMouseSelection(Rect[] rects, Vector2 mousePos, bool findNearest)
		{
			for (int i = 0; i < rects.Length; i++)
			{
				if (rects[i].Contains(mousePos))
					return i;
			}
			if (!findNearest)
				return -1;
			float best = 10000000;
			int nearest = -1;
			for (int i = 0; i < rects.Length; i++)
			{
				Rect r = rects[i];
				Vector2 clamped = new Vector2(Mathf.Clamp(mousePos.x, r.xMin, r.xMax), Mathf.Clamp(mousePos.y, r.yMin, r.yMax));
				float dx = mousePos.x - clamped.x, dy = mousePos.y - clamped.y;
				float distance = dx * dx + dy * dy;
				if (distance < best)
				{
					best = distance;
					nearest = i;
				}
			}
			return nearest;
		}

		// Sliders

		public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue)
		{
			return Slider(position, value, 0, leftValue, rightValue, skin.horizontalSlider, skin.horizontalSliderThumb, true, FocusType.Native);
		}

		public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue, GUIStyle slider, GUIStyle thumb)
		{
			return Slider(position, value, 0, leftValue, rightValue, slider, thumb, true, FocusType.Native);
		}

		public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue)
		{
			return Slider(position, value, 0, topValue, bottomValue, skin.verticalSlider, skin.verticalSliderThumb, false, FocusType.Native);
		}

		public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue, GUIStyle slider, GUIStyle thumb)
		{
			return Slider(position, value, 0, topValue, bottomValue, slider, thumb, false, FocusType.Native);
		}

		// The thumb drags the value; a press beside it pages by 90 % of the
		// size, or (without a size) jumps the thumb's centre to the pointer.
		internal static float Slider(Rect position, float value, float size, float start, float end, GUIStyle slider, GUIStyle thumb, bool horiz, FocusType focus)
		{
			GUIUtility.RequireGUIPass();
			float min = Mathf.Min(start, end);
			float max = Mathf.Max(start, end);
			float shown = Mathf.Clamp(value, min, max - size);
			float result = value;
			float dir = start <= end ? 1 : -1;
			int id = GUIUtility.NextControlID(s_SliderHint, focus);
			SliderState state = (SliderState)GUIUtility.GetControlState(typeof(SliderState), id);
			if (slider == null || thumb == null)
				return result;
			RectOffset pad = slider.padding;
			Event evt = Event.current;
			float thumbSize, pixelsPerUnit, mousePos;
			Rect thumbRect;
			if (horiz)
			{
				thumbSize = 12;
				pixelsPerUnit = (position.width - pad.horizontal - thumbSize) / (end - start);
				if (start < end)
					thumbRect = new Rect((shown - start) * pixelsPerUnit + position.x + pad.left, position.y + pad.top, size * pixelsPerUnit + thumbSize, position.height - pad.vertical);
				else
					thumbRect = new Rect((shown + size - start) * pixelsPerUnit + position.x + pad.left, position.y, size * -pixelsPerUnit + thumbSize, position.height);
				mousePos = evt.mousePosition.x - position.x;
			}
			else
			{
				thumbSize = thumb.fixedHeight != 0 ? thumb.fixedHeight : thumb.padding.vertical;
				pixelsPerUnit = (position.height - pad.vertical - thumbSize) / (end - start);
				if (start < end)
					thumbRect = new Rect(position.x + pad.left, (shown - start) * pixelsPerUnit + position.y + pad.top, position.width - pad.horizontal, size * pixelsPerUnit + thumbSize);
				else
					thumbRect = new Rect(position.x + pad.left, (shown + size - start) * pixelsPerUnit + position.y + pad.top, position.width - pad.horizontal, size * -pixelsPerUnit + thumbSize);
				mousePos = evt.mousePosition.y - position.y;
			}
			switch (evt.GetTypeForControl(id))
			{
				case EventType.MouseDown:
					if (!position.Contains(evt.mousePosition) || min - max == 0)
						return result;
					if (thumbRect.Contains(evt.mousePosition))
					{
						state.dragStartPos = mousePos;
						state.dragStartValue = shown;
						state.isDragging = true;
						GUIUtility.s_MouseControl = id;
						evt.Use();
						return result;
					}
					if (size != 0)
					{
						float far = horiz ? thumbRect.xMax - position.x : thumbRect.yMax - position.y;
						if (mousePos > far)
							result += size * dir * 0.9f;
						else
							result -= size * dir * 0.9f;
						state.isDragging = false;
					}
					else
					{
						float extent = horiz ? thumbRect.width : thumbRect.height;
						result = (mousePos - extent * 0.5f) / pixelsPerUnit + start - size * 0.5f;
						state.dragStartPos = mousePos;
						state.dragStartValue = result;
						state.isDragging = true;
						s_Changed = true;
					}
					GUIUtility.s_MouseControl = id;
					result = Mathf.Clamp(result, min, max - size);
					evt.Use();
					return result;
				case EventType.MouseDrag:
					if (GUIUtility.s_MouseControl != id || !state.isDragging)
						return result;
					result = Mathf.Clamp(state.dragStartValue + (mousePos - state.dragStartPos) / pixelsPerUnit, min, max - size);
					s_Changed = true;
					evt.Use();
					return result;
				case EventType.MouseUp:
					ReleaseMouse(id, evt);
					return result;
				case EventType.Repaint:
					slider.Draw(position, GUIContent.none, id);
					thumb.Draw(thumbRect, GUIContent.none, id);
					return result;
				default:
					return result;
			}
		}

		// Scrollbars

		public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue)
		{
			return ScrollbarWorker(position, value, size, leftValue, rightValue, skin.horizontalScrollbar, skin.horizontalScrollbarThumb,
				skin.horizontalScrollbarLeftButton, skin.horizontalScrollbarRightButton, true);
		}

		public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue, GUIStyle style)
		{
			return ScrollbarWorker(position, value, size, leftValue, rightValue, style, skin.GetStyle(style.name + kThumbSuffix),
				skin.GetStyle(style.name + kLeftButtonSuffix), skin.GetStyle(style.name + kRightButtonSuffix), true);
		}

		public static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue)
		{
			return ScrollbarWorker(position, value, size, topValue, bottomValue, skin.verticalScrollbar, skin.verticalScrollbarThumb,
				skin.verticalScrollbarUpButton, skin.verticalScrollbarDownButton, false);
		}

		public static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue, GUIStyle style)
		{
			return ScrollbarWorker(position, value, size, topValue, bottomValue, style, skin.GetStyle(style.name + kThumbSuffix),
				skin.GetStyle(style.name + kUpButtonSuffix), skin.GetStyle(style.name + kDownButtonSuffix), false);
		}

		// A track with its thumb (the slider) and an arrow at each end that
		// steps the value while held; IDs in the order slider, decrement,
		// increment.
		internal static float ScrollbarWorker(Rect position, float value, float size, float start, float end, GUIStyle track, GUIStyle thumb,
			GUIStyle decreaseButton, GUIStyle increaseButton, bool horizontal)
		{
			GUIUtility.RequireGUIPass();
			Rect trackRect, decRect, incRect;
			if (horizontal)
			{
				trackRect = new Rect(position.x + decreaseButton.fixedWidth, position.y, position.width - decreaseButton.fixedWidth - increaseButton.fixedWidth, position.height);
				decRect = new Rect(position.x, position.y, decreaseButton.fixedWidth, position.height);
				incRect = new Rect(position.xMax - increaseButton.fixedWidth, position.y, increaseButton.fixedWidth, position.height);
			}
			else
			{
				trackRect = new Rect(position.x, position.y + decreaseButton.fixedHeight, position.width, position.height - decreaseButton.fixedHeight - increaseButton.fixedHeight);
				decRect = new Rect(position.x, position.y, position.width, decreaseButton.fixedHeight);
				incRect = new Rect(position.x, position.yMax - increaseButton.fixedHeight, position.width, increaseButton.fixedHeight);
			}
			value = Slider(trackRect, value, size, start, end, track, thumb, horizontal, FocusType.Passive);
			float factor = start < end ? 1.0f : -1.0f;
			if (HoldButton(decRect, GUIContent.none, decreaseButton, FocusType.Passive))
			{
				value -= s_ScrollStepSize * factor;
				s_Changed = true;
			}
			if (HoldButton(incRect, GUIContent.none, increaseButton, FocusType.Passive))
			{
				value += s_ScrollStepSize * factor;
				s_Changed = true;
			}
			if (start < end)
				value = Mathf.Clamp(value, start, end - size);
			else
				value = Mathf.Clamp(value, end, start - size);
			return value;
		}

		// Groups

		public static void BeginGroup(Rect position) { BeginGroup(position, GUIContent.none, GUIStyle.none); }
		public static void BeginGroup(Rect position, string text) { BeginGroup(position, GUIContent.Temp(text), GUIStyle.none); }
		public static void BeginGroup(Rect position, Texture image) { BeginGroup(position, GUIContent.Temp(image), GUIStyle.none); }
		public static void BeginGroup(Rect position, GUIContent content) { BeginGroup(position, content, GUIStyle.none); }
		public static void BeginGroup(Rect position, GUIStyle style) { BeginGroup(position, GUIContent.none, style); }
		public static void BeginGroup(Rect position, string text, GUIStyle style) { BeginGroup(position, GUIContent.Temp(text), style); }
		public static void BeginGroup(Rect position, Texture image, GUIStyle style) { BeginGroup(position, GUIContent.Temp(image), style); }

		// Controls until EndGroup lie in the group's coordinates and are
		// clipped to it.
		public static void BeginGroup(Rect position, GUIContent content, GUIStyle style)
		{
			GUIUtility.RequireGUIPass();
			int id = GUIUtility.NextControlID(s_BeginGroupHint, FocusType.Passive);
			if (!ReferenceEquals(content, GUIContent.none) || !ReferenceEquals(style, GUIStyle.none))
			{
				if (IsRepaint())
					style.Draw(position, content, id);
				else if (position.Contains(Event.current.mousePosition))
					GUIUtility.mouseUsed = true;
			}
			GUIClip.Push(position);
		}

		public static void EndGroup()
		{
			Event evt = Event.current;
			GUIClip.Pop(evt, evt.type);
		}

		// Scroll views

		public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect)
		{
			return BeginScrollView(position, scrollPosition, viewRect, false, false, skin.horizontalScrollbar, skin.verticalScrollbar, skin.scrollView);
		}

		public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal, bool alwaysShowVertical)
		{
			return BeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical, skin.horizontalScrollbar, skin.verticalScrollbar, skin.scrollView);
		}

		public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar)
		{
			return BeginScrollView(position, scrollPosition, viewRect, false, false, horizontalScrollbar, verticalScrollbar, skin.scrollView);
		}

		public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal, bool alwaysShowVertical,
			GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar)
		{
			return BeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical, horizontalScrollbar, verticalScrollbar, skin.scrollView);
		}

		static void ReserveScrollbarIDs()
		{
			GUIUtility.NextControlID(s_SliderHint, FocusType.Passive);
			GUIUtility.NextControlID(s_HoldButtonHint, FocusType.Passive);
			GUIUtility.NextControlID(s_HoldButtonHint, FocusType.Passive);
		}

		// A window onto a larger content rectangle, with bars where the
		// content does not fit; returns the scroll position to store back.
		public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal, bool alwaysShowVertical,
			GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar, GUIStyle background)
		{
			GUIUtility.RequireGUIPass();
			int id = GUIUtility.NextControlID(s_ScrollViewHint, FocusType.Passive);
			ScrollViewState state = (ScrollViewState)GUIUtility.GetControlState(typeof(ScrollViewState), id);
			if (state.scrollChanged)
			{
				scrollPosition = state.scrollPosition;
				state.scrollChanged = false;
			}
			state.position = position;
			state.scrollPosition = scrollPosition;
			state.viewport = viewRect;
			state.viewport.width = position.width - verticalScrollbar.fixedWidth + verticalScrollbar.margin.left;
			state.viewport.height = position.height - horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
			s_ScrollViewStates.Push(state);
			Rect clientRect = position;
			Event evt = Event.current;
			EventType type = evt.type;
			if (type == EventType.Layout)
			{
				ReserveScrollbarIDs();
				ReserveScrollbarIDs();
			}
			else if (type != EventType.Used)
			{
				bool needH = alwaysShowHorizontal, needV = alwaysShowVertical;
				if (needH || !(viewRect.width <= clientRect.width))
				{
					clientRect.height -= horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
					needH = true;
				}
				if (needV || !(viewRect.height <= clientRect.height))
				{
					clientRect.width -= verticalScrollbar.fixedWidth + verticalScrollbar.margin.left;
					needV = true;
					if (!needH && !(viewRect.width <= clientRect.width))
					{
						clientRect.height -= horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
						needH = true;
					}
				}
				if (type == EventType.Repaint && !ReferenceEquals(background, GUIStyle.none))
					background.Draw(position, position.Contains(evt.mousePosition), false, needH && needV, false);
				if (needH)
				{
					scrollPosition.x = HorizontalScrollbar(new Rect(position.x, position.yMax - horizontalScrollbar.fixedHeight, clientRect.width, horizontalScrollbar.fixedHeight),
						scrollPosition.x, clientRect.width, 0, viewRect.width, horizontalScrollbar);
				}
				else
				{
					ReserveScrollbarIDs();
					scrollPosition.x = 0;
				}
				if (needV)
				{
					scrollPosition.y = VerticalScrollbar(new Rect(clientRect.xMax + verticalScrollbar.margin.left, clientRect.y, verticalScrollbar.fixedWidth, clientRect.height),
						scrollPosition.y, clientRect.height, 0, viewRect.height, verticalScrollbar);
				}
				else
				{
					ReserveScrollbarIDs();
					scrollPosition.y = 0;
				}
			}
			GUIClip.Push(clientRect, new Vector2(Mathf.Round(-scrollPosition.x - viewRect.x), Mathf.Round(-scrollPosition.y - viewRect.y)));
			return scrollPosition;
		}

		// Closes the innermost scroll view: applies a pending scroll-to
		// request, and scrolls by the wheel (20 units a step) over it.
		public static void EndScrollView()
		{
			ScrollViewState state = s_ScrollViewStates.Peek();
			if (state.hasScrollRequest)
			{
				Rect visible = state.viewport;
				visible.x += state.scrollPosition.x;
				visible.y += state.scrollPosition.y;
				Vector2 max = GUIClip.Clip(new Vector2(state.scrollRequest.xMax, state.scrollRequest.yMax));
				Vector2 min = GUIClip.Clip(new Vector2(state.scrollRequest.xMin, state.scrollRequest.yMin));
				if (!(max.x <= visible.xMax))
					state.scrollPosition.x += max.x - visible.xMax;
				if (!(min.x >= visible.xMin))
					state.scrollPosition.x -= visible.xMin - min.x;
				if (!(max.y <= visible.yMax))
					state.scrollPosition.y += max.y - visible.yMax;
				if (!(min.y >= visible.yMin))
					state.scrollPosition.y -= visible.yMin - min.y;
				state.scrollChanged = true;
				state.hasScrollRequest = false;
			}
			GUIUtility.RequireGUIPass();
			Event evt = Event.current;
			GUIClip.Pop(evt, evt.type);
			s_ScrollViewStates.Pop();
			if (evt.type == EventType.ScrollWheel && state.position.Contains(evt.mousePosition))
			{
				state.scrollPosition.x += evt.delta.x * 20.0f;
				state.scrollPosition.y += evt.delta.y * 20.0f;
				state.scrollChanged = true;
				evt.Use();
			}
		}

		// Asks the innermost scroll view to bring the rectangle (in the
		// current clip's coordinates) into view when it closes; requests
		// before the close grow to their bounding rectangle.
		public static void ScrollTo(Rect position)
		{
			ScrollViewState state = s_ScrollViewStates.Peek();
			Vector2 min = GUIClip.Unclip(new Vector2(position.xMin, position.yMin));
			if (!state.hasScrollRequest)
			{
				state.hasScrollRequest = true;
				state.scrollRequest.xMin = min.x;
				state.scrollRequest.yMin = min.y;
				Vector2 max = GUIClip.Unclip(new Vector2(position.xMax, position.yMax));
				state.scrollRequest.xMax = max.x;
				state.scrollRequest.yMax = max.y;
			}
			else
			{
				if (min.x < state.scrollRequest.xMin)
					state.scrollRequest.xMin = min.x;
				if (min.y < state.scrollRequest.yMin)
					state.scrollRequest.yMin = min.y;
				Vector2 max = GUIClip.Unclip(new Vector2(position.xMax, position.yMax));
				if (max.x > state.scrollRequest.xMax)
					state.scrollRequest.xMax = max.x;
				if (max.y > state.scrollRequest.yMax)
					state.scrollRequest.yMax = max.y;
			}
		}
	}
}
