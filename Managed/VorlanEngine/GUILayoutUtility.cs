using System;
using System.Collections;
using System.Collections.Generic;

namespace VorlanEngine
{
	// Owns the layout trees of automatic layout: one cache per script and one
	// per GUI window, each with the root group of its last layout event.
	// Every layout event builds a fresh tree, the other events see it with
	// the rectangles the layout gave it.
	public partial class GUILayoutUtility
	{
		internal sealed class LayoutCache
		{
			internal GUILayoutGroup topLevel = new GUILayoutGroup();
			internal Stack layoutGroups = new Stack();
			internal GUILayoutGroup windows = new GUILayoutGroup();

			internal LayoutCache()
			{
				layoutGroups.Push(topLevel);
			}
		}

		internal static readonly Dictionary<int, LayoutCache> s_StoredLayouts = new Dictionary<int, LayoutCache>();
		static readonly Dictionary<int, LayoutCache> s_StoredWindows = new Dictionary<int, LayoutCache>();
		internal static GUILayoutGroup s_TopLevel;
		internal static Stack s_LayoutGroups = new Stack();
		internal static GUILayoutGroup s_Windows;
		static readonly GUIStyle s_SpaceStyle = new GUIStyle();

		// Scripts and windows have separate tables: they may share a number.
		internal static LayoutCache SelectIDList(int instanceID, bool isWindow)
		{
			Dictionary<int, LayoutCache> table = isWindow ? s_StoredWindows : s_StoredLayouts;
			LayoutCache cache;
			if (!table.TryGetValue(instanceID, out cache))
			{
				cache = new LayoutCache();
				table.Add(instanceID, cache);
			}
			s_TopLevel = cache.topLevel;
			s_LayoutGroups = cache.layoutGroups;
			s_Windows = cache.windows;
			return cache;
		}

		// Drops the layout cache of a script instance that was destroyed.
		// Windows keep theirs: their IDs are the scripts' own numbers, shared
		// by whichever script declares the window.
		internal static void ForgetScript(int instanceID)
		{
			s_StoredLayouts.Remove(instanceID);
		}

		internal static void Begin(int instanceID)
		{
			LayoutCache cache = SelectIDList(instanceID, false);
			if (Event.current.type == EventType.Layout)
				FreshTree(cache, null, null);
		}

		internal static void BeginWindow(int windowID, GUIStyle style, GUILayoutOption[] options)
		{
			LayoutCache cache = SelectIDList(windowID, true);
			if (Event.current.type == EventType.Layout)
				FreshTree(cache, style, options);
		}

		static void FreshTree(LayoutCache cache, GUIStyle style, GUILayoutOption[] options)
		{
			cache.topLevel = s_TopLevel = new GUILayoutGroup();
			if (style != null)
			{
				s_TopLevel.style = style;
				if (options != null)
					s_TopLevel.ApplyOptions(options);
			}
			cache.layoutGroups.Clear();
			cache.layoutGroups.Push(s_TopLevel);
			cache.windows = s_Windows = new GUILayoutGroup();
		}

		internal static void Layout()
		{
			if (Event.current.type == EventType.Layout)
				LayoutCurrentCache();
		}

		internal static void LayoutCurrentCache()
		{
			if (s_TopLevel.windowID == -1)
			{
				s_TopLevel.CalcWidth();
				s_TopLevel.SetHorizontal(0, Mathf.Min(Screen.width, s_TopLevel.maxWidth));
				s_TopLevel.CalcHeight();
				s_TopLevel.SetVertical(0, Mathf.Min(Screen.height, s_TopLevel.maxHeight));
			}
			else
			{
				LayoutSingleGroup(s_TopLevel);
			}
			LayoutFreeGroup(s_Windows);
		}

		internal static void LayoutFreeGroup(GUILayoutGroup group)
		{
			foreach (GUILayoutEntry child in group.entries)
				LayoutSingleGroup((GUILayoutGroup)child);
		}

		// A free-standing group keeps its position; its size is its own
		// maximum within the sizes its options gave it. A window's group is
		// placed over its window's rectangle and moves the window when the
		// two differ; a group whose window is gone is left unplaced.
		internal static void LayoutSingleGroup(GUILayoutGroup group)
		{
			if (group.isWindow)
			{
				GUI._Window window = GUI._Window.Get(group.windowID);
				if (window == null)
					return;
				group.CalcWidth();
				group.SetHorizontal(window.rect.x, GUILayoutGroup.ClampLowerFirst(window.rect.width, group.minWidth, group.maxWidth));
				group.CalcHeight();
				group.SetVertical(window.rect.y, GUILayoutGroup.ClampLowerFirst(window.rect.height, group.minHeight, group.maxHeight));
				Rect r = group.rect;
				if (r.x != window.rect.x || r.y != window.rect.y || r.width != window.rect.width || r.height != window.rect.height)
				{
					window.rect = r;
					window.moved = true;
				}
				return;
			}
			float oldMin = group.minWidth, oldMax = group.maxWidth;
			group.CalcWidth();
			group.SetHorizontal(group.rect.x, GUILayoutGroup.ClampLowerFirst(group.maxWidth, oldMin, oldMax));
			oldMin = group.minHeight;
			oldMax = group.maxHeight;
			group.CalcHeight();
			group.SetVertical(group.rect.y, GUILayoutGroup.ClampLowerFirst(group.maxHeight, oldMin, oldMax));
		}

		// The style that marks a child as a space; it never stretches in width.
		internal static GUIStyle spaceStyle
		{
			get
			{
				s_SpaceStyle.stretchWidth = false;
				return s_SpaceStyle;
			}
		}
	}
}
