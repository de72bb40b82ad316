#include "Runtime/Mono/MonoScript.h"

#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

MonoScript::MonoScript(ObjectCreationMode mode)
	: TextAsset(mode)
	, m_ScriptType(kScriptTypeNotInitialized)
	, m_IsEditorScript(false)
{
}

void MonoScript::Init(const char* scriptText, unsigned long length, const std::string& className, const std::string& assemblyIdentifier, bool isEditorScript)
{
	if (scriptText != nullptr)
		m_Script.assign(scriptText, length);
	else
		m_Script.clear();
	m_ClassName = className;
	m_AssemblyIdentifier = assemblyIdentifier;
	m_IsEditorScript = isEditorScript;
	SetDirty();
}

IMPLEMENT_OBJECT_SERIALIZE(MonoScript)
