#pragma once
// The asset that holds a text: a named object with the text itself and a path
// name kept with it. It is also the base of the assets whose content is text
// (script references, shaders, CG programs), which interpret the text; a
// text asset itself does nothing on load.
#include <string>

#include "Runtime/BaseClasses/BaseObject.h"

class TextAsset : public NamedObject
{
	REGISTER_DERIVED_CLASS(TextAsset, NamedObject)
	DECLARE_OBJECT_SERIALIZE(TextAsset)

	// Both strings empty.
	explicit TextAsset(ObjectCreationMode mode);
	~TextAsset() override;

	// Does nothing: the derived classes interpret the text.
	void AwakeFromLoad(AwakeFromLoadMode) override {}

	// Replaces the text and marks the object changed; always true.
	virtual bool SetScript(const std::string& script);
	// The name of the class the text defines; empty for a plain text.
	virtual std::string GetScriptClassName() const;

	// Replaces the text without marking the object changed.
	void SetScriptDontDirty(const std::string& script) { m_Script = script; }
	const std::string& GetScript() const { return m_Script; }

	const std::string& GetPathName() const { return m_PathName; }
	void SetPathName(const std::string& pathName) { m_PathName = pathName; }

protected:
	std::string m_Script;   // the text, byte for byte (it may hold zero bytes)
	std::string m_PathName;
};

// Stored as the name, then "m_Script" and "m_PathName", each string aligned to
// 4 bytes after its characters. No version.
template<class TransferFunction>
void TextAsset::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_Script, "m_Script", 1);
	transfer.Transfer(m_PathName, "m_PathName", 1);
}

// Calling it from start-up keeps the class in the program.
void ForceInclude_TextAsset();
