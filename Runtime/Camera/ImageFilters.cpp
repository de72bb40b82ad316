/*
 * Implements the camera's image filter chain and the shared copy filter. Filters are kept sorted
 * by their sort index. Prepare returns the previous textures, decides whether the copy filter
 * belongs in the chain and takes one or two pooled textures. CalcSourceTexture maps each step to a
 * texture, DoRender runs each filter from its step's texture to the next, and Cleanup hands the
 * textures back.
 */
#include "Runtime/Camera/ImageFilters.h"

#include <algorithm>

#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/CameraShaderInterface.h"

namespace
{
// One flag for every chain, set through SetRender2TextureRequired and read only by Prepare.
bool gRenderTextureRequired = false;

// The copy filter's shader: one pass that draws its texture over the target
// without depth and culling.
const char* const kBlitCopyShader =
	"Shader \"Hidden/BlitCopy\" {\n"
	"\tSubShader {\n"
	"\t\tPass {\n"
	"\t\t\tZTest Always Cull Off ZWrite Off\n"
	"\t\t\tSetTexture [_CopyTex] { combine texture }\n"
	"\t\t}\n"
	"\t}\n"
	"}\n";

// Hide flags 13: never stored, not shown, kept over scene loads.
const int kHiddenBuiltinFlags = 13;

bool IsRectangle(const RenderTexture* texture)
{
	return texture != nullptr && texture->GetDimension() == kTexDimRECT;
}

class CameraCopyFilter : public ImageFilter
{
public:
	int GetImageFilterSortIndex() override { return 100000; }

	void RenderImageFilter(RenderTexture* source, RenderTexture* destination) override
	{
		CameraShaderInterface& shaders = Service<CameraShaderInterface>::Get();
		RenderTexture::SetActive(destination, -1);
		static const DuvaveViz::FastPropertyName kCopyTex("_CopyTex");
		if (source != nullptr)
			source->SetGlobalProperty(kCopyTex);

		GfxDevice& device = GetGfxDevice();
		device.PushMVPMatrices();
		LoadFullScreenOrthoMatrix();
		// The material is made on the first render and kept as a PPtr, so one destroyed since then
		// reads as null and is made again.
		Vorlan::Material* material = m_Material;
		if (material == nullptr)
		{
			material = shaders.CreateMaterial(kBlitCopyShader, kHiddenBuiltinFlags);
			m_Material = material;
		}
		if (material != nullptr)
			shaders.SetPass(*material, 0);
		DrawImmediateUnitQuad();
		device.PopMVPMatrices();
	}

private:
	PPtr<Vorlan::Material> m_Material;
};
}

ImageFilter& GetCameraCopyFilter()
{
	static CameraCopyFilter filter;
	return filter;
}

ImageFilters::~ImageFilters()
{
	Cleanup();
}

void ImageFilters::AddImageFilter(ImageFilter* filter)
{
	const int index = filter->GetImageFilterSortIndex();
	std::vector<ImageFilter*>::iterator position = m_Filters.end();
	// Walks back from the end past every filter with a greater index: with indices [10, 100000],
	// adding 50 gives [10, 50, 100000], while adding another 10 lands after the existing 10.
	while (position != m_Filters.begin() && (*(position - 1))->GetImageFilterSortIndex() > index)
		--position;
	m_Filters.insert(position, filter);
}

void ImageFilters::RemoveImageFilter(ImageFilter* filter)
{
	std::vector<ImageFilter*>::iterator found = std::find(m_Filters.begin(), m_Filters.end(), filter);
	if (found != m_Filters.end())
		m_Filters.erase(found);
}

bool ImageFilters::IsUsable()
{
	return RenderTexture::IsEnabled() && gGraphicsCaps.hasRenderToTexture;
}

void ImageFilters::Prepare(RenderTexture* target)
{
	if (!IsUsable())
		return;
	// Returns the textures still held, so they are not held twice when new ones are taken below.
	Cleanup();

	ImageFilter* copyFilter = &GetCameraCopyFilter();
	// The copy filter is added only to an empty chain, and dropped only when it is the sole
	// filter; alongside other filters it stays, sorted last.
	if (gRenderTextureRequired && target == nullptr)
	{
		if (m_Filters.empty())
			AddImageFilter(copyFilter);
	}
	else if (m_Filters.size() == 1 && m_Filters[0] == copyFilter)
		m_Filters.clear();

	const size_t count = m_Filters.size();
	if (count == 0)
		return;

	BeginUsingTempBuffers();
	// One filter reads texture A and writes the target; with a rectangle target, CalcSourceTexture
	// uses the target in place of B, so A alone is needed.
	if (count == 1 || IsRectangle(target))
		m_TempBuffers[0] = RenderBufferManager::GetTempBuffer(-1, -1, kDepthFormat24, kRTFormatARGB32, false, false);
	else
	{
		// The texture the scene is rendered into gets the depth buffer.
		const bool odd = (count % 2) == 1;
		m_TempBuffers[0] = RenderBufferManager::GetTempBuffer(-1, -1, odd ? kDepthFormat24 : kDepthFormatNone, kRTFormatARGB32, false, false);
		m_TempBuffers[1] = RenderBufferManager::GetTempBuffer(-1, -1, odd ? kDepthFormatNone : kDepthFormat24, kRTFormatARGB32, false, false);
	}
}

RenderTexture* ImageFilters::CalcSourceTexture(int step, RenderTexture* target) const
{
	const int count = static_cast<int>(m_Filters.size());
	if (step == count)
		return target;
	// With 3 filters, steps 0 to 3 give A, B, A, then the target.
	if (((count - step) % 2) == 0)
		return IsRectangle(target) ? target : static_cast<RenderTexture*>(m_TempBuffers[1]);
	return m_TempBuffers[0];
}

void ImageFilters::DoRender(RenderTexture* target)
{
	if (!IsUsable())
		return;
	// A filter may add or remove filters: the count is read at every step.
	for (int step = 0; step < static_cast<int>(m_Filters.size()); ++step)
		m_Filters[static_cast<size_t>(step)]->RenderImageFilter(CalcSourceTexture(step, target), CalcSourceTexture(step + 1, target));
}

void ImageFilters::Cleanup()
{
	for (PPtr<RenderTexture>& buffer : m_TempBuffers)
	{
		RenderTexture* held = buffer;
		// Cleared before the release, so the chain never keeps a texture it has already handed
		// back.
		buffer = nullptr;
		RenderBufferManager::ReleaseTempBuffer(held);
	}
	EndUsingTempBuffers();
}

void ImageFilters::SetRender2TextureRequired(bool required)
{
	gRenderTextureRequired = required;
}

bool ImageFilters::GetRender2TextureRequired()
{
	return gRenderTextureRequired;
}
