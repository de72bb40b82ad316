#pragma once
// A pass handed to a managed script object named in the shader text
// ("ScriptName"). The script object that would apply it is not made on this
// engine's shader path, so a script pass is unsupported and its subshader
// is dropped when the shader links. Main thread only.
#include <string>

#include "External/duvaveviz/Library/Pass.h"

namespace DuvaveViz
{
class ScriptPass : public Pass
{
public:
	explicit ScriptPass(const ShaderState& state) : Pass(state) {}

	bool WantsVisibilityEvents() const override { return true; }
	bool ApplyPass() override { return false; }
	bool IsPassSupported() override { return false; }
	Pass* Clone() const override;

	std::string m_ScriptName;
};
}
