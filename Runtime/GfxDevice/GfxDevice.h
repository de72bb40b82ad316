#pragma once
// The graphics device: the one OpenGL ES 1.1 device of the player, a thin,
// stateful layer over fixed-function GL. Every renderer, camera, light,
// shader pass and texture sets GL state through it.
//
// - It caches the GL state (DeviceStateGL): a setter calls GL only when the
//   value differs from what GL holds. Every cached entry starts unknown (a
//   value no caller passes), so the first call after InvalidateState always
//   reaches GL.
// - Features OpenGL ES 1.1 lacks (shaders, constant-colour blending, most
//   colour-material modes, cube tex-gen, some wrap modes, borders) are
//   accepted and answered with a fixed logged message, a fallback, or nothing.
// - Texture-coordinate generation, which OpenGL ES 1.1 lacks, is emulated:
//   positions or normals are fed as texture coordinates and a texture matrix
//   built before each draw call (BeforeDrawCall) maps them.
// - GL is reached only through the GLESFunctions table given at
//   construction (Mesa's libGLESv1_CM in the player, a recorder in tests)
//   or later through SetGL.
//
// The device is created at start-up over the shell's screen
// (InitializeGfxDevice through GfxShellInterface) and reached through
// GetGfxDevice. Main thread only.
#include <memory>
#include <vector>

#include "External/duvaveviz/Library/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/Service.h"
#include "Runtime/Utilities/Types.h"

class DynamicVBO;
class VBO;
class ImageReference;
struct GLESFunctions;
struct DeviceStateGL;
namespace DuvaveViz
{
struct TextureBinding;
}

// The device's counters of one frame, handed to the shell with the presented
// frame and cleared at the start of the next player-loop iteration.
struct GfxDeviceStats
{
	UInt32 textureChanges = 0;         // binds and unbinds issued
	UInt32 redundantTextureCalls = 0;  // skipped: the cache held them already
	UInt32 lightChanges = 0;           // light switches issued
	UInt32 redundantLightCalls = 0;    // skipped
	UInt32 drawCalls = 0;
	UInt32 triangles = 0;
	UInt32 vertices = 0;
	UInt64 drawTime = 0;               // monotonic-clock ticks around each GL draw call

	void ResetFrame() { *this = GfxDeviceStats(); }
};

// A light as SetLight reads it.
struct GfxVertexLight
{
	// w = 0: a directional light; x, y, z are the direction the light travels.
	Vector4f position;
	Vector4f spotDirection;
	Vector4f color;            // diffuse and specular
	float quadAtten = 0.0F;    // quadratic attenuation
	float spotAngle = -1.0F;   // degrees; -1: not a spot light
};

// The placement (scale and offset) of textures as GPU-program parameters:
// up to 16 slots of a property name and a value. No slot is ever added on
// this device, which runs no programs.
struct ScaleOffsetShaderParams
{
	static const int kMaxSlots = 16;
	struct Slot
	{
		DuvaveViz::FastPropertyName name;
		Vector4f value;
	};

	// Every slot of that name receives the value; name -1 does nothing.
	void SetValue(DuvaveViz::FastPropertyName name, const float value[4]);

	Slot slots[kMaxSlots];
	int count = 0;
};

class GfxDevice
{
public:
	static const int kMaxTextureUnits = 16; // units the cache keeps
	static const int kMaxLights = 8;

	// Makes the device over a copy of the GL table and issues the fixed GL
	// defaults (InvalidateState).
	explicit GfxDevice(const GLESFunctions& gl);
	virtual ~GfxDevice();
	GfxDevice(const GfxDevice&) = delete;
	GfxDevice& operator=(const GfxDevice&) = delete;

	// The frame. The three hooks are virtual so that a test can watch the
	// player loop drive them; the state interface below is not virtual.
	// Starts a frame; true: the frame may be drawn (always on this device).
	virtual bool BeginFrame() { return true; }
	virtual void EndFrame() {}
	// Hands the frame to the shell (GfxShellInterface::PresentContext) with
	// the frame's statistics, then frees the blocks handed over with
	// FreeAfterPresent.
	virtual void PresentFrame();

	// Forgets every cached GL state and issues the fixed defaults again, so
	// the next setters reach GL. Called after every scene load.
	void InvalidateState();

	GfxDeviceStats& GetFrameStats() { return m_Stats; }
	const GLESFunctions& GetGL() const { return m_GL; }
	// Draws through another table from now on, with the cached state kept:
	// for a table that reaches the same GL context, such as one that records
	// each call and then makes it (a test watching the running player).
	void SetGL(const GLESFunctions& gl);

	// Client memory that GL may read until the frame is presented (dynamic
	// vertex data): released with free() right after the next present.
	void FreeAfterPresent(void* block);

	// Render state. Each setter compares with the cache and calls GL only on
	// a difference.
	void SetDepthParams(DepthWriteMode write, CompareFunction test);
	// The depth write of DepthWriteMode 2 (initially on); no GL call.
	void SetAppDepthWriteMode(bool write);
	void SetBlending(BlendMode src, BlendMode dst);
	// The factors of BlendMode 15 and 16 (initially one, zero); no GL call.
	void SetAppBlendModes(BlendMode src, BlendMode dst);
	void SetAlphaTest(CompareFunction func, float ref, bool alphaToMask);
	void SetCulling(CullMode cull);
	// Bits 3, 2, 1, 0: red, green, blue, alpha.
	void SetColorWriteMask(int mask);
	void SetNormalization(NormalizationMode mode);
	void SetLighting(bool on, bool separateSpecular);
	void SetColorMaterial(ColorMaterialMode mode);
	// Four RGBA colours; shininess 0..1 (sent times 128).
	void SetMaterial(const float* ambient, const float* diffuse, const float* specular, const float* emission, float shininess);
	void SetAmbient(const float* rgba);
	// The current colour; not cached.
	void SetColor(const float* rgba);
	void SetScissor(bool on);
	// Not cached: these change with nearly every camera.
	void SetScissorRect(int x, int y, int width, int height);
	void SetViewport(int x, int y, int width, int height);
	void GetViewport(int out[4]) const;
	void EnableFog(FogMode mode, float start, float end, float density, const float* color);
	void DisableFog();
	// The three flags that together choose the front face: the app's and the
	// user's back-face flags (a mirrored transform sets the first) and the
	// inverted projection (rendering upside down); each that is set flips it.
	void SetAppBackfaceMode(bool backface);
	void SetUserBackfaceMode(bool backface);
	void SetInvertProjectionMatrix(bool invert);
	bool GetInvertProjectionMatrix() const;
	// Clears colour and/or depth; sets the colour mask and the depth state it
	// needs first.
	void Clear(bool color, bool depth, const float* rgba, float z);
	// Without effect on OpenGL ES.
	void SetPolygonOffset(float factor, float units) { (void)factor, (void)units; }
	void SetBlendColor(const float* rgba) { (void)rgba; }
	// Logs "Shaders are not supported by OpenGLES!" when either program is
	// not -1; nothing else.
	void SetShaders(int vertexKind, int vertexProgram, int fragmentKind, int fragmentProgram);
	bool IsShaderActive(ShaderType type) const
	{
		(void)type;
		return false;
	}

	// Matrices, never cached. The model-view matrix mode is the resting mode.
	void SetMatrix(const float* matrix);
	void MultMatrix(const float* matrix);
	void GetMatrix(float* out) const;
	void PushMatrix();
	void PopMatrix();
	void SetIdentityMatrix();
	void PushMVPMatrices();
	void PopMVPMatrices();
	// Loads the projection: flipped vertically while the projection is
	// inverted; turned by -90 degrees for a landscape screen, so that
	// landscape frames land on the portrait surface.
	void SetProjectionMatrix(const float* matrix, bool unused = false);

	// Lights 0 to 7.
	void SetLight(int light, const GfxVertexLight& data, bool unused = false);
	void EnableLight(int light);
	void DisableLight(int light);

	// Texture units and textures. A unit is made active only through the
	// device, which caches the active unit.
	void ActivateTextureUnit(int unit);
	// Binds tex as a 2D texture on the unit and enables texturing there; the
	// unit is active afterwards, also when it held tex already.
	void SetTexture(int unit, unsigned tex, TextureDimension dimension, bool unused = false);
	void ClearTexture(int unit);
	// Stores the unit's tex-gen mode and texture matrix (identity when
	// identity is set); GL sees them at the next BeforeDrawCall. The
	// placement goes to the GPU-program parameters under its name.
	void SetTextureTransform(int unit, TextureDimension dimension, TexGenMode mode, bool identity, const float* matrix,
		DuvaveViz::FastPropertyName scaleOffsetName = DuvaveViz::FastPropertyName(), const float* scaleOffset = nullptr);
	void SetTextureBias(int unit, float bias);
	// Filtering, wrapping and anisotropy of tex, bound on unit 0 for it.
	void SetTextureParams(unsigned tex, TextureDimension dimension, TextureFilterMode filter, TextureWrapMode wrap, int anisoLevel, bool hasMipMap);
	// Logs "Texture borders are not supported by OpenGLES!".
	void SetTextureBorder(unsigned tex, TextureDimension dimension, const float* color);
	// Deletes the GL texture and forgets it on every unit that held it.
	void DeleteTexture(unsigned tex);
	bool IsTextureCreated(unsigned tex) const;
	// Sends the mipCount levels at data (largest first, each
	// CalculateImageSize bytes of format) to the GL texture tex, skipping the
	// top skipLevels levels (UploadTexture2DGLES).
	void UploadTexture2D(unsigned tex, TextureDimension dimension, const UInt8* data, int width, int height, TextureFormat format, int mipCount, bool reupload, int skipLevels);
	// Logs "Cube textures are not supported by OpenGLES!"; nothing is sent.
	void UploadTextureCube(unsigned tex, const UInt8* data, int faceDataSize, int size, TextureFormat format, int mipCount, bool reupload);
	// Logs "3D textures are not supported by OpenGLES!"; nothing is sent.
	void UploadTexture3D(unsigned tex, const UInt8* data, int width, int height, int depth, TextureFormat format, int mipCount, bool reupload);
	// Does nothing: rectangle textures keep no GL image on this device.
	void UploadTextureRect(unsigned tex, const UInt8* data, int width, int height, TextureFormat format, bool reupload);
	// Copying pixels of the render target into an image is not available on
	// this device: always false, the image untouched.
	bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX, int destY);

	// Render targets. This device draws only into the screen: it makes no
	// render target for a render texture (a null handle), so the screen
	// stays the active target, which it reports as none, with face -1.
	// Virtual so that tests can stand in a device that has targets.
	virtual RenderTextureHandle CreateRenderTexture(int textureID, int width, int height, int depthFormat, bool powerOfTwo, bool cubemap, bool mipMap,
		int colorFormat, int& secondHandle)
	{
		(void)textureID, (void)width, (void)height, (void)depthFormat, (void)powerOfTwo, (void)cubemap, (void)mipMap, (void)colorFormat;
		secondHandle = 0;
		return RenderTextureHandle();
	}
	virtual void DestroyRenderTexture(RenderTextureHandle& handle) { handle.Reset(); }
	virtual void SetActiveRenderTexture(RenderTextureHandle handle, int face) { (void)handle, (void)face; }
	virtual RenderTextureHandle GetActiveRenderTexture() const { return RenderTextureHandle(); }
	virtual int GetActiveRenderFace() const { return -1; }

	// Immediate-mode drawing (vertices with a colour and texture coordinates
	// given one by one between Begin and End). Not available on this device:
	// callers that draw with it draw nothing.
	void ImmediateBegin(GfxPrimitiveType type) { (void)type; }
	void ImmediateColor(float r, float g, float b, float a) { (void)r, (void)g, (void)b, (void)a; }
	void ImmediateTexCoord(int unit, float x, float y, float z) { (void)unit, (void)x, (void)y, (void)z; }
	void ImmediateTexCoordAll(float x, float y, float z) { (void)x, (void)y, (void)z; }
	void ImmediateVertex(float x, float y, float z) { (void)x, (void)y, (void)z; }
	void ImmediateEnd() {}

	// The texture-combiner set of a pass's stages (TextureCombinersGLES);
	// invalid when the device cannot run them.
	SetTexturesHandle CreateSetTextures(int count, const DuvaveViz::TextureBinding* bindings, bool hasVaryingColor, bool separateSpecular);
	void DeleteSetTextures(SetTexturesHandle& handle);
	// Applies a pass's stages from firstUnit on: per unit the texture
	// environment and the constant colour (from the shaders, through
	// Service<TextureBindingInterface>) and the combiners; clears the units
	// after the last stage; leaves unit 0 active.
	void ApplySetTextures(const SetTexturesHandle& handle, int firstUnit);

	// Before every draw call (after the vertex arrays are set): the texture
	// matrices of the enabled units, with texture generation emulated.
	void BeforeDrawCall();
	// Whether the unit's tex-gen feeds positions (object and eye linear) or
	// normals (sphere map) as texture coordinates.
	bool IsPositionRequiredForTexGen(int unit) const;
	bool IsNormalRequiredForTexGen(int unit) const;

	// The texture environment last applied per unit, identity and version
	// (written and compared by the shader library's texture environments);
	// zeroed when a unit is disabled and on invalidation.
	int* GetTexEnvCache(int unit) { return m_TexEnvCache[unit]; }
	ScaleOffsetShaderParams& GetScaleOffsetParams() { return m_ScaleOffsetParams; }

	int GetRendererType() const { return m_RendererType; }
	bool UsesOpenGLTextureCoords() const { return m_UsesOpenGLTextureCoords; }
	bool UsesHalfTexelOffset() const { return m_UsesHalfTexelOffset; }
	bool UsesPixelCoordsForNPOTRenderTextures() const { return m_UsesPixelCoordsForNPOTRenderTextures; }

	// Vertex buffers (VBO.h). CreateVBO makes a new client-memory buffer for
	// a mesh (GLESVBO); DeleteVBO destroys one (null is ignored). Both are
	// virtual so that tests can watch what a mesh hands its buffer.
	virtual VBO* CreateVBO();
	virtual void DeleteVBO(VBO* vbo);
	// The device's buffer for geometry built every frame, made on first use
	// and kept for the device's life.
	DynamicVBO& GetDynamicVBO();

private:
	void ApplyFrontFace();
	void SetLightDiffuse(int light, const float* rgba);

	// The device's own copy of the table, and the table it draws through.
	std::unique_ptr<GLESFunctions> m_GLTable;
	GLESFunctions& m_GL;
	std::unique_ptr<DeviceStateGL> m_State;
	std::vector<void*> m_BuffersToFree;
	std::unique_ptr<DynamicVBO> m_DynamicVBO;
	ScaleOffsetShaderParams m_ScaleOffsetParams;
	int m_TexEnvCache[kMaxTextureUnits][2];
	GfxDeviceStats m_Stats;
	int m_RendererType = 3;
	bool m_UsesOpenGLTextureCoords = true;
	bool m_UsesHalfTexelOffset = false;
	bool m_UsesPixelCoordsForNPOTRenderTextures = true;

	// The depth write of DepthWriteMode 2 and the GL factors of BlendMode 15
	// and 16, set by the app-mode setters.
	bool m_AppDepthWrite = true;
	int m_AppSrcBlend;
	int m_AppDstBlend;
};

// What the device needs of the application shell's screen. The shell
// installs its screen (Service<GfxShellInterface>); until then there is no
// screen: the device cannot be created and nothing is presented.
class GfxShellInterface
{
public:
	virtual ~GfxShellInterface() {}
	// Opens the GL ES 1.1 context and the screen surface and makes them
	// current; writes the surface size in pixels. False when they cannot be
	// made.
	virtual bool OpenContext(int* width, int* height)
	{
		(void)width, (void)height;
		return false;
	}
	// Hands the finished frame, with the device's statistics of it, to the
	// screen.
	virtual void PresentContext(const GfxDeviceStats& stats) { (void)stats; }
};

// Fills the capabilities and creates the device over the shell's screen,
// drawing through Mesa's OpenGL ES; false when the shell could not make the
// window, the context or the surface. A device that already exists is kept
// (true).
bool InitializeGfxDevice();
// The device. Before InitializeGfxDevice (and after DestroyGfxDevice) an
// idle device answers, which calls no GL and presents nothing, so callers
// never need to check.
GfxDevice& GetGfxDevice();
// The created device, or null.
GfxDevice* GetGfxDevicePtr();
// Deletes the created device (at exit).
void DestroyGfxDevice();
// Makes device the device, deleting the one created before; the device is
// owned from here on (tests install devices over recording tables this way).
void SetGfxDevice(GfxDevice* device);
