/*
 * Draws and measures screen-space text. The font and material are resolved with fallbacks to the
 * built-in font, and the shared text mesh generator is configured from the element's settings.
 * Drawing writes the mesh straight into the device's dynamic vertex buffer and draws it under an
 * orthographic projection; measuring takes only the generator's bounding box for hit tests. Both
 * paths place the text either pixel-correct (font pixels, offsets rounded to whole pixels) or
 * scaled (viewport fractions, world scale times 0.05).
 */
#include "Runtime/Camera/RenderLayers/GUIText.h"

#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderQueue.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"

IMPLEMENT_OBJECT_SERIALIZE(GUIText)

namespace
{
// One generator for every drawing and measuring: its text buffer keeps its
// capacity from frame to frame.
TextMeshGenerator& SharedGenerator()
{
	// A function-local static, made on first use and then shared by every GUIText.
	static TextMeshGenerator generator;
	return generator;
}

// Whether the built-in font's material was looked for already.
bool gFallbackMaterialChecked = false;

Rectf CurrentViewport(bool& found)
{
	RenderManager* manager = GetRenderManager();
	Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
	// Without a current camera there is no viewport, and RenderGUIElement draws nothing.
	found = camera != nullptr;
	return found ? camera->GetScreenViewportRect() : Rectf();
}
}

GUIText::GUIText(ObjectCreationMode mode)
	: GUIElement(mode)
{
	// m_Text, m_Font and m_Material keep their default-constructed values; Reset sets only the
	// layout settings.
	Reset();
}

GUIText::~GUIText()
{
}

void GUIText::Reset()
{
	Super::Reset();
	m_Alignment = 0;
	m_Anchor = 0;
	m_LineSpacing = 1.0F;
	m_TabSize = 4.0F;
	m_PixelCorrect = true;
	m_PixelOffset = Vector2f(0.0F, 0.0F);
}

void GUIText::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	// The conversion needs the font, so it runs here after loading rather than in Transfer.
	if (m_ConvertLineSpacing)
	{
		m_ConvertLineSpacing = false;
		m_LineSpacing = ConvertStoredLineSpacing(m_LineSpacing, GetFont());
	}
}

Font* GUIText::GetFont() const
{
	if (Font* font = m_Font)
		return font;
	return GetBuiltinFont();
}

void GUIText::SetFont(PPtr<Font> font)
{
	m_Font = font;
	SetDirty();
}

void GUIText::SetMaterial(Vorlan::Material* material)
{
	m_Material = material;
	SetDirty();
}

Vorlan::Material* GUIText::GetMaterial()
{
	Font* font = nullptr;
	Vorlan::Material* material = nullptr;
	GetFontAndMaterial(font, material);
	return material;
}

void GUIText::GetFontAndMaterial(Font*& font, Vorlan::Material*& material)
{
	font = m_Font;
	material = m_Material;
	// A font without a material of the element's own draws with the font's material.
	if (font != nullptr && material == nullptr)
		material = font->GetMaterial();
	// When both resolve, the built-in font is not looked up.
	if (font != nullptr && material != nullptr)
		return;
	Font* fallback = GetBuiltinFont();
	if (fallback == nullptr)
	{
		DebugStringToFile("Couldn't load default font!", 0, __FILE__, __LINE__, kLog, this);
		font = nullptr;
		material = nullptr;
		return;
	}
	Vorlan::Material* fallbackMaterial = fallback->GetMaterial();
	// Only the first call that finds the built-in font's material missing logs and returns nulls;
	// later calls go on with a null material, which RenderGUIElement treats as nothing to draw.
	if (fallbackMaterial == nullptr && !gFallbackMaterialChecked)
	{
		gFallbackMaterialChecked = true;
		DebugStringToFile("Couldn't load default font material!", 0, __FILE__, __LINE__, kLog, this);
		font = nullptr;
		material = nullptr;
		return;
	}
	// Also set when the material was found, so a later miss is not logged.
	gFallbackMaterialChecked = true;
	if (font == nullptr)
		font = fallback;
	if (material == nullptr)
		material = fallbackMaterial;
}

void GUIText::Configure(TextMeshGenerator& generator, Font& font) const
{
	generator.SetFont(&font);
	generator.SetText(m_Text);
	generator.offsetZ = 0.0F;
	generator.alignment = m_Alignment;
	generator.anchor = m_Anchor;
	// Only scaled text in a font that is not a grid font uses 0.1; everything else uses 1.
	generator.characterSize = !m_PixelCorrect && !font.IsGridFont() ? 0.1F : 1.0F;
	generator.lineSpacing = m_LineSpacing;
	// The tab size counts in tab widths of the font: 4 with a width of 8 gives 32.
	generator.tabSize = m_TabSize * font.GetTabWidth();
	generator.pixelCorrect = m_PixelCorrect;
}

void GUIText::RenderGUIElement(Shader* replacement, const std::string& replacementTag)
{
	if (m_Text.empty())
		return;
	Font* font = nullptr;
	Vorlan::Material* material = nullptr;
	GetFontAndMaterial(font, material);
	if (font == nullptr || material == nullptr)
		return;
	int subshader = 0;
	Shader* shader = HandleShaderReplacementAndLOD(material->GetShader(), replacement, replacementTag, subshader);
	if (shader == nullptr)
		return;
	bool haveViewport = false;
	const Rectf viewport = CurrentViewport(haveViewport);
	// A scaled text divides its pixel offset by the viewport's size.
	if (!haveViewport || (!m_PixelCorrect && (viewport.width == 0.0F || viewport.height == 0.0F)))
		return;

	TextMeshGenerator& generator = SharedGenerator();
	Configure(generator, *font);
	// Four vertices and six indices are reserved per unit of the text: "Hi" reserves 8 and 12.
	const unsigned units = static_cast<unsigned>(generator.GetText().size());
	DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
	void* vertices = nullptr;
	void* indices = nullptr;
	const unsigned kMask = (1U << kShaderChannelVertex) | (1U << kShaderChannelTexCoord0);
	// Without a chunk nothing is generated or drawn.
	if (!vbo.GetChunk(kMask, units * 4, units * 6, DynamicVBO::kDrawIndexedTriangles, &vertices, &indices))
		return;
	int vertexCount = 0, indexCount = 0;
	AABB bounds;
	generator.Generate(static_cast<TextMeshGenerator::Vertex*>(vertices), static_cast<unsigned short*>(indices), vertexCount, indexCount, bounds);
	// Commits only the counts Generate wrote, which DrawChunk later draws.
	vbo.ReleaseChunk(static_cast<unsigned>(vertexCount), static_cast<unsigned>(indexCount));

	const Transform* transform = GetTransformPtr();
	const Vector3f p = transform != nullptr ? transform->GetPosition() : Vector3f::zero;
	GfxDevice& device = GetGfxDevice();
	// The push and the pop at the end bracket the matrix changes, so the camera's own matrices are
	// restored after the text.
	device.PushMVPMatrices();
	Matrix4x4f projection, model;
	if (!m_PixelCorrect)
	{
		const Vector3f s = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f::zero;
		// Maps 0 to 1 onto the viewport, so the transform's x and y are fractions of it.
		projection.SetOrtho(0.0F, 1.0F, 0.0F, 1.0F, -1.0F, 100.0F);
		// The pixel offset becomes a fraction: 32 pixels in a 320-wide viewport add 0.1.
		model.SetTranslate(Vector3f(p.x + m_PixelOffset.x / viewport.width, p.y + m_PixelOffset.y / viewport.height, 0.0F));
		model.Scale(Vector3f(s.x * 0.05F, s.y * 0.05F, 1.0F));
	}
	else
	{
		// One unit per pixel of the viewport.
		CalcPixelMatrix(Rectf(0.0F, 0.0F, viewport.width, viewport.height), projection);
		const float k = font->GetPixelScale();
		// With x 0.5, a 320-wide viewport and offset 0.4, 160.4 rounds to 160; 160.5 would round
		// to 161.
		model.SetTranslate(Vector3f(RoundHalfAwayFromZero(m_PixelOffset.x + viewport.width * p.x), RoundHalfAwayFromZero(m_PixelOffset.y + viewport.height * p.y), 0.0F));
		// Divides by the font's pixel scale, so glyphs appear at one screen pixel per font pixel.
		model.Scale(Vector3f(1.0F / k, 1.0F / k, 1.0F));
	}
	device.SetProjectionMatrix(projection.GetPtr(), true);
	device.SetMatrix(model.GetPtr());
	ResetFirstPassState();
	const int passes = shader->GetPassCount(subshader);
	for (int pass = 0; pass < passes; ++pass)
	{
		// Draws the chunk once for each pass that SetPassWithShader accepts.
		if (material->SetPassWithShader(pass, shader, subshader))
			vbo.DrawChunk(shader->GetChannels());
	}
	device.PopMVPMatrices();
}

Rectf GUIText::GetScreenRect(Camera* camera)
{
	Font* font = GetFont();
	if (m_Text.empty() || font == nullptr)
		return Rectf();
	TextMeshGenerator& generator = SharedGenerator();
	Configure(generator, *font);
	AABB bounds;
	// Lays the text out only for its bounds; no vertices are written.
	generator.CalculateBoundingBox(bounds);
	const Vector3f& c = bounds.m_Center;
	const Vector3f& e = bounds.m_Extent;
	const Transform* transform = GetTransformPtr();
	const Vector3f p = transform != nullptr ? transform->GetPosition() : Vector3f::zero;
	RenderManager* manager = GetRenderManager();
	const Rectf window = manager != nullptr ? manager->GetWindowRect() : Rectf();
	if (!m_PixelCorrect)
	{
		const Vector3f s = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f::zero;
		const float sx = s.x * 0.05F, sy = s.y * 0.05F;
		// The offset is divided by the camera's viewport (the window without a camera), while the
		// result is in window pixels.
		const Rectf v = camera != nullptr ? camera->GetScreenViewportRect() : window;
		if (v.width == 0.0F || v.height == 0.0F)
			return Rectf();
		const float cx = p.x + m_PixelOffset.x / v.width + sx * c.x;
		const float cy = p.y + m_PixelOffset.y / v.height + sy * c.y;
		const float ex = sx * e.x, ey = sy * e.y;
		// Fractions times the window: a center of 0.5 and half-extent of 0.1 in a 320-wide window
		// give x 128, width 64.
		return Rectf((cx - ex) * window.width, (cy - ey) * window.height, 2.0F * ex * window.width, 2.0F * ey * window.height);
	}
	// Rounded like the drawing, but against the window's size rather than the current camera's
	// viewport.
	const float tx = RoundHalfAwayFromZero(m_PixelOffset.x + window.width * p.x);
	const float ty = RoundHalfAwayFromZero(m_PixelOffset.y + window.height * p.y);
	const float k = 1.0F / font->GetPixelScale();
	const float cx = tx + k * c.x, cy = ty + k * c.y, ex = k * e.x, ey = k * e.y;
	// The box is centered on the generator's bounds, shifted by the rounded translation.
	return Rectf(cx - ex, cy - ey, 2.0F * ex, 2.0F * ey);
}
