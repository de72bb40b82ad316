#pragma once
// The graphics device's copy of the GL state it has set. Every entry has an
// "unknown" value that no caller passes (-1, -1.0, -1000.0), so after
// Invalidate the next setter always reaches GL.
#include "Runtime/Utilities/Types.h"

// One texture unit's state.
struct TextureUnitStateGLES
{
	// Back to unknown.
	void Invalidate();

	SInt64 texID;           // bound texture name; -1 unknown (any GL name is valid)
	unsigned rgbCombiner;   // combiner words applied last; 0xFFFFFFFF unknown
	unsigned alphaCombiner;
	int texGen;             // TexGenMode; -1 unknown
	float matrix[16];       // texture matrix, column-major; identity
	float bias;             // level-of-detail bias; 1,000,000 unknown
	// Texturing switched on: 1 on, 0 off, -1 unknown (GL may hold either, so
	// both enabling and disabling reach GL).
	int enabled;
};

// One light's state.
struct LightStateGLES
{
	int enabled;      // -1 unknown
	float quadAtten;  // -1.0 unknown
	float spotAngle;  // -1000.0 unknown (-1 means "not a spot light")
};

struct DeviceStateGL
{
	static const int kTextureUnits = 16;
	static const int kLights = 8;

	DeviceStateGL();
	// Every entry back to unknown, except the three front-face flags, the
	// viewport and the scissor rectangle. Issues no GL call.
	void Invalidate();

	int depthFunc;
	int depthWrite;
	int blending;
	int srcBlend;
	int dstBlend;
	int alphaFunc;
	float alphaValue;
	int alphaToMask;
	int culling;
	// Not reset by invalidation.
	bool appBackfaceMode;
	bool userBackfaceMode;
	bool invertProjectionMatrix;
	int normalization;
	int scissor;
	int lighting;
	float matDiffuse[4];
	float matAmbient[4];
	float matSpecular[4];
	float matEmission[4];
	float ambient[4];
	float shininess;
	int colorMaterial;
	int fogMode;       // 0 after invalidation, which switches GL fog off
	float fogColor[4];
	float fogStart;
	float fogEnd;
	float fogDensity;  // 0 after invalidation, which sends density 0
	int colorWriteMask;
	int activeTextureUnit; // -1 unknown
	TextureUnitStateGLES textures[kTextureUnits];
	LightStateGLES lights[kLights];
	// Not reset by invalidation (never compared).
	int viewport[4];
	int scissorRect[4];
};
