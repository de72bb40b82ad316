#pragma once
// What the device asks the shaders about a pass's texture stages
// (DuvaveViz::TextureBinding) while it builds and applies their combiner
// set: whether it can bind the texture of a stage's property as the current
// shader declares it, and binding that texture on a unit. The shader
// classes' registration installs the implementation (the current shader's
// texture environments); until then every stage can be bound, nothing is
// bound and the constant colour is (0, 0, 0, 0).
#include "Runtime/Utilities/Service.h"

namespace DuvaveViz
{
struct TextureBinding;
}

class TextureBindingInterface
{
public:
	virtual ~TextureBindingInterface() {}

	// False when the device lacks what the stage's texture property needs
	// (its dimension and tex-gen mode in the current shader).
	virtual bool CanBindTexture(const DuvaveViz::TextureBinding& binding)
	{
		(void)binding;
		return true;
	}
	// Binds the stage's texture environment on unit (texture, transform and
	// bias, through the device), leaving the unit active, and writes the
	// stage's constant colour into constantColor.
	virtual void ApplyTexture(const DuvaveViz::TextureBinding& binding, int unit, float constantColor[4])
	{
		(void)binding, (void)unit;
		for (int i = 0; i < 4; ++i)
			constantColor[i] = 0.0F;
	}
};
