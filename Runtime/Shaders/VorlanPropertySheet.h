#pragma once
// The stored form of shader property values: a material's saved properties
// and a shader's own saved defaults. Unlike the runtime property sheet it
// holds only what can be stored (textures with their placement, floats and
// colours; no matrices), and it keeps values of properties the current
// shader does not declare, so switching shaders back and forth loses
// nothing. Main thread only.
#include <map>
#include <string>

#include "External/duvaveviz/Library/FastPropertyName.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

class Texture;
namespace DuvaveViz
{
class PropertySheet;
}

// A property name is stored as a record holding the string "name"; reading
// it registers the name.
template<>
struct SerializeTraits<DuvaveViz::FastPropertyName>
{
	static const char* GetTypeString() { return "FastPropertyName"; }
	static bool IsBlockReadable() { return false; }
	static bool CanHoldReferences() { return false; }

	template<class TransferFunction>
	static void Transfer(DuvaveViz::FastPropertyName& data, TransferFunction& transfer)
	{
		std::string name;
		if (!transfer.IsReading() && data.IsValid())
			name = data.GetName();
		transfer.Transfer(name, "name", kNoTransferMetaFlags);
		if (transfer.IsReading())
			data.Init(name.c_str());
	}
};

class VorlanPropertySheet
{
public:
	struct VorlanTexEnv
	{
		Vector2f m_Scale {1.0F, 1.0F};
		Vector2f m_Offset {0.0F, 0.0F};
		PPtr<Texture> m_Texture;

		static const char* GetTypeString() { return "VorlanTexEnv"; }
		// The texture first, then the placement (unlike the memory order).
		template<class TransferFunction>
		void Transfer(TransferFunction& transfer)
		{
			transfer.Transfer(m_Texture, "m_Texture", kNoTransferMetaFlags);
			transfer.Transfer(m_Scale, "m_Scale", kNoTransferMetaFlags);
			transfer.Transfer(m_Offset, "m_Offset", kNoTransferMetaFlags);
		}
	};

	typedef std::map<DuvaveViz::FastPropertyName, VorlanTexEnv> TexEnvMap;
	typedef std::map<DuvaveViz::FastPropertyName, float> FloatMap;
	typedef std::map<DuvaveViz::FastPropertyName, ColorRGBAf> ColorMap;

	static const char* GetTypeString() { return "VorlanPropertySheet"; }
	// Version 2: "m_TexEnvs", "m_Floats", "m_Colors".
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.SetVersion(2);
		transfer.Transfer(m_TexEnvs, "m_TexEnvs", kNoTransferMetaFlags);
		transfer.Transfer(m_Floats, "m_Floats", kNoTransferMetaFlags);
		transfer.Transfer(m_Colors, "m_Colors", kNoTransferMetaFlags);
	}

	// Clears every saved texture whose resolved texture's dimension differs
	// from the one its property declares (properties declared for any
	// dimension accept every texture). True when at least one was cleared.
	bool Validate(const DuvaveViz::PropertySheet& sheet);
	// Removes the saved textures that are no texture property of sheet;
	// floats and colours are kept.
	void CullUnusedProperties(const DuvaveViz::PropertySheet& sheet);
	// Writes into sheet the saved values of the properties sheet declares;
	// undeclared saved values are not written.
	void AssignDefinedPropertiesTo(DuvaveViz::PropertySheet& sheet) const;
	// Copies in every entry of other whose name this sheet lacks.
	void AddProperties(const VorlanPropertySheet& other);
	// Adds every float, vector (as a colour) and texture (with the placement
	// of its environment's matrix) of sheet whose name this sheet lacks.
	void AddProperties(const DuvaveViz::PropertySheet& sheet);

	TexEnvMap m_TexEnvs;
	FloatMap m_Floats;
	ColorMap m_Colors;
};
