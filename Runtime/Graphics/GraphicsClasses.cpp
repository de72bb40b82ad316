/*
 * Registers the class-table rows whose home is Graphics, then installs the default-texture service
 * the shader library queries.
 */
#include "Runtime/Graphics/GraphicsClasses.h"

#include "Runtime/Graphics/BuiltinTextureInterface.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Graphics/TextureRect.h"
#include "Runtime/Utilities/Service.h"

void RegisterGraphicsClasses()
{
// Each VORLAN_CLASS row of the table expands into a registration that keeps only rows homed in
// Graphics.
#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_REGISTER_ROW_OF_HOME(Graphics, NAME, NS, HOOKS, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS
	// The service is installed at registration, before any texture exists, and it answers 0 until
	// generation.
	Service<BuiltinTextureInterface>::Install(&builtintex::GetBuiltinTextureService());
}
