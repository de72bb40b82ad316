#pragma once
// The GUI clip stack. Every GUI control draws and hit-tests in the
// coordinates of the innermost clip: a screen rectangle (cut to its
// parent's) with an offset for scrolled content. Each GUI pass rebuilds the
// stack from a root clip; every change recomputes the event's local mouse
// position and delta and whether the mouse lies inside the clip, and in a
// repaint loads the projection that maps local GUI coordinates (through the
// GUI matrix) to the screen and hands the visible rectangle to the style
// drawing. Main thread only.
#include <vector>

#include "Runtime/Geometry/Rect.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"

struct InputEvent;

struct GUIClip
{
	GUIClip() {}
	GUIClip(const Rectf& inRect, const Vector2f& inScrollOffset, const Vector2f& inRenderOffset, const Vector2f& inGlobalScrollOffset)
		: rect(inRect), scrollOffset(inScrollOffset), globalScrollOffset(inGlobalScrollOffset), renderOffset(inRenderOffset)
	{
	}

	Rectf rect;                  // absolute (pre-matrix), cut to the parent's
	Vector2f scrollOffset;       // rect corner to local origin
	Vector2f globalScrollOffset; // the scroll offsets down the stack
	Vector2f renderOffset;       // origin drawing of this clip is placed from

	// The operations on the one stack (GetGUIClipGlobals), taking the event
	// being handled and its type as the managed side passes it.
	static void Begin(InputEvent& event, int type);
	static void End(int type);
	static void EndThroughException();
	static void Push(InputEvent& event, int type, const Rectf& screenRect, Vector2f scrollOffset, const Vector2f& renderOffset, bool resetOffset);
	static void Pop(InputEvent& event, int type);
	static void Reapply(InputEvent& event, int type);
	static void SetMatrix(InputEvent& event, int type, const Matrix4x4f& matrix);
	static const Matrix4x4f& GetMatrix();

	// Local to absolute and back (zeros on an empty stack); points go
	// through the GUI matrix, rectangles do not.
	static Vector2f Unclip(const Vector2f& point);
	static Vector2f Clip(const Vector2f& point);
	static Rectf Unclip(const Rectf& rect);
	static Rectf Clip(const Rectf& rect);

	static Rectf GetVisibleRect();
	static bool GetEnabled();
	static void SetEnabled(bool enabled);
	static Vector2f GetAbsoluteMousePosition();
	static void SetAbsoluteMousePosition(const Vector2f& position);
	static void SetAbsoluteGUIScroll(const Vector2f& scroll);

	// The event's local mouse values, then (in a repaint) the projection.
	static void Apply(InputEvent& event, int type);
	static void CalculateMouseValues(InputEvent& event, int type);
	// Loads the pixel projection of the rectangle times m, with an identity
	// model-view.
	static void LoadPixelMatrix(float left, float right, float bottom, float top, const Matrix4x4f& m);
};

struct GUIClipGlobals
{
	std::vector<GUIClip> m_GUIClips; // the last is the current clip
	Matrix4x4f m_Matrix;
	Matrix4x4f m_InverseMatrix;
	Vector2f m_AbsoluteMousePosition;
	Vector2f m_AbsoluteLastMousePosition;
	Vector2f m_AbsoluteGUIScroll;
	Rectf m_VisibleRect;
	bool m_Enabled = true;
};

GUIClipGlobals& GetGUIClipGlobals();
