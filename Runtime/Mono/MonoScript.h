#pragma once
// A script asset: names one managed class of the script assemblies. Its text
// (only built-in scripts have one, set by Init) is not stored; what is stored
// is the name, the path name, the class name, the assembly identifier and the
// editor-script flag. Resolving the class and building its method tables is
// the script host's work.
#include <string>

#include "Runtime/Misc/TextAsset.h"

// The kind of class a script names; set when the script is rebuilt.
enum MonoScriptType
{
	kScriptTypeNotInitialized = -1,
	kScriptTypeMonoBehaviourDerived = 0,
	kScriptTypeScriptableObjectDerived = 1,
	kScriptTypeNothingDerived = 2,
	kScriptTypeEditorScriptableObjectDerived = 3,
	kScriptTypeClassNotFound = 4,
};

class MonoScript : public TextAsset
{
	REGISTER_DERIVED_CLASS(MonoScript, TextAsset)
	DECLARE_OBJECT_SERIALIZE(MonoScript)

	// Empty strings, not initialized, not an editor script.
	explicit MonoScript(ObjectCreationMode mode);

	void AwakeFromLoad(AwakeFromLoadMode mode) override { TextAsset::AwakeFromLoad(mode); }

	// Takes the first length characters of scriptText as the text, the class
	// name, the assembly identifier and the flag; marks the object changed.
	void Init(const char* scriptText, unsigned long length, const std::string& className, const std::string& assemblyIdentifier, bool isEditorScript);

	// The managed class name.
	std::string GetScriptClassName() const override { return m_ClassName; }
	const std::string& GetAssemblyIdentifier() const { return m_AssemblyIdentifier; }
	int GetScriptType() const { return m_ScriptType; }
	bool IsEditorScript() const { return m_IsEditorScript; }

private:
	std::string m_ClassName;
	std::string m_AssemblyIdentifier;
	int m_ScriptType;
	bool m_IsEditorScript;
};

// The name (skipping the text asset's "m_Script"), then "m_PathName",
// "m_ClassName", "m_AssemblyIdentifier" and the flag as one byte.
template<class TransferFunction>
void MonoScript::Transfer(TransferFunction& transfer)
{
	NamedObject::Transfer(transfer);
	transfer.Transfer(m_PathName, "m_PathName", 1);
	transfer.Transfer(m_ClassName, "m_ClassName", 0x10);
	transfer.Transfer(m_AssemblyIdentifier, "m_AssemblyIdentifier", 0x10);
	transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", 1);
}
