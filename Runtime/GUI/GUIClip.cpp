/*
 * Keeps one global clip stack with the GUI matrix and its inverse. Begin starts each pass with a
 * root clip; Push, Pop and SetMatrix change the stack and then call Apply. Apply recomputes the
 * event's local mouse position, the delta and the inside flag, and for type 7 it also loads the
 * projection and the visible rectangle. Clip and Unclip convert between local and absolute
 * coordinates using the top clip.
 */
#include "Runtime/GUI/GUIClip.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The point goes in with z = 0, gets the perspective divide, and z is dropped.
Vector2f Apply2D(const Matrix4x4f& m, const Vector2f& p)
{
	Vector3f out;
	m.PerspectiveMultiplyPoint3(Vector3f(p.x, p.y, 0.0F), out);
	return Vector2f(out.x, out.y);
}

// Checks all 16 entries of the matrix.
bool IsFinite(const Matrix4x4f& m)
{
	for (int i = 0; i < 16; ++i)
	{
		if (!std::isfinite(m.GetPtr()[i]))
			return false;
	}
	return true;
}

std::string BalanceMessage(const char* what, int type)
{
	// The second letter picks the counterpart: "pushing" gives "You are pushing more GUIClips than
	// you are popping", and "popping" gives the reverse.
	return std::string("GUI Error: You are ") + what + " more GUIClips than you are " + (what[1] == 'u' ? "popping" : "pushing") +
		". Make sure they are balanced (type:" + std::to_string(type) + ")";
}
}

GUIClipGlobals& GetGUIClipGlobals()
{
	static GUIClipGlobals globals;
	return globals;
}

void GUIClip::Begin(InputEvent& event, int type)
{
	GUIClipGlobals& g = GetGUIClipGlobals();
	g.m_AbsoluteMousePosition = event.mousePosition;
	// The previous absolute position is rebuilt from the delta, so CalculateMouseValues can take
	// the delta again in local space.
	g.m_AbsoluteLastMousePosition = event.mousePosition - event.delta;
	g.m_GUIClips.clear();
	g.m_Matrix.SetIdentity();
	g.m_InverseMatrix.SetIdentity();
	// The root rectangle spans -10000 to 30000 on each axis. With a GUI scroll of (0, 0), its
	// corner (-10000, -10000) plus its scroll offset (10000, 10000) puts the local origin at
	// absolute (0, 0).
	g.m_GUIClips.push_back(GUIClip(Rectf(-10000.0F, -10000.0F, 40000.0F, 40000.0F), g.m_AbsoluteGUIScroll + Vector2f(10000.0F, 10000.0F),
		Vector2f(0.0F, 0.0F), g.m_AbsoluteGUIScroll));
	Apply(event, type);
}

void GUIClip::End(int type)
{
	std::vector<GUIClip>& clips = GetGUIClipGlobals().m_GUIClips;
	// A lone root clip is the balanced case. For types 11 and 12 the top is popped without any
	// check.
	if (clips.size() == 1 || type == 11 || type == 12)
	{
		if (!clips.empty())
			clips.pop_back();
		return;
	}
	if (clips.empty())
	{
		ErrorString(BalanceMessage("popping", type));
		return;
	}
	// Two or more clips means unmatched pushes; only one clip is popped here.
	ErrorString(BalanceMessage("pushing", type));
	clips.pop_back();
}

void GUIClip::EndThroughException()
{
	GetGUIClipGlobals().m_GUIClips.clear();
}

void GUIClip::Push(InputEvent& event, int type, const Rectf& screenRect, Vector2f scrollOffset, const Vector2f& renderOffset, bool resetOffset)
{
	std::vector<GUIClip>& clips = GetGUIClipGlobals().m_GUIClips;
	if (clips.empty())
	{
		// Push needs the root clip from Begin.
		ErrorString("GUIClip pushing empty stack not allowed.");
		return;
	}
	const GUIClip& parent = clips.back();
	// The new rectangle is placed relative to the parent's local origin: the parent's corner plus
	// its scroll offset.
	float left = screenRect.x + parent.rect.x + parent.scrollOffset.x;
	float top = screenRect.y + parent.rect.y + parent.scrollOffset.y;
	float right = left + screenRect.width;
	float bottom = top + screenRect.height;
	// The content keeps its place when the rectangle is cut on the left or top.
	if (left < parent.rect.x)
	{
		// For example, with a parent at x = 100, no scroll and screenRect.x = -20, left is 80. It
		// is moved to 100 and the scroll offset gets -20, so the content still starts at 80.
		scrollOffset.x += left - parent.rect.x;
		left = parent.rect.x;
	}
	if (top < parent.rect.y)
	{
		scrollOffset.y += top - parent.rect.y;
		top = parent.rect.y;
	}
	right = std::min(right, parent.rect.x + parent.rect.width);
	bottom = std::min(bottom, parent.rect.y + parent.rect.height);
	// A rectangle lying wholly outside its parent shrinks to zero width or height rather than
	// going negative.
	if (left >= right)
		right = left;
	if (top >= bottom)
		bottom = top;
	// With resetOffset, drawing is placed from the new clip's local origin plus renderOffset;
	// otherwise it keeps the parent's render offset.
	const Vector2f render = resetOffset ? Vector2f(left + scrollOffset.x + renderOffset.x, top + scrollOffset.y + renderOffset.y) : parent.renderOffset;
	// The global scroll offset adds this clip's scroll to the parent's running total.
	const GUIClip clip(Rectf(left, top, right - left, bottom - top), scrollOffset, render, parent.globalScrollOffset + scrollOffset);
	clips.push_back(clip);
	Apply(event, type);
}

void GUIClip::Pop(InputEvent& event, int type)
{
	std::vector<GUIClip>& clips = GetGUIClipGlobals().m_GUIClips;
	// The root can only be removed by End or EndThroughException.
	if (clips.size() <= 1)
	{
		ErrorString("Invalid GUIClip stack popping");
		return;
	}
	clips.pop_back();
	Apply(event, type);
}

void GUIClip::Reapply(InputEvent& event, int type)
{
	if (!GetGUIClipGlobals().m_GUIClips.empty())
		Apply(event, type);
}

void GUIClip::SetMatrix(InputEvent& event, int type, const Matrix4x4f& matrix)
{
	GUIClipGlobals& g = GetGUIClipGlobals();
	Matrix4x4f inverse;
	// A matrix holding NaN or infinity "inverts" into more of them: refused
	// like a singular one.
	if (!IsFinite(matrix) || !InvertMatrix4x4_Full(matrix.GetPtr(), inverse.GetPtr()) || !IsFinite(inverse))
	{
		ErrorString("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you scale by 0 on Z-axis?");
		return;
	}
	// Both are stored together, so Clip and Unclip stay exact inverses of each other.
	g.m_Matrix = matrix;
	g.m_InverseMatrix = inverse;
	Reapply(event, type);
}

const Matrix4x4f& GUIClip::GetMatrix()
{
	return GetGUIClipGlobals().m_Matrix;
}

Vector2f GUIClip::Unclip(const Vector2f& point)
{
	const GUIClipGlobals& g = GetGUIClipGlobals();
	if (g.m_GUIClips.empty())
		return Vector2f(0.0F, 0.0F);
	const GUIClip& c = g.m_GUIClips.back();
	// The GUI matrix is applied first, then the clip's origin is added. Clip undoes this in the
	// reverse order.
	return Vector2f(c.rect.x, c.rect.y) + c.scrollOffset + Apply2D(g.m_Matrix, point);
}

Vector2f GUIClip::Clip(const Vector2f& point)
{
	const GUIClipGlobals& g = GetGUIClipGlobals();
	if (g.m_GUIClips.empty())
		return Vector2f(0.0F, 0.0F);
	const GUIClip& c = g.m_GUIClips.back();
	return Apply2D(g.m_InverseMatrix, point) - c.scrollOffset - Vector2f(c.rect.x, c.rect.y);
}

Rectf GUIClip::Unclip(const Rectf& rect)
{
	const GUIClipGlobals& g = GetGUIClipGlobals();
	if (g.m_GUIClips.empty())
		return Rectf();
	const GUIClip& c = g.m_GUIClips.back();
	return Rectf(rect.x + c.scrollOffset.x + c.rect.x, rect.y + c.scrollOffset.y + c.rect.y, rect.width, rect.height);
}

Rectf GUIClip::Clip(const Rectf& rect)
{
	const GUIClipGlobals& g = GetGUIClipGlobals();
	if (g.m_GUIClips.empty())
		return Rectf();
	const GUIClip& c = g.m_GUIClips.back();
	// Subtracts the running total of scroll offsets, not the top clip's own offset.
	return Rectf(rect.x - c.globalScrollOffset.x - c.rect.x, rect.y - c.globalScrollOffset.y - c.rect.y, rect.width, rect.height);
}

Rectf GUIClip::GetVisibleRect()
{
	return GetGUIClipGlobals().m_VisibleRect;
}

bool GUIClip::GetEnabled()
{
	return GetGUIClipGlobals().m_Enabled;
}

void GUIClip::SetEnabled(bool enabled)
{
	GetGUIClipGlobals().m_Enabled = enabled;
}

Vector2f GUIClip::GetAbsoluteMousePosition()
{
	return GetGUIClipGlobals().m_AbsoluteMousePosition;
}

void GUIClip::SetAbsoluteMousePosition(const Vector2f& position)
{
	GetGUIClipGlobals().m_AbsoluteMousePosition = position;
}

void GUIClip::SetAbsoluteGUIScroll(const Vector2f& scroll)
{
	GetGUIClipGlobals().m_AbsoluteGUIScroll = scroll;
}

void GUIClip::CalculateMouseValues(InputEvent& event, int type)
{
	GUIClipGlobals& g = GetGUIClipGlobals();
	if (g.m_GUIClips.empty())
		return;
	const GUIClip& c = g.m_GUIClips.back();
	// The event's mouse position is replaced with the local position.
	event.mousePosition = Clip(g.m_AbsoluteMousePosition);
	const Vector2f absolute = Apply2D(g.m_InverseMatrix, g.m_AbsoluteMousePosition);
	// The inside test runs in pre-matrix absolute space and is half-open, so the right and bottom
	// edges count as outside. It overwrites any SetEnabled value on every Apply.
	g.m_Enabled = absolute.x >= c.rect.x && absolute.x < c.rect.x + c.rect.width && absolute.y >= c.rect.y && absolute.y < c.rect.y + c.rect.height;
	// For type 6 the event's delta is left as it was.
	if (type != 6)
		event.delta = event.mousePosition - Clip(g.m_AbsoluteLastMousePosition);
}

void GUIClip::Apply(InputEvent& event, int type)
{
	CalculateMouseValues(event, type);
	GUIClipGlobals& g = GetGUIClipGlobals();
	// Only type 7 goes on to set up drawing.
	if (type != 7 || g.m_GUIClips.empty())
		return;
	const GUIClip& c = g.m_GUIClips.back();
	const float w = std::max(c.rect.width, 0.0F), h = std::max(c.rect.height, 0.0F);
	// The clip's corner relative to its render offset, rounded half away from zero.
	const Vector2f o(RoundHalfAwayFromZero(c.rect.x - c.renderOffset.x), RoundHalfAwayFromZero(c.rect.y - c.renderOffset.y));
	const float W = RoundHalfAwayFromZero(w), H = RoundHalfAwayFromZero(h);
	ScreenManager& screen = GetScreenManager();
	const float screenWidth = static_cast<float>(screen.GetWidth()), screenHeight = static_cast<float>(screen.GetHeight());
	// Scales by the clip's rounded size over the screen size on each axis.
	const Vector3f s(W / screenWidth, H / screenHeight, 1.0F);
	const Vector2f p = Apply2D(g.m_Matrix, o);
	Matrix4x4f m2;
	m2.SetTranslate(Vector3f(p.x * s.x, p.y * s.y, 0.0F));
	m2.Scale(s);
	// The viewport always covers the whole screen.
	GetGfxDevice().SetViewport(0, 0, screen.GetWidth(), screen.GetHeight());
	// The clip's visible area in local coordinates starts at minus the scroll offset. For the root
	// clip with no GUI scroll, that is (-10000, -10000) with size 40000.
	g.m_VisibleRect = Rectf(-c.scrollOffset.x, -c.scrollOffset.y, c.rect.width, c.rect.height);
	GUIStyle::SetGUIClipRect(g.m_VisibleRect);
	const Vector2f q = Apply2D(g.m_Matrix, Vector2f(-c.scrollOffset.x, -c.scrollOffset.y));
	const float left = q.x * s.x, top = q.y * s.y;
	const float right = left + RoundHalfAwayFromZero(c.rect.width), bottom = top + RoundHalfAwayFromZero(c.rect.height);
	// The pixel rectangle starts at the clip's matrix-mapped corner, scaled by s, and its size is
	// the rounded clip size.
	LoadPixelMatrix(left, right, bottom, top, m2 * g.m_Matrix);
}

void GUIClip::LoadPixelMatrix(float left, float right, float bottom, float top, const Matrix4x4f& m)
{
	Matrix4x4f pixel;
	// The rectangle is built from left and bottom, with height top minus bottom.
	CalcPixelMatrix(Rectf(left, bottom, right - left, top - bottom), pixel);
	Matrix4x4f projection = pixel * m;
	ApplyTexelOffsetsToPixelMatrix(true, projection);
	GfxDevice& device = GetGfxDevice();
	device.SetProjectionMatrix(projection.GetPtr(), true);
	// The model-view is identity, so vertices pass only through the projection loaded above.
	device.SetIdentityMatrix();
}
