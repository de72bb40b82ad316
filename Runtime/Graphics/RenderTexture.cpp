/*
 * Implements RenderTexture over the graphics device with three pieces of shared state: a list of
 * every live render texture, the texture currently rendered into, and a global on/off switch.
 * Settings are stored through setters that refuse changes once a device target exists, and
 * AwakeFromLoad normalizes loaded values. Create validates the settings and asks the device for a
 * target. SetActive creates a target on demand and switches the device's target and viewport,
 * while ReleaseAll walks the live list to destroy every target and keeps the objects.
 */
#include "Runtime/Graphics/RenderTexture.h"

#include <algorithm>

#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "External/duvaveviz/Library/TexEnv.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Every live render texture.
List& LiveRenderTextures()
{
	static List textures;
	return textures;
}

// The render texture rendered into; null while the screen is the target.
RenderTexture* gActiveRenderTexture = nullptr;
// The global switch of render textures.
bool gIsRenderTexEnabled = true;

// The largest side a power-of-two rounding may give: twice it would not fit
// an int.
const unsigned kLargestPowerOfTwoSide = 1U << 30;

bool SameHandle(RenderTextureHandle a, RenderTextureHandle b)
{
	return a.GetObject() == b.GetObject();
}
}

// Smearing the bits of n - 1 gives the smallest power of two at or above n, and the lower
// candidate is half of it. For 5: 4 smears to 7, giving 8 and 4, and 4 is closer; for 0 the
// subtraction wraps and the result is 0.
unsigned ClosestPowerOfTwo(unsigned n)
{
	unsigned next = n - 1;
	next |= next >> 1;
	next |= next >> 2;
	next |= next >> 4;
	next |= next >> 8;
	next |= next >> 16;
	next += 1;
	const unsigned previous = next / 2;
	return n - previous < next - n ? previous : next;
}

RenderTexture::RenderTexture(ObjectCreationMode mode)
	: Texture(mode)
	, m_Width(256)
	, m_Height(256)
	, m_ColorFormat(kRTFormatARGB32)
	, m_DepthFormat(kDepthFormat24)
	, m_IsPowerOfTwo(false)
	, m_IsCubemap(false)
	, m_MipMap(false)
	, m_SecondHandle(0)
	, m_LiveNode(this)
{
	m_TextureSettings.m_WrapMode = kTexWrapClamp;
	LiveRenderTextures().push_back(m_LiveNode);
}

RenderTexture::~RenderTexture()
{
	// Release also clears the active pointer when this texture is the active one, so GetActive
	// does not go on returning it after destruction.
	Release();
}

void RenderTexture::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Texture::AwakeFromLoad(mode);
	// Clamped before rounding, because ClosestPowerOfTwo(0) gives 0.
	m_Width = std::max(m_Width, 1);
	m_Height = std::max(m_Height, 1);
	if (m_IsPowerOfTwo)
	{
		// A side of 300 rounds to 256 (44 below against 212 above); sides from 3 x 2^29 up round
		// to 2^31, which the min brings back to 2^30.
		m_Width = static_cast<int>(std::min(ClosestPowerOfTwo(static_cast<unsigned>(m_Width)), kLargestPowerOfTwoSide));
		m_Height = static_cast<int>(std::min(ClosestPowerOfTwo(static_cast<unsigned>(m_Height)), kLargestPowerOfTwoSide));
	}
	if (m_ColorFormat == kRTFormatDepth)
		m_MipMap = false;
	if (m_IsCubemap)
		m_Height = m_Width;
	if ((!m_IsPowerOfTwo && m_TextureSettings.m_WrapMode == kTexWrapRepeat) || m_ColorFormat == kRTFormatDepth)
		m_TextureSettings.m_WrapMode = kTexWrapClamp;
	UpdateUVScaleAndTexelSize();
}

TextureDimension RenderTexture::GetDimension() const
{
	if (m_IsCubemap)
		return kTexDimCUBE;
	return m_IsPowerOfTwo ? kTexDim2D : kTexDimRECT;
}

void RenderTexture::ApplySettings()
{
	m_TextureSettings.Apply(GetTextureName(), GetDimension(), HasMipMap(), m_ColorFormat == kRTFormatDepth);
	NotifyMipBiasChanged();
}

void RenderTexture::SetWidth(int width)
{
	// The size belongs to the device target, so it is fixed once one exists; the UV scale and
	// texel size follow each accepted change.
	if (IsCreated())
	{
		ErrorStringObject("Resizing of render texture that is loaded not supported!", this);
		return;
	}
	m_Width = width;
	UpdateUVScaleAndTexelSize();
}

void RenderTexture::SetHeight(int height)
{
	if (IsCreated())
	{
		ErrorStringObject("Resizing of render texture that is loaded not supported!", this);
		return;
	}
	m_Height = height;
	UpdateUVScaleAndTexelSize();
}

void RenderTexture::SetColorFormat(RenderTextureFormat format)
{
	if (IsCreated())
	{
		ErrorStringObject("Changing format of render texture that is loaded not supported!", this);
		return;
	}
	m_ColorFormat = format;
}

void RenderTexture::SetDepthFormat(DepthBufferFormat format)
{
	if (IsCreated())
	{
		ErrorStringObject("Setting depth of render texture that is loaded not supported!", this);
		return;
	}
	m_DepthFormat = format;
}

void RenderTexture::SetIsCubemap(bool cubemap)
{
	if (IsCreated())
	{
		ErrorStringObject("Setting cubemap mode of render texture that is loaded not supported!", this);
		return;
	}
	m_IsCubemap = cubemap;
}

void RenderTexture::SetMipMap(bool mipMap)
{
	if (IsCreated())
	{
		ErrorStringObject("Setting mipmap mode of render texture that is loaded not supported!", this);
		return;
	}
	m_MipMap = gGraphicsCaps.hasRenderTextureMipMaps ? mipMap : false;
}

void RenderTexture::SetIsPowerOfTwo(bool powerOfTwo)
{
	if (m_IsPowerOfTwo == powerOfTwo)
		return;
	m_IsPowerOfTwo = powerOfTwo;
	SetDirty();
	// Unlike the other setters, this one is allowed on a created texture: the dimension changes
	// between 2D and rectangle, so the target is made again, and Create logs a message if the
	// sides are not powers of two.
	if (IsCreated())
	{
		Release();
		Create();
	}
}

bool RenderTexture::Create()
{
	// Checked before the existing target is touched, so a call while disabled leaves that target
	// as it was.
	if (!IsEnabled())
		return false;

	GfxDevice& device = GetGfxDevice();
	// A created texture is rebuilt: the old target goes first, so any failure below leaves no
	// target.
	if (m_RenderTexture.IsValid())
		device.DestroyRenderTexture(m_RenderTexture);
	m_SecondHandle = 0;

	if (m_IsPowerOfTwo && (!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height)))
	{
		ErrorStringObject("RenderTexture.Create failed: width or height is not a power of two", this);
		return false;
	}
	if (m_Width <= 0 || m_Height <= 0)
	{
		ErrorStringObject("RenderTexture.Create failed: width & height must be larger than 0", this);
		return false;
	}
	if (m_IsCubemap && (!m_IsPowerOfTwo || m_Width != m_Height))
	{
		ErrorStringObject("RenderTexture.Create failed: cube maps must be power of two and width must match height", this);
		return false;
	}
	const int maxSize = gGraphicsCaps.maxRenderTextureSize;
	if (!m_IsCubemap && !m_IsPowerOfTwo)
	{
		if (m_Width > maxSize || m_Height > maxSize)
		{
			ErrorStringObject("RenderTexture.Create failed: width and height must be smaller than max Render Texture Size", this);
			return false;
		}
	}
	else
	{
		// Halve both sides, each not below 4, until they fit or both are 4.
		while ((m_Width > maxSize || m_Height > maxSize) && (m_Width > 4 || m_Height > 4))
		{
			// The new sides are kept: with a limit of 2048, 8192 x 4096 becomes 4096 x 2048, then
			// 2048 x 1024, and 16384 x 4 becomes 2048 x 4.
			m_Width = std::max(m_Width / 2, 4);
			m_Height = std::max(m_Height / 2, 4);
		}
	}

	m_RenderTexture = device.CreateRenderTexture(GetInstanceID(), m_Width, m_Height, m_DepthFormat, m_IsPowerOfTwo, m_IsCubemap, m_MipMap,
		m_ColorFormat, m_SecondHandle);
	if (!m_RenderTexture.IsValid())
	{
		ErrorStringObject("RenderTexture.Create failed", this);
		return false;
	}
	ApplySettings();
	// Run again because the halving above may have changed the size.
	UpdateUVScaleAndTexelSize();
	return true;
}

void RenderTexture::Release()
{
	if (gActiveRenderTexture == this)
	{
		ErrorStringObject("Releasing render texture that is set to be RenderTexture.active!", this);
		// Only the pointer is cleared here; the device target is destroyed below.
		gActiveRenderTexture = nullptr;
	}
	if (m_RenderTexture.IsValid())
	{
		GetGfxDevice().DestroyRenderTexture(m_RenderTexture);
		m_SecondHandle = 0;
	}
}

void RenderTexture::SetGlobalProperty(const DuvaveViz::FastPropertyName& name)
{
	DuvaveViz::GlobalPropertySheet* scene = DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetScene);
	if (scene == nullptr)
		return;
	scene->SetTexture(name, this);
	scene->GetTexEnv(name)->ClearMatrix();
}

void RenderTexture::UpdateUVScaleAndTexelSize()
{
	// For example, a 256 x 256 power-of-two texture gets UV scale (1, 1) and texel size 1/256; a
	// 640 x 480 one addressed in pixels gets (640, 480) and (1, 1).
	if (m_IsPowerOfTwo || !GetGfxDevice().UsesPixelCoordsForNPOTRenderTextures())
	{
		SetUVScale(1.0F, 1.0F);
		SetTexelSize(1.0F / static_cast<float>(m_Width), 1.0F / static_cast<float>(m_Height));
	}
	else
	{
		SetUVScale(static_cast<float>(m_Width), static_cast<float>(m_Height));
		SetTexelSize(1.0F, 1.0F);
	}
	NotifyUVScaleChanged();
}

void RenderTexture::SetActive(RenderTexture* rt, CubemapFace face)
{
	RenderTextureHandle target;
	// A texture is created on its first activation. Whenever the resulting handle is not valid
	// (render textures off, a null rt, or a failed Create), rt is treated as null and the screen
	// becomes the target.
	if (IsEnabled() && rt != nullptr)
	{
		if (!rt->IsCreated())
			rt->Create();
		target = rt->m_RenderTexture;
	}
	if (!target.IsValid())
		rt = nullptr;

	GfxDevice& device = GetGfxDevice();
	const RenderTextureHandle previous = device.GetActiveRenderTexture();
	device.SetActiveRenderTexture(target, face);
	// Nothing else changes when the device object is the same as before, including the recorded
	// active texture.
	if (SameHandle(previous, target))
		return;
	if (SameHandle(device.GetActiveRenderTexture(), target))
		gActiveRenderTexture = rt;

	if (rt != nullptr)
	{
		device.SetViewport(0, 0, rt->m_Width, rt->m_Height);
		// A texture is viewed whole; the projection is inverted unless the device uses OpenGL
		// texture coordinates.
		device.SetInvertProjectionMatrix(!device.UsesOpenGLTextureCoords());
	}
	else
	{
		int viewport[4] = {0, 0, 0, 0};
		if (RenderManager* manager = GetRenderManager())
			std::copy(manager->GetCurrentViewport(), manager->GetCurrentViewport() + 4, viewport);
		FlipScreenRectIfNeeded(device, viewport);
		device.SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
		device.SetInvertProjectionMatrix(GetScreenManager().GetRenderTextureFlag());
	}
}

RenderTexture* RenderTexture::GetActive()
{
	return gActiveRenderTexture;
}

CubemapFace RenderTexture::GetActiveFace()
{
	return GetGfxDevice().GetActiveRenderFace();
}

bool RenderTexture::IsEnabled()
{
	return gGraphicsCaps.hasRenderTextures && gIsRenderTexEnabled;
}

void RenderTexture::SetEnabled(bool enabled)
{
	if (!enabled)
	{
		SetActive(nullptr, -1);
		ReleaseAll();
	}
	gIsRenderTexEnabled = enabled;
}

void RenderTexture::ReleaseAll()
{
	// The screen becomes the target before each live texture's target is destroyed; the objects
	// keep their settings and can be created again.
	SetActive(nullptr, -1);
	for (ListNode_& node : LiveRenderTextures())
		static_cast<ListNode<RenderTexture*>&>(node).GetData()->Release();
}

IMPLEMENT_OBJECT_SERIALIZE(RenderTexture)
