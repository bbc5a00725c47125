/*
 * Checks that a swapper redraws the platform templates, starting platforms, scenery and planet in
 * the style of one cape, chosen from the flags the player wears. Each drawing and animation set
 * carries its cape's number in its name, so a test reads an object's name to learn which cape
 * dressed it. The usual path is to set the flags with Equip, call DoSwipe and compare names; one
 * test lets instantiation do the swap instead. The swapper is filled from sets and targets that
 * SetUp builds, so it is made after them.
 */
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/render/animation_set.h"
#include "engine/render/animator.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/capes/cape_table.h"
#include "game/player/player_controller.h"
#include "game/world/sprite_selector.h"
#include "game/world/terrain_generator.h"
#include "tests/game/log_lines.h"
#include "tests/game/world_fixture.h"

namespace world_test {
namespace {

using game::SpriteRef;

// The picture is the same blank square for every drawing, because the checks here compare names
// alone.
SpriteRef Drawing(const std::string& name) {
    return engine::MakeSprite(name, "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 1 1'/>");
}

// The world the swapper dresses: five platform templates and their icy twins on the
// generator, two starting platforms, two mountains, the tree with its leaves on a ledge and
// the planet. Every cape's drawings are named "<what>@<cape>".
class WorldSprites : public WorldFixture {
  protected:
    // Objects start with a "scene ..." drawing, a name no cape uses, so one the swapper missed
    // cannot pass for a dressed one.
    void SetUp() override {
        player = &AddPlayer();
        generator = &Make("Generator");
        terrain = &generator->AddComponent<game::TerrainGenerator>();
        for (size_t i = 0; i < game::TerrainGenerator::kSlots; ++i) {
            terrain->normalPlatforms[i] = &Template("Platform " + std::to_string(i));
            terrain->icePlatforms[i] = &Template("Ice " + std::to_string(i));
        }
        for (const char* name : {"Start 1", "Start 2"}) start.push_back(&Shown(name));
        for (const char* name : {"Mountain 0", "Mountain 1"}) ranges.push_back(&Shown(name));
        ledge = &Shown("Ledge");
        tree = &Shown("Tree");
        // The tree and the leaves need an animator beside the renderer, because the tests expect a
        // swap to change both the still drawing and the animation set.
        tree->AddComponent<engine::Animator>();
        leaves = &Shown("Leaves");
        leaves->AddComponent<engine::Animator>();
        planet = &Template("Planet");
        for (int cape = 0; cape < game::kCapeCount; ++cape) {
            const std::string at = "@" + std::to_string(cape);
            auto c = static_cast<size_t>(cape);
            // Ten drawings serve two arrays of five: 0 to 4 are for the normal templates and 5 to
            // 9 for the icy ones. For cape 3, icePlatforms[0] must therefore end up with "p5@3".
            for (int i = 0; i < 10; ++i)
                platforms[c].push_back(Drawing("p" + std::to_string(i) + at));
            for (int j = 0; j < 2; ++j)
                mountains[c].push_back(Drawing("m" + std::to_string(j) + at));
            treeSets[c] = Set("tree" + at);
            leafSets[c] = Set("leaves" + at);
        }
    }

    // Objects made here are sources for Instantiate, so a new drawing on one reaches the copies
    // made afterwards.
    engine::GameObject& Template(const std::string& name) {
        engine::GameObject& object = scene.CreateTemplate(name);
        object.AddComponent<engine::SpriteRenderer>(Drawing("scene " + name));
        return object;
    }
    engine::GameObject& Shown(const std::string& name) {
        engine::GameObject& object = Make(name);
        object.AddComponent<engine::SpriteRenderer>(Drawing("scene " + name));
        return object;
    }
    // The set has a name and no animations, which is enough for SetName to tell the sets apart.
    static game::AnimationSetRef Set(const std::string& name) {
        auto set = std::make_shared<engine::AnimationSet>();
        set->name = name;
        return set;
    }

    // The swapper with every set filled, as the scene hands it over.
    void Fill(game::SpriteSelector& s) {
        for (int cape = 0; cape < game::kCapeCount; ++cape) {
            auto c = static_cast<size_t>(cape);
            const std::string at = "@" + std::to_string(cape);
            s.platformSprites[c] = platforms[c];
            s.mountainSprites[c] = mountains[c];
            s.trees[c] = Drawing("tree" + at);
            s.leafs[c] = Drawing("leaves" + at);
            s.otakuPlats[c] = Drawing("ledge" + at);
            s.planets[c] = Drawing("planet" + at);
            s.animatorsTree[c] = treeSets[c];
            s.animatorsLeafs[c] = leafSets[c];
        }
        s.startPlat = start;
        s.mountains = ranges;
        s.otakuTree = tree;
        s.leafObject = leaves;
        s.otakuPlatform = ledge;
        s.planetScene = planet;
    }
    game::SpriteSelector& Selector() {
        // The component joins a live object while its fields are still unfilled, and Fill runs
        // only afterwards. Tests that use this helper therefore call DoSwipe themselves.
        auto& s = generator->AddComponent<game::SpriteSelector>();
        Fill(s);
        return s;
    }

    void Equip(std::initializer_list<game::Cape> capes) {
        // Every flag is cleared first, so nothing worn in an earlier case or set by AddPlayer
        // leaks in. An empty list leaves no cape worn at all.
        for (const game::CapeRow& each : game::kCapes) player->capeWorn[each.cape] = false;
        for (game::Cape cape : capes) player->capeWorn[static_cast<size_t>(cape)] = true;
    }

    static std::string Name(const engine::GameObject& object) {
        const auto* look = object.GetComponent<engine::SpriteRenderer>();
        // A missing renderer or drawing gives an empty name, so the comparison fails with a
        // readable message instead of following a null pointer.
        return look && look->sprite ? look->sprite->name : "";
    }
    static std::string SetName(const engine::GameObject& object) {
        const auto* animator = object.GetComponent<engine::Animator>();
        return animator && animator->controller() ? animator->controller()->name : "";
    }

    // Every target shows cape `cape`'s drawing.
    void ExpectWorldOf(int cape) {
        const std::string at = "@" + std::to_string(cape);
        for (size_t i = 0; i < game::TerrainGenerator::kSlots; ++i) {
            EXPECT_EQ(Name(*terrain->normalPlatforms[i]), "p" + std::to_string(i) + at);
            // The icy twin of slot i takes drawing i + 5. With cape 2, slot 4 shows "p4@2" on the
            // normal template and "p9@2" on the icy one.
            EXPECT_EQ(Name(*terrain->icePlatforms[i]), "p" + std::to_string(i + 5) + at);
        }
        // Both starting platforms share drawing 1 of the cape, whatever their position in the
        // list.
        for (const engine::ObjectRef& platform : start) EXPECT_EQ(Name(*platform), "p1" + at);
        for (size_t j = 0; j < ranges.size(); ++j)
            EXPECT_EQ(Name(*ranges[j]), "m" + std::to_string(j) + at);
        EXPECT_EQ(Name(*tree), "tree" + at);
        EXPECT_EQ(SetName(*tree), "tree" + at);
        EXPECT_EQ(Name(*leaves), "leaves" + at);
        EXPECT_EQ(SetName(*leaves), "leaves" + at);
        EXPECT_EQ(Name(*ledge), "ledge" + at);
        EXPECT_EQ(Name(*planet), "planet" + at);
    }

    game::PlayerController* player = nullptr;
    engine::GameObject* generator = nullptr;
    game::TerrainGenerator* terrain = nullptr;
    // The order in ranges matters: mountain j is expected to show drawing j of the set.
    std::vector<engine::ObjectRef> start, ranges;
    engine::GameObject *ledge = nullptr, *tree = nullptr, *leaves = nullptr, *planet = nullptr;
    std::array<std::vector<SpriteRef>, game::kCapeCount> platforms, mountains;
    std::array<game::AnimationSetRef, game::kCapeCount> treeSets, leafSets;
};

TEST_F(WorldSprites, TheFirstOfTheFirstFiveCapesChoosesTheWorldElseHollows) {
    using game::Cape;
    const struct {
        const char* name;
        // The list order is not the priority. Link stands before kirby in one case, yet the world
        // expected is kirby's 2, the lower number. Hollow gives way to journey in the same way.
        std::initializer_list<Cape> equipped;
        int world;
    } cases[] = {
        {"none set", {}, 5},
        {"nimbus", {Cape::nimbus}, 0},
        {"journey", {Cape::journey}, 1},
        {"kirby", {Cape::kirby}, 2},
        {"link", {Cape::link}, 3},
        {"kennen", {Cape::kennen}, 4},
        {"hollow", {Cape::hollow}, 5},
        {"link and kirby", {Cape::link, Cape::kirby}, 2},
        {"hollow and journey", {Cape::hollow, Cape::journey}, 1},
    };
    // One swapper serves all the cases, so each swap must fully replace the world left by the one
    // before. "None set" comes first and must give the same world 5 as wearing hollow.
    game::SpriteSelector& swapper = Selector();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Equip(c.equipped);
        swapper.DoSwipe();
        EXPECT_EQ(swapper.lastSwap, c.world);
        ExpectWorldOf(c.world);
    }
}

TEST_F(WorldSprites, PlatformsAlreadyInTheWorldKeepTheirLook) {
    game::SpriteSelector& swapper = Selector();
    Equip({game::Cape::nimbus});
    swapper.DoSwipe();
    // The copy takes the template's drawing as it is now. The second swap changes the template
    // alone, so this copy stays "p2@0" while the later one gets "p2@4".
    engine::GameObject& before = scene.Instantiate(*terrain->normalPlatforms[2], {0, 3, 0});
    Equip({game::Cape::kennen});
    swapper.DoSwipe();
    engine::GameObject& after = scene.Instantiate(*terrain->normalPlatforms[2], {0, 5, 0});
    EXPECT_EQ(Name(before), "p2@0");
    EXPECT_EQ(Name(after), "p2@4");
}

// A swapper made as the scene loads dresses the world for the flags of that moment, before
// anything reads the save: a copy's creation hook runs with its fields already in place.
TEST_F(WorldSprites, DressesTheWorldWhenItIsCreated) {
    engine::GameObject& prototype = scene.CreateTemplate("Swapper");
    // The fields are filled on the template, so that the copy has them when its creation hook
    // runs. DoSwipe is not called here; the flags must be set before Instantiate because the hook
    // reads them.
    Fill(prototype.AddComponent<game::SpriteSelector>());
    Equip({game::Cape::link});
    engine::GameObject& made = scene.Instantiate(prototype, {});
    EXPECT_EQ(made.GetComponent<game::SpriteSelector>()->lastSwap, 3);
    EXPECT_EQ(Name(*ledge), "ledge@3");
    EXPECT_EQ(Name(*start[0]), "p1@3");
}

TEST_F(WorldSprites, ShortSetsAreReportedAndTheRestKeepsItsLook) {
    game_test::WarningLines log;
    game::SpriteSelector& swapper = Selector();
    // Entries 0 to 2 remain, so slot 2 can change but slot 3 cannot, and neither can the icy
    // slots, which start at entry 5.
    swapper.platformSprites[game::Cape::kennen].resize(3);
    swapper.mountainSprites[game::Cape::kennen].clear();
    swapper.trees[4] = nullptr;
    Equip({game::Cape::nimbus});
    // A complete swap to nimbus comes first, giving every target a known "@0" look. Whatever the
    // incomplete kennen sets cannot dress must still show that look.
    swapper.DoSwipe();
    Equip({game::Cape::kennen});
    swapper.DoSwipe();
    EXPECT_EQ(Name(*terrain->normalPlatforms[2]), "p2@4");
    EXPECT_EQ(Name(*terrain->normalPlatforms[3]), "p3@0");
    EXPECT_EQ(Name(*terrain->icePlatforms[0]), "p5@0");
    EXPECT_EQ(Name(*ranges[0]), "m0@0");
    EXPECT_EQ(Name(*tree), "tree@0");
    // The ledge still changes, which shows that a gap in one set does not stop the swap for the
    // other targets.
    EXPECT_EQ(Name(*ledge), "ledge@4");
    EXPECT_TRUE(log.Mentions("platform set has only 3 entries"));
    EXPECT_TRUE(log.Mentions("mountain set has only 0 entries"));
}

}  // namespace
}  // namespace world_test
