#pragma once
// Registers the classes of the GUI, fonts and text (fonts, text meshes, the
// render layers and screen overlays) and installs the GUI's side of the
// lower rooms' seam.
void RegisterTextGUIClasses();
