/*
 * Implements two render-to-texture passes. GrabPass draws the current target, through a blitter
 * shader, into a pooled temporary texture, redrawing only when the frame or camera changes.
 * OffScreenPass redirects rendering into such a texture, and its Cleanup restores the previous
 * target. Both use GetSizedTexture, which keeps one texture per slot sized to a fixed size or a
 * fraction of the current target, and SetScreenTexture, which publishes the texture in the scene
 * sheet with a matrix from object positions to texture coordinates. File-level globals carry the
 * last grab and the saved target between calls.
 */
#include "External/duvaveviz/Library/R2TPass.h"

#include <cstring>

#include "External/duvaveviz/Library/BuiltinShaderTexts.h"
#include "External/duvaveviz/Library/DuvaveViz.h"
#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "External/duvaveviz/Library/IntShader.h"
#include "External/duvaveviz/Library/ShaderParser.h"
#include "External/duvaveviz/Library/SubShader.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderQueue.h"
#include "Runtime/Camera/SceneSlot.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Misc/TimeManager.h"

namespace DuvaveViz
{
namespace
{
const FastPropertyName& GrabTextureName()
{
	static const FastPropertyName name("_GrabTexture");
	return name;
}

const FastPropertyName& OffScreenTextureName()
{
	static const FastPropertyName name("_OffScreenTexture");
	return name;
}

const FastPropertyName& BorderSizeName()
{
	static const FastPropertyName name("_BorderSize");
	return name;
}

// The shared temporary textures by slot, held as a temporary-buffer user:
// the pool's clean-up has them returned first.
class SlotTextures : public TempBufferUser
{
public:
	// Returns every held texture to the pool and empties its slot before ending the use.
	void ReleaseTempBuffers() override
	{
		for (RenderTexture*& texture : textures)
		{
			RenderBufferManager::ReleaseTempBuffer(texture);
			texture = nullptr;
		}
		EndUsingTempBuffers();
	}
	void Use() { BeginUsingTempBuffers(); }

	std::vector<RenderTexture*> textures;
};

SlotTextures& Slots()
{
	static SlotTextures slots;
	return slots;
}

// The frame and camera of the last grab; -1 and 0 before the first.
int gLastGrabFrame = -1;
int gLastGrabCamera = 0;

// What the off-screen pass applied last restores at its clean-up; by
// reference, so that a texture destroyed meanwhile reads as none.
PPtr<RenderTexture> gOffScreenTexture;
PPtr<RenderTexture> gOffScreenSavedTarget;
CubemapFace gOffScreenSavedFace = -1;

// Null when there is no render manager; RenderedFrameCount likewise reads 0 when there is no time
// manager.
Camera* CurrentCamera()
{
	RenderManager* manager = GetRenderManager();
	return manager != nullptr ? manager->GetCurrentCamera() : nullptr;
}

int RenderedFrameCount()
{
	const TimeManager* time = GetTimeManager();
	return time != nullptr ? time->GetRenderFrameCount() : 0;
}

void Clear(bool color, bool depth, const ColorRGBAf& value)
{
	ClearBuffers(color, depth, value, 1.0F);
}
}

bool R2TPass::IsPassSupported()
{
	if (!RenderTexture::IsEnabled() || !gGraphicsCaps.hasRenderToTexture)
		return false;
	return Pass::IsPassSupported();
}

// Copies only the render-to-texture settings: Clone passes the shader state to the constructor,
// and m_Slot is not copied here.
void R2TPass::CopyInto(R2TPass& copy) const
{
	copy.m_TextureBindings = m_TextureBindings;
	copy.m_BorderWidth = m_BorderWidth;
	copy.m_FixedSize = m_FixedSize;
	copy.m_SizeFactor = m_SizeFactor;
	copy.m_TextureName = m_TextureName;
}

RenderTexture* R2TPass::GetSizedTexture()
{
	std::vector<RenderTexture*>& textures = Slots().textures;
	// A negative slot has no texture; otherwise the list grows with null entries up to this slot.
	if (m_Slot < 0)
		return nullptr;
	if (textures.size() <= static_cast<size_t>(m_Slot))
		textures.resize(static_cast<size_t>(m_Slot) + 1, nullptr);

	int width = m_FixedSize;
	int height = m_FixedSize;
	// A fixed size of zero means a fraction of the current target, which is the active render
	// texture or, when none is active, the screen. For example, a 1920 x 1080 screen with factor
	// 0.5 gives 960 x 540, truncated toward zero.
	if (m_FixedSize == 0)
	{
		const RenderTexture* active = RenderTexture::GetActive();
		const float targetWidth = active != nullptr ? static_cast<float>(active->GetWidth()) : static_cast<float>(GetScreenManager().GetWidth());
		const float targetHeight = active != nullptr ? static_cast<float>(active->GetHeight()) : static_cast<float>(GetScreenManager().GetHeight());
		width = static_cast<int>(targetWidth * m_SizeFactor);
		height = static_cast<int>(targetHeight * m_SizeFactor);
	}

	RenderTexture*& texture = textures[static_cast<size_t>(m_Slot)];
	// A held texture of another size is returned to the pool, so the slot is refilled at the size
	// requested now.
	if (texture != nullptr && (texture->GetWidth() != width || texture->GetHeight() != height))
	{
		RenderBufferManager::ReleaseTempBuffer(texture);
		texture = nullptr;
	}
	if (texture == nullptr)
	{
		// 24-bit depth with ARGB32 colour; on failure the slot stays null and null is returned.
		texture = RenderBufferManager::GetTempBuffer(width, height, kDepthFormat24, kRTFormatARGB32, false, false);
		if (texture != nullptr)
			Slots().Use();
	}
	return texture;
}

void R2TPass::CalcBorderSize(RenderTexture& rt) const
{
	// _BorderSize is the border width times a tenth of the texture width, so a border of 2 on a
	// 512-wide texture gives 102.4. Nothing is set when there is no scene sheet.
	if (GlobalPropertySheet* scene = GetGlobalProperties(kGlobalSheetScene))
		scene->SetFloat(BorderSizeName(), m_BorderWidth.ToFloat() * static_cast<float>(rt.GetWidth()) * 0.1F);
}

void R2TPass::SetScreenTexture(RenderTexture* rt, FastPropertyName name)
{
	SceneSlot* slot = renderqueue::g_CurrentSlot;
	Camera* camera = CurrentCamera();
	GlobalPropertySheet* scene = GetGlobalProperties(kGlobalSheetScene);
	// The texture is needed to bind, and the slot, camera and scene sheet are needed to build the
	// matrix.
	if (rt == nullptr || slot == nullptr || camera == nullptr || scene == nullptr)
		return;
	rt->SetGlobalProperty(name);
	// Clip space to texture space: x, y and z from -1..1 to 0..1.
	Matrix4x4f clipToTexture;
	clipToTexture.SetScale(Vector3f(0.5F, 0.5F, 0.5F));
	clipToTexture.SetPosition(Vector3f(0.5F, 0.5F, 0.5F));
	// Maps object to world to camera to clip to texture space; a clip x of -1 maps to 0.5 * -1 +
	// 0.5 = 0, and 1 maps to 1.
	const Matrix4x4f matrix = clipToTexture * camera->GetProjectionMatrix() * camera->GetWorldToCameraMatrix() * slot->objectToWorld;
	TexEnv& env = *scene->GetTexEnv(name);
	env.SetTextureScale(static_cast<float>(rt->GetWidth()), static_cast<float>(rt->GetHeight()));
	env.SetTextureMatrix(matrix);
	env.SetTexGen(kTexGenObject);
}

void R2TPass::DidClearAllTempRenderTextures()
{
	// Drops the pointers without releasing them, so the next GetSizedTexture acquires new
	// textures.
	Slots().textures.clear();
}

const std::vector<RenderTexture*>& R2TPass::GetSlotTextures()
{
	return Slots().textures;
}

// ---------------------------------------------------------------------------
// Grab pass

Pass* GrabPass::Clone() const
{
	GrabPass* copy = new GrabPass(static_cast<const ShaderState&>(*this));
	CopyInto(*copy);
	return copy;
}

void GrabPass::CollectChannels(ChannelAssigns& out, bool& needsRenderTexture)
{
	Pass::CollectChannels(out, needsRenderTexture);
	// A grab pass needs a render texture whatever the base pass collected.
	needsRenderTexture = true;
}

IntShader* GrabPass::GetBlitter()
{
	// Parsed on the first call and kept; it may be null, which ApplyPass checks.
	static IntShader* const blitter = ParseShader(kGrabBlitterShaderText, std::strlen(kGrabBlitterShaderText));
	return blitter;
}

bool GrabPass::ApplyPass()
{
	if (renderqueue::g_CurrentSlot == nullptr)
		return false;
	IntShader* blitter = GetBlitter();
	RenderTexture* rt = GetSizedTexture();
	if (rt == nullptr)
		return false;

	Camera* camera = CurrentCamera();
	const int frame = RenderedFrameCount();
	const int cameraID = camera != nullptr ? camera->GetInstanceID() : 0;
	// The initial frame of -1 forces a first grab even at frame 0 with no camera (ID 0); later
	// calls from the same camera in the same frame reuse the texture.
	if (frame != gLastGrabFrame || cameraID != gLastGrabCamera)
	{
		GfxDevice& device = GetGfxDevice();
		device.PushMVPMatrices();
		RenderTexture* previous = RenderTexture::GetActive();
		const CubemapFace previousFace = RenderTexture::GetActiveFace();
		RenderTexture::SetActive(rt, -1);
		Clear(true, false, ColorRGBAf(0.0F, 1.0F, 0.0F, 0.0F));
		// The target being grabbed is published as _GrabTexture for the blitter; when no render
		// texture is active, the property's texture is cleared instead.
		if (previous != nullptr)
			previous->SetGlobalProperty(GrabTextureName());
		else if (GlobalPropertySheet* scene = GetGlobalProperties(kGlobalSheetScene))
			scene->SetTexture(GrabTextureName(), nullptr);
		LoadFullScreenOrthoMatrix();
		if (blitter != nullptr && blitter->GetSubShaderCount() > 0 && blitter->GetSubShaders()[0]->GetPassCount() > 0)
		{
			// The blitter reads the scene sheet; the shader being applied is
			// put back afterwards.
			IntShader* const applying = currentShader;
			currentShader = blitter;
			blitter->GetSubShaders()[0]->GetPass(0)->ApplyPass();
			currentShader = applying;
		}
		DrawImmediateUnitQuad();
		// The target, face and matrices are restored in the reverse order of saving.
		RenderTexture::SetActive(previous, previousFace);
		device.PopMVPMatrices();
		gLastGrabFrame = frame;
		gLastGrabCamera = cameraID;
	}
	// Border size and screen texture are set on every call, whether or not a grab happened; false
	// is returned in both cases.
	CalcBorderSize(*rt);
	SetScreenTexture(rt, GrabTextureName());
	return false;
}

// ---------------------------------------------------------------------------
// Off-screen pass

Pass* OffScreenPass::Clone() const
{
	OffScreenPass* copy = new OffScreenPass(static_cast<const ShaderState&>(*this));
	CopyInto(*copy);
	copy->m_ClearColor = m_ClearColor;
	copy->m_ClearColorFlag = m_ClearColorFlag;
	copy->m_ClearDepth = m_ClearDepth;
	return copy;
}

bool OffScreenPass::ApplyPass()
{
	RenderTexture* rt = GetSizedTexture();
	if (rt == nullptr)
		return false;
	// These globals are what Cleanup reads, so a second ApplyPass before Cleanup replaces them.
	gOffScreenSavedTarget = RenderTexture::GetActive();
	gOffScreenSavedFace = RenderTexture::GetActiveFace();
	gOffScreenTexture = rt;
	RenderTexture::SetActive(rt, -1);
	Clear(true, true, ColorRGBAf(1.0F, 1.0F, 0.0F, 0.0F));

	// Without a camera, the device matrices are left as they are.
	if (Camera* camera = CurrentCamera())
	{
		GfxDevice& device = GetGfxDevice();
		device.SetProjectionMatrix(camera->GetProjectionMatrix().GetPtr(), camera->GetOrthographic());
		device.SetMatrix(camera->GetWorldToCameraMatrix().GetPtr());
	}
	if (m_ClearColorFlag || m_ClearDepth)
	{
		// A depth-only clear passes a zero colour, which has no effect because colour is not
		// cleared.
		float color[4] = {0.0F, 0.0F, 0.0F, 0.0F};
		if (m_ClearColorFlag)
			m_ClearColor.get(color);
		Clear(m_ClearColorFlag, m_ClearDepth, ColorRGBAf(color[0], color[1], color[2], color[3]));
	}
	g_CleanupFunction = &OffScreenPass::Cleanup;
	return Pass::ApplyPass();
}

void OffScreenPass::Cleanup()
{
	// A texture destroyed in the meantime reads as null, and SetScreenTexture then does nothing.
	RenderTexture::SetActive(gOffScreenSavedTarget, gOffScreenSavedFace);
	SetScreenTexture(gOffScreenTexture, OffScreenTextureName());
	gOffScreenTexture = nullptr;
	gOffScreenSavedTarget = nullptr;
	gOffScreenSavedFace = -1;
}
}
