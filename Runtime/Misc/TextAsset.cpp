/*
 * Defines the text asset's out-of-line members: a constructor that adds nothing to the named
 * object, text replacement that marks the object changed, and serialization.
 */
#include "Runtime/Misc/TextAsset.h"

#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

TextAsset::TextAsset(ObjectCreationMode mode)
	: NamedObject(mode)
{
}

TextAsset::~TextAsset()
{
}

bool TextAsset::SetScript(const std::string& script)
{
	m_Script = script;
	SetDirty();
	return true;
}

std::string TextAsset::GetScriptClassName() const
{
	return std::string();
}

void ForceInclude_TextAsset()
{
}

IMPLEMENT_OBJECT_SERIALIZE(TextAsset)
