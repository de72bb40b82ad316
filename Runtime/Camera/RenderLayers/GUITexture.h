#pragma once
// GUITexture: the GUI element that shows an image on the screen. Its
// rectangle follows its transform in viewport fractions, widened by a pixel
// inset; four borders keep their pixel size while the middle stretches
// (nine-slice drawing); a colour tints it (0.5 shows the texture as it is:
// the GUI shaders double vertex colour times texture).
//
// The same quad builder serves the immediate-mode GUI and scripts' screen
// drawing through the free DrawGUITexture functions, in a y-down pixel
// space.
#include <string>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Geometry/Color.h"
#include "Runtime/Geometry/Rect.h"

class Shader;
class Texture;
namespace DuvaveViz
{
class PropertySheet;
}
namespace Vorlan
{
class Material;
}

class GUITexture : public GUIElement
{
	REGISTER_DERIVED_CLASS(GUITexture, GUIElement)
	DECLARE_OBJECT_SERIALIZE(GUITexture)

	// No texture, no sheet; the reset values.
	explicit GUITexture(ObjectCreationMode mode);
	// Deletes the sheet.
	~GUITexture() override;

	static void InitializeClass() {}
	// Forgets the built-in GUI material and shaders (they are not destroyed).
	static void CleanupClass();

	// Grey half-transparent tint (0.5 each), no borders, no inset.
	void Reset() override;
	void AwakeFromLoad(AwakeFromLoadMode mode) override;

	Texture* GetTexture() const;
	// Stores the reference, records the texture's size and mip level and
	// rebuilds the sheet.
	void SetTexture(Texture* texture);
	const ColorRGBAf& GetColor() const { return m_Color; }
	// Stores the colour and marks the element changed. The sheet holds only
	// the texture (the colour goes with the vertices), so it is kept: a
	// fade that sets the colour every frame allocates nothing.
	void SetColor(const ColorRGBAf& color);

	// The element's pixel box in a viewport of that size, relative to its
	// lower-left corner.
	Rectf CalculateDrawBox(const Rectf& viewport) const;
	Rectf GetScreenRect(Camera* camera) override;
	void RenderGUIElement(Shader* replacement, const std::string& replacementTag) override;
	// Draws the texture into the box of the current y-up pixel space.
	void DrawGUITexture(const Rectf& drawBox, Shader* replacement, const std::string& replacementTag);
	// Rebuilds the texture properties for the built-in shader.
	void BuildSheet();

	DuvaveViz::PropertySheet* GetSheet() const { return m_Sheet; }

	int m_LeftBorder = 0;
	int m_RightBorder = 0;
	int m_TopBorder = 0;
	int m_BottomBorder = 0;
	Rectf m_PixelInset; // x, y move the lower-left corner; width, height the upper-right

private:
	PPtr<Texture> m_Texture;
	ColorRGBAf m_Color;
	DuvaveViz::PropertySheet* m_Sheet = nullptr;
	int m_PrevTextureWidth = 0;
	int m_PrevTextureHeight = 0;
	int m_PrevBaseLevel = 0;
};

template<class TransferFunction>
void GUITexture::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_Texture, "m_Texture", 2048);
	transfer.Transfer(m_Color, "m_Color", 2048);
	transfer.Transfer(m_PixelInset, "m_PixelInset");
	transfer.Transfer(m_LeftBorder, "m_LeftBorder");
	transfer.Transfer(m_RightBorder, "m_RightBorder");
	transfer.Transfer(m_TopBorder, "m_TopBorder");
	transfer.Transfer(m_BottomBorder, "m_BottomBorder");
}

// The built-in GUI material over "__GUI_TEXTURE_2D_SHADER" and the two GUI
// texture shaders, made on first need ("__GUI_TEXTURE_RECT_SHADER" on the
// first rectangle texture).
void InitializeGuiShaders();
Vorlan::Material* GetGui2DMaterial();
Shader* GetGui2DShader();
Shader* GetGuiRectShader();

// Binds the texture to the sheet's "_MainTex", pointing a padded
// non-power-of-two 2D texture's environment at its unscaled copy.
void HandleTexture(DuvaveViz::PropertySheet* sheet, Texture* texture);

// A vertex of a GUI quad: channel mask 13 (position, colour, one texture
// coordinate), 24 bytes.
struct GuiQuadVertex
{
	float x, y, z;
	ColorRGBA32 color;
	float u, v;
};
static_assert(sizeof(GuiQuadVertex) == 24, "the dynamic vertex buffer's layout of channel mask 13");
// The quad's 4 x 4 grid (vertex 4 x row + column): for each of the nine
// cells, row by row, two triangles.
extern const UInt16 kGuiQuadIndices[54];

// The vertices of a nine-slice quad of a texture of texW x texH texels, in
// a y-up pixel space or, with yDown, one whose screenRect.y is the top
// edge. False when an edge is not a finite pixel position.
bool MakeGuiTextureQuad(const Rectf& screenRect, int texW, int texH, const Rectf& sourceRect, int leftBorder, int rightBorder, int bottomBorder, int topBorder, ColorRGBA32 color, bool yDown, GuiQuadVertex (&quad)[16]);

// One nine-slice quad (16 vertices, 54 indices) into a chunk of the
// device's dynamic vertex buffer, in a y-up pixel space. False, writing
// nothing, when the buffer gives no chunk or an edge is not a finite
// pixel position.
bool FillGuiTextureVBOChunk(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder, int rightBorder, int topBorder, int bottomBorder, ColorRGBA32 color);
// The same in a y-down pixel space whose screenRect.y is the top edge; the
// vertical borders come bottom first.
bool FillGuiTextureVBOChunkInverted(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder, int rightBorder, int bottomBorder, int topBorder, ColorRGBA32 color);

// Draws a texture upright into a rectangle of the GUI's y-down pixel space
// with every pass of the material (the built-in GUI material when null). A
// null texture logs "DrawGUITexture: texture is null" and draws nothing.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder, int rightBorder, int topBorder, int bottomBorder, ColorRGBA32 color, Vorlan::Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, int leftBorder, int rightBorder, int topBorder, int bottomBorder, ColorRGBA32 color, Vorlan::Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Vorlan::Material* material);

// The pixel rounding of quad edges, half away from zero (the edges are
// biased by 0.001 first, so that 10.4999 gives 11, -2.5 gives -2 and
// 10.49 gives 10).
int RoundGuiPixel(float v);

// Resets the device's first-pass blend and depth-write state to its
// construction values before GUI drawing.
void ResetFirstPassState();
