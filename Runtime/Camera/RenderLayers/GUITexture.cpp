/*
 * Draws GUITexture elements and arbitrary textures as nine-slice quads. The box becomes a 4 × 4
 * vertex grid whose outer columns and rows keep their border widths in pixels while the middle
 * stretches. The grid goes into a chunk of the device's dynamic vertex buffer and is drawn once
 * per shader pass. Built-in materials for 2D and rectangle textures are made on first need from
 * generated shader text, and CleanupClass destroys them. Each GUITexture keeps a property sheet
 * that binds its texture. The sheet is rebuilt on load, on SetTexture, and whenever the texture's
 * data size or mip level differs from the values recorded last time. Elements draw in a y-up pixel
 * space, while the free DrawGUITexture functions draw in a y-down one.
 */
#include "Runtime/Camera/RenderLayers/GUITexture.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "External/duvaveviz/Library/IntShader.h"
#include "External/duvaveviz/Library/PropertySheet.h"
#include "External/duvaveviz/Library/TexEnv.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderQueue.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Shaders/BuiltinMaterial.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"

IMPLEMENT_OBJECT_SERIALIZE(GUITexture)

namespace
{
// The text of a GUI texture shader for a main texture of the dimension
// ("2D" or "Rect"): vertex colour times texture, doubled, blended by alpha
// over everything.
std::string GuiTextureShaderText(const char* name, const char* dimension)
{
	// ZTest Always with ZWrite Off makes overlays ignore depth. The "double" combine means a
	// vertex colour of 0.5 shows the texels unchanged.
	return std::string("Shader \"") + name + "\" {\n"
		"  Properties { _MainTex (\"Texture\", " + dimension + ") = \"\" {} }\n"
		"  SubShader {\n"
		"    Tags { \"RenderType\" = \"Overlay\" }\n"
		"    Lighting Off Blend SrcAlpha OneMinusSrcAlpha Cull Off ZWrite Off Fog { Mode Off } ZTest Always\n"
		"    BindChannels { Bind \"Vertex\", vertex Bind \"Color\", color Bind \"TexCoord\", texcoord }\n"
		"    Pass { SetTexture [_MainTex] { combine primary * texture double, primary * texture double } }\n"
		"  }\n"
		"}\n";
}

// The built-in materials and their shaders: made again when they were
// destroyed (by a clean-up of every object).
BuiltinMaterial gGui2DMaterial;
// Only GetGuiRectShader ever makes this one.
BuiltinMaterial gGuiRectMaterial;

Vorlan::Material* Gui2DMaterial()
{
	// Get receives a function that produces the shader text, not the text itself.
	return gGui2DMaterial.Get([] { return GuiTextureShaderText("__GUI_TEXTURE_2D_SHADER", "2D"); });
}

const DuvaveViz::FastPropertyName& MainTex()
{
	// A function-local static, built on the first call.
	static const DuvaveViz::FastPropertyName name("_MainTex");
	return name;
}
}

// Vertices are numbered 4 × row + column. The cell whose lower-left vertex is v gives (v, v+4,
// v+1) and (v+1, v+4, v+5). The first cell is 0,4,1 and 1,4,5. Nine cells times 6 indices makes
// 54.
const UInt16 kGuiQuadIndices[54] = {
	0, 4, 1, 1, 4, 5, 1, 5, 2, 2, 5, 6, 2, 6, 3, 3, 6, 7,
	4, 8, 5, 5, 8, 9, 5, 9, 6, 6, 9, 10, 6, 10, 7, 7, 10, 11,
	8, 12, 9, 9, 12, 13, 9, 13, 10, 10, 13, 14, 10, 14, 11, 11, 14, 15,
};

namespace
{
// Quad edges beyond this many pixels (or not finite) are not drawn: they
// would not round to an int.
const float kMaxPixel = 1073741824.0F;

bool IsDrawablePixel(float v)
{
	// NaN fails both comparisons, so non-finite edges are refused as well.
	return v > -kMaxPixel && v < kMaxPixel;
}

int MipLevelOf(const Texture& texture)
{
	return texture.HasMipMap() ? Texture::GetMasterTextureLimit() : 0;
}

bool IsPowerOfTwoOrZero(int value)
{
	// Clearing the lowest set bit leaves zero only for a power of two or 0. For example, 64 & 63 =
	// 0, but 48 & 47 = 32.
	return (value & (value - 1)) == 0;
}

// Points the sheet's main texture environment at the unscaled copy of a
// padded non-power-of-two 2D texture, when dataWidth x dataHeight is one.
void CorrectNonPowerOfTwo(DuvaveViz::PropertySheet& sheet, Texture& texture, int dataWidth, int dataHeight)
{
	// Only 2D textures with a side that is not a power of two are corrected.
	if (texture.GetDimension() != kTexDim2D || (IsPowerOfTwoOrZero(dataWidth) && IsPowerOfTwoOrZero(dataHeight)))
		return;
	DuvaveViz::TexEnv* env = sheet.GetTexEnv(MainTex());
	if (env == nullptr)
		return;
	const int level = MipLevelOf(texture);
	// The sizes are shifted by the mip level in use, so the ratio is taken at that level.
	const int dw = texture.GetDataWidth() >> level, dh = texture.GetDataHeight() >> level;
	const int gw = texture.GetGLWidth() >> level, gh = texture.GetGLHeight() >> level;
	// The ratio is data size over GL size: data 100 on a 128-wide GL texture gives 0.78125. A zero
	// GL size gives 1.
	const float sx = gw > 0 ? static_cast<float>(dw) / static_cast<float>(gw) : 1.0F;
	const float sy = gh > 0 ? static_cast<float>(dh) / static_cast<float>(gh) : 1.0F;
	// The environment is pointed at the unscaled texture, with the texture's own UV scale
	// multiplied by the ratio.
	env->OverrideTextureInfo(static_cast<int>(texture.GetUnscaledGLTextureName()), sx * texture.GetUVScaleX(), sy * texture.GetUVScaleY());
}

ColorRGBA32 DeviceColor(ColorRGBA32 color)
{
	if (gGraphicsCaps.needsToSwizzleVertexColors)
		std::swap(color.r, color.b);
	return color;
}

// Writes the quad into a chunk of the dynamic vertex buffer.
bool WriteQuad(const GuiQuadVertex (&quad)[16])
{
	DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
	void* vertexMemory = nullptr;
	void* indexMemory = nullptr;
	const unsigned kMask = (1U << kShaderChannelVertex) | (1U << kShaderChannelColor) | (1U << kShaderChannelTexCoord0);
	// The chunk is 16 vertices and 54 indices with position, colour and one texture coordinate. If
	// the buffer gives no chunk, nothing is written.
	if (!vbo.GetChunk(kMask, 16, 54, DynamicVBO::kDrawIndexedTriangles, &vertexMemory, &indexMemory))
		return false;
	// This copy relies on GuiQuadVertex matching the buffer's 24-byte layout for this mask.
	std::memcpy(vertexMemory, quad, sizeof(quad));
	std::memcpy(indexMemory, kGuiQuadIndices, sizeof(kGuiQuadIndices));
	// The release uses the same counts that were requested.
	vbo.ReleaseChunk(16, 54);
	return true;
}

// The columns and their texture coordinates, shared by both forms.
bool FillColumns(const Rectf& screenRect, int texW, const Rectf& sourceRect, int leftBorder, int rightBorder, float xs[4], float us[4])
{
	// The 0.001 bias is applied before both the range check and the rounding.
	const float left = screenRect.x + 0.001F, right = screenRect.x + screenRect.width + 0.001F;
	if (!IsDrawablePixel(left) || !IsDrawablePixel(right))
		return false;
	// A non-positive width becomes 1, so the border division below cannot divide by zero.
	texW = texW > 0 ? texW : 1;
	xs[0] = static_cast<float>(RoundGuiPixel(left));
	xs[3] = static_cast<float>(RoundGuiPixel(right));
	xs[1] = xs[0] + static_cast<float>(leftBorder);
	xs[2] = xs[3] - static_cast<float>(rightBorder);
	us[0] = sourceRect.x;
	// The texture coordinate moves in by the border's share of the texture. A border of 8 on 64
	// texels gives 0.125.
	us[1] = sourceRect.x + static_cast<float>(leftBorder) / static_cast<float>(texW);
	us[2] = sourceRect.x + sourceRect.width - static_cast<float>(rightBorder) / static_cast<float>(texW);
	us[3] = sourceRect.x + sourceRect.width;
	return true;
}

void RowCoordinates(int texH, const Rectf& sourceRect, int bottomBorder, int topBorder, float vs[4])
{
	// The same clamp and inset as the columns, applied to the rows.
	texH = texH > 0 ? texH : 1;
	vs[0] = sourceRect.y;
	vs[1] = sourceRect.y + static_cast<float>(bottomBorder) / static_cast<float>(texH);
	vs[2] = sourceRect.y + sourceRect.height - static_cast<float>(topBorder) / static_cast<float>(texH);
	vs[3] = sourceRect.y + sourceRect.height;
}
}

int RoundGuiPixel(float v)
{
	// Truncating after adding ±0.5 rounds half away from zero: 3.6 gives 4 and −3.6 gives −4.
	return v > 0.0F ? static_cast<int>(v + 0.5F) : static_cast<int>(v - 0.5F);
}

void ResetFirstPassState()
{
	GfxDevice& device = GetGfxDevice();
	device.SetAppBlendModes(kBlendOne, kBlendZero);
	device.SetAppDepthWriteMode(true);
}

void InitializeGuiShaders()
{
	// Called for its side effect of building the 2D material.
	Gui2DMaterial();
}

Vorlan::Material* GetGui2DMaterial()
{
	return Gui2DMaterial();
}

Shader* GetGui2DShader()
{
	// The material is made first, so there is a shader to find.
	Gui2DMaterial();
	return gGui2DMaterial.FindShader();
}

// Made on the first rectangle texture: a device without rectangle textures
// (this one) cannot run it and says so when it is parsed.
Shader* GetGuiRectShader()
{
	gGuiRectMaterial.Get([] { return GuiTextureShaderText("__GUI_TEXTURE_RECT_SHADER", "Rect"); });
	return gGuiRectMaterial.FindShader();
}

void HandleTexture(DuvaveViz::PropertySheet* sheet, Texture* texture)
{
	if (sheet == nullptr || texture == nullptr)
		return;
	sheet->SetTexture(MainTex(), texture);
	// Uses the texture's current data size, where BuildSheet uses the recorded one.
	CorrectNonPowerOfTwo(*sheet, *texture, texture->GetDataWidth(), texture->GetDataHeight());
}

bool MakeGuiTextureQuad(const Rectf& screenRect, int texW, int texH, const Rectf& sourceRect, int leftBorder, int rightBorder, int bottomBorder, int topBorder, ColorRGBA32 color, bool yDown, GuiQuadVertex (&quad)[16])
{
	float xs[4], us[4], ys[4], vs[4];
	if (!FillColumns(screenRect, texW, sourceRect, leftBorder, rightBorder, xs, us))
		return false;
	// y down: screenRect.y is the top edge and rows grow upward on screen.
	const float bottom = (yDown ? screenRect.y + screenRect.height : screenRect.y) + 0.001F;
	const float top = (yDown ? screenRect.y : screenRect.y + screenRect.height) + 0.001F;
	if (!IsDrawablePixel(bottom) || !IsDrawablePixel(top))
		return false;
	// The direction flips the border offsets, so the inner rows stay inside the box in both
	// spaces.
	const float direction = yDown ? -1.0F : 1.0F;
	ys[0] = static_cast<float>(RoundGuiPixel(bottom));
	ys[3] = static_cast<float>(RoundGuiPixel(top));
	ys[1] = ys[0] + direction * static_cast<float>(bottomBorder);
	ys[2] = ys[3] - direction * static_cast<float>(topBorder);
	// The v coordinates run from source bottom to source top in either space, so the y-down quad
	// shows the texture upright.
	RowCoordinates(texH, sourceRect, bottomBorder, topBorder, vs);
	for (int row = 0; row < 4; ++row)
	{
		for (int column = 0; column < 4; ++column)
			quad[4 * row + column] = GuiQuadVertex { xs[column], ys[row], 0.0F, color, us[column], vs[row] };
	}
	return true;
}

bool FillGuiTextureVBOChunk(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder, int rightBorder, int topBorder, int bottomBorder, ColorRGBA32 color)
{
	GuiQuadVertex quad[16];
	// A null texture counts as 1 × 1 texels.
	const int texW = texture != nullptr ? texture->GetDataWidth() : 1, texH = texture != nullptr ? texture->GetDataHeight() : 1;
	// The borders are reordered into MakeGuiTextureQuad's bottom-then-top order.
	return MakeGuiTextureQuad(screenRect, texW, texH, sourceRect, leftBorder, rightBorder, bottomBorder, topBorder, color, false, quad) && WriteQuad(quad);
}

bool FillGuiTextureVBOChunkInverted(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder, int rightBorder, int bottomBorder, int topBorder, ColorRGBA32 color)
{
	GuiQuadVertex quad[16];
	const int texW = texture != nullptr ? texture->GetDataWidth() : 1, texH = texture != nullptr ? texture->GetDataHeight() : 1;
	return MakeGuiTextureQuad(screenRect, texW, texH, sourceRect, leftBorder, rightBorder, bottomBorder, topBorder, color, true, quad) && WriteQuad(quad);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder, int rightBorder, int topBorder, int bottomBorder, ColorRGBA32 color, Vorlan::Material* material)
{
	InitializeGuiShaders();
	if (texture == nullptr)
	{
		ErrorString("DrawGUITexture: texture is null");
		return;
	}
	// The quad is written before any material is looked up, with its colour already converted for
	// the device.
	if (!FillGuiTextureVBOChunkInverted(screenRect, texture, sourceRect, leftBorder, rightBorder, bottomBorder, topBorder, DeviceColor(color)))
		return;
	if (material == nullptr)
		material = GetGui2DMaterial();
	if (material == nullptr)
		return;
	if (!material->HasBuiltProperties())
		material->BuildProperties();
	// The texture is bound on the material's own properties, so a caller's material keeps it bound
	// afterwards.
	HandleTexture(&material->GetProperties(), texture);
	ResetFirstPassState();
	DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
	// Every pass draws the same chunk. A pass with no shader is skipped.
	for (int pass = 0; pass < material->GetPassCount(); ++pass)
	{
		material->SetPass(pass);
		if (Shader* shader = material->GetShader())
			vbo.DrawChunk(shader->GetChannels());
	}
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, int leftBorder, int rightBorder, int topBorder, int bottomBorder, ColorRGBA32 color, Vorlan::Material* material)
{
	// The source is the whole texture.
	DrawGUITexture(screenRect, texture, Rectf(0.0F, 0.0F, 1.0F, 1.0F), leftBorder, rightBorder, topBorder, bottomBorder, color, material);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Vorlan::Material* material)
{
	DrawGUITexture(screenRect, texture, 0, 0, 0, 0, color, material);
}

GUITexture::GUITexture(ObjectCreationMode mode)
	: GUIElement(mode)
	, m_PrevBaseLevel(Texture::GetMasterTextureLimit())
{
	Reset();
}

GUITexture::~GUITexture()
{
	// The element owns its sheet.
	delete m_Sheet;
}

void GUITexture::CleanupClass()
{
	// The materials and shaders the overlays made for themselves are
	// destroyed with the class (at shutdown every object is already gone).
	gGui2DMaterial.Destroy();
	gGuiRectMaterial.Destroy();
}

void GUITexture::Reset()
{
	Super::Reset();
	m_Color = ColorRGBAf(0.5F, 0.5F, 0.5F, 0.5F);
	m_LeftBorder = m_RightBorder = m_TopBorder = m_BottomBorder = 0;
	m_PixelInset = Rectf();
}

void GUITexture::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	// After a load the recorded size is 0 × 0, so BuildSheet makes no non-power-of-two correction.
	// The first render then sees a different size and rebuilds.
	BuildSheet();
}

Texture* GUITexture::GetTexture() const
{
	return m_Texture;
}

void GUITexture::SetTexture(Texture* texture)
{
	m_Texture = texture;
	if (texture != nullptr)
	{
		m_PrevTextureWidth = texture->GetDataWidth();
		m_PrevTextureHeight = texture->GetDataHeight();
		m_PrevBaseLevel = MipLevelOf(*texture);
	}
	BuildSheet();
}

void GUITexture::SetColor(const ColorRGBAf& color)
{
	m_Color = color;
	// Nothing is rebuilt: the colour travels with the vertices.
	SetDirty();
}

void GUITexture::BuildSheet()
{
	InitializeGuiShaders();
	Texture* texture = m_Texture;
	if (texture == nullptr)
		return;
	// The shader is chosen by the texture's dimension.
	Shader* shader = texture->GetDimension() == kTexDim2D ? GetGui2DShader() : GetGuiRectShader();
	if (shader == nullptr)
		return;
	// The old sheet is freed only once a shader has been found.
	delete m_Sheet;
	m_Sheet = shader->MakeProperties();
	m_Sheet->SetTexture(MainTex(), texture);
	CorrectNonPowerOfTwo(*m_Sheet, *texture, m_PrevTextureWidth, m_PrevTextureHeight);
}

Rectf GUITexture::CalculateDrawBox(const Rectf& viewport) const
{
	const Transform* transform = GetTransformPtr();
	// With no transform, position and scale are zero, and the box is just the inset.
	const Vector3f p = transform != nullptr ? transform->GetPosition() : Vector3f::zero;
	const Vector3f s = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f::zero;
	const Rectf& inset = m_PixelInset;
	// For example, p.x = 0.5, s.x = 0.2, width 320 and an inset of x −32, width 64 give left = −32
	// + 0.4 × 320 = 96 and right = 32 + 0.6 × 320 = 224.
	const float left = inset.x + (p.x - 0.5F * s.x) * viewport.width;
	const float right = inset.x + inset.width + (p.x + 0.5F * s.x) * viewport.width;
	const float bottom = inset.y + (p.y - 0.5F * s.y) * viewport.height;
	const float top = inset.y + inset.height + (p.y + 0.5F * s.y) * viewport.height;
	return Rectf(left, bottom, right - left, top - bottom);
}

Rectf GUITexture::GetScreenRect(Camera* camera)
{
	if (camera != nullptr)
		return CalculateDrawBox(camera->GetScreenViewportRect());
	RenderManager* manager = GetRenderManager();
	// With no render manager, the viewport is an empty rectangle.
	return CalculateDrawBox(manager != nullptr ? manager->GetZeroBaseWindowRect() : Rectf());
}

void GUITexture::RenderGUIElement(Shader* replacement, const std::string& replacementTag)
{
	Texture* texture = m_Texture;
	if (texture == nullptr)
		return;
	const int width = texture->GetDataWidth(), height = texture->GetDataHeight(), level = MipLevelOf(*texture);
	// Checked on every render, so a resized or re-mipped texture gets a new sheet before it is
	// drawn.
	if (width != m_PrevTextureWidth || height != m_PrevTextureHeight || level != m_PrevBaseLevel)
	{
		m_PrevTextureWidth = width;
		m_PrevTextureHeight = height;
		m_PrevBaseLevel = level;
		BuildSheet();
	}
	RenderManager* manager = GetRenderManager();
	Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
	// With no current camera, nothing is drawn.
	if (camera == nullptr)
		return;
	const Rectf viewport = camera->GetScreenViewportRect();
	GfxDevice& device = GetGfxDevice();
	// The MVP matrices are saved around the viewport-sized pixel matrix and restored after
	// drawing.
	device.PushMVPMatrices();
	LoadPixelMatrix(Rectf(0.0F, 0.0F, viewport.width, viewport.height), device, true, false);
	DrawGUITexture(CalculateDrawBox(viewport), replacement, replacementTag);
	device.PopMVPMatrices();
}

void GUITexture::DrawGUITexture(const Rectf& drawBox, Shader* replacement, const std::string& replacementTag)
{
	InitializeGuiShaders();
	Texture* texture = m_Texture;
	if (texture == nullptr)
		return;
	Shader* base = texture->GetDimension() == kTexDim2D ? GetGui2DShader() : GetGuiRectShader();
	if (base == nullptr)
		return;
	int subshader = 0;
	// The replacement shader may take the place of the base shader, and this call also chooses the
	// subshader.
	Shader* shader = HandleShaderReplacementAndLOD(base, replacement, replacementTag, subshader);
	if (shader == nullptr)
		return;
	DuvaveViz::IntShader* parsed = shader->GetParsedShader();
	if (parsed == nullptr)
		return;
	// The element's sheet is used, or the shader's default sheet when there is none.
	parsed->currentSheet = m_Sheet != nullptr ? m_Sheet : parsed->defaultSheet;
	ResetFirstPassState();
	ColorRGBA32 color;
	color.Set(m_Color);
	// Element drawing always uses the whole texture and the y-up fill.
	if (!FillGuiTextureVBOChunk(drawBox, texture, Rectf(0.0F, 0.0F, 1.0F, 1.0F), m_LeftBorder, m_RightBorder, m_TopBorder, m_BottomBorder, DeviceColor(color)))
		return;
	DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
	for (int pass = 0; pass < shader->GetPassCount(subshader); ++pass)
	{
		// A pass whose SetPass fails draws nothing.
		if (shader->SetPass(subshader, pass))
			vbo.DrawChunk(shader->GetChannels());
	}
}
