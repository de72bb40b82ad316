/*
 * Implements the flare asset: its defaults, where each image lies in the texture for each layout,
 * and how its elements are drawn. The half-texel inset is cached, with -1 meaning not yet
 * computed; it is filled on the first GetUVCoords or Render and reset on load. Render turns every
 * element into one quad of four vertices in a single dynamic VBO chunk. It fills the chunk through
 * GetUVCoords and draws it with the channels of the shader current at the time.
 */
#include "Runtime/Camera/Flare.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Shaders/Shader.h"

IMPLEMENT_OBJECT_SERIALIZE(Flare)

namespace
{
// Vertex, colour, first texture coordinate.
const unsigned kSpriteChannels = 13;

struct SpriteVertex
{
	Vector3f position;
	ColorRGBA32 color;
	Vector2f uv;
};
// Render writes these vertices straight into the VBO chunk, so the struct must have no padding: 12
// bytes of position, 4 of colour and 8 of texture coordinate.
static_assert(sizeof(SpriteVertex) == 24, "sprite vertices are 24 bytes");

ColorRGBAf Multiply(const ColorRGBAf& a, const ColorRGBAf& b)
{
	return ColorRGBAf(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

ColorRGBAf Scale(const ColorRGBAf& c, float s)
{
	return ColorRGBAf(c.r * s, c.g * s, c.b * s, c.a * s);
}
}

Flare::Flare(ObjectCreationMode mode)
	: NamedObject(mode)
	, m_TextureLayout(0)
	, m_Elements(1)
	, m_UseFog(true)
	, m_InsetX(-1.0F)
	, m_InsetY(-1.0F)
{
}

void Flare::Reset()
{
	NamedObject::Reset();
	m_FlareTexture = nullptr;
	m_Elements.assign(1, FlareElement());
	m_UseFog = true;
}

void Flare::AwakeFromLoad(AwakeFromLoadMode mode)
{
	NamedObject::AwakeFromLoad(mode);
	// The texture may have changed with the load, so the inset is cleared and computed again from
	// the new texture.
	m_InsetX = -1.0F;
	m_InsetY = -1.0F;
}

Texture* Flare::GetTexture() const
{
	return m_FlareTexture;
}

void Flare::ComputeInset()
{
	const Texture* texture = GetTexture();
	// Without a texture the inset is 0, and cells reach their exact edges.
	m_InsetX = texture != nullptr ? texture->GetTexelSizeX() * 0.5F : 0.0F;
	m_InsetY = texture != nullptr ? texture->GetTexelSizeY() * 0.5F : 0.0F;
}

void Flare::GetUVCoords(int index, Vector2f& lower, Vector2f& upper)
{
	if (m_InsetX == -1.0F)
		ComputeInset();
	const float ox = m_InsetX;
	const float oy = m_InsetY;
	const int layout = m_TextureLayout;
	if (layout == 0)
	{
		if (index == 0)
		{
			lower = Vector2f(ox, oy);
			upper = Vector2f(1.0F - ox, 0.5F - oy);
			return;
		}
		// In 64 bits: a stored index may be any 32-bit value.
		const long long k = static_cast<long long>(index) - 1;
		const float col = static_cast<float>(k % 2);
		// Two cells to a row: index 3 gives k 2, column 0, row 1, so the cell spans 0..0.5 wide
		// and 0.75..1 high, less the inset.
		const float row = static_cast<float>(k / 2);
		lower = Vector2f(ox + 0.5F * col, 0.5F + 0.25F * row + oy);
		upper = Vector2f(0.5F * (col + 1.0F) - ox, 0.5F + 0.25F * (row + 1.0F) - oy);
	}
	else if (layout == 1)
	{
		if (index <= 2)
		{
			// The first corner of these takes no inset.
			const float bottom[3] = {0.0F, 0.5F, 0.75F};
			const float top[3] = {0.5F, 0.75F, 1.0F};
			const float right = index == 0 ? 1.0F : 0.5F;
			// Clamps a negative index to the bottom-half entry. Index 1 spans 0.5..0.75 high and
			// 0..0.5 wide.
			const int i = std::max(index, 0);
			lower = Vector2f(0.0F, bottom[i]);
			upper = Vector2f(right - ox, top[i] - oy);
			return;
		}
		const long long k = static_cast<long long>(index) - 3;
		const float col = static_cast<float>(k % 2);
		// Index 5 gives k 2, column 0, row 1, so the cell spans 0.5..0.75 wide and 0.625..0.75
		// high.
		const float row = static_cast<float>(k / 2);
		lower = Vector2f(0.5F + 0.25F * col + ox, 0.5F + 0.125F * row + oy);
		upper = Vector2f(0.5F + 0.25F * (col + 1.0F) - ox, 0.5F + 0.125F * (row + 1.0F) - oy);
	}
	else if (layout >= 2)
	{
		// Layout 2 is one cell covering the whole texture; layout 3 is a 2x2 grid where index 3
		// covers 0.5..1 on both axes.
		const int cells = layout - 1;
		const float g = 1.0F / static_cast<float>(cells);
		const float col = static_cast<float>(index % cells);
		const float row = static_cast<float>(index / cells);
		lower = Vector2f(ox + g * col, oy + g * row);
		upper = Vector2f(g * (col + 1.0F) - ox, g * (row + 1.0F) - oy);
	}
	else
	{
		// A layout below 0 has no cells: the whole texture.
		lower = Vector2f(ox, oy);
		upper = Vector2f(1.0F - ox, 1.0F - oy);
	}
}

void Flare::Render(const Vector3f& v, float visibility, const ColorRGBAf& colour)
{
	if (m_InsetX == -1.0F)
		ComputeInset();
	Vector2f dir(1.0F, 0.0F);
	const float lengthSquared = v.x * v.x + v.y * v.y;
	// A flare at the screen centre has no direction, so it keeps (1, 0) and avoids a division by
	// zero.
	if (lengthSquared > 0.00001F)
	{
		const float length = std::sqrt(lengthSquared);
		dir = Vector2f(v.x / length, v.y / length);
	}
	if (m_UseFog)
	{
		if (const RenderSettings* settings = GetRenderSettings())
			visibility *= 1.0F - settings->CalcFogFactor(v.z);
	}

	const int count = static_cast<int>(m_Elements.size());
	if (count == 0)
		return;
	GfxDevice& device = GetGfxDevice();
	DynamicVBO& vbo = device.GetDynamicVBO();
	void* vertices = nullptr;
	void* indices = nullptr;
	// If the device gives no chunk, nothing is drawn this time.
	if (!vbo.GetChunk(kSpriteChannels, static_cast<unsigned>(4 * count), 0, DynamicVBO::kDrawQuads, &vertices, &indices))
		return;
	const bool swizzle = gGraphicsCaps.needsToSwizzleVertexColors;
	SpriteVertex* out = static_cast<SpriteVertex*>(vertices);
	for (const FlareElement& element : m_Elements)
	{
		Vector2f lower, upper;
		GetUVCoords(static_cast<int>(element.m_ImageIndex), lower, upper);
		const float s0 = lower.x, s1 = upper.x;
		// Texture t runs opposite to the layout's y, so both corners are flipped.
		const float t0 = 1.0F - lower.y, t1 = 1.0F - upper.y;
		// Size grows with depth so a sprite keeps its size on screen. With size 0.5, depth 10 and
		// zoom at visibility 1, d is 0.05.
		const float d = (element.m_Zoom ? visibility * 0.01F : 0.01F) * v.z * element.m_Size;
		// A rotated quad's corners are dir turned by 90° at each step, 1.4d (about √2·d) from the
		// centre, which gives the same square turned along the flare.
		const float ex = element.m_Rotate ? 1.4F * d * dir.x : d;
		const float ey = element.m_Rotate ? 1.4F * d * dir.y : d;
		// From the flare's point towards (and beyond) the screen centre.
		const float p = element.m_Position;
		const Vector3f c(v.x + (0.0F - v.x) * p, v.y + (0.0F - v.y) * p, v.z);

		ColorRGBAf tint = element.m_Color;
		// Only a light-coloured sprite can skip dimming, by clearing m_Fade.
		if (element.m_UseLightColor)
		{
			tint = Multiply(tint, colour);
			if (element.m_Fade)
				tint = Scale(tint, visibility);
		}
		else
			tint = Scale(tint, visibility);
		ColorRGBA32 color;
		color.Set(tint);
		if (swizzle)
			std::swap(color.r, color.b);

		*out++ = SpriteVertex {Vector3f(c.x - ex, c.y - ey, v.z), color, Vector2f(s1, t0)};
		*out++ = SpriteVertex {Vector3f(c.x + ey, c.y - ex, v.z), color, Vector2f(s0, t0)};
		*out++ = SpriteVertex {Vector3f(c.x + ex, c.y + ey, v.z), color, Vector2f(s0, t1)};
		*out++ = SpriteVertex {Vector3f(c.x - ey, c.y + ex, v.z), color, Vector2f(s1, t1)};
	}
	// The release count matches the 4*count vertices asked for; the draw happens only when a
	// shader pass is current.
	vbo.ReleaseChunk(static_cast<unsigned>(4 * count), 0);
	if (Shader::s_CurrentShader != nullptr)
		vbo.DrawChunk(Shader::s_CurrentShader->GetChannels());
}
