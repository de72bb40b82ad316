#pragma once
// What lights reach of the halo and flare managers: an entry per light that
// draws a halo or a lens flare, made, updated and deleted as the light
// changes. The camera classes' registration installs the implementation (the
// scene's halo manager, the flare manager); until then no entry is ever made
// (handle 0) and nothing is drawn.
#include "Runtime/Geometry/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/Service.h"
#include "Runtime/Utilities/Types.h"

class Flare;

class HaloFlareInterface
{
public:
	virtual ~HaloFlareInterface() {}

	// HaloManager::AddHalo: a new entry's handle, 0 when none can be made.
	virtual int AddHalo() { return 0; }
	virtual void UpdateHalo(int handle, const Vector3f& position, const ColorRGBA32& color, float size, UInt32 layerMask)
	{
		(void)handle, (void)position, (void)color, (void)size, (void)layerMask;
	}
	virtual void DeleteHalo(int handle) { (void)handle; }
	// FlareManager::AddFlare / UpdateFlare / DeleteFlare; a directional
	// flare's position is its direction.
	virtual int AddFlare() { return 0; }
	virtual void UpdateFlare(int handle, Flare* flare, const Vector3f& position, bool directional, float brightness, UInt32 layerMask,
		const ColorRGBAf& color)
	{
		(void)handle, (void)flare, (void)position, (void)directional, (void)brightness, (void)layerMask, (void)color;
	}
	virtual void DeleteFlare(int handle) { (void)handle; }
};
