#include "Runtime/GUI/GUIClasses.h"

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Camera/RenderLayers/RenderLayer.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/GUI/GUIInterface.h"

namespace
{
// What the lower rooms reach of the screen overlays.
class ScreenOverlays : public GUIInterface
{
public:
	void GUILayerPostRender(Behaviour& layer, Shader* replacement, const std::string& replacementTag) override
	{
		static_cast<GUILayer&>(layer).PostRender(replacement, replacementTag);
	}
};

ScreenOverlays gScreenOverlays;
}

void RegisterTextGUIClasses()
{
#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_REGISTER_ROW_OF_HOME(TextGUI, NAME, NS, HOOKS, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS
	Service<GUIInterface>::Install(&gScreenOverlays);
}
