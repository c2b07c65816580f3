// assert() is live where the build asks for it (TIDY_ASSERTS, which the
// sanitizer build of ./test turns on): a broken invariant in the engine must
// stop the test that broke it, not let it pass.

#include <gtest/gtest.h>

#include "test_support.h"

#if defined(NDEBUG) && defined(TIDY_EXPECT_ASSERTS)
#error "the build asks for assertions (TIDY_ASSERTS) but compiles with NDEBUG"
#endif

namespace tidy::test {
namespace {

#ifndef NDEBUG
TEST(AssertionsDeathTest, AnEngineInvariantStopsTheProgram) {
    // The engine library is compiled apart from this file: this proves its
    // asserts are on too, not only the test's own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            TempDir data;
            auto engine = MakeEngine(Fixture("core"), data.str());
            GameObject* o = engine->CreateObject("A");
            o->SetParent(o);
        },
        "re-parenting under itself");
}
#endif

}  // namespace
}  // namespace tidy::test
