#pragma once
// The native GUI style drawing's globals that the clip stack feeds: the
// visible rectangle of the current clip, in local GUI coordinates, and the
// texture matrix that maps it onto the clip mask.
#include "Runtime/Geometry/Rect.h"

class GUIStyle
{
public:
	// Stores the visible rectangle and sets the global "_GUIClipTextureMatrix"
	// to map it onto texture coordinates 0.25-0.75 (the mask's visible
	// middle): u = 0.25 + (x - r.x) * 0.5 / r.width, v likewise in y.
	static void SetGUIClipRect(const Rectf& rect);
	static const Rectf& GetGUIClipRect() { return s_ClipRect; }

private:
	static Rectf s_ClipRect;
};
