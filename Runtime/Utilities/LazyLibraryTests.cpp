#include <gtest/gtest.h>

#include "Runtime/Utilities/LazyLibrary.h"

// A library that is there gives its functions; one that is not gives none,
// and says which library could not be loaded and as what.
TEST(LazyLibraryTest, FindsFunctionsOfALibraryThatLoadsAndSaysWhyOneDoesNot)
{
	LazyLibrary present("libm.so.6", "the maths library");
	EXPECT_EQ("", present.LoadError()) << "nothing is loaded before a function is asked for";
	EXPECT_NE(nullptr, present.Symbol("cos"));
	EXPECT_EQ(nullptr, present.Symbol("no_such_function_anywhere"));
	EXPECT_EQ("", present.LoadError());

	LazyLibrary missing("libvorlan-no-such-library.so.0", "the missing library");
	EXPECT_EQ(nullptr, missing.Symbol("cos"));
	EXPECT_EQ(nullptr, missing.Symbol("cos")) << "asked again";
	EXPECT_EQ(0u, missing.LoadError().rfind("the missing library libvorlan-no-such-library.so.0 cannot be loaded: ", 0)) << missing.LoadError();
}
