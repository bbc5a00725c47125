/*
 * Creates an object and ticks one frame, checking no values.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"

TEST(CoreSmoke, Builds) {
    engine::Scene scene;
    scene.Create("a");
    scene.Tick(1.0f / 60);
}
