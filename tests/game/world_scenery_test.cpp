/*
 * Checks the scenery of the climb: the plants on platforms, the parallax layers, the drifting
 * planets and the cover that fades at the start. The component tests build small scenes by hand,
 * run frames with Tick, and read back positions, sprites and active flags. Sprites are told apart
 * by names such as "fern@link", the plant before the sign and the cape after it, so a swapped look
 * shows up as a changed name. The last two tests launch the whole game and read the same facts
 * from its JSON dump. Fields that a component reads in its first frame have to be set before the
 * first Tick.
 */
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/dump_world.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "game/capes/cape_table.h"
#include "game/common/cape.h"
#include "game/persistence/generic_save.h"
#include "game/scene/art_catalog.h"
#include "game/world/parallax.h"
#include "game/world/planets.h"
#include "game/world/sprite_selector.h"
#include "game/world/start_fade.h"
#include "game/world/vegetation_generation.h"
#include "tests/game/log_lines.h"
#include "tests/game/world_fixture.h"
#include "tests/scenario/scenario_fixture.h"

namespace world_test {
namespace {

using game::SpriteRef;
using game::VegetationGeneration;

// Each call makes a new sprite object, so two drawings of one name are different pointers and the
// tests compare names instead.
SpriteRef Drawing(const std::string& name) {
    return std::make_shared<const engine::Sprite>(engine::Sprite{name, "<svg/>", {0.4f, 0.4f}});
}

// A player, a sprite swapper whose every cape's set holds "fern" and "moss" drawn for that
// cape, and objects carrying plants drawn as nimbus's.
class VegetationTest : public WorldFixture {
  protected:
    // The player and the swapper have to stand in the scene before the first Tick, because the
    // carriers take their cape and their sprites from them.
    void SetUp() override {
        player = &AddPlayer();
        selector = &Make("Terrain Generator").AddComponent<game::SpriteSelector>();
        for (const game::CapeRow& row : game::kCapes) {
            const std::string cape(row.name);
            // Indexed by the cape's number, with fern first and moss second. Some carriers below
            // list them the other way round, so matching by position would be caught.
            selector->vegetationSprites[row.cape] = {Drawing("fern@" + cape),
                                                     Drawing("moss@" + cape)};
        }
    }

    // Clears the flag of each cape in the table first, so exactly the listed ones are set. The
    // flags keep no trace of the list's order, and several can be set at once.
    void Wear(std::initializer_list<game::Cape> capes) {
        for (const game::CapeRow& cape : game::kCapes) player->capeWorn[cape.cape] = false;
        for (game::Cape cape : capes) player->capeWorn[static_cast<size_t>(cape)] = true;
    }

    // Builds a platform with one child per drawing and returns its plant component. The plants are
    // all placed at x 0, height 0.3 and depth 0.2, so a test can tell a plant that was moved from
    // one left alone. Nothing is shown or dressed until the next Tick.
    VegetationGeneration& Carrier(const std::vector<std::string>& drawings, float minX = -0.4f,
                                  float maxX = 0.4f) {
        engine::GameObject& object = Make("Platform " + std::to_string(made++));
        auto& plants = object.AddComponent<VegetationGeneration>();
        plants.minX = minX;
        plants.maxX = maxX;
        for (const std::string& drawing : drawings) {
            engine::GameObject& plant = Make(drawing, {0, 0.3f, 0.2f}, "Untagged", &object);
            plant.AddComponent<engine::SpriteRenderer>(Drawing(drawing));
            // Hidden from the start, so a plant that is active after a Tick was shown by the
            // component.
            plant.SetActive(false);
            plants.vegetationSprites.emplace_back(&plant);
        }
        return plants;
    }

    // Needs a living plant that has a SpriteRenderer with a sprite; each step is followed without
    // a check.
    static std::string SpriteName(const engine::ObjectRef& plant) {
        return plant->GetComponent<engine::SpriteRenderer>()->sprite->name;
    }

    game::PlayerController* player = nullptr;
    game::SpriteSelector* selector = nullptr;
    // Numbers the platforms so that their names differ: "Platform 0", "Platform 1" and so on.
    int made = 0;
};

TEST_F(VegetationTest, ShowsNoneOneOrBothOfTwoPlantsAlwaysTheFirstPlacedInTheRange) {
    constexpr int kCarriers = 600;
    std::vector<VegetationGeneration*> carriers;
    // Each on a platform of its own up the column, as the game places them.
    for (int i = 0; i < kCarriers; ++i) {
        // The range ends at 0.3 here, not at the helper's 0.4, so a component that ignored maxX or
        // mirrored minX would place some plants outside it.
        carriers.push_back(&Carrier({"fern@nimbus", "moss@nimbus"}, -0.4f, 0.3f));
        carriers.back()->transform().SetPosition({0, 1.7f * static_cast<float>(i), 0});
    }
    Tick();

    // Counts the carriers by how many plants they show: seen[1] is the number with exactly one.
    std::array<int, 3> seen{};
    for (VegetationGeneration* carrier : carriers) {
        const int n = carrier->shownCount;
        // These two stop the test at once, because n is used as an index into seen just below.
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 2);
        ++seen[static_cast<size_t>(n)];
        for (int i = 0; i < 2; ++i) {
            const engine::GameObject& plant = *carrier->vegetationSprites[static_cast<size_t>(i)];
            // Plants are shown from the front of the list: with n at 1 the fern is active and the
            // moss is not, and the reverse fails.
            EXPECT_EQ(plant.activeSelf(), i < n) << "plant " << i << " of " << n;
            // The local position is read because the platform's own height, up to 599 * 1.7, would
            // otherwise be part of y.
            const engine::Vec3 at = plant.transform().localPosition();
            if (i < n) {
                EXPECT_GE(at.x, -0.4f);
                EXPECT_LE(at.x, 0.3f);
            } else {
                EXPECT_EQ(at.x, 0) << "a hidden plant keeps its template place";
            }
            EXPECT_FLOAT_EQ(at.y, 0.3f);
            EXPECT_FLOAT_EQ(at.z, 0.2f);
        }
    }
    // A third each; 600 draws keep every share well inside these bounds.
    for (int count : seen) {
        // The bounds are 600 / 4 = 150 and 600 * 5 / 12 = 250, both exclusive, around an expected
        // 200 for each count.
        EXPECT_GT(count, kCarriers / 4);
        EXPECT_LT(count, kCarriers * 5 / 12);
    }
}

TEST_F(VegetationTest, AnEmptyCarrierShowsNothingAndStaysQuiet) {
    // The selector has sets ready for each cape, so it is the empty plant list alone that must
    // hold the count at 0.
    VegetationGeneration& bare = Carrier({});
    Tick();
    EXPECT_EQ(bare.shownCount, 0);
}

// Plants draw their own chances: a seed climbs the same column, stars and planets with or
// without them. Alone in a scene, with nothing to dress them, they also say so.
TEST(Vegetation, LeavesTheGamesOwnChancesAloneAndSaysWhatItCannotDress) {
    // This scene has neither a player nor a SpriteSelector, so there is no cape to read and no set
    // to take sprites from.
    engine::Scene scene{game::AddSystems};
    engine::GameObject& ledge = scene.Create("Ledge");
    auto& plants = ledge.AddComponent<VegetationGeneration>();
    plants.maxX = 1;
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& plant = scene.Create("fern", &ledge);
        plant.AddComponent<engine::SpriteRenderer>(Drawing("fern@nimbus"));
        plant.SetActive(false);
        plants.vegetationSprites.emplace_back(&plant);
    }
    // A copy of the scene's generator, taken before the frame. If the plants drew even one number
    // from the scene's own, the two would be out of step and the next numbers would differ.
    engine::Random untouched = scene.random();
    // Has to exist before the Tick, since the warning it is asked about is logged during that
    // frame.
    game_test::WarningLines warnings;
    scene.Tick(1.0f / 60);
    EXPECT_EQ(scene.random().NextUint(), untouched.NextUint());
    EXPECT_TRUE(warnings.Mentions("the plants of Ledge keep their look"));
    EXPECT_GE(plants.shownCount, 0);
    // The value -1 means that no set was applied; showing plants does not depend on being dressed.
    EXPECT_EQ(plants.vegetationCape, -1);
}

// The set of the first of the first five capes that is set; hollow's when none of them is,
// whether or not hollow itself is set.
TEST_F(VegetationTest, TakesTheSetOfTheFirstEquippedCape) {
    using game::Cape;
    // Each row gives the capes worn, the set expected in the sprite names and the cape number
    // expected in vegetationCape.
    const struct {
        const char* name;
        std::initializer_list<Cape> worn;
        const char* set;
        int cape;
    } cases[] = {
        {"nimbus", {Cape::nimbus}, "nimbus", 0},
        {"journey", {Cape::journey}, "journey", 1},
        {"kirby", {Cape::kirby}, "kirby", 2},
        {"link", {Cape::link}, "link", 3},
        {"kennen", {Cape::kennen}, "kennen", 4},
        {"hollow", {Cape::hollow}, "hollow", 5},
        {"no cape set", {}, "hollow", 5},
        {"kirby before link", {Cape::link, Cape::kirby}, "kirby", 2},
        {"kennen before hollow", {Cape::hollow, Cape::kennen}, "kennen", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Wear(c.worn);
        // A new carrier for each case, because one that has been dressed keeps its look when the
        // cape changes later. Moss comes first here while the sets start with fern, so only
        // matching by name gives the right result.
        VegetationGeneration& plants = Carrier({"moss@nimbus", "fern@nimbus"});
        Tick();
        EXPECT_EQ(plants.vegetationCape, c.cape);
        // Hidden plants are dressed too: a later look at them must not show another world.
        EXPECT_EQ(SpriteName(plants.vegetationSprites[0]), "moss@" + std::string(c.set));
        EXPECT_EQ(SpriteName(plants.vegetationSprites[1]), "fern@" + std::string(c.set));
    }
}

// Calls ChangeVegetation directly, without a Tick, so the capes worn play no part. Only the text
// before the "@" has to agree: "fern@nimbus" takes "fern@link" or a plain "fern", but not
// "fern_tall@link".
TEST_F(VegetationTest, MatchesSpritesByName) {
    const struct {
        const char* name;
        std::vector<std::string> set;
        const char* before;
        const char* after;
    } cases[] = {
        {"the cape's drawing of the same name",
         {"moss@link", "fern@link"},
         "fern@nimbus",
         "fern@link"},
        {"a name the set lacks keeps its sprite",
         {"moss@link", "fern@link"},
         "reed@nimbus",
         "reed@nimbus"},
        {"an empty set keeps every sprite", {}, "fern@nimbus", "fern@nimbus"},
        {"the last of equal names wins",
         {"fern@link", "moss@link", "fern@kennen"},
         "fern@nimbus",
         "fern@kennen"},
        {"an unthemed drawing matches too", {"fern"}, "fern@hollow", "fern"},
        {"a longer name is another name", {"fern_tall@link"}, "fern@nimbus", "fern@nimbus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VegetationGeneration& plants = Carrier({c.before});
        // Built in the order of the row, which matters where two sprites share a name:
        // "fern@kennen" comes after "fern@link" and is the one kept.
        std::vector<SpriteRef> set;
        for (const std::string& name : c.set) set.push_back(Drawing(name));
        plants.ChangeVegetation(plants.vegetationSprites, set);
        EXPECT_EQ(SpriteName(plants.vegetationSprites[0]), c.after);
    }
}

// The ledge's plants are the fixed scenery's: they follow a swap like the tree beside them.
TEST_F(VegetationTest, TheFixedScenerysPlantsFollowEverySwap) {
    Wear({game::Cape::nimbus});
    VegetationGeneration& ledge = Carrier({"fern@nimbus", "moss@nimbus"});
    VegetationGeneration& copied = Carrier({"fern@nimbus"});
    // Only the ledge is listed with the selector. The copied carrier is left out, and that alone
    // separates the two after the swap.
    selector->startVegetation = {&ledge};
    // Both carriers are dressed as nimbus's in this frame, before the cape changes.
    Tick();
    Wear({game::Cape::kennen});
    // No Tick follows, so DoSwipe itself has to redress the listed plants before it returns.
    selector->DoSwipe();
    EXPECT_EQ(SpriteName(ledge.vegetationSprites[0]), "fern@kennen");
    EXPECT_EQ(SpriteName(ledge.vegetationSprites[1]), "moss@kennen");
    EXPECT_EQ(ledge.vegetationCape, 4);
    // A carrier outside startVegetation still wears the cape it was first dressed for.
    EXPECT_EQ(SpriteName(copied.vegetationSprites[0]), "fern@nimbus");
}

class ParallaxTest : public WorldFixture {};

// The expected height is the placed height plus the share times the camera's distance from 2.8.
// For a share of 0.3 and a camera at 12.8 that is 5 + 0.3 * 10 = 8; for 0.5 and 0.8 it is 5 - 1 =
// 4.
TEST_F(ParallaxTest, FollowsItsShareOfTheCameraFromTheFixedReferenceHeight) {
    const struct {
        const char* name;
        float effect;
        float cameraY;
        float expectedY;
    } cases[] = {
        {"at the reference height it stands where it was placed", 0.5f, 2.8f, 5},
        {"a whole share follows the camera exactly", 1, 12.8f, 15},
        {"no share stays put", 0, 40, 5},
        {"a share of 0.3 climbs 0.3 a unit", 0.3f, 12.8f, 8},
        {"below the reference it sinks", 0.5f, 0.8f, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Scene fresh{game::AddSystems};
        engine::GameObject& camera = fresh.Create("Main Camera");
        camera.AddComponent<engine::Camera>();
        // The camera starts away from the reference: the layer measures from 2.8, not from it.
        camera.transform().SetPosition({0, 7, -10});
        engine::GameObject& layer = fresh.Create("Layer");
        layer.transform().SetPosition({1.5f, 5, 3});
        layer.AddComponent<game::Parallax>().parallaxEffect = c.effect;
        // This frame runs with the camera at 7. A layer that took its reference from there would
        // end at 5 + 5.8 = 10.8 in the case of a whole share, not at 15.
        fresh.Tick(kFrame);
        camera.transform().SetPosition({0, c.cameraY, -10});
        fresh.Tick(kFrame);
        const engine::Vec3 at = layer.transform().position();
        EXPECT_NEAR(at.y, c.expectedY, 1e-4f);
        // Only the height may follow the camera; the sideways place and the depth stay as they
        // were set.
        EXPECT_FLOAT_EQ(at.x, 1.5f);
        EXPECT_FLOAT_EQ(at.z, 3);
    }
}

class PlanetsTest : public WorldFixture {};

TEST_F(PlanetsTest, PlacedAtRandomThenDriftsWithTheCamera) {
    engine::GameObject& camera = AddCamera({0, 4, -10});
    for (int i = 0; i < 50; ++i) {
        // Made at x 9, well outside the range checked below, so a planet that was not given a new
        // place fails at once. Fifty of them sample the random range.
        engine::GameObject& planet = Make("Planet", {9, 12, 0.1f}, "Untagged", &Backdrop(camera));
        planet.AddComponent<game::Planets>();
    }
    Tick();

    for (engine::GameObject* planet : Backdrop(camera).transform().children()) {
        engine::Vec3 at = planet->transform().position();
        EXPECT_GE(at.x, -2.75f);
        EXPECT_LE(at.x, 2.6f);
        EXPECT_FLOAT_EQ(at.y, 12);
        EXPECT_NEAR(at.z, 0.1f, 1e-5f);
        engine::Vec3 scale = planet->transform().localScale();
        EXPECT_GE(scale.x, 0.1f);
        EXPECT_LE(scale.x, 0.35f);
        // One draw sets the scale on all three axes, so a planet keeps its proportions.
        EXPECT_EQ(scale.y, scale.x);
        EXPECT_EQ(scale.z, scale.x);
    }

    // Standing still keeps a planet at its creation height; then 0.85 a unit of climb.
    Tick(5);
    for (engine::GameObject* planet : Backdrop(camera).transform().children())
        EXPECT_FLOAT_EQ(planet->transform().position().y, 12);
    // The camera climbs 10, from 4 to 14, so the planets must rise 8.5, from 12 to 20.5.
    camera.transform().SetPosition({0, 14, -10});
    Tick();
    for (engine::GameObject* planet : Backdrop(camera).transform().children())
        EXPECT_NEAR(planet->transform().position().y, 12 + 10 * 0.85f, 1e-4f);
}

// Makes a copy of the planet in its own per-frame work, as the generator does.
class PlanetMaker : public engine::ComponentOf<PlanetMaker> {
  public:
    // Has to be set before the first Tick, as Update follows it without a check.
    const engine::GameObject* planet = nullptr;
    engine::GameObject* made = nullptr;
    void Update() override {
        // Copies once only. The copy is born in the middle of a frame's updates, at x 0, and has
        // to wait for its own Start to get its random place.
        if (!made) made = &scene().Instantiate(*planet, {0, 4, 0.1f});
    }
};

TEST_F(PlanetsTest, ANewPlanetIsNotDrawnBeforeItHasItsPlace) {
    AddCamera({0, 4, -10});
    engine::GameObject& planet = scene.CreateTemplate("Planet");
    planet.AddComponent<game::Planets>();
    engine::GameObject& look = scene.Create("Look", &planet);
    // The scale sits on the child because the planet's own scale is replaced by a random one when
    // it starts.
    look.transform().SetLocalScale({4, 4, 1});
    look.AddComponent<engine::SpriteRenderer>(Drawing("planet"));
    auto& maker = Make("Generator").AddComponent<PlanetMaker>();
    maker.planet = &planet;

    auto& render = scene.System<engine::RenderSystem>();
    auto backend = std::make_unique<engine::NullRenderBackend>(540, 960);
    // The render system takes ownership of the backend below, so this reference is what still
    // reaches the recorded draws.
    engine::NullRenderBackend& drawn = *backend;
    drawn.SetRecording(true);
    render.SetBackend(std::move(backend));
    // Runs the updates before drawing, so a planet made in this frame is already in the scene when
    // the world is rendered.
    auto frame = [&] {
        Tick();
        drawn.BeginFrame({});
        render.RenderWorld();
    };

    frame();
    ASSERT_NE(maker.made, nullptr);
    EXPECT_TRUE(drawn.draws().empty()) << "drawn at the generator's x before its Start";
    frame();
    // Stops the test here if nothing was drawn, because the first draw is read next.
    ASSERT_EQ(drawn.draws().size(), 1u);
    // Drawn where its Start put it: 96 pixels a unit, the screen's middle at x 270.
    const engine::PixelRect at = drawn.draws()[0].destination;
    const float x = maker.made->transform().position().x;
    // Compares the centre of the drawn rectangle, to within a pixel. A planet at x 2.6 belongs at
    // 270 + 249.6 = 519.6, still inside the 540 pixels.
    EXPECT_NEAR(at.x + at.w / 2, 270 + x * 96, 1);
    EXPECT_GT(at.w, 0);
}

TEST_F(PlanetsTest, GoesOnceItCanNeverBeSeenAgain) {
    engine::GameObject& camera = AddCamera({0, 4, -10});
    engine::GameObject& planet = Make("Planet", {0, 4, 0.1f}, "Untagged", &Backdrop(camera));
    planet.AddComponent<game::Planets>();
    // Turns false once the planet is destroyed, so the test can ask about it without touching the
    // planet itself.
    engine::ObjectRef ref(&planet);
    Tick();
    // Each unit of climb leaves the planet 0.15 further behind: 30 below takes 200 units.
    camera.transform().SetPosition({0, 4 + 190, -10});
    Tick();
    EXPECT_TRUE(ref);
    // After 190 units of climb the planet lags by 190 * 0.15 = 28.5 and stays; after 210 it lags
    // by 31.5, past the limit of 30, and is removed.
    camera.transform().SetPosition({0, 4 + 210, -10});
    Tick();
    EXPECT_FALSE(ref);
}

class StartFadeTest : public WorldFixture {};

// Each step takes 0.05 off the alpha, and the cover is hidden on the step that finds nothing left
// to take. From 0.5 that is ten steps down to zero and the eleventh to hide.
TEST_F(StartFadeTest, LowersTheAlphaAFrameAtATimeThenHidesTheCover) {
    const struct {
        const char* name;
        float alpha;
        int hiddenAtStep;
    } cases[] = {
        {"opaque: zero after 20 steps, hidden at the 21st", 1, 21},
        {"half: hidden at the 11th", 0.5f, 11},
        {"transparent: hidden at the first", 0, 1},
        {"below zero: hidden at the first", -0.2f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Scene fresh{game::AddSystems};
        engine::GameObject& cover = fresh.Create("StartFade");
        auto& image = cover.AddComponent<engine::Image>();
        image.color = {0.1f, 0.2f, 0.3f, c.alpha};
        auto& fade = cover.AddComponent<game::StartFade>();
        // Runs the steps before the hiding one; where the cover goes at the first step the body is
        // skipped.
        for (int step = 1; step < c.hiddenAtStep; ++step) {
            fresh.Tick(kFrame);
            ASSERT_TRUE(cover.activeSelf()) << "step " << step;
            EXPECT_NEAR(image.color.a, c.alpha - 0.05f * static_cast<float>(step), 1e-5f);
            EXPECT_FLOAT_EQ(image.color.r, 0.1f);
            EXPECT_FLOAT_EQ(image.color.g, 0.2f);
            EXPECT_FLOAT_EQ(image.color.b, 0.3f);
        }
        fresh.Tick(kFrame);
        EXPECT_FALSE(cover.activeSelf());
        // The step that hides the cover is counted as well.
        EXPECT_EQ(fade.steps, c.hiddenAtStep);
        const float last = image.color.a;
        // The cover is only made inactive, not destroyed, so its image can still be read after
        // these frames.
        for (int i = 0; i < 3; ++i) fresh.Tick(kFrame);
        EXPECT_EQ(image.color.a, last) << "the fade went on after the cover was hidden";
    }
}

}  // namespace
}  // namespace world_test

namespace scenario {
namespace {

// The whole scene, worn in a cape from its save file: the ledge and the copied platforms
// grow that cape's plants.
class SceneryInTheGame : public ScenarioTest {
  protected:
    // Returns a snapshot of the scenery part of the dump. It does not follow the game, so it has
    // to be taken again after frames have run.
    static nlohmann::json Scenery(Game& g) {
        nlohmann::json world;
        app::DumpWorld(g.scene(), world);
        return world["scenery"];
    }
};

TEST_F(SceneryInTheGame, PlantsGrowInTheWorldOfTheSavedCape) {
    for (int cape : {0, 2, 5}) {
        const std::string at = "@" + std::string(game::CapeName(cape));
        SCOPED_TRACE(at);
        Game& g = RelaunchWearing(cape);
        nlohmann::json vegetation = Scenery(g)["vegetation"];
        // Stops the test on a failure, since the first entry is read right after.
        ASSERT_EQ(vegetation.size(), 1u) << "the ledge alone before the climb";
        EXPECT_EQ(vegetation[0]["object"], "Ledge");
        EXPECT_EQ(vegetation[0]["vegetationCape"], cape);
        for (const nlohmann::json& plant : vegetation[0]["vegetationSprites"])
            EXPECT_TRUE(plant["sprite"].get<std::string>().ends_with(at)) << plant;

        g.ReachFirstTap();
        ASSERT_TRUE(g.Press("TapToJump"));
        g.Frames(120);
        vegetation = Scenery(g)["vegetation"];
        ASSERT_GT(vegetation.size(), 1u) << "no plain platform was copied";
        int shown = 0;
        for (const nlohmann::json& carrier : vegetation) {
            EXPECT_EQ(carrier["vegetationCape"], cape);
            for (const nlohmann::json& plant : carrier["vegetationSprites"]) {
                EXPECT_TRUE(plant["sprite"].get<std::string>().ends_with(at)) << plant;
                // Adds one for a plant that is shown. A single carrier may show none, so only the
                // total over all carriers is required to be above zero.
                shown += plant["shown"].get<bool>();
            }
        }
        EXPECT_GT(shown, 0);
    }
}

// Leaving the shop in another cape redresses the ledge; what was copied keeps its look.
TEST_F(SceneryInTheGame, TheLedgesPlantsFollowACapeChosenInTheShop) {
    Game& g = Launch();
    g.Frame();
    // Leaves link as the only cape set, whatever the launch had set before.
    for (const game::CapeRow& each : game::kCapes)
        g.player().capeWorn[each.cape] = each.cape == game::Cape::link;
    // Calls the swap directly and reads the dump with no frame between, so the ledge has to be
    // redressed by the call itself.
    g.scene().FindObjectOfType<game::SpriteSelector>()->DoSwipe();
    const nlohmann::json scenery = Scenery(g);
    for (const nlohmann::json& plant : scenery["vegetation"][0]["vegetationSprites"])
        EXPECT_TRUE(plant["sprite"].get<std::string>().ends_with("@link")) << plant;
}

}  // namespace
}  // namespace scenario
