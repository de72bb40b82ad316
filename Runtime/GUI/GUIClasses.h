#pragma once
// Registers the classes of the GUI, fonts and text: the font asset and the
// text mesh.
void RegisterTextGUIClasses();
