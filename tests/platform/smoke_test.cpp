#include <gtest/gtest.h>

#include "tidy/engine.h"

TEST(EngineSmoke, Constructs) {
    tidy::EngineConfig cfg;
    cfg.headless = true;
    cfg.assetsDir = "/nonexistent";
    cfg.dataDir = testing::TempDir();
    tidy::Engine e(cfg);
    e.StepFixed();
    EXPECT_EQ(e.time().frameCount, 1);
}
