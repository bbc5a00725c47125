/*
 * Tests platform generation at two levels. First, the pure function that turns score, pack and
 * roll into a range of template slots is checked as a table. Then a generator in a small scene is
 * checked for what it builds: platform names, spacing, pack changes, snow, planets and the chain
 * of star blocks. Scene tests mostly call Generation directly, which skips the menu and look-ahead
 * checks; the tests of those checks go through Tick.
 */
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/world/terrain_generator.h"
#include "tests/game/log_lines.h"
#include "tests/game/world_fixture.h"

namespace world_test {
namespace {

using game::PlatformPick;
using game::TerrainGenerator;

// --- the odds table ------------------------------------------------------------------

struct PickCase {
    int points;
    int pack;
    // The tables use rolls from 0 to 99 and treat the edges as inclusive.
    int roll;
    PlatformPick expected;
};

class TerrainPickTable : public ::testing::TestWithParam<PickCase> {};

TEST_P(TerrainPickTable, RollLandsInTheRightSlotsAndArray) {
    const PickCase& c = GetParam();
    EXPECT_EQ(TerrainGenerator::Pick(c.points, c.pack, c.roll), c.expected)
        << "points " << c.points << " pack " << c.pack << " roll " << c.roll;
}

// The fields are the icy flag, the first slot and the last slot, both ends included. Slot 0 is
// absent from this pair but belongs to the group below, which is how the lowest scores differ.
constexpr PlatformPick kOpeningPair{false, 1, 2};
constexpr PlatformPick kNormalGroup{false, 0, 2};
constexpr PlatformPick kNormal3{false, 3, 3};
constexpr PlatformPick kNormal4{false, 4, 4};
constexpr PlatformPick kIceGroup{true, 0, 2};
constexpr PlatformPick kIce3{true, 3, 3};
constexpr PlatformPick kIce4{true, 4, 4};

INSTANTIATE_TEST_SUITE_P(
    ScoreBands, TerrainPickTable,
    ::testing::Values(
        // Up to 70 the packs do not count: slots 1-2 or slot 3, whatever the pack.
        PickCase{0, 1, 0, kOpeningPair}, PickCase{70, 1, 80, kOpeningPair},
        PickCase{70, 1, 81, kNormal3}, PickCase{70, 1, 99, kNormal3},
        PickCase{70, 6, 0, kOpeningPair}, PickCase{70, 5, 99, kNormal3},
        // 71 enters the pack table.
        PickCase{71, 1, 0, kNormalGroup}, PickCase{71, 1, 99, kNormal4},
        PickCase{71, 6, 0, kIceGroup},
        // 1000 is still the middle band: pack 1 stays normal.
        PickCase{1000, 1, 20, kNormalGroup}, PickCase{1000, 1, 60, kNormalGroup},
        PickCase{1000, 1, 61, kNormal3},
        // 1001: pack 1 turns icy with its own split, the other packs stay as they were.
        PickCase{1001, 1, 20, kIceGroup}, PickCase{1001, 1, 21, kIce3},
        PickCase{1001, 1, 80, kIce3}, PickCase{1001, 1, 81, kIce4},
        PickCase{1001, 2, 0, kNormalGroup}, PickCase{1001, 6, 46, kIce3}));

// At 500 points the score stays in the middle band, so only the pack matters. Each pack has two
// edges, tested with the roll on either side. Pack 4, for example, gives slot 3 the 70 rolls from
// 21 to 90, while pack 5 gives it only the 10 from 21 to 30.
INSTANTIATE_TEST_SUITE_P(
    PackEdges, TerrainPickTable,
    ::testing::Values(PickCase{500, 1, 60, kNormalGroup}, PickCase{500, 1, 61, kNormal3},
                      PickCase{500, 1, 80, kNormal3}, PickCase{500, 1, 81, kNormal4},
                      PickCase{500, 2, 34, kNormalGroup}, PickCase{500, 2, 35, kNormal3},
                      PickCase{500, 2, 66, kNormal3}, PickCase{500, 2, 67, kNormal4},
                      PickCase{500, 3, 15, kNormalGroup}, PickCase{500, 3, 16, kNormal3},
                      PickCase{500, 3, 55, kNormal3}, PickCase{500, 3, 56, kNormal4},
                      PickCase{500, 4, 20, kNormalGroup}, PickCase{500, 4, 21, kNormal3},
                      PickCase{500, 4, 90, kNormal3}, PickCase{500, 4, 91, kNormal4},
                      PickCase{500, 5, 20, kNormalGroup}, PickCase{500, 5, 21, kNormal3},
                      PickCase{500, 5, 30, kNormal3}, PickCase{500, 5, 31, kNormal4},
                      PickCase{500, 6, 45, kIceGroup}, PickCase{500, 6, 46, kIce3},
                      PickCase{500, 6, 80, kIce3}, PickCase{500, 6, 81, kIce4}));

// --- the generator in a scene ----------------------------------------------------------

class TerrainGeneratorTest : public WorldFixture {
  protected:
    void SetUp() override {
        player = &AddPlayer();
        camera = &AddCamera();
        engine::GameObject& object = Make("Generator");
        generator = &object.AddComponent<TerrainGenerator>();
        generator->platformSeparation = 1.5f;
        for (int i = 0; i < TerrainGenerator::kSlots; ++i) {
            // The name holds the array and the slot, so the name of a copy is enough to tell which
            // template was drawn.
            generator->normalPlatforms[i] = &Template("normal" + std::to_string(i), "Terrain");
            generator->icePlatforms[i] = &Template("ice" + std::to_string(i), "Terrain");
        }
        generator->planetBg = &Template("planet", "Untagged");
        generator->bgPos = &Make("BgPos", {0.5f, 3, 0});
        snow = &Make("Snow");
        // Snow starts hidden, so finding it active later means the generator turned it on.
        snow->SetActive(false);
        generator->snowParticle = snow;
        generator->backdropHolder = &Backdrop(*camera);
        // The player is still in the menu here, so this frame builds nothing and each test starts
        // with no platforms.
        Tick();  // first frame: everyone's Start
    }

    engine::GameObject& Template(const std::string& name, const std::string& tag) {
        engine::GameObject& t = scene.CreateTemplate(name);
        t.SetTag(tag);
        return t;
    }

    // Names of the platforms created so far, oldest first.
    std::vector<std::string> Platforms() const {
        // The list is sorted by serial so that the result does not depend on the order in which
        // the tag search returns objects.
        std::vector<engine::GameObject*> all = scene.FindAllWithTag("Terrain");
        std::sort(all.begin(), all.end(),
                  [](auto* a, auto* b) { return a->serial() < b->serial(); });
        std::vector<std::string> names;
        for (auto* o : all) names.push_back(o->name());
        return names;
    }

    std::set<std::string> Generate(int count) {
        // New platforms sort after the old ones, so everything past this count came from the calls
        // below. The result is a set: fifty platforms give at most ten names, one for each
        // template.
        size_t before = Platforms().size();
        for (int i = 0; i < count; ++i) generator->Generation();
        std::vector<std::string> names = Platforms();
        return {names.begin() + static_cast<long>(before), names.end()};
    }

    int PlanetCount() const {
        int count = 0;
        // Planets are counted under the backdrop holder, so one placed anywhere else would not be
        // seen.
        for (engine::GameObject* child : Backdrop(*camera).transform().children())
            count += child->name() == "planet";
        return count;
    }

    game::PlayerController* player = nullptr;
    engine::GameObject* camera = nullptr;
    engine::GameObject* snow = nullptr;
    TerrainGenerator* generator = nullptr;
};

struct BandCase {
    int points;
    std::set<std::string> allowed;
    // Names that must turn up within fifty draws. They are what separates neighbouring bands: slot
    // 0 cannot come up at 70 points but must at 71.
    std::set<std::string> mustAppear;
};

class TerrainBandTest : public TerrainGeneratorTest,
                        public ::testing::WithParamInterface<BandCase> {};

// Fifty platforms of the first pack (pack 1) at a fixed score: only the band's templates
// come out, and the slots that tell the bands apart do appear.
TEST_P(TerrainBandTest, FirstPackDrawsOnlyTheBandsTemplates) {
    const BandCase& c = GetParam();
    // The fixed seed repeats the same draws on every run, so a required name cannot be missing by
    // bad luck now and then.
    scene.random().Seed(7);
    player->points = c.points;
    std::set<std::string> seen = Generate(50);
    // Fifty is the most the first pack holds. This confirms that no draw in the sample came from a
    // later pack with other odds.
    EXPECT_EQ(generator->PackSelector(), 1);
    for (const std::string& name : seen) EXPECT_TRUE(c.allowed.count(name)) << name;
    for (const std::string& name : c.mustAppear) EXPECT_TRUE(seen.count(name)) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Scores, TerrainBandTest,
    ::testing::Values(
        BandCase{70, {"normal1", "normal2", "normal3"}, {"normal1", "normal2", "normal3"}},
        BandCase{
            71, {"normal0", "normal1", "normal2", "normal3", "normal4"}, {"normal0", "normal4"}},
        BandCase{
            1000, {"normal0", "normal1", "normal2", "normal3", "normal4"}, {"normal0", "normal4"}},
        BandCase{1001, {"ice0", "ice1", "ice2", "ice3", "ice4"}, {"ice0", "ice4"}}));

TEST_F(TerrainGeneratorTest, FiftyFirstPlatformStartsANewPack) {
    Generate(50);
    // Height grows by 2 with each platform, so fifty give 100, and the pack has still not changed.
    EXPECT_EQ(generator->Height(), 100);
    EXPECT_EQ(generator->PackSelector(), 1);
    EXPECT_EQ(PlanetCount(), 0);

    Generate(1);
    // The 51st platform resets the height and then adds its own 2, so the new pack already has one
    // platform.
    EXPECT_EQ(generator->Height(), 2);

    // Over many packs every pack number comes up, and a planet joins the backdrop at some
    // pack changes but not all.
    std::set<int> packs;
    // Starts at 1 for the change the 51st platform has just made.
    int changes = 1;
    for (int pack = 0; pack < 60; ++pack) {
        packs.insert(generator->PackSelector());
        // The pack already has one platform, so 49 of these fill it and the last one opens the
        // next. Each pass therefore crosses exactly one change.
        Generate(50);
        ++changes;
    }
    EXPECT_EQ(packs, (std::set<int>{1, 2, 3, 4, 5, 6}));
    // With 61 changes in all, more than 30 and fewer than 61 must have brought a planet.
    EXPECT_GT(PlanetCount(), changes / 2);
    EXPECT_LT(PlanetCount(), changes);
}

TEST_F(TerrainGeneratorTest, PlanetGoesAboveTheBackdropAnchor) {
    while (PlanetCount() == 0) Generate(50);
    // The loop stops after the first batch that adds a planet, so the newest child is that planet.
    engine::GameObject* planet = Backdrop(*camera).transform().children().back();
    // The anchor stands at (0.5, 3, 0). The planet keeps its x but is placed 7 higher and 0.1
    // deeper.
    EXPECT_EQ(planet->transform().position(), (engine::Vec3{0.5f, 10, 0.1f}));
}

TEST_F(TerrainGeneratorTest, SnowFollowsTheIcePacks) {
    // Pack 1 is icy only above 1000.
    player->points = 1000;
    Generate(1);
    EXPECT_FALSE(snow->activeSelf());
    // One more point turns the same pack icy, so snow has to follow the score as well as the pack
    // number.
    player->points = 1001;
    Generate(1);
    EXPECT_TRUE(snow->activeSelf());

    player->points = 500;
    // Packs are drawn at random, so the loop has a limit, and the assertion below reports a run
    // that never reached pack 6.
    for (int i = 0; i < 200 && generator->PackSelector() != 6; ++i) Generate(50);
    ASSERT_EQ(generator->PackSelector(), 6);
    EXPECT_TRUE(snow->activeSelf());
    // At 500 points pack 6 is the only icy one, so leaving it must hide the snow whichever pack
    // comes next.
    for (int i = 0; i < 200 && generator->PackSelector() == 6; ++i) Generate(50);
    EXPECT_FALSE(snow->activeSelf());
}

TEST_F(TerrainGeneratorTest, PlatformsStayInsideTheAsymmetricColumn) {
    float lowest = 0, highest = 0;
    float lastY = generator->transform().position().y;
    for (int i = 0; i < 2000; ++i) {
        generator->Generation();
        engine::Vec3 at = generator->transform().position();
        // The column reaches further left than right, from -1.8 to 1.5, so the two limits must not
        // be swapped or made symmetric.
        ASSERT_GE(at.x, -1.8f);
        ASSERT_LE(at.x, 1.5f);
        // The climb is always the full separation, whatever the sideways shift.
        ASSERT_FLOAT_EQ(at.y - lastY, 1.5f);
        ASSERT_EQ(at.z, 0);
        lastY = at.y;
        lowest = std::min(lowest, at.x);
        highest = std::max(highest, at.x);
    }
    // Staying inside is not enough: 2000 draws must also come within 0.1 of both edges, which a
    // range that is too narrow would fail.
    EXPECT_LT(lowest, -1.7f);
    EXPECT_GT(highest, 1.4f);
}

TEST_F(TerrainGeneratorTest, LongLookAheadBuildsOnePlatformPerFrame) {
    // Leaving the menu is what lets the frame update build; Generation itself is not called here.
    player->inMenu = false;
    generator->distance = 100;
    size_t expected = 0;
    // Platforms at 1.5, 3, ..., 100.5: the last one is made from y 99, within reach.
    while (generator->transform().position().y <= 100) {
        Tick();
        ++expected;
        // Checked on every frame, so a burst of several platforms in one frame fails even when the
        // final total is right.
        ASSERT_EQ(Platforms().size(), expected);
    }
    // The generator first passes 100 at 100.5, which is 67 steps of 1.5; after 66 it is at 99 and
    // still within reach.
    EXPECT_EQ(expected, 67u);
    // Further frames must add nothing, because the generator is now past its look-ahead distance.
    Tick(5);
    EXPECT_EQ(Platforms().size(), 67u);
}

TEST_F(TerrainGeneratorTest, NothingIsBuiltInTheMenu) {
    // The same long look-ahead would build a platform every frame outside the menu, so the menu
    // alone must hold it back.
    generator->distance = 100;
    Tick(10);
    EXPECT_TRUE(Platforms().empty());
}

// The holder is the slot the scene filled, not whatever the camera's fourth child is now;
// without one the chain still goes on, in the world's frame, and says so.
struct HolderCase {
    const char* name;
    bool cameraGainsAChild;
    bool holderGiven;
};

class TerrainGeneratorHolderTest : public TerrainGeneratorTest,
                                   public ::testing::WithParamInterface<HolderCase> {};

TEST_P(TerrainGeneratorHolderTest, BlocksGoToTheHolderSlot) {
    const HolderCase& c = GetParam();
    // Taken before the camera gains a child, so it still names the holder that SetUp gave to the
    // generator.
    engine::GameObject& holder = Backdrop(*camera);
    if (c.cameraGainsAChild)
        Make("Newcomer", {}, "Untagged", camera).transform().SetSiblingIndex(0);
    if (!c.holderGiven) generator->backdropHolder = {};
    engine::GameObject& block = scene.CreateTemplate("starfield");
    engine::GameObject& sensor = scene.Create("sensor", &block);
    sensor.SetTag("Stars");
    // The sensor is off in the template. A copy can continue the chain only if the generator
    // switches its sensor on.
    sensor.AddComponent<engine::BoxCollider>().enabled = false;
    generator->stars = &block;
    engine::GameObject& current = Make("current sensor", {}, "Stars");
    game_test::WarningLines warnings;

    generator->OnTriggerEnter(AddTrigger(current));

    std::vector<engine::GameObject*> copies;
    for (engine::GameObject* object : scene.FindAllWithTag("Stars")) {
        engine::GameObject* owner = object->transform().parent();
        // The current sensor has no parent and the template's own sensor belongs to a template, so
        // both are skipped. What remains are sensors in real copies of the block.
        if (owner && !owner->isTemplate() && owner->templateName() == "starfield")
            copies.push_back(owner);
    }
    ASSERT_EQ(copies.size(), 1u);
    // Without a holder the new block must stand at the root of the scene, with no parent.
    engine::GameObject* expected = c.holderGiven ? &holder : nullptr;
    EXPECT_EQ(copies[0]->transform().parent(), expected);
    EXPECT_TRUE(copies[0]->transform().GetChild(0)->GetComponent<engine::BoxCollider>()->enabled);
    // The warning must appear exactly when the holder is absent, so a needless warning fails as
    // well.
    EXPECT_EQ(warnings.Mentions("backdrop holder"), !c.holderGiven);
}

INSTANTIATE_TEST_SUITE_P(Holders, TerrainGeneratorHolderTest,
                         ::testing::Values(HolderCase{"AsBuilt", false, true},
                                           HolderCase{"CameraGainsAChild", true, true},
                                           HolderCase{"NoHolder", false, false}),
                         CaseName{});

TEST_F(TerrainGeneratorTest, StarFieldSensorChainsTheNextBlock) {
    // Camera, holder and generator get different heights, so each term shows in the result: 30 +
    // 20 - 0.9 * 2 = 48.2 above the holder. With the holder at 7, the block stands at 55.2 in the
    // world.
    camera->transform().SetPosition({0, 2, 0});
    Backdrop(*camera).transform().SetPosition({0, 7, 0});
    generator->transform().SetPosition({0, 30, 0});
    engine::GameObject& block = scene.CreateTemplate("starfield");
    engine::GameObject& sensor = scene.Create("sensor", &block);
    sensor.SetTag("Stars");
    sensor.AddComponent<engine::BoxCollider>().enabled = false;
    generator->stars = &block;

    engine::GameObject& current = Make("current sensor", {}, "Stars");
    auto& currentBox = AddTrigger(current);
    engine::GameObject& other = Make("other", {}, "Terrain");
    auto& otherBox = AddTrigger(other);

    // A contact with another tag must add no block and must leave that collider on.
    generator->OnTriggerEnter(otherBox);
    EXPECT_TRUE(Backdrop(*camera).transform().children().empty());
    EXPECT_TRUE(otherBox.enabled);

    generator->OnTriggerEnter(currentBox);
    ASSERT_EQ(Backdrop(*camera).transform().childCount(), 1);
    engine::GameObject* next = Backdrop(*camera).transform().GetChild(0);
    // The height is taken in the holder's frame (the holder drifts with the camera's
    // climb, which the camera term takes out); depth and side are the world's.
    EXPECT_FLOAT_EQ(next->transform().position().y - Backdrop(*camera).transform().position().y,
                    30 + 20 - 0.9f * 2);
    EXPECT_EQ(next->transform().position().x, 0);
    EXPECT_FLOAT_EQ(next->transform().position().z, 0.1f);
    EXPECT_TRUE(next->transform().GetChild(0)->GetComponent<engine::BoxCollider>()->enabled);
    // The used sensor is switched off so that it cannot start a second block; the sensor in the
    // new copy takes over the chain.
    EXPECT_FALSE(currentBox.enabled);
}

}  // namespace
}  // namespace world_test
