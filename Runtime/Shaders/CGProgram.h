#pragma once
// A text asset holding the source of a CG program. The fixed-function device
// runs no programs, so nothing reads the text; the class exists so that such
// assets load and can be referenced.
#include <string>

#include "Runtime/Misc/TextAsset.h"

class CGProgram : public TextAsset
{
	REGISTER_DERIVED_CLASS(CGProgram, TextAsset)
	DECLARE_OBJECT_SERIALIZE(CGProgram)

	explicit CGProgram(ObjectCreationMode mode);
	~CGProgram() override;

	// The last component of the program's path; empty while it has none.
	std::string GetScriptClassName() const override;

private:
	// Not stored; nothing assigns it yet.
	std::string m_CGProgramPathName;
};

// The TextAsset fields unchanged.
template<class TransferFunction>
void CGProgram::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}
