using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

namespace VorlanEngine
{
	// One sizing instruction attached to a layout entry.
	public sealed class GUILayoutOption
	{
		internal enum Type
		{
			fixedWidth = 0,
			fixedHeight = 1,
			minWidth = 2,
			maxWidth = 3,
			minHeight = 4,
			maxHeight = 5,
			stretchWidth = 6,
			stretchHeight = 7,
			// Kinds with no effect on entries or groups; they keep the numbers.
			alignStart = 8,
			alignMiddle = 9,
			alignEnd = 10,
			alignJustify = 11,
			equalSize = 12,
			spacing = 13,
		}

		internal Type type;
		// A float for kinds 0 to 5, an int for 6, 7 and 13.
		internal object value;

		internal GUILayoutOption(Type type, object value)
		{
			this.type = type;
			this.value = value;
		}
	}

	// The option builders of automatic layout.
	public partial class GUILayout
	{
		public static GUILayoutOption Width(float width)
		{
			return new GUILayoutOption(GUILayoutOption.Type.fixedWidth, width);
		}

		public static GUILayoutOption Height(float height)
		{
			return new GUILayoutOption(GUILayoutOption.Type.fixedHeight, height);
		}
	}

	// A leaf of the layout tree: the sizes and stretch weights one control
	// asks for, and the rectangle the last layout pass gave it.
	internal class GUILayoutEntry
	{
		public float minWidth, maxWidth, minHeight, maxHeight;
		public Rect rect = new Rect(0, 0, 0, 0);
		public int stretchWidth, stretchHeight;
		GUIStyle m_Style = GUIStyle.none;

		internal static int s_Indent;

		public GUILayoutEntry(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style)
		{
			this.minWidth = minWidth;
			this.maxWidth = maxWidth;
			this.minHeight = minHeight;
			this.maxHeight = maxHeight;
			this.style = style ?? GUIStyle.none;
		}

		public GUIStyle style
		{
			get { return m_Style; }
			set
			{
				m_Style = value;
				ApplyStyleSettings(value);
			}
		}

		public virtual RectOffset margin
		{
			get { return m_Style.margin; }
		}

		public virtual void CalcWidth()
		{
		}

		public virtual void CalcHeight()
		{
		}

		public virtual void SetHorizontal(float x, float width)
		{
			rect.x = x;
			rect.width = width;
		}

		public virtual void SetVertical(float y, float height)
		{
			rect.y = y;
			rect.height = height;
		}

		protected virtual void ApplyStyleSettings(GUIStyle style)
		{
			stretchWidth = style.fixedWidth == 0 && style.stretchWidth ? 1 : 0;
			stretchHeight = style.fixedHeight == 0 && style.stretchHeight ? 1 : 0;
			m_Style = style;
		}

		// In array order, a later option overriding an earlier one; a maximum
		// of 0 means none and is left alone by the final check.
		public virtual void ApplyOptions(GUILayoutOption[] options)
		{
			if (options == null)
				return;
			foreach (GUILayoutOption option in options)
			{
				switch (option.type)
				{
					case GUILayoutOption.Type.fixedWidth:
						minWidth = maxWidth = (float)option.value;
						stretchWidth = 0;
						break;
					case GUILayoutOption.Type.fixedHeight:
						minHeight = maxHeight = (float)option.value;
						stretchHeight = 0;
						break;
					case GUILayoutOption.Type.minWidth:
						minWidth = (float)option.value;
						if (maxWidth < minWidth)
							maxWidth = minWidth;
						break;
					case GUILayoutOption.Type.maxWidth:
						maxWidth = (float)option.value;
						if (minWidth > maxWidth)
							minWidth = maxWidth;
						stretchWidth = 0;
						break;
					case GUILayoutOption.Type.minHeight:
						minHeight = (float)option.value;
						if (maxHeight < minHeight)
							maxHeight = minHeight;
						break;
					case GUILayoutOption.Type.maxHeight:
						maxHeight = (float)option.value;
						if (minHeight > maxHeight)
							minHeight = maxHeight;
						stretchHeight = 0;
						break;
					case GUILayoutOption.Type.stretchWidth:
						stretchWidth = (int)option.value;
						break;
					case GUILayoutOption.Type.stretchHeight:
						stretchHeight = (int)option.value;
						break;
				}
			}
			if (maxWidth != 0 && maxWidth < minWidth)
				maxWidth = minWidth;
			if (maxHeight != 0 && maxHeight < minHeight)
				maxHeight = minHeight;
		}

		protected static string Indentation(int count)
		{
			return new string(' ', count);
		}

		public override string ToString()
		{
			return Indentation(s_Indent)
				+ String.Format(CultureInfo.InvariantCulture, "{1}-{0} ({2},{3} - {4},{5})", m_Style != null ? m_Style.name : "NULL", GetType(), rect.x, rect.x + rect.width, rect.y, rect.y + rect.height)
				+ "   -   W: " + minWidth + "-" + maxWidth + (stretchWidth != 0 ? "+" : "")
				+ ", H: " + minHeight + "-" + maxHeight + (stretchHeight != 0 ? "+" : "");
		}
	}

	// A row or a column of entries, laid out in four passes: widths bottom-up,
	// x top-down, heights bottom-up, y top-down.
	internal class GUILayoutGroup : GUILayoutEntry
	{
		public List<GUILayoutEntry> entries = new List<GUILayoutEntry>();
		RectOffset m_Margin = new RectOffset();
		public bool isVertical = true;
#pragma warning disable 649 // set by control layers that place children or window groups
		// Children are placed from 0 instead of from the group's position.
		public bool resetCoords;
		public float spacing;
		// The content of the GUI window windowID.
		public bool isWindow;
#pragma warning restore 649
		public int windowID = -1;
		bool m_UserSpecifiedWidth;
		bool m_UserSpecifiedHeight;
		float m_ChildMinWidth, m_ChildMaxWidth, m_ChildMinHeight, m_ChildMaxHeight;
		int m_StretchableCountX, m_StretchableCountY;

		public GUILayoutGroup() : base(0, 0, 0, 0, GUIStyle.none)
		{
		}

		public override RectOffset margin
		{
			get { return m_Margin; }
		}

		protected override void ApplyStyleSettings(GUIStyle style)
		{
			base.ApplyStyleSettings(style);
			RectOffset m = style.margin;
			m_Margin.left = m.left;
			m_Margin.right = m.right;
			m_Margin.top = m.top;
			m_Margin.bottom = m.bottom;
		}

		public override void ApplyOptions(GUILayoutOption[] options)
		{
			base.ApplyOptions(options);
			foreach (GUILayoutOption option in options)
			{
				switch (option.type)
				{
					case GUILayoutOption.Type.fixedWidth:
					case GUILayoutOption.Type.minWidth:
					case GUILayoutOption.Type.maxWidth:
						m_UserSpecifiedWidth = true;
						break;
					case GUILayoutOption.Type.fixedHeight:
					case GUILayoutOption.Type.minHeight:
					case GUILayoutOption.Type.maxHeight:
						m_UserSpecifiedHeight = true;
						break;
					case GUILayoutOption.Type.spacing:
						spacing = (int)option.value;
						break;
				}
			}
		}

		bool StyleIsNone
		{
			get { return ReferenceEquals(style, GUIStyle.none); }
		}

		static bool IsSpace(GUILayoutEntry entry)
		{
			return ReferenceEquals(entry.style, GUILayoutUtility.spaceStyle);
		}

		// Rounds to the nearest whole number, halves to the even neighbour.
		static float RoundEven(float value)
		{
			return (float)Math.Round((double)value, MidpointRounding.ToEven);
		}

		public override void CalcWidth()
		{
			RectOffset padding = style.padding;
			if (entries.Count == 0)
			{
				maxWidth = minWidth = padding.left + padding.right;
				return;
			}
			m_ChildMinWidth = 0;
			m_ChildMaxWidth = 0;
			m_StretchableCountX = 0;
			int leftMargin = 0, rightMargin = 0;
			bool first = true;
			if (isVertical)
			{
				foreach (GUILayoutEntry child in entries)
				{
					child.CalcWidth();
					RectOffset m = child.margin;
					if (!IsSpace(child))
					{
						if (first)
						{
							leftMargin = m.left;
							rightMargin = m.right;
							first = false;
						}
						else
						{
							leftMargin = Mathf.Min(leftMargin, m.left);
							rightMargin = Mathf.Min(rightMargin, m.right);
						}
						m_ChildMinWidth = Mathf.Max(child.minWidth + m.left + m.right, m_ChildMinWidth);
						m_ChildMaxWidth = Mathf.Max(child.maxWidth + m.left + m.right, m_ChildMaxWidth);
					}
					m_StretchableCountX += child.stretchWidth;
				}
				m_ChildMinWidth -= leftMargin + rightMargin;
				m_ChildMaxWidth -= leftMargin + rightMargin;
			}
			else
			{
				int lastRight = 0;
				foreach (GUILayoutEntry child in entries)
				{
					child.CalcWidth();
					RectOffset m = child.margin;
					if (IsSpace(child))
					{
						m_ChildMinWidth += child.minWidth;
						m_ChildMaxWidth += child.maxWidth;
						m_StretchableCountX += child.stretchWidth;
						continue;
					}
					int gap = 0;
					if (first)
						first = false;
					else
						gap = Mathf.Max(lastRight, m.left);
					m_ChildMinWidth += child.minWidth + spacing + gap;
					m_ChildMaxWidth += child.maxWidth + spacing + gap;
					lastRight = m.right;
					m_StretchableCountX += child.stretchWidth;
				}
				m_ChildMinWidth -= spacing;
				m_ChildMaxWidth -= spacing;
				leftMargin = entries[0].margin.left;
				rightMargin = lastRight;
			}
			float leftPad, rightPad;
			if (!StyleIsNone || m_UserSpecifiedHeight)
			{
				leftPad = Mathf.Max(padding.left, leftMargin);
				rightPad = Mathf.Max(padding.right, rightMargin);
			}
			else
			{
				m_Margin.left = leftMargin;
				m_Margin.right = rightMargin;
				leftPad = rightPad = 0;
			}
			minWidth = Mathf.Max(minWidth, m_ChildMinWidth + leftPad + rightPad);
			if (maxWidth == 0)
			{
				stretchWidth += m_StretchableCountX + (style.stretchWidth ? 1 : 0);
				maxWidth = m_ChildMaxWidth + leftPad + rightPad;
			}
			else
			{
				stretchWidth = 0;
			}
			maxWidth = Mathf.Max(maxWidth, minWidth);
			if (style.fixedWidth != 0)
			{
				maxWidth = minWidth = style.fixedWidth;
				stretchWidth = 0;
			}
		}

		public override void CalcHeight()
		{
			RectOffset padding = style.padding;
			if (entries.Count == 0)
			{
				maxHeight = minHeight = padding.top + padding.bottom;
				return;
			}
			m_ChildMinHeight = 0;
			m_ChildMaxHeight = 0;
			m_StretchableCountY = 0;
			int topMargin = 0, bottomMargin = 0;
			bool first = true;
			if (!isVertical)
			{
				// The tallest child, its margins left out of its size.
				foreach (GUILayoutEntry child in entries)
				{
					child.CalcHeight();
					RectOffset m = child.margin;
					if (!IsSpace(child))
					{
						if (first)
						{
							topMargin = m.top;
							bottomMargin = m.bottom;
							first = false;
						}
						else
						{
							topMargin = Mathf.Min(topMargin, m.top);
							bottomMargin = Mathf.Min(bottomMargin, m.bottom);
						}
						m_ChildMinHeight = Mathf.Max(child.minHeight, m_ChildMinHeight);
						m_ChildMaxHeight = Mathf.Max(child.maxHeight, m_ChildMaxHeight);
					}
					m_StretchableCountY += child.stretchHeight;
				}
			}
			else
			{
				int lastBottom = 0;
				foreach (GUILayoutEntry child in entries)
				{
					child.CalcHeight();
					RectOffset m = child.margin;
					if (IsSpace(child))
					{
						m_ChildMinHeight += child.minHeight;
						m_ChildMaxHeight += child.maxHeight;
						m_StretchableCountY += child.stretchHeight;
						continue;
					}
					int gap = 0;
					if (first)
						first = false;
					else
						gap = Mathf.Max(lastBottom, m.top);
					m_ChildMinHeight += child.minHeight + spacing + gap;
					m_ChildMaxHeight += child.maxHeight + spacing + gap;
					lastBottom = m.bottom;
					m_StretchableCountY += child.stretchHeight;
				}
				m_ChildMinHeight -= spacing;
				m_ChildMaxHeight -= spacing;
				topMargin = entries[0].margin.top;
				bottomMargin = lastBottom;
			}
			float topPad, bottomPad;
			if (!StyleIsNone || m_UserSpecifiedWidth)
			{
				topPad = Mathf.Max(padding.top, topMargin);
				bottomPad = Mathf.Max(padding.bottom, bottomMargin);
			}
			else
			{
				m_Margin.top = topMargin;
				m_Margin.bottom = bottomMargin;
				topPad = bottomPad = 0;
			}
			minHeight = Mathf.Max(minHeight, m_ChildMinHeight + topPad + bottomPad);
			if (maxHeight == 0)
			{
				stretchHeight += m_StretchableCountY + (style.stretchHeight ? 1 : 0);
				maxHeight = m_ChildMaxHeight + topPad + bottomPad;
			}
			else
			{
				stretchHeight = 0;
			}
			maxHeight = Mathf.Max(maxHeight, minHeight);
			if (style.fixedHeight != 0)
			{
				maxHeight = minHeight = style.fixedHeight;
				stretchHeight = 0;
			}
		}

		public override void SetHorizontal(float x, float width)
		{
			base.SetHorizontal(x, width);
			if (resetCoords)
				x = 0;
			RectOffset padding = style.padding;
			if (isVertical)
			{
				if (!StyleIsNone)
				{
					foreach (GUILayoutEntry child in entries)
					{
						RectOffset m = child.margin;
						float left = Mathf.Max(m.left, padding.left);
						float childX = x + left;
						float childWidth = width - Mathf.Max(m.right, padding.right) - left;
						PlaceAcross(child, childX, childWidth, true);
					}
				}
				else
				{
					float outerX = x - m_Margin.left;
					float outerWidth = width + m_Margin.left + m_Margin.right;
					foreach (GUILayoutEntry child in entries)
					{
						RectOffset m = child.margin;
						PlaceAcross(child, outerX + m.left, outerWidth - (m.left + m.right), true);
					}
				}
				return;
			}
			if (!StyleIsNone)
			{
				float leftPad = padding.left, rightPad = padding.right;
				if (entries.Count > 0)
				{
					leftPad = Mathf.Max(leftPad, entries[0].margin.left);
					rightPad = Mathf.Max(rightPad, entries[entries.Count - 1].margin.right);
				}
				x += leftPad;
				width -= rightPad + leftPad;
			}
			float available = width - spacing * (entries.Count - 1);
			float t = 0;
			if (m_ChildMinWidth != m_ChildMaxWidth)
				t = Mathf.Clamp((available - m_ChildMinWidth) / (m_ChildMaxWidth - m_ChildMinWidth), 0, 1);
			float extra = 0;
			if (available > m_ChildMaxWidth && m_StretchableCountX > 0)
				extra = (available - m_ChildMaxWidth) / m_StretchableCountX;
			int lastRight = 0;
			bool first = true;
			foreach (GUILayoutEntry child in entries)
			{
				float w = child.minWidth + (child.maxWidth - child.minWidth) * t + extra * child.stretchWidth;
				if (!IsSpace(child))
				{
					int left = child.margin.left;
					if (first)
					{
						left = 0;
						first = false;
					}
					x += Mathf.Max(lastRight, left);
					lastRight = child.margin.right;
				}
				child.SetHorizontal(RoundEven(x), RoundEven(w));
				x += w + spacing;
			}
		}

		public override void SetVertical(float y, float height)
		{
			base.SetVertical(y, height);
			if (entries.Count == 0)
				return;
			if (resetCoords)
				y = 0;
			RectOffset padding = style.padding;
			if (!isVertical)
			{
				if (!StyleIsNone)
				{
					foreach (GUILayoutEntry child in entries)
					{
						RectOffset m = child.margin;
						float top = Mathf.Max(m.top, padding.top);
						PlaceAcross(child, y + top, height - Mathf.Max(m.bottom, padding.bottom) - top, false);
					}
				}
				else
				{
					float outerY = y - m_Margin.top;
					float outerHeight = height + m_Margin.top + m_Margin.bottom;
					foreach (GUILayoutEntry child in entries)
					{
						RectOffset m = child.margin;
						PlaceAcross(child, outerY + m.top, outerHeight - (m.top + m.bottom), false);
					}
				}
				return;
			}
			if (!StyleIsNone)
			{
				float topPad = padding.top, bottomPad = padding.bottom;
				topPad = Mathf.Max(topPad, entries[0].margin.top);
				bottomPad = Mathf.Max(bottomPad, entries[entries.Count - 1].margin.bottom);
				y += topPad;
				height -= bottomPad + topPad;
			}
			float available = height - spacing * (entries.Count - 1);
			float t = 0;
			if (m_ChildMinHeight != m_ChildMaxHeight)
				t = Mathf.Clamp((available - m_ChildMinHeight) / (m_ChildMaxHeight - m_ChildMinHeight), 0, 1);
			float extra = 0;
			if (available > m_ChildMaxHeight && m_StretchableCountY > 0)
				extra = (available - m_ChildMaxHeight) / m_StretchableCountY;
			int lastBottom = 0;
			bool first = true;
			foreach (GUILayoutEntry child in entries)
			{
				float h = child.minHeight + (child.maxHeight - child.minHeight) * t + extra * child.stretchHeight;
				if (!IsSpace(child))
				{
					int top = child.margin.top;
					if (first)
					{
						top = 0;
						first = false;
					}
					y += Mathf.Max(lastBottom, top);
					lastBottom = child.margin.bottom;
				}
				child.SetVertical(RoundEven(y), RoundEven(h));
				y += h + spacing;
			}
		}

		// A child that stretches takes the whole size across the group's
		// axis; any other is clamped to its own minimum and maximum.
		static void PlaceAcross(GUILayoutEntry child, float position, float size, bool horizontal)
		{
			if (horizontal)
			{
				if (child.stretchWidth != 0)
					child.SetHorizontal(position, size);
				else
					child.SetHorizontal(position, ClampLowerFirst(size, child.minWidth, child.maxWidth));
			}
			else
			{
				if (child.stretchHeight != 0)
					child.SetVertical(position, size);
				else
					child.SetVertical(position, ClampLowerFirst(size, child.minHeight, child.maxHeight));
			}
		}

		// Clamps testing the lower bound first: a minimum above the maximum wins.
		internal static float ClampLowerFirst(float value, float min, float max)
		{
			if (value < min)
				return min;
			if (value > max)
				return max;
			return value;
		}

		public override string ToString()
		{
			int indent = s_Indent;
			StringBuilder text = new StringBuilder();
			text.Append(base.ToString()).Append(" [").Append(m_ChildMinHeight.ToString(CultureInfo.InvariantCulture)).Append("]\n");
			s_Indent += 4;
			foreach (GUILayoutEntry child in entries)
				text.Append(child.ToString()).Append("\n");
			text.Append(Indentation(indent)).Append("]");
			s_Indent -= 4;
			return text.ToString();
		}
	}
}
