#pragma once
// The native GUI style: how one kind of control looks (a background image
// per interaction state with borders that keep their pixel size, a text
// colour per state, the font, insets, content placement, wrapping and
// clipping, fixed sizes) and all drawing and measuring done from it. The
// managed style pushes every change into its record at once. Backgrounds
// are drawn as screen quads and text from the cached GUI text layouts, both
// masked outside the visible rectangle of the current GUI clip by a small
// alpha texture. Rectangles are in local GUI pixels, y down.
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Filters/Misc/UTF16String.h"
#include "Runtime/Geometry/Color.h"
#include "Runtime/Geometry/Rect.h"
#include "Runtime/Math/Vector2.h"

class Font;
class Texture;
class Texture2D;
class TextMeshGenerator2;
namespace Vorlan
{
class Material;
}

struct GUIStyleState
{
	PPtr<Texture2D> background;
	ColorRGBAf textColor = ColorRGBAf(0.0F, 0.0F, 0.0F, 1.0F);
};

struct RectOffset
{
	int left = 0;
	int right = 0;
	int top = 0;
	int bottom = 0;

	// The sums in floating point: stored offsets may be any ints, whose
	// sum would overflow.
	float Horizontal() const { return static_cast<float>(left) + static_cast<float>(right); }
	float Vertical() const { return static_cast<float>(top) + static_cast<float>(bottom); }

	// The rectangle grown by the offsets.
	Rectf Add(const Rectf& r) const
	{
		return Rectf(r.x - left, r.y - top, r.width + left + right, r.height + top + bottom);
	}
	// The rectangle shrunk by the offsets.
	Rectf Remove(const Rectf& r) const
	{
		return Rectf(r.x + left, r.y + top, r.width - left - right, r.height - top - bottom);
	}
};

// Where a style places its image relative to its text.
enum ImagePosition
{
	kImageLeft = 0,
	kImageAbove = 1,
	kImageOnly = 2,
	kTextOnly = 3,
};

class GUIStyle
{
public:
	// Every state without background, black text; offsets 0; no font.
	GUIStyle();

	GUIStyleState m_Normal, m_Hover, m_Active, m_Focused, m_OnNormal, m_OnHover, m_OnActive, m_OnFocused;
	RectOffset m_Border;
	RectOffset m_Margin;
	RectOffset m_Padding;
	RectOffset m_Overflow;
	PPtr<Font> m_Font;
	int m_Alignment = 0;
	bool m_WordWrap = false;
	int m_Clipping = 0;
	int m_ImagePosition = kImageLeft;
	Vector2f m_ContentOffset;
	float m_FixedWidth = 0.0F;
	float m_FixedHeight = 0.0F;

	void Draw(const Rectf& rect, const UTF16String& text, Texture* image, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
	void DrawWithTextSelection(const Rectf& rect, const UTF16String& text, Texture* image, bool isHover, bool isActive, bool on, bool hasKeyboardFocus,
		int firstSelectedCharacter, int lastSelectedCharacter, const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor);
	void DrawBackground(const Rectf& rect, const GUIStyleState* state);
	void DrawContent(const Rectf& rect, const UTF16String& text, Texture* image, const GUIStyleState* state);
	void DrawTextSelection(const Rectf& rect, const UTF16String& text, Texture* image, int first, int last, const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor);
	void RenderText(const Rectf& rect, TextMeshGenerator2& generator, const ColorRGBAf& color);

	// The state drawn for the interaction flags (one with a background).
	const GUIStyleState* GetGuiStyleState(bool isHover, bool isActive, bool on, bool hasKeyboardFocus) const;
	// Fixed sizes in place of the rectangle's.
	Rectf ClampRect(const Rectf& rect) const;

	// Where DrawContent puts the image and the text (a width of 0: not
	// drawn), the text already moved 1 pixel left.
	struct ContentLayout
	{
		Rectf imageRect;
		Rectf textRect;
		Vector2f total;
		TextMeshGenerator2* generator = nullptr;
	};
	ContentLayout LayoutContent(const Rectf& rect, const UTF16String& text, Texture* image);

	Vector2f CalcSize(const UTF16String& text, Texture* image);
	float CalcHeight(const UTF16String& text, Texture* image, float width);
	void CalcMinMaxWidth(const UTF16String& text, Texture* image, float* minWidth, float* maxWidth);
	float GetLineHeight();
	Vector2f GetCursorPixelPosition(const Rectf& rect, const UTF16String& text, Texture* image, int index);
	int GetCursorStringIndex(const Rectf& rect, const UTF16String& text, Texture* image, const Vector2f& position);
	// The text's layout for the rectangle (null for ImageOnly or without any
	// font).
	TextMeshGenerator2* GetGenerator(const Rectf& rect, const UTF16String& text, Texture* image);
	// The selection's rectangles (one for a cursor) in local pixels, with
	// content the padded rectangle as the selection sees it.
	void CalcSelectionRects(const Rectf& rect, const UTF16String& text, Texture* image, int first, int last, const Rectf& content, std::vector<Rectf>& rects);

	// The drawing globals.
	static void SetColor(const ColorRGBAf& color) { s_GUIColor = color; }
	static void SetBackgroundColor(const ColorRGBAf& color) { s_GUIBackgroundColor = color; }
	static void SetContentColor(const ColorRGBAf& color) { s_GUIContentColor = color; }
	static const ColorRGBAf& GetColor() { return s_GUIColor; }
	static const ColorRGBAf& GetBackgroundColor() { return s_GUIBackgroundColor; }
	static const ColorRGBAf& GetContentColor() { return s_GUIContentColor; }
	static void SetEnabled(bool enabled) { s_GUIEnabled = enabled; }
	static bool GetEnabled() { return s_GUIEnabled; }
	// Stores the visible rectangle and sets the global "_GUIClipTextureMatrix"
	// to map it onto texture coordinates 0.25-0.75 (the mask's visible
	// middle): u = 0.25 + (x - r.x) * 0.5 / r.width, v likewise in y.
	static void SetGUIClipRect(const Rectf& rect);
	static const Rectf& GetGUIClipRect() { return s_ClipRect; }
	// Null sets the built-in font (none when it cannot be loaded).
	static void SetDefaultFont(Font* font);
	static Font* GetDefaultFont();

private:
	// m_Font, else the default font.
	Font* GetCurrentFont() const;
	Vector2f ImageSize(Texture* image) const;

	static ColorRGBAf s_GUIColor;
	static ColorRGBAf s_GUIBackgroundColor;
	static ColorRGBAf s_GUIContentColor;
	static bool s_GUIEnabled;
	static Rectf s_ClipRect;
	static PPtr<Font> s_DefaultFont;
	static PPtr<Font> s_BuiltinFont;
};

// Draws a texture into a local GUI rectangle with borders, masked by the
// clip, with the GUI image material.
void DrawClippedTexture(const Rectf& rect, Texture* texture, float left, float right, float top, float bottom, const ColorRGBAf& color);
// The 4 x 4 alpha mask (0 on the outer ring, 255 inside), made once and
// bound as the global "_GUIClipTexture" with eye-linear texture-coordinate
// generation through "_GUIClipTextureMatrix".
Texture2D* GetGUIClipTexture();
// The GUI's image and text materials ("__GUI_SHADER_TEXTURECLIP"), made on
// first use.
Vorlan::Material* GetGUIMaterial();
Vorlan::Material* GetGUITextMaterial();
// Destroys the mask and the two materials (made again on next use), as when
// the graphics device they were uploaded to goes.
void CleanupGUIStyleGraphics();
