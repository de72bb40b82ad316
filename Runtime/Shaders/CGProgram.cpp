/*
 * Implements the CG program asset: construction and destruction defer to TextAsset, and the script
 * class name is the path's last component.
 */
#include "Runtime/Shaders/CGProgram.h"

#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/PathNameUtility.h"

CGProgram::CGProgram(ObjectCreationMode mode)
	: TextAsset(mode)
{
}

CGProgram::~CGProgram()
{
}

std::string CGProgram::GetScriptClassName() const
{
	return GetLastPathNameComponent(m_CGProgramPathName);
}

IMPLEMENT_OBJECT_SERIALIZE(CGProgram)
