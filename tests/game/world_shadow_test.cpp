/*
 * Checks the Shadow that rises below the character: how it picks its speed, where it waits under
 * the menus, what it removes and how it ends a run or lets the hollow cape prevent that. Many
 * tests hand a collider straight to OnTriggerEnter, so the touch is exact and the Shadow needs no
 * trigger; one lets the physics find the contacts. The first Tick runs Start, which clears the
 * dead flag, so tests that choose that flag set it afterwards. A character's speed of 0 is read as
 * the sign that Death ran.
 */
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/image.h"
#include "game/world/broken_platform.h"
#include "game/world/shadow.h"
#include "game/world/star.h"
#include "tests/game/world_fixture.h"

namespace world_test {
namespace {

using game::Shadow;

class ShadowTest : public WorldFixture {
  protected:
    // The Shadow below the character at the origin; no trigger of its own, so that only
    // the touches a test hands it count.
    Shadow& AddShadow(float below) {
        // The distance is counted down from height 0, so a negative one puts the Shadow above it.
        engine::GameObject& object = Make("Shadow", {0, -below, 0});
        auto& shadow = object.AddComponent<Shadow>();
        engine::GameObject& overlay = Make("BlackFade");
        fade = &overlay.AddComponent<engine::Image>();
        // Starts fully transparent, so the alpha read after a catch is exactly what the fade has
        // added.
        fade->color = {0, 0, 0, 0};
        shadow.blackFade = fade;
        return shadow;
    }

    // Null until AddShadow runs. The scene owns the image, and a later AddShadow points this at
    // the new one.
    engine::Image* fade = nullptr;
};

struct SpeedCase {
    const char* name;
    float below;
    int points;
    bool inMenu;
    bool dead;
    // The speed after one frame. It must equal the 0.5 the Shadow was given when the case is in a
    // menu or dead, and the rule's choice otherwise.
    float expected;
};

class ShadowSpeedTest : public ShadowTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(ShadowSpeedTest, SpeedFollowsDistanceAndScore) {
    const SpeedCase& c = GetParam();
    game::PlayerController& player = AddPlayer();
    Shadow& shadow = AddShadow(c.below);
    shadow.shadowSpeed = 0;
    Tick();  // first frame: Start clears dead
    player.inMenu = c.inMenu;
    player.points = c.points;
    shadow.dead = c.dead;
    // Live cases start from 0, so the expected speed can only come from the rule. The others start
    // from 0.5, which the rule does not produce in these cases, so an unwanted change would show.
    shadow.shadowSpeed = c.dead || c.inMenu ? 0.5f : 0;
    // Undoes any rise of the first frame. The cases at 18 and 18.01 differ by so little that a
    // small movement would put them on the wrong side.
    shadow.transform().SetPosition({0, -c.below, 0});
    Tick();
    EXPECT_FLOAT_EQ(shadow.shadowSpeed, c.expected);
    // It rose with the speed it had at the start of the frame.
    float risen = c.dead || c.inMenu ? 0.5f * kFrame : 0;
    EXPECT_NEAR(shadow.transform().position().y, -c.below + risen, 1e-5f);
}

// Up to and including 18 units the speed is 1.7 for 100 points and 2.6 from 101. Beyond 18 it is
// 4.2 whatever the score.
INSTANTIATE_TEST_SUITE_P(
    Rule, ShadowSpeedTest,
    ::testing::Values(SpeedCase{"NearLowScore", 18, 100, false, false, 1.7f},
                      SpeedCase{"NearHighScore", 18, 101, false, false, 2.6f},
                      SpeedCase{"FarLowScore", 18.01f, 100, false, false, 4.2f},
                      SpeedCase{"FarHighScore", 18.01f, 5000, false, false, 4.2f},
                      SpeedCase{"InMenuKeepsItsSpeed", 30, 0, true, false, 0.5f},
                      SpeedCase{"DeadKeepsItsSpeed", 30, 0, false, true, 0.5f}),
    CaseName{});

// --- under the menus -------------------------------------------------------------------

struct MenuCreepCase {
    const char* name;
    bool inMenu;
    float startBelow;  // the Shadow's start below the character
    float endBelow;    // after 30 s at 1 unit a second
};

class ShadowMenuCreepTest : public ShadowTest,
                            public ::testing::WithParamInterface<MenuCreepCase> {};

TEST_P(ShadowMenuCreepTest, AWaitingCharacterIsNeverReached) {
    const MenuCreepCase& c = GetParam();
    game::PlayerController& player = AddPlayer({0, 4, 0});
    // The character stands at 4, so 20 below it means a height of -16, and 3 below it means 1.
    Shadow& shadow = AddShadow(c.startBelow - 4);
    Tick();
    player.inMenu = c.inMenu;
    shadow.dead = !c.inMenu;  // a live run's rule would choose its own speed
    shadow.shadowSpeed = 1;
    // At 1 unit a second the Shadow could climb 30 units, from -16 to 14. In the menus it stops at
    // -2, 6 below the character; outside them it ends 10 above.
    Tick(30 * 60);
    EXPECT_NEAR(4 - shadow.transform().position().y, c.endBelow, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, ShadowMenuCreepTest,
    ::testing::Values(MenuCreepCase{"CreepStopsShortOfTheCharacter", true, 20, 6},
                      MenuCreepCase{"AlreadyNearerItStaysWhereItIs", true, 3, 3},
                      MenuCreepCase{"OutOfTheMenusItRisesOn", false, 20, -10}),
    CaseName{});

// The driver's dump and `set` reach the Shadow's flags as plain booleans.
TEST_F(ShadowTest, ItsFlagsAreSettableBooleans) {
    AddPlayer();
    Shadow& shadow = AddShadow(10);
    Tick();
    // Inverts each boolean it is offered and notes the name, which works only if the Shadow passes
    // its own fields by reference. Names offered as read-only go to a separate list.
    struct Flipper : engine::FieldVisitor {
        void Field(std::string_view name, bool& value) override {
            value = !value;
            flipped.emplace_back(name);
        }
        void Field(std::string_view, int&) override {}
        void Field(std::string_view, int64_t&) override {}
        void Field(std::string_view, float&) override {}
        void Field(std::string_view, std::string&) override {}
        void ReadOnly(std::string_view name, double) override { shown.emplace_back(name); }
        void ReadOnly(std::string_view name, std::string_view) override {
            shown.emplace_back(name);
        }
        std::vector<std::string> flipped, shown;
    } flipper;
    shadow.Reflect(flipper);
    // Compares the whole list, so a boolean added to the Shadow, left out or visited in another
    // order changes the result.
    EXPECT_EQ(flipper.flipped, (std::vector<std::string>{"dead", "hollowLimit"}));
    EXPECT_TRUE(flipper.shown.empty());
    // Both flags were false after the first frame, so true here shows that the flips reached the
    // Shadow itself.
    EXPECT_TRUE(shadow.dead);
    EXPECT_TRUE(shadow.HollowLimit());
}

// --- what it swallows ------------------------------------------------------------------

struct SwallowCase {
    const char* name;
    const char* tag;
    // A star is known by its component, not by its tag: the Star case is untagged and goes, while
    // the case merely tagged "Stars" stays.
    bool star;
    bool removed;
};

class ShadowSwallowTest : public ShadowTest, public ::testing::WithParamInterface<SwallowCase> {};

TEST_P(ShadowSwallowTest, RemovesWhatEntersAndNothingElse) {
    const SwallowCase& c = GetParam();
    AddPlayer({0, 50, 0});
    Shadow& shadow = AddShadow(0);
    // Has the Terrain tag but is not handed over. It must survive, which shows that the Shadow
    // removes the object that touched it and not others of the same tag.
    engine::ObjectRef older = &Make("OlderPlatform", {0, -1, 0}, "Terrain");
    AddTrigger(*older);
    engine::GameObject& entering = Make("Entering", {0, 1, 0}, c.tag);
    if (c.star) entering.AddComponent<game::Star>();
    engine::BoxCollider& box = AddTrigger(entering);
    Tick();

    // Taken before the touch, because the entering object itself may be gone afterwards.
    engine::ObjectRef ref = &entering;
    shadow.OnTriggerEnter(box);
    Tick();
    EXPECT_EQ(!Alive(ref), c.removed);
    EXPECT_TRUE(Alive(older));
}

INSTANTIATE_TEST_SUITE_P(Tags, ShadowSwallowTest,
                         ::testing::Values(SwallowCase{"Terrain", "Terrain", false, true},
                                           SwallowCase{"Star", "Untagged", true, true},
                                           SwallowCase{"Thunder", "Thunder", false, true},
                                           SwallowCase{"Other", "Untagged", false, false},
                                           SwallowCase{"Stars", "Stars", false, false}),
                         CaseName{});

TEST_F(ShadowTest, MountainTakesItsWholeScenery) {
    AddPlayer({0, 50, 0});
    Shadow& shadow = AddShadow(0);
    // The parent does not carry the Mountain tag. Touching one slope must remove this parent, and
    // the untouched peak goes with it as its child.
    engine::ObjectRef scenery = &Make("Mountains");
    engine::GameObject& slope = Make("Slope", {}, "Mountain", scenery.get());
    engine::ObjectRef sibling = &Make("Peak", {}, "Mountain", scenery.get());
    Tick();
    shadow.OnTriggerEnter(AddTrigger(slope));
    Tick();
    EXPECT_FALSE(Alive(scenery));
    EXPECT_FALSE(Alive(sibling));
}

// Through the physics world: the rising Shadow meets what lies in its way.
TEST_F(ShadowTest, RisingShadowSwallowsWhatItReaches) {
    AddPlayer({0, 50, 0});
    Shadow& shadow = AddShadow(5);
    // Centred at -5 and 1 high, so the Shadow's top starts at -4.5.
    AddTrigger(shadow.gameObject()).size = {10, 1};
    shadow.shadowSpeed = 5;
    engine::ObjectRef platform = &Make("Platform", {0.5f, 0, 0}, "Terrain");
    platform->AddComponent<engine::BoxCollider>().size = {1, 0.2f};
    engine::ObjectRef missed = &Make("MissedStar", {-1, 1, 0});
    AddTrigger(*missed).size = {0.3f, 0.3f};
    missed->AddComponent<game::Star>();
    engine::ObjectRef collected = &Make("CollectedStar", {1, 1.5f, 0});
    // A disabled collider makes no contact, so this star has to remain although the Shadow passes
    // over it.
    AddTrigger(*collected).enabled = false;
    collected->AddComponent<game::Star>();

    // Half a second at 5, or at the 4.2 of the distance rule, lifts the top to about -2, short of
    // the platform's underside at -0.1.
    Tick(30);  // the Shadow's top is still below everything
    EXPECT_TRUE(Alive(platform));
    EXPECT_TRUE(Alive(missed));
    // Two seconds in all bring the top above 3, past the platform and both stars.
    Tick(90);
    EXPECT_FALSE(Alive(platform));
    EXPECT_FALSE(Alive(missed));
    EXPECT_TRUE(Alive(collected));
}

// The character rides a platform (it is the platform's child) when the platform goes.
struct RideCase {
    const char* name;
    bool byShadow;
};

class RiddenPlatformTest : public ShadowTest, public ::testing::WithParamInterface<RideCase> {};

TEST_P(RiddenPlatformTest, CharacterStaysInTheScene) {
    game::PlayerController& player = AddPlayer({0.5f, 1, 0});
    Shadow& shadow = AddShadow(10);
    engine::GameObject& platform = Make("Platform", {0, 0.5f, 0}, "Terrain");
    engine::BoxCollider& box = platform.AddComponent<engine::BoxCollider>();
    auto& broken = platform.AddComponent<game::BrokenPlatform>();
    engine::ObjectRef ref = &platform;
    Tick();
    player.transform().SetParent(&platform);
    // Read after the character has become the platform's child, so the comparison at the end
    // covers only what the removal does.
    engine::Vec3 at = player.transform().position();

    if (GetParam().byShadow) {
        shadow.OnTriggerEnter(box);
        Tick();
    } else {
        broken.BreakPlatform();
        // Breaking takes its time, so this path needs many frames where the Shadow's touch needs
        // one.
        Tick(140);
    }
    // If the platform were still there, the checks below would say nothing about its removal.
    ASSERT_FALSE(Alive(ref));
    // Children are destroyed with their parent, so the character must be detached before the
    // platform goes.
    EXPECT_EQ(scene.FindObjectOfType<game::PlayerController>(), &player);
    EXPECT_EQ(player.transform().parent(), nullptr);
    EXPECT_EQ(player.transform().position(), at);
}

INSTANTIATE_TEST_SUITE_P(Removals, RiddenPlatformTest,
                         ::testing::Values(RideCase{"Shadow", true}, RideCase{"Break", false}),
                         CaseName{});

// --- catching the character ------------------------------------------------------------

TEST_F(ShadowTest, CatchKillsOnceAndFadesToBlack) {
    game::PlayerController& player = AddPlayer();
    Shadow& shadow = AddShadow(0);
    // Switched on beforehand to show that the Shadow hides the overlay when it starts.
    fade->gameObject().SetActive(true);
    Tick();
    EXPECT_FALSE(fade->gameObject().activeSelf());

    player.inMenu = false;
    shadow.OnTriggerEnter(*playerCollider);
    EXPECT_TRUE(shadow.dead);
    EXPECT_EQ(player.speed, 0);  // Death ran
    EXPECT_TRUE(fade->gameObject().activeSelf());
    EXPECT_NEAR(fade->color.a, 0.1f, 1e-5f);

    // Touches after the catch do nothing: no second death, no second fade.
    player.speed = 12;
    shadow.OnTriggerEnter(*playerCollider);
    EXPECT_EQ(player.speed, 12);
    EXPECT_NEAR(fade->color.a, 0.1f, 1e-5f);

    // The catch itself added the first 0.1, and nine frames add the rest, which makes 1.
    Tick(9);
    EXPECT_GE(fade->color.a, 1);
    EXPECT_LT(fade->color.a, 1.05f);
    // Ten more frames must add nothing; a single further step would already reach 1.1.
    Tick(10);
    EXPECT_LT(fade->color.a, 1.05f);
    EXPECT_EQ((engine::Color{0, 0, 0, fade->color.a}), fade->color);
}

struct BelowCase {
    const char* name;
    float x, y;  // the character, with the Shadow's top at 0
    bool inMenu;
    bool caught;
};

class ShadowBelowTest : public ShadowTest, public ::testing::WithParamInterface<BelowCase> {};

// Whatever way the character got there, off the mouth's sides or past it in one step, a
// character under the Shadow's top ends the run.
TEST_P(ShadowBelowTest, ACharacterUnderItsTopIsCaughtWhereverItIsAcross) {
    const BelowCase& c = GetParam();
    game::PlayerController& player = AddPlayer();
    Shadow& shadow = AddShadow(0);
    Tick();
    // Set before the character is moved, so the frame that finds it below already knows whether it
    // is waiting in a menu.
    player.inMenu = c.inMenu;
    player.transform().SetPosition({c.x, c.y, 0});
    Tick();
    EXPECT_EQ(shadow.dead, c.caught);
    EXPECT_EQ(player.speed == 0, c.caught) << "Death ran";
}

INSTANTIATE_TEST_SUITE_P(Places, ShadowBelowTest,
                         ::testing::Values(BelowCase{"UnderTheMiddle", 0, -3, false, true},
                                           BelowCase{"FarOffToTheLeft", -45.7f, -1281, false, true},
                                           BelowCase{"OffToTheRight", 20, -0.5f, false, true},
                                           BelowCase{"AboveTheTop", -20, 0.5f, false, false},
                                           BelowCase{"WaitingInTheMenus", 0, -3, true, false}),
                         CaseName{});

// The hollow cape saves the character once per scene load; a later catch kills.
class HollowTest : public ShadowTest {
  protected:
    // Runs at each load of the scene and makes a new player, Shadow and overlay, so anything held
    // from before a reload is out of date.
    void Build() {
        game::PlayerController& player = AddPlayer();
        player.capeWorn[game::Cape::hollow] = true;
        player.capeWorn[game::Cape::nimbus] = false;
        player.inMenu = false;
        AddShadow(5).shadowSpeed = 3;  // clear below the character: only handed touches count
    }
    // Looked up at each call, as are the Shadow and the collider, so that the same lines work
    // before and after the reload.
    game::PlayerController& Player() { return *scene.FindObjectOfType<game::PlayerController>(); }
    Shadow& TheShadow() { return *scene.FindObjectOfType<Shadow>(); }
    engine::BoxCollider& PlayerCollider() { return *Player().GetComponent<engine::BoxCollider>(); }
};

TEST_F(HollowTest, RescuesOncePerSceneLoad) {
    scene.Register(0, [this](engine::Scene&) { Build(); });
    scene.Load(0);
    Tick();

    TheShadow().OnTriggerEnter(PlayerCollider());
    // During a rescue the dead flag is true as well, although the character lives. It stops the
    // Shadow from reacting to further touches.
    EXPECT_TRUE(TheShadow().dead);
    EXPECT_TRUE(TheShadow().HollowLimit());
    EXPECT_EQ(TheShadow().shadowSpeed, 0);
    EXPECT_TRUE(Player().isRecovering);
    EXPECT_EQ(Player().speed, 12);  // no death
    EXPECT_FALSE(fade->gameObject().activeSelf());

    // During the rescue further touches are ignored.
    TheShadow().OnTriggerEnter(PlayerCollider());
    EXPECT_EQ(Player().speed, 12);
    EXPECT_EQ(TheShadow().shadowSpeed, 0);

    // Three seconds are enough for the rescue to end, after which the Shadow can catch again.
    Tick(static_cast<int>(3.0f / kFrame));
    // Stops the test if the rescue is still running, because the next touch would then be ignored
    // and prove nothing.
    ASSERT_FALSE(TheShadow().dead);
    ASSERT_FALSE(Player().isRecovering);

    // The cape is still worn, but HollowLimit is already set, so this catch goes through to Death.
    TheShadow().OnTriggerEnter(PlayerCollider());
    EXPECT_TRUE(TheShadow().dead);
    EXPECT_EQ(Player().speed, 0);  // the second catch kills
    EXPECT_TRUE(fade->gameObject().activeSelf());

    // A new scene load gives the cape its rescue back.
    scene.RequestReload(0);
    // The reload is only requested above; these frames carry it out and let the new objects start.
    Tick(2);
    EXPECT_FALSE(TheShadow().HollowLimit());
    TheShadow().OnTriggerEnter(PlayerCollider());
    EXPECT_TRUE(TheShadow().HollowLimit());
    EXPECT_EQ(Player().speed, 12);
    EXPECT_TRUE(Player().isRecovering);
}

}  // namespace
}  // namespace world_test
