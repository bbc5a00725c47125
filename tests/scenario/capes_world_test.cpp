/*
 * Launches the game once per saved cape and checks that the scene comes up dressed to match. Each
 * row gives the saved cape and the world and sky expected from it. The world dump is read right
 * after the relaunch, before a tap, so it shows what loading did. The run is then started, and the
 * platforms it creates are checked for the same look.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/dump_world.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/persistence/generic_save.h"
#include "game/player/player_controller.h"
#include "game/scene/art_catalog.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

using game::Cape;

using CapesWorld = ScenarioTest;

TEST_F(CapesWorld, TheSavedCapeDressesTheWorldAsTheSceneLoads) {
    const struct {
        const char* name;
        int cape;
        int world;
        // Kept apart from the world because the two can differ: the row without a cape expects
        // hollow's world, number 5, under nimbus's sky.
        const char* sky;
    } cases[] = {
        {"nimbus", 0, 0, "sky@nimbus"},
        {"journey", 1, 1, "sky@journey"},
        {"kirby", 2, 2, "sky@kirby"},
        {"link", 3, 3, "sky@link"},
        {"kennen", 4, 4, "sky@kennen"},
        {"hollow", 5, 5, "sky@hollow"},
        // A file with no cape set: the sky the scene starts with stays, the world is
        // hollow's.
        {"no cape set", -1, 5, "sky@nimbus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game& g = RelaunchWearing(c.cape);
        nlohmann::json world;
        app::DumpWorld(g.scene(), world);
        // Every dressed sprite name ends in this suffix, so one string built from the expected
        // world serves all the checks below.
        const std::string at = "@" + std::string(game::CapeName(c.world));
        EXPECT_EQ(world["sky"], c.sky);
        const nlohmann::json& swapper = world["spriteSelector"];
        EXPECT_EQ(swapper["lastSwap"], c.world);
        const nlohmann::json& targets = swapper["targets"];
        EXPECT_EQ(targets["normalPlatforms"][3], "platform_3" + at);
        EXPECT_EQ(targets["icePlatforms"][0], "platform_ice_0" + at);
        EXPECT_EQ(targets["startPlat"][0], "platform_1" + at);
        EXPECT_EQ(targets["startPlat"][1], "platform_1" + at);
        EXPECT_EQ(targets["mountains"][2], "mountain_2" + at);
        EXPECT_EQ(targets["otakuTree"], "tree" + at);
        EXPECT_EQ(targets["otakuTreeAnimations"], "tree" + at);
        EXPECT_EQ(targets["leafObject"], "leaves" + at);
        EXPECT_EQ(targets["leafObjectAnimations"], "leaves" + at);
        EXPECT_EQ(targets["otakuPlatform"], "otaku_platform" + at);
        EXPECT_EQ(targets["planetScene"], "planet" + at);
        // The column climbs in the cape's look: the copies come from the dressed templates.
        g.ReachFirstTap();
        ASSERT_TRUE(g.Press("TapToJump"));
        g.Frames(120);
        int copies = 0;
        for (engine::GameObject* platform : g.scene().FindAllWithTag("Terrain")) {
            const auto* look = platform->GetComponent<engine::SpriteRenderer>();
            // Terrain without a template name is not a copy, and one without a sprite has no look
            // to compare.
            if (platform->templateName().empty() || !look || !look->sprite) continue;
            ++copies;
            EXPECT_NE(look->sprite->name.find(at), std::string::npos) << look->sprite->name;
        }
        // Without this the loop above would pass with nothing generated to look at.
        EXPECT_GT(copies, 0);
    }
}

}  // namespace
}  // namespace scenario
