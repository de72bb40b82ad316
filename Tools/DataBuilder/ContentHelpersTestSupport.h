#pragma once
// The fixture of the content helpers' tests, the builder's own and a game's.
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Tests/LogCapture.h"

class ContentHelpersTest : public LogCaptureTest
{
protected:
	void SetUp() override { InitializeObjectModelForTests(); }

	// The class of every component of the game object, in order.
	static std::vector<int> ComponentClasses(Vorlan::GameObject& go)
	{
		std::vector<int> classes;
		for (int i = 0; i < go.GetComponentCount(); ++i)
			classes.push_back(go.GetComponentClassIDAtIndex(i));
		return classes;
	}
};
