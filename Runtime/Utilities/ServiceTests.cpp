// A seam answers with what is installed: a test's implementation first, else
// what the installed source gives now, else the interface's own bodies.
#include <gtest/gtest.h>

#include "Runtime/Utilities/Service.h"

namespace
{
// Get answers with this body until something is installed; its "default" text marks that case.
class Greeting
{
public:
	virtual ~Greeting() {}
	virtual const char* Say() { return "default"; }
};

class Words : public Greeting
{
public:
	explicit Words(const char* words) : m_Words(words) {}
	const char* Say() override { return m_Words; }

private:
	const char* m_Words;
};

Words gLiving("living");
bool gAlive = false;

// The source gives null while gAlive is false, so the test sees Get fall back to the interface's
// own body.
Greeting* LivingWhileAlive()
{
	return gAlive ? &gLiving : nullptr;
}

TEST(ServiceTest, AnswersWithTheInstalledThenTheSourceThenTheDefault)
{
	EXPECT_FALSE(Service<Greeting>::IsInstalled());
	EXPECT_STREQ("default", Service<Greeting>::Get().Say());

	// InstallSource is expected to return the source installed before it: null here, and
	// LivingWhileAlive when it is removed below.
	EXPECT_EQ(nullptr, Service<Greeting>::InstallSource(&LivingWhileAlive));
	EXPECT_TRUE(Service<Greeting>::IsInstalled()) << "a source counts as installed while its implementation does not live";
	EXPECT_STREQ("default", Service<Greeting>::Get().Say());
	gAlive = true;
	EXPECT_STREQ("living", Service<Greeting>::Get().Say());
	{
		Words standIn("stand-in");
		// A scoped installation outranks the source and, when the block ends, puts back the
		// source-only state.
		ScopedService<Greeting> installed(&standIn);
		EXPECT_STREQ("stand-in", Service<Greeting>::Get().Say());
	}
	EXPECT_STREQ("living", Service<Greeting>::Get().Say()) << "taking the stand-in out leaves the source";
	gAlive = false;
	EXPECT_STREQ("default", Service<Greeting>::Get().Say());

	EXPECT_EQ(&LivingWhileAlive, Service<Greeting>::InstallSource(nullptr));
	// Turning gAlive on after removing the source shows Get no longer asks it.
	gAlive = true;
	EXPECT_FALSE(Service<Greeting>::IsInstalled());
	EXPECT_STREQ("default", Service<Greeting>::Get().Say());
}
}
