/*
 * Launches the game scene and compares the references its components hold with the object tree
 * itself. The first test walks from camera, Shadow, menu, texts, star platforms and score line to
 * a child at a fixed index and expects the stored reference to be that very object. The second
 * instantiates a star platform and a score line and checks that the references inside each copy
 * stay within that copy. Both let one frame run before they look, and both get their platforms
 * from the same helper.
 */
#include <array>
#include <string>

#include "engine/physics/box_collider.h"
#include "game/localisation/linea_score_trad.h"
#include "game/localisation/traductions.h"
#include "game/world/star.h"
#include "game/world/star_generator.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

using SceneSlots = ScenarioTest;

// An empty parent gives null, which would equal an empty slot. That is why the texts and the score
// line are asserted before their children are compared.
engine::GameObject* Child(const engine::ObjectRef& parent, int index) {
    return parent ? parent->transform().GetChild(index) : nullptr;
}

// The platform templates that hold a hidden star.
std::vector<engine::GameObject*> StarHolders(game::TerrainGenerator& generator) {
    std::vector<engine::GameObject*> holders;
    // Goes through pointers to the two lists, so neither is copied. Normal platforms come before
    // ice ones in the result.
    for (const auto* slots : {&generator.normalPlatforms, &generator.icePlatforms})
        for (const engine::ObjectRef& platform : *slots)
            if (platform && platform->GetComponent<game::StarGenerator>())
                holders.push_back(platform.get());
    return holders;
}

// The builders hand each component its parts by name, and still put each part where the
// game's rules say it is: a scene edited by hand, or a test scene, can count on both.
TEST_F(SceneSlots, EachSlotIsTheChildTheRulesName) {
    Game& g = Launch();
    g.Frame();

    engine::GameObject& camera = g.camera().gameObject();
    game::TerrainGenerator& generator = g.generator();
    EXPECT_EQ(generator.backdropHolder.get(), Child(&camera, 3)) << "the camera's fourth child";
    EXPECT_EQ(generator.snowParticle.get(), Child(&camera, 1));

    game::Shadow& shadow = g.shadow();
    EXPECT_EQ(shadow.glow.get(), Child(&shadow.gameObject(), 0)) << "the Shadow's first child";

    game::MenuManager& menu = g.menu();
    // Part 0 is compared with child 2 of the pause menu and part 1 with child 3.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(menu.pauseRewardParts[static_cast<size_t>(i)].get(),
                  Child(menu.menuPause, 2 + i));

    auto* texts = g.scene().FindObjectOfType<game::Traductions>();
    ASSERT_NE(texts, nullptr);
    ASSERT_TRUE(texts->continuar && texts->confirmacionSalir);
    EXPECT_EQ(texts->continuarMark.get(), Child(texts->continuar.object(), 0));
    EXPECT_EQ(texts->confirmacionSalirMark.get(), Child(texts->confirmacionSalir.object(), 0));

    std::vector<engine::GameObject*> holders = StarHolders(generator);
    // With no holder the loop below would pass without having checked anything.
    ASSERT_FALSE(holders.empty());
    for (engine::GameObject* holder : holders) {
        SCOPED_TRACE(holder->name());
        const engine::ObjectRef& star = holder->GetComponent<game::StarGenerator>()->star;
        ASSERT_EQ(star.get(), Child(holder, 0));
        auto* collectible = star->GetComponent<game::Star>();
        ASSERT_NE(collectible, nullptr);
        EXPECT_EQ(collectible->glow.get(), Child(star, 0));
        EXPECT_EQ(collectible->pickup.get(), Child(star, 1));
    }

    const engine::ObjectRef& line = g.player().scoreLine;
    ASSERT_TRUE(line);
    auto* marker = line->GetComponent<game::LineaScoreTrad>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->lastScoreText.get(), Child(line, 0));
    EXPECT_EQ(marker->maxScoreText.get(), Child(line, 1));

    // The next line dereferences this slot, so an empty one has to end the test here.
    ASSERT_TRUE(generator.stars);
    engine::BoxCollider* sensor = game::StarFieldSensor(*generator.stars);
    ASSERT_NE(sensor, nullptr);
    EXPECT_TRUE(sensor->gameObject().CompareTag("Stars"));
}

// A copy's slots name the copy's own parts, never the template's: a revealed star, a picked
// star or a shown score must not change the prototype every later copy is made from.
TEST_F(SceneSlots, ACopyHoldsItsOwnParts) {
    Game& g = Launch();
    g.Frame();
    engine::Scene& scene = g.scene();

    engine::GameObject* holder = StarHolders(g.generator()).front();
    engine::GameObject& platform = scene.Instantiate(*holder, {0, 50, 0});
    // Read from the copy's component, not the template's. A slot still naming the template's star
    // would be non-null too, so only the ancestry check below tells them apart.
    const engine::ObjectRef& star = platform.GetComponent<game::StarGenerator>()->star;
    ASSERT_TRUE(star);
    EXPECT_TRUE(star->transform().IsChildOf(platform));
    auto* collectible = star->GetComponent<game::Star>();
    ASSERT_NE(collectible, nullptr);
    for (const engine::ObjectRef* part : {&collectible->glow, &collectible->pickup}) {
        ASSERT_TRUE(*part);
        // The star was shown above to lie under the new platform, so a part under that star
        // belongs to the copy as well.
        EXPECT_TRUE((*part)->transform().IsChildOf(*star));
    }

    engine::GameObject& line = scene.Instantiate(*g.player().scoreLine, {0, 20, 0});
    auto* marker = line.GetComponent<game::LineaScoreTrad>();
    for (const engine::ObjectRef* text : {&marker->lastScoreText, &marker->maxScoreText}) {
        ASSERT_TRUE(*text);
        // The same ancestry check for the score line: a text left on the prototype would not
        // descend from the new line.
        EXPECT_TRUE((*text)->transform().IsChildOf(line));
    }
}

}  // namespace
}  // namespace scenario
