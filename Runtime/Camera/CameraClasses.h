#pragma once
// The classes of home Camera in the class table: the cameras, the render
// manager, the renderers, the scene, lights and render settings, projectors,
// skyboxes, halos and lens flares.
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PlaceholderClass.h"
#include "Runtime/Camera/RenderLayers/RenderLayer.h"

#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_PLACEHOLDER_ROW_OF_HOME(Camera, NAME, NS, BASE, BASE_NS, HOOKS, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS

// Records the start-up hooks of every class of home Camera.
void RegisterCameraClasses();
