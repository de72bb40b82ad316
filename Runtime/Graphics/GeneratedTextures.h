#pragma once
// The small textures that shaders and lights expect without any asset,
// generated once at start-up (after the graphics device and the shader
// library): constant colours, a bump default, grey and rainbow ramps, light
// attenuation in one, two and (with 3-D textures) three dimensions, spot
// light attenuation, a specular falloff table, a normalizer cube (with cube
// maps) and one default texture per texture dimension. Most are bound as
// global texture properties of the scene's property sheet, and the defaults
// reach the shader library's texture environments through
// BuiltinTextureInterface (installed by the graphics classes' registration;
// it answers 0 while no texture exists).
//
// The textures are never saved nor shown (hide flags 13) and live until the
// engine shuts down. Which ones exist depends on the device's capabilities
// at generation; the OpenGL ES device has no cube, 3-D or rectangle
// textures, so the normalizer cube, the 3-D attenuation and the defaults of
// those dimensions are not made there. Main thread only.
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class BuiltinTextureInterface;
class Texture;
class Texture2D;

namespace builtintex
{
enum FalloffTextureType
{
	kFalloff1D = 0,
	kFalloff2D = 1,
	kFalloff3D = 2
};

enum SpotFalloffTextureType
{
	kSpotFalloffAttenuated = 0,
	kSpotFalloffNotAttenuated = 1
};

// Creates every texture and binds the global ones; a second call does
// nothing (until CleanupBuiltinTextures).
void GenerateBuiltinTextures();
// Destroys the generated textures that still exist and forgets them all; at
// shutdown.
void CleanupBuiltinTextures();

// The GL texture name (instance ID) of the default texture of a dimension;
// 0 when none was made. The "any" dimension has the 2-D default.
int GetDefaultTexture(TextureDimension dimension);
// Opaque white, 4 x 4; null before generation.
Texture2D* GetWhiteTexture();
// The attenuation textures; null when not made.
Texture* GetFalloffTexture(FalloffTextureType type);
Texture2D* GetSpotFalloffTexture(SpotFalloffTextureType type);

// The defaults as the shader library asks for them
// (Service<BuiltinTextureInterface>): GetDefaultTexture's answers. Lives for
// the whole process.
BuiltinTextureInterface& GetBuiltinTextureService();
}
