#pragma once
// The value sets shared by the graphics device, the textures and the shader
// library's render state. The numbers are stored in shader text and data
// files; they never change.

// Depth and alpha test functions. 0 switches the test off.
enum CompareFunction
{
	kFuncDisabled = 0,
	kFuncNever,
	kFuncLess,
	kFuncEqual,
	kFuncLEqual,
	kFuncGreater,
	kFuncNotEqual,
	kFuncGEqual,
	kFuncAlways,
	kFuncCount
};

// Depth writes: off, on, or the application's default (SetAppDepthWriteMode).
enum DepthWriteMode
{
	kDepthWriteOff = 0,
	kDepthWriteOn,
	kDepthWriteApp,
	kDepthWriteCount
};

// Blend factors. 11 to 14 need constant-colour blending, which this device
// lacks; 15 and 16 stand for the application's source and destination
// factors (SetAppBlendModes).
enum BlendMode
{
	kBlendZero = 0,
	kBlendOne,
	kBlendDstColor,
	kBlendSrcColor,
	kBlendOneMinusDstColor,
	kBlendSrcAlpha,
	kBlendOneMinusSrcColor,
	kBlendDstAlpha,
	kBlendOneMinusDstAlpha,
	kBlendSrcAlphaSaturate,
	kBlendOneMinusSrcAlpha,
	kBlendConstantColor,
	kBlendOneMinusConstantColor,
	kBlendConstantAlpha,
	kBlendOneMinusConstantAlpha,
	kBlendAppSrc,
	kBlendAppDst,
	kBlendCount
};

enum CullMode
{
	kCullOff = 0,
	kCullFront,
	kCullBack
};

enum NormalizationMode
{
	kNormalizationNone = 0,
	kNormalizationRescale,
	kNormalizationNormalize
};

// Which material colours follow the vertex colour. OpenGL ES has only
// ambient-and-diffuse.
enum ColorMaterialMode
{
	kColorMatOff = 0,
	kColorMatAmbient,
	kColorMatDiffuse,
	kColorMatSpecular,
	kColorMatEmission,
	kColorMatAmbientAndDiffuse
};

enum FogMode
{
	kFogOff = 0,
	kFogLinear,
	kFogExp,
	kFogExp2,
	kFogModeCount
};

// Texture coordinate generation. The device emulates 1 to 3 through the
// texture matrix; the cube modes are not available on OpenGL ES.
enum TexGenMode
{
	// Only what a look-up answers for a texture property nothing has.
	kTexGenUnknown = -1,
	kTexGenNone = 0,
	kTexGenSphereMap,
	kTexGenObject,
	kTexGenEyeLinear,
	kTexGenCubeReflect,
	kTexGenCubeNormal
};

// The dimension a texture is bound with; 6 ("any") only for texture
// properties.
enum TextureDimension
{
	// Only what a look-up answers for a texture property nothing has.
	kTexDimUnknown = -1,
	kTexDimNone = 0,
	kTexDim1D,
	kTexDim2D,
	kTexDim3D,
	kTexDimCUBE,
	kTexDimRECT,
	kTexDimAny
};

enum TextureFilterMode
{
	kTexFilterNearest = 0,
	kTexFilterBilinear,
	kTexFilterTrilinear,
	kTexFilterCount
};

// 0 repeat, 1 clamp; 2 clamps too on this device, 3 to 5 are not available.
enum TextureWrapMode
{
	kTexWrapRepeat = 0,
	kTexWrapClamp,
	kTexWrapModeCount = 6
};

// The program kinds a pass may ask the device to run (SetShaders).
enum ShaderType
{
	kShaderVertex = 1,
	kShaderFragment = 2
};

// A handle to an object the device made for a caller (the texture-combiner
// set of a pass); null when the device could not make it.
template<class Tag>
class ObjectHandle
{
public:
	ObjectHandle() = default;
	explicit ObjectHandle(void* object) : m_Object(object) {}

	bool IsValid() const { return m_Object != nullptr; }
	void* GetObject() const { return m_Object; }
	void Reset() { m_Object = nullptr; }

private:
	void* m_Object = nullptr;
};

struct SetTextures_Tag;
typedef ObjectHandle<SetTextures_Tag> SetTexturesHandle;

// A render target the device made for a render texture.
struct RenderTexture_Tag;
typedef ObjectHandle<RenderTexture_Tag> RenderTextureHandle;

// The primitives of the device's immediate-mode drawing.
enum GfxPrimitiveType
{
	kPrimitiveTriangles = 0,
	kPrimitiveTriangleStrip = 1,
	kPrimitiveQuads = 2,
	kPrimitiveLines = 3,
};
