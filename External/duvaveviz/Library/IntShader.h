#pragma once
// A parsed shader: its declared properties and the value sheets made from
// them, its subshaders (in text order, then its fallback's), its fallback's
// name, its GPU programs, and what the render loop reads of it (queue,
// projector opt-out, visibility callbacks, pixel-lit passes, shadow
// support).
//
// Built by the grammar (AddSubShader, AddProgram, MergeProperties and the
// public fields), then linked once (Link: fallback subshaders, use-passes,
// value sheets, removal of the subshaders this device cannot run); PostLoad
// then picks the active subshader by level of detail and reads its tags and
// pass options. Main thread only.
#include <string>
#include <vector>

#include "External/duvaveviz/Library/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class Matrix4x4f;
class Vector4f;

namespace DuvaveViz
{
class PropertySheet;
class PropertyInfoSheet;
class SubShader;
class Program;
class TexEnv;

// Render queues by name, matched on the upper-cased "QUEUE" tag: "BACKGROUND"
// 1000, "GEOMETRY" 2000, "TRANSPARENT" 3000, "OVERLAY" 4000, each optionally
// followed by a signed offset ("Geometry+10" is 2010). False when no name
// matches.
bool ParseQueueAndOffset(const std::string& text, int& queue);

class IntShader
{
public:
	enum
	{
		kDefaultQueue = 2000
	};

	// Empty lists and names, maximumLOD -1, queue 2000, flags false, two new
	// empty value sheets, the current sheet the default sheet.
	IntShader();
	// Clears currentShader when it is this shader; destroys the description
	// and value sheets, every subshader and every program.
	~IntShader();
	IntShader(const IntShader&) = delete;
	IntShader& operator=(const IntShader&) = delete;

	// Takes the subshader or program.
	void AddSubShader(SubShader* subShader);
	void AddProgram(Program* program);
	// Merges declarations into the description sheets (made when missing;
	// the shader's own declarations win) and makes both value sheets anew.
	void MergeProperties(const PropertyInfoSheet& props, const PropertyInfoSheet& staticProps);
	// A new sheet copied from the default sheet; the caller owns it.
	PropertySheet* MakeProperties() const;

	// The look-up order: the current sheet, global slot 1, global slot 0.
	// Float 0, vector (0, 0, 0, 0), matrix the identity, texture the shared
	// default environment when nothing has the property.
	float GetFloat(FastPropertyName name) const;
	const Vector4f& GetVector(FastPropertyName name) const;
	const Matrix4x4f& GetMatrix(FastPropertyName name) const;
	TexEnv& GetTexEnv(FastPropertyName name) const;
	// Dimension and tex-gen -1 when nothing has the property.
	void GetTexEnvInfo(FastPropertyName name, TextureDimension& dimension, TexGenMode& texGen) const;

	// The tag of subshader 0 (firstSubShaderOnly) or of the first subshader
	// that has it; defaultValue when none has. Keys ignore case.
	std::string GetTag(const std::string& tagName, bool firstSubShaderOnly, const std::string& defaultValue) const;

	// Appends the fallback's subshaders (found through the shader name map),
	// resolves use-passes, makes the value sheets and drops the subshaders
	// this device cannot run. A fallback that leads back to a shader whose
	// link is in progress is reported once and ignored. True.
	bool Link();
	// Chooses the active subshader by level of detail and reads its queue,
	// projector tag and pass options. Needs at least one subshader.
	void PostLoad();
	// A new maximum level of detail (-1: the global one) chooses again.
	void SetMaximumShaderLOD(int lod);

	const std::vector<SubShader*>& GetSubShaders() const { return subShaders; }
	int GetSubShaderCount() const { return static_cast<int>(subShaders.size()); }
	SubShader& GetActiveSubShader() const { return *subShaders[activeSubShader]; }

	PropertySheet* defaultSheet;
	PropertySheet* staticSheet;
	// Not owned: the material's built sheet while it draws, else defaultSheet.
	PropertySheet* currentSheet;
	PropertyInfoSheet* propertyInfo;
	PropertyInfoSheet* staticPropertyInfo;
	std::vector<SubShader*> subShaders;
	std::string name;
	std::string fallbackName;
	std::vector<Program*> programs;
	int maximumLOD;
	int activeSubShader;
	int shadowSupport;
	int queue;
	bool fallbackOff;
	bool needsRenderTexture;
	bool ignoreProjector;
	bool hasPixelLitPass;
	bool wantsVisibilityEvents;

private:
	void DestroySheets();
};

// The shader being parsed, applied or read: every FloatVal and vec4 is
// evaluated through it. Null at start; cleared when that shader is
// destroyed.
extern IntShader* currentShader;
// The largest level of detail any shader uses (2147483647 after
// InitDuvaveViz).
extern int g_GlobalMaximumShaderLOD;
}
