#pragma once
// Fuzz support: the object model brought up over a graphics device whose GL
// does nothing (no context is needed; the device keeps its state cache as
// over a real GL). Called once per process, before the first input.
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"

inline void InitializeObjectModelOverNullDevice()
{
	InitializeObjectModelForTests();
	gGraphicsCaps.InitGLES();
	SetGfxDevice(new GfxDevice(GetNullGLESFunctions()));
}
