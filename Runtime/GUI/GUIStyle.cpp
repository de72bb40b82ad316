/*
 * Draws GUI styles and measures their content. A style picks a state background from the hover,
 * active, on, focus and enabled flags and draws it. It then lays out its text and image inside the
 * padded rectangle by image position and alignment, and renders the text with a text-mesh
 * generator. All drawing uses two built-in materials whose shaders mask output with a 4x4 alpha
 * clip texture; SetGUIClipRect derives the texture's placement matrix from the clip rectangle.
 * Overflowing content in a clipping style narrows that rectangle while it draws, then restores it.
 * Static state holds the tints, the enabled flag, the clip rectangle and the fonts.
 */
#include "Runtime/GUI/GUIStyle.h"

#include <algorithm>
#include <cmath>

#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "External/duvaveviz/Library/TexEnv.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/Filters/Misc/TextMeshGenerator2.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/BuiltinMaterial.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"

// Tints multiplied into backgrounds, text and images; white leaves colours unchanged.
ColorRGBAf GUIStyle::s_GUIColor(1.0F, 1.0F, 1.0F, 1.0F);
ColorRGBAf GUIStyle::s_GUIBackgroundColor(1.0F, 1.0F, 1.0F, 1.0F);
ColorRGBAf GUIStyle::s_GUIContentColor(1.0F, 1.0F, 1.0F, 1.0F);
// When false, states fall back to normal, alpha is halved and selections are not drawn.
bool GUIStyle::s_GUIEnabled = true;
// The rectangle last given to SetGUIClipRect; narrowed clips restore it after drawing.
Rectf GUIStyle::s_ClipRect;
PPtr<Font> GUIStyle::s_DefaultFont;
PPtr<Font> GUIStyle::s_BuiltinFont;

namespace
{
// The pass state both GUI shaders share: unlit, no culling or depth, the
// vertex position, colour and texture coordinate.
const char* const kGUIState =
	"Lighting Off Cull Off ZWrite Off Fog { Mode Off } ZTest Always\n"
	"BindChannels { Bind \"Vertex\", vertex Bind \"Color\", color Bind \"TexCoord\", texcoord }\n";

// Images: vertex colour times texture, masked by the clip texture's alpha;
// without a second texture stage, in three passes through destination
// alpha.
std::string GUIShaderText(bool text)
{
	// Text takes its colour from the _Color constant and only the alpha of the font texture;
	// images multiply vertex colour by the texture.
	const std::string colour = text ? "Constant" : "primary * texture";
	const std::string alpha = text ? "Constant * texture alpha" : "primary * texture";
	const std::string constant = text ? " ConstantColor [_Color]" : "";
	// The first SubShader applies the clip mask in a second texture stage. In the fallback, the
	// passes write the content alpha, multiply it by the clip mask, then blend the colour by the
	// result.
	return std::string("Shader \"__GUI_SHADER_TEXTURECLIP\" {\n"
		"Properties { _MainTex (\"Texture\", 2D) = \"white\" {}") + (text ? " _Color (\"Color\", Color) = (1,1,1,1)" : "") + " }\n"
		"SubShader {\n" + kGUIState + "Blend SrcAlpha OneMinusSrcAlpha\n"
		"Pass {\n"
		"SetTexture [_MainTex] {" + constant + " combine " + colour + ", " + alpha + " }\n"
		"SetTexture [_GUIClipTexture] { combine previous, previous * texture alpha }\n"
		"}\n}\n"
		"SubShader {\n" + kGUIState +
		"Pass { ColorMask A SetTexture [_MainTex] {" + constant + " combine " + colour + ", " + alpha + " } }\n"
		"Pass { ColorMask A Blend DstAlpha Zero SetTexture [_GUIClipTexture] { combine texture, texture alpha } }\n"
		"Pass { ColorMask RGB Blend DstAlpha OneMinusDstAlpha SetTexture [_MainTex] {" + constant + " combine " + colour + ", " + alpha + " } }\n"
		"}\n}\n";
}

BuiltinMaterial gGUIMaterial;
BuiltinMaterial gGUITextMaterial;
// Instance ID of the clip texture: 0 until it is made, and 0 again after CleanupGUIStyleGraphics.
int gClipTextureID = 0;

// The material draws through the clip texture, which is made first.
Vorlan::Material* MaterialFor(BuiltinMaterial& owner, bool text)
{
	return owner.Get([text] {
		// Making the texture also binds it as _GUIClipTexture on the global sheet the shader
		// reads.
		GetGUIClipTexture();
		return GUIShaderText(text);
	});
}

ColorRGBAf Multiply(const ColorRGBAf& a, const ColorRGBAf& b)
{
	return ColorRGBAf(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

ColorRGBA32 Packed(const ColorRGBAf& color)
{
	// Converts to the packed 32-bit colour DrawGUITexture takes.
	ColorRGBA32 packed;
	packed.Set(color);
	return packed;
}

bool IsFiniteRect(const Rectf& r)
{
	// NaN or infinite coordinates fail the check.
	return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

float Round(float value)
{
	return RoundHalfAwayFromZero(value);
}

// The alignment's horizontal and vertical factors.
Vector2f AlignmentFactors(int alignment)
{
	// Out-of-range alignments behave like 0, with factors (0, 0).
	if (alignment < 0 || alignment > 8)
		return Vector2f(0.0F, 0.0F);
	// Alignments 0 to 8 form a 3x3 grid, column alignment % 3 and row alignment / 3, each times
	// 0.5. Example: 5 gives (1, 0.5) and 4 gives (0.5, 0.5).
	return Vector2f(static_cast<float>(alignment % 3) * 0.5F, static_cast<float>(alignment / 3) * 0.5F);
}

float Clamp01(float value)
{
	return std::max(0.0F, std::min(value, 1.0F));
}
}

Texture2D* GetGUIClipTexture()
{
	// Reuses the texture while its object exists; otherwise a new one is made and its ID kept.
	if (Texture2D* texture = static_cast<Texture2D*>(Object::IDToPointer(gClipTextureID)))
		return texture;
	Texture2D* texture = static_cast<Texture2D*>(Object::Produce(ClassID::kTexture2D));
	texture->SetHideFlags(13);
	texture->InitTexture(4, 4, kTexFormatAlpha8, 0, 1);
	UInt8* texels = texture->GetRawImageData();
	// Texels with x and y in 1..2 are 255 and the ring around them is 0. The opaque middle covers
	// 0.25 to 0.75 of the texture, and with nearest filtering and clamping anything outside
	// samples a zero-alpha texel.
	for (int y = 0; y < 4; ++y)
	{
		for (int x = 0; x < 4; ++x)
			texels[4 * y + x] = x >= 1 && x <= 2 && y >= 1 && y <= 2 ? 255 : 0;
	}
	texture->UpdateImageData();
	texture->SetFilterMode(kTexFilterNearest);
	texture->SetWrapMode(kTexWrapClamp);
	gClipTextureID = texture->GetInstanceID();
	// Without the scene's global sheet the texture is made but not bound.
	if (DuvaveViz::GlobalPropertySheet* sheet = DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetScene))
	{
		static const DuvaveViz::FastPropertyName kClipTexture("_GUIClipTexture");
		sheet->SetTexture(kClipTexture, texture);
		if (DuvaveViz::TexEnv* env = sheet->GetTexEnv(kClipTexture))
		{
			// Eye-linear texgen turns vertex positions into clip-texture coordinates through
			// _GUIClipTextureMatrix, which SetGUIClipRect sets.
			env->SetTexGen(kTexGenEyeLinear);
			env->matrixName = DuvaveViz::FastPropertyName("_GUIClipTextureMatrix");
		}
	}
	return texture;
}

Vorlan::Material* GetGUIMaterial()
{
	return MaterialFor(gGUIMaterial, false);
}

Vorlan::Material* GetGUITextMaterial()
{
	return MaterialFor(gGUITextMaterial, true);
}

void CleanupGUIStyleGraphics()
{
	// Each material was made with a shader of its own, which goes with it.
	gGUIMaterial.Destroy();
	gGUITextMaterial.Destroy();
	if (Object* texture = Object::IDToPointer(gClipTextureID))
		DestroyObject(texture);
	// The next GetGUIClipTexture makes and binds a fresh texture.
	gClipTextureID = 0;
}

void DrawClippedTexture(const Rectf& rect, Texture* texture, float left, float right, float top, float bottom, const ColorRGBAf& color)
{
	Vorlan::Material* material = GetGUIMaterial();
	// Border widths are truncated toward zero to whole pixels.
	DrawGUITexture(rect, texture, static_cast<int>(left), static_cast<int>(right), static_cast<int>(top), static_cast<int>(bottom), Packed(color), material);
}

GUIStyle::GUIStyle()
	: m_ContentOffset(0.0F, 0.0F)
{
}

void GUIStyle::SetGUIClipRect(const Rectf& rect)
{
	// Stored even without a global sheet, so later restores still see it.
	s_ClipRect = rect;
	DuvaveViz::GlobalPropertySheet* sheet = DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetScene);
	if (sheet == nullptr)
		return;
	Matrix4x4f matrix;
	matrix.SetIdentity();
	// Maps rect.x..rect.x+width to 0.25..0.75, the opaque middle of the clip texture, and likewise
	// for y. Example: x 20, width 100 gives sx 0.005, so x 20 maps to 0.25 and x 120 to 0.75.
	const float sx = 0.5F / rect.width, sy = 0.5F / rect.height;
	matrix.Get(0, 0) = sx;
	matrix.Get(0, 3) = 0.25F - rect.x * sx;
	matrix.Get(1, 1) = sy;
	matrix.Get(1, 3) = 0.25F - rect.y * sy;
	matrix.Get(2, 2) = 0.0F;
	matrix.Get(2, 3) = 1.0F;
	static const DuvaveViz::FastPropertyName kClipTextureMatrix("_GUIClipTextureMatrix");
	sheet->SetMatrix(kClipTextureMatrix, matrix);
}

void GUIStyle::SetDefaultFont(Font* font)
{
	// Null selects the builtin font.
	s_DefaultFont = font != nullptr ? font : GetBuiltinFont();
}

Font* GUIStyle::GetDefaultFont()
{
	return s_DefaultFont;
}

Font* GUIStyle::GetCurrentFont() const
{
	// A style without its own font uses the shared default.
	if (Font* font = m_Font)
		return font;
	return s_DefaultFont;
}

Rectf GUIStyle::ClampRect(const Rectf& rect) const
{
	// A fixed size of 0 means unfixed; the position is kept as given.
	return Rectf(rect.x, rect.y, m_FixedWidth != 0.0F ? m_FixedWidth : rect.width, m_FixedHeight != 0.0F ? m_FixedHeight : rect.height);
}

const GUIStyleState* GUIStyle::GetGuiStyleState(bool isHover, bool isActive, bool on, bool hasKeyboardFocus) const
{
	// A state counts only if it has a background texture.
	auto counts = [](const GUIStyleState& state) { return static_cast<Texture2D*>(state.background) != nullptr; };
	// With on set, the on-variants of hover, focus and active are considered instead.
	const GUIStyleState& hover = on ? m_OnHover : m_Hover;
	const GUIStyleState& focused = on ? m_OnFocused : m_Focused;
	const GUIStyleState& active = on ? m_OnActive : m_Active;
	// Later steps override earlier ones. Hover applies only while hovered. Focus applies with
	// keyboard focus, falling back to hover when it has no background, even if not hovered. Active
	// applies only while both hovered and active, and a disabled GUI forces normal.
	const GUIStyleState* candidate = isHover && counts(hover) ? &hover : nullptr;
	if (hasKeyboardFocus)
	{
		if (counts(focused))
			candidate = &focused;
		else if (counts(hover))
			candidate = &hover;
	}
	if (isActive && isHover && counts(active))
		candidate = &active;
	if (!s_GUIEnabled)
		candidate = &m_Normal;
	// Otherwise on-normal for an on style, then normal, which is returned even without a
	// background. A disabled on style shows on-normal when that has a background.
	if (candidate != nullptr && counts(*candidate) && (!on || s_GUIEnabled))
		return candidate;
	if (on && counts(m_OnNormal))
		return &m_OnNormal;
	return &m_Normal;
}

void GUIStyle::Draw(const Rectf& rect, const UTF16String& text, Texture* image, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
	// Indices of -1 draw no cursor or selection.
	DrawWithTextSelection(rect, text, image, isHover, isActive, on, hasKeyboardFocus, -1, -1, ColorRGBAf(), ColorRGBAf());
}

void GUIStyle::DrawWithTextSelection(const Rectf& rect, const UTF16String& text, Texture* image, bool isHover, bool isActive, bool on, bool hasKeyboardFocus,
	int first, int last, const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor)
{
	Rectf r = ClampRect(rect);
	// A rectangle that is not a number draws nothing.
	if (!IsFiniteRect(r))
		return;
	// Rounded after the fixed size is applied, so background, selection and content share one
	// pixel-aligned rectangle.
	r = Rectf(Round(r.x), Round(r.y), Round(r.width), Round(r.height));
	const GUIStyleState* state = GetGuiStyleState(isHover, isActive, on, hasKeyboardFocus);
	DrawBackground(r, state);
	// The selection is drawn before the content, so the text lies over it.
	if (hasKeyboardFocus && first >= 0)
		DrawTextSelection(r, text, image, first, last, cursorColor, selectionColor);
	DrawContent(r, text, image, state);
}

void GUIStyle::DrawBackground(const Rectf& rect, const GUIStyleState* state)
{
	Texture2D* background = state != nullptr ? static_cast<Texture2D*>(state->background) : nullptr;
	if (background == nullptr)
		return;
	// The GUI colour times the background tint; a disabled GUI halves the alpha.
	ColorRGBAf color = Multiply(s_GUIColor, s_GUIBackgroundColor);
	if (!s_GUIEnabled)
		color.a *= 0.5F;
	// The overflow margins enlarge the drawn rectangle beyond the layout rectangle.
	DrawClippedTexture(m_Overflow.Add(rect), background, static_cast<float>(m_Border.left), static_cast<float>(m_Border.right), static_cast<float>(m_Border.top),
		static_cast<float>(m_Border.bottom), color);
}

Vector2f GUIStyle::ImageSize(Texture* image) const
{
	// Text-only styles give the image no size.
	if (image == nullptr || m_ImagePosition == kTextOnly)
		return Vector2f(0.0F, 0.0F);
	return Vector2f(static_cast<float>(image->GetDataWidth()), static_cast<float>(image->GetDataHeight()));
}

GUIStyle::ContentLayout GUIStyle::LayoutContent(const Rectf& rect, const UTF16String& text, Texture* image)
{
	ContentLayout layout;
	const Rectf content = m_Padding.Remove(rect);
	// Looked up with the full rect; GetGenerator removes the padding itself for wrapping.
	layout.generator = GetGenerator(rect, text, image);
	Vector2f textSize(0.0F, 0.0F);
	if (m_ImagePosition != kImageOnly && text.length > 0 && layout.generator != nullptr)
		textSize = Vector2f(layout.generator->GetRect().width, layout.generator->GetRect().height);
	Vector2f imageSize = ImageSize(image);
	Vector2f total(0.0F, 0.0F);
	// Scales both image sides by s and rounds them; an image with zero width is left as it is.
	auto scaleImage = [&](float s) {
		if (imageSize.x == 0.0F)
			return;
		imageSize = Vector2f(Round(imageSize.x * s), Round(imageSize.y * s));
	};
	switch (m_ImagePosition)
	{
		case kImageLeft:
			// The image shrinks, never grows, to fit beside the text and within the content
			// height. Example: content 100x20, text 60 wide, image 32x32 gives min(40/32, 20/32) =
			// 0.625, so the image becomes 20x20.
			if (imageSize.x != 0.0F)
				scaleImage(Clamp01(std::min((content.width - textSize.x) / imageSize.x, content.height / imageSize.y)));
			total = Vector2f(imageSize.x + textSize.x, std::max(imageSize.y, textSize.y));
			break;
		case kImageAbove:
			// The image shrinks to fit in the height left below the text and within the width.
			if (imageSize.x != 0.0F)
				scaleImage(Clamp01(std::min((content.height - textSize.y) / imageSize.y, content.width / imageSize.x)));
			total = Vector2f(std::max(imageSize.x, textSize.x), imageSize.y + textSize.y);
			break;
		case kImageOnly:
			// The image shrinks to fit the content, never above its own size.
			if (imageSize.x != 0.0F)
				scaleImage(std::min(1.0F, std::min(content.width / imageSize.x, content.height / imageSize.y)));
			total = imageSize;
			break;
		case kTextOnly:
			total = textSize;
			break;
		default:
			break;
	}
	layout.total = total;
	const Vector2f factors = AlignmentFactors(m_Alignment);
	// Places the content block by the alignment factors plus the content offset. Example: content
	// x 10, width 100, total 40, factor 0.5 gives 10 + 0.5 * 60 = 40.
	const float x = Round(content.x + factors.x * (content.width - total.x) + m_ContentOffset.x);
	const float y = Round(content.y + factors.y * (content.height - total.y) + m_ContentOffset.y);
	switch (m_ImagePosition)
	{
		case kImageLeft:
			// Image and text are each centred vertically in the block; the text starts one pixel
			// right of the image.
			layout.imageRect = Rectf(x, y + (total.y - imageSize.y) * 0.5F, imageSize.x, imageSize.y);
			layout.textRect = Rectf(x + imageSize.x + 1.0F, y + (total.y - textSize.y) * 0.5F, textSize.x, textSize.y);
			break;
		case kImageAbove:
			// Image and text are each centred horizontally in the block, with the text below the
			// image.
			layout.imageRect = Rectf(Round(x + (total.x - imageSize.x) * 0.5F), y, imageSize.x, imageSize.y);
			layout.textRect = Rectf(Round(x + (total.x - textSize.x) * 0.5F), y + imageSize.y, textSize.x, textSize.y);
			break;
		case kImageOnly:
			layout.imageRect = Rectf(Round(x + (total.x - imageSize.x) * 0.5F), y, imageSize.x, imageSize.y);
			break;
		case kTextOnly:
			layout.textRect = Rectf(x, y, textSize.x, textSize.y);
			break;
		default:
			break;
	}
	// Applied to every layout, including an empty text rectangle.
	layout.textRect.x -= 1.0F;
	return layout;
}

void GUIStyle::DrawContent(const Rectf& rect, const UTF16String& text, Texture* image, const GUIStyleState* state)
{
	const ContentLayout layout = LayoutContent(rect, text, image);
	const Rectf content = m_Padding.Remove(rect);
	// Text colour is the state's text colour times the GUI and content tints; images take only the
	// tints.
	ColorRGBAf textColor = Multiply(Multiply(state != nullptr ? state->textColor : m_Normal.textColor, s_GUIColor), s_GUIContentColor);
	ColorRGBAf imageColor = Multiply(s_GUIColor, s_GUIContentColor);
	if (!s_GUIEnabled)
	{
		textColor.a *= 0.5F;
		imageColor.a *= 0.5F;
	}
	const Rectf remembered = s_ClipRect;
	bool clipped = false;
	// Only a clipping style whose content outgrows the padded rect narrows the clip. The new clip
	// is the padded rect shifted by the content offset and clamped to the current clip.
	if (m_Clipping != 0 && (layout.total.x > content.width || layout.total.y > content.height))
	{
		Rectf clip(content.x + m_ContentOffset.x, content.y + m_ContentOffset.y, content.width, content.height);
		clip.Clamp(remembered);
		SetGUIClipRect(clip);
		clipped = true;
	}
	// Text is skipped for a zero-width text rectangle or a missing generator.
	if (layout.textRect.width != 0.0F && layout.generator != nullptr)
		RenderText(layout.textRect, *layout.generator, textColor);
	if (layout.imageRect.width != 0.0F && image != nullptr)
		DrawClippedTexture(layout.imageRect, image, 0.0F, 0.0F, 0.0F, 0.0F, imageColor);
	// Puts back the previous clip so later drawing is not cut by this style's bounds.
	if (clipped)
		SetGUIClipRect(remembered);
}

TextMeshGenerator2* GUIStyle::GetGenerator(const Rectf& rect, const UTF16String& text, Texture* image)
{
	// Image-only styles render no text, so no generator is looked up.
	if (m_ImagePosition == kImageOnly)
		return nullptr;
	float wrapWidth = 0.0F;
	// Without word wrap the wrap width stays 0.
	if (m_WordWrap)
	{
		const Rectf content = m_Padding.Remove(rect);
		wrapWidth = content.width;
		// The image's width is taken off the wrap width, scaled as in LayoutContent's left case
		// but without the text width, which is what is being found.
		if (m_ImagePosition == kImageLeft && image != nullptr && image->GetDataWidth() > 0 && image->GetDataHeight() > 0)
		{
			const float iw = static_cast<float>(image->GetDataWidth()), ih = static_cast<float>(image->GetDataHeight());
			const float s = Clamp01(std::min(wrapWidth / iw, content.height / ih));
			wrapWidth -= Round(s * iw);
		}
	}
	return TextMeshGenerator2::Get(text, GetCurrentFont(), m_Alignment, wrapWidth, 16.0F);
}

void GUIStyle::RenderText(const Rectf& rect, TextMeshGenerator2& generator, const ColorRGBAf& color)
{
	// Tries the style's font, then the default font, then the builtin font, which is fetched once
	// and cached in s_BuiltinFont.
	Font* font = m_Font;
	if (font == nullptr)
		font = s_DefaultFont;
	if (font == nullptr)
	{
		font = s_BuiltinFont;
		if (font == nullptr)
		{
			font = GetBuiltinFont();
			s_BuiltinFont = font;
		}
		if (font == nullptr || static_cast<Vorlan::Material*>(font->GetMaterial()) == nullptr)
		{
			// A font without a material is still used after the error.
			ErrorString("Couldn't load default font or font material!");
			// Without a font there is nothing to draw the text with.
			if (font == nullptr)
				return;
		}
	}
	// The font found is kept in the style.
	m_Font = font;
	Vorlan::Material* material = GetGUITextMaterial();
	static const DuvaveViz::FastPropertyName kColor("_Color"), kMainTex("_MainTex");
	material->SetColor(kColor, color);
	material->SetTexture(kMainTex, font->GetTexture());
	// The mesh is placed at the generator's offset within rect and scaled down by the font's pixel
	// scale.
	const Vector2f offset = generator.GetTextOffset(rect);
	const float k = 1.0F / font->GetPixelScale();
	Matrix4x4f matrix;
	matrix.SetTranslate(Vector3f(offset.x, offset.y, 0.0F));
	matrix.Scale(Vector3f(k, k, 1.0F));
	GfxDevice& device = GetGfxDevice();
	device.PushMatrix();
	device.SetMatrix(matrix.GetPtr());
	ResetFirstPassState();
	// Each material pass is set and the raw mesh is drawn again.
	for (int pass = 0; pass < material->GetPassCount(); ++pass)
	{
		material->SetPass(pass);
		generator.RenderRaw();
	}
	// Restores the matrix pushed above.
	device.PopMatrix();
}

float GUIStyle::GetLineHeight()
{
	const Font* font = GetCurrentFont();
	// Without a font the line height is 0.
	return font != nullptr ? font->GetLineSpacing() : 0.0F;
}

Vector2f GUIStyle::CalcSize(const UTF16String& text, Texture* image)
{
	// Measuring is skipped only when both sides are fixed; one fixed side replaces just that side
	// at the end.
	if (m_FixedWidth != 0.0F && m_FixedHeight != 0.0F)
		return Vector2f(m_FixedWidth, m_FixedHeight);
	Vector2f textSize(0.0F, 0.0F);
	if (text.length > 0 && m_ImagePosition != kImageOnly)
	{
		if (TextMeshGenerator2* generator = GetGenerator(Rectf(), text, image))
			textSize = Vector2f(generator->GetRect().width, generator->GetRect().height);
	}
	const Vector2f imageSize = ImageSize(image);
	Vector2f size(0.0F, 0.0F);
	switch (m_ImagePosition)
	{
		case kImageLeft: size = Vector2f(imageSize.x + textSize.x, std::max(imageSize.y, textSize.y)); break;
		case kImageAbove: size = Vector2f(std::max(imageSize.x, textSize.x), imageSize.y + textSize.y); break;
		case kImageOnly: size = imageSize; break;
		case kTextOnly: size = textSize; break;
		default: break;
	}
	// An empty label still takes one line.
	if (image == nullptr && text.length == 0 && m_ImagePosition != kImageOnly)
		size.y = GetLineHeight();
	// Padding is added only to unfixed sides. Example: text 50x16 with padding 4+4 and 2+2 gives
	// 58x20.
	size.x = m_FixedWidth != 0.0F ? m_FixedWidth : size.x + m_Padding.Horizontal();
	size.y = m_FixedHeight != 0.0F ? m_FixedHeight : size.y + m_Padding.Vertical();
	return size;
}

float GUIStyle::CalcHeight(const UTF16String& text, Texture* image, float width)
{
	if (m_FixedHeight != 0.0F)
		return m_FixedHeight;
	float textHeight = 0.0F;
	if (m_ImagePosition != kImageOnly)
	{
		// The 1000 height leaves room; only the width matters for wrapping.
		if (TextMeshGenerator2* generator = GetGenerator(Rectf(0.0F, 0.0F, width, 1000.0F), text, image))
			textHeight = generator->GetRect().height;
	}
	// The image's unscaled height is used, although drawing may shrink it.
	const float imageHeight = image != nullptr ? static_cast<float>(image->GetDataHeight()) : 0.0F;
	float height = 0.0F;
	switch (m_ImagePosition)
	{
		case kImageLeft: height = std::max(textHeight, imageHeight); break;
		case kImageAbove: height = textHeight + imageHeight; break;
		case kImageOnly: height = imageHeight; break;
		case kTextOnly: height = textHeight; break;
		default: break;
	}
	return height + m_Padding.Vertical();
}

void GUIStyle::CalcMinMaxWidth(const UTF16String& text, Texture* image, float* minWidth, float* maxWidth)
{
	if (m_FixedWidth != 0.0F)
	{
		*minWidth = *maxWidth = m_FixedWidth;
		return;
	}
	// Measured with wrap width 0, as in an unwrapped GetGenerator lookup, for the full text width.
	TextMeshGenerator2* generator = TextMeshGenerator2::Get(text, GetCurrentFont(), m_Alignment, 0.0F, 16.0F);
	const float w = generator != nullptr ? generator->GetRect().width : 0.0F;
	// A word-wrapping style may shrink to 32 pixels of text, or to the text's width if narrower.
	// Example: text 120 wide gives min 32 and max 120.
	float high = w, low = m_WordWrap ? std::min(w, 32.0F) : w;
	if (image != nullptr)
	{
		const float iw = static_cast<float>(image->GetDataWidth());
		switch (m_ImagePosition)
		{
			// An image on the left adds its width to both, an image above takes the larger of
			// image and text, and image-only uses the image alone.
			case kImageLeft: low += iw, high += iw; break;
			case kImageAbove: low = std::max(low, iw), high = std::max(high, iw); break;
			case kImageOnly: low = high = iw; break;
			default: break;
		}
	}
	const float padding = m_Padding.Horizontal();
	*minWidth = low + padding;
	*maxWidth = high + padding;
}

Vector2f GUIStyle::GetCursorPixelPosition(const Rectf& rect, const UTF16String& text, Texture* image, int index)
{
	TextMeshGenerator2* generator = GetGenerator(rect, text, image);
	if (generator == nullptr)
		return Vector2f(0.0F, 0.0F);
	// The content offset is added after the lookup in the padded rect; GetCursorStringIndex
	// subtracts it, so the two map to each other.
	return generator->GetCursorPosition(m_Padding.Remove(rect), index) + m_ContentOffset;
}

int GUIStyle::GetCursorStringIndex(const Rectf& rect, const UTF16String& text, Texture* image, const Vector2f& position)
{
	TextMeshGenerator2* generator = GetGenerator(rect, text, image);
	if (generator == nullptr)
		return 0;
	return generator->GetCursorIndexAtPosition(m_Padding.Remove(rect), position - m_ContentOffset);
}

void GUIStyle::CalcSelectionRects(const Rectf& rect, const UTF16String& text, Texture* image, int first, int last, const Rectf& content, std::vector<Rectf>& rects)
{
	rects.clear();
	const float lineHeight = GetLineHeight();
	// Equal indices give a cursor one pixel wide and one line high.
	if (first == last)
	{
		const Vector2f p = GetCursorPixelPosition(rect, text, image, first);
		rects.push_back(Rectf(p.x, p.y, 1.0F, lineHeight));
		return;
	}
	const Vector2f p1 = GetCursorPixelPosition(rect, text, image, std::min(first, last));
	const Vector2f p2 = GetCursorPixelPosition(rect, text, image, std::max(first, last));
	// On one line a single rectangle runs from start to end, one pixel wider to cover the end
	// column.
	if (p1.y == p2.y)
	{
		rects.push_back(Rectf(p1.x, p1.y, p2.x - p1.x + 1.0F, lineHeight));
		return;
	}
	// Across lines there are three parts. The first runs from the start to the content's right
	// edge. A full-width block covers the lines between, with zero height for adjacent lines. The
	// last runs from the content's left edge to the end.
	rects.push_back(Rectf(p1.x, p1.y, content.x + content.width - p1.x, lineHeight));
	rects.push_back(Rectf(content.x, p1.y + lineHeight, content.width, p2.y - p1.y - lineHeight));
	// A selection ending at the very start of a line adds no last-line rectangle.
	if (p2.x != content.x)
		rects.push_back(Rectf(content.x, p2.y, p2.x - content.x + 1.0F, lineHeight));
}

void GUIStyle::DrawTextSelection(const Rectf& rect, const UTF16String& text, Texture* image, int first, int last, const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor)
{
	if (!s_GUIEnabled)
		return;
	// A style without a font takes the default into m_Font.
	if (static_cast<Font*>(m_Font) == nullptr)
		m_Font = s_DefaultFont;
	// Without a font there is no line to select on.
	if (GetCurrentFont() == nullptr)
		return;
	const Rectf remembered = s_ClipRect;
	Rectf content = m_Padding.Remove(rect);
	// Clipping styles clamp the padded rect to the current clip, then shift it by the content
	// offset.
	if (m_Clipping != 0)
	{
		content.Clamp(remembered);
		content.x += m_ContentOffset.x;
		content.y += m_ContentOffset.y;
		SetGUIClipRect(content);
	}
	// Static, so its storage is reused by every call.
	static std::vector<Rectf> rects;
	CalcSelectionRects(rect, text, image, first, last, content, rects);
	// The cursor colour is used when first equals last, the selection colour otherwise, both
	// tinted by the GUI colour.
	const ColorRGBAf color = Multiply(first == last ? cursorColor : selectionColor, s_GUIColor);
	Texture* white = builtintex::GetWhiteTexture();
	for (const Rectf& r : rects)
		DrawGUITexture(r, white, Packed(color), GetGUIMaterial());
	// Restores the clip the selection narrowed.
	if (m_Clipping != 0)
		SetGUIClipRect(remembered);
}
