#pragma once
// Flare: the sprites of a lens flare, all cut from one texture. Each element
// is a sprite on the line from the flare's point (position 0) through the
// screen centre (position 1), sized relative to its depth, coloured, and
// optionally zoomed and dimmed with the flare's visibility or turned along
// the flare's direction on screen.
//
// The texture layout says where image i lies in the texture:
//   0     image 0 is the bottom half; images 1.. fill the top half in cells
//         of a quarter of the height and half the width, two a row;
//   1     image 0 the bottom half, images 1 and 2 the left quarters above
//         it, images 3.. cells of an eighth of the height and a quarter of
//         the width to their right, two a row;
//   n>=2  a grid of (n-1) x (n-1) equal cells, row by row from the bottom;
//   n<0   the whole texture.
// Every cell is inset by half a texel, so that bilinear filtering does not
// reach the neighbouring image.
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

class Texture;

class Flare : public NamedObject
{
	REGISTER_DERIVED_CLASS(Flare, NamedObject)
	DECLARE_OBJECT_SERIALIZE(Flare)

	struct FlareElement
	{
		unsigned int m_ImageIndex = 0;
		float m_Position = 0.0F;        // 0 at the flare's point, 1 at the screen centre
		float m_Size = 0.5F;
		ColorRGBAf m_Color = ColorRGBAf(1.0F, 1.0F, 1.0F, 0.0F);
		bool m_UseLightColor = true;    // times the flare's colour
		bool m_Rotate = false;          // turned along the flare's direction on screen
		bool m_Zoom = true;             // sized with the visibility
		bool m_Fade = true;             // a light-coloured sprite dims with the visibility

		static const char* GetTypeString() { return "FlareElement"; }
		static bool IsBlockReadable() { return false; }
		static bool CanHoldReferences() { return false; }
		template<class TransferFunction>
		void Transfer(TransferFunction& transfer)
		{
			transfer.Transfer(m_ImageIndex, "m_ImageIndex");
			transfer.Transfer(m_Position, "m_Position");
			transfer.Transfer(m_Size, "m_Size");
			transfer.Transfer(m_Color, "m_Color");
			transfer.Transfer(m_UseLightColor, "m_UseLightColor");
			transfer.Transfer(m_Rotate, "m_Rotate");
			transfer.Transfer(m_Zoom, "m_Zoom");
			transfer.Transfer(m_Fade, "m_Fade");
		}
	};

	// No texture, layout 0, one default element, fog on.
	explicit Flare(ObjectCreationMode mode);

	void Reset() override;
	// The half-texel inset is computed again at the next draw.
	void AwakeFromLoad(AwakeFromLoadMode mode) override;

	// The texture rectangle of image index: its lower (s0, t0) and upper
	// (s1, t1) corners.
	void GetUVCoords(int index, Vector2f& lower, Vector2f& upper);
	// Appends the sprites as quads in camera space around the flare's point
	// v (its camera-space position) and draws them with the shader pass
	// applied now; visibility 0..1, colour the flare's.
	void Render(const Vector3f& v, float visibility, const ColorRGBAf& colour);

	Texture* GetTexture() const;
	void SetTexture(Texture* texture) { m_FlareTexture = texture; }
	int GetTextureLayout() const { return m_TextureLayout; }
	void SetTextureLayout(int layout) { m_TextureLayout = layout; }
	std::vector<FlareElement>& GetElements() { return m_Elements; }
	bool GetUseFog() const { return m_UseFog; }
	void SetUseFog(bool useFog) { m_UseFog = useFog; }

private:
	void ComputeInset();

	PPtr<Texture> m_FlareTexture;
	int m_TextureLayout;
	std::vector<FlareElement> m_Elements;
	bool m_UseFog;
	// Half a texel of the texture; -1 until computed at the first draw.
	float m_InsetX;
	float m_InsetY;
};

template<class TransferFunction>
void Flare::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_FlareTexture, "m_FlareTexture");
	transfer.Transfer(m_TextureLayout, "m_TextureLayout");
	transfer.Transfer(m_Elements, "m_Elements");
	transfer.Transfer(m_UseFog, "m_UseFog");
}
