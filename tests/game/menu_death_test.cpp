/*
 * Drives the menu through death, revival, pause, the back key, the final death screen and the
 * first tap, and checks what each does to the player, the clock, the music and the panels on show.
 * Every test starts from the scene that Build makes; those that need a run in progress then call
 * GoLive, which sets the state by hand, while the first-tap tests go through TapToJump itself. The
 * parameterised fixtures repeat one body over a table of cases, so a new case is a new row.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/world/terrain_generator.h"
#include "tests/game/log_lines.h"
#include "tests/game/player_fixture.h"

namespace player_test {
namespace {

// The run flow around the character: menus, the Shadow, the music on the main camera.
class MenuWorld : public PlayerWorld {
  public:
    // The device flag is set before the player exists and decides the run speed the tests expect:
    // 6 in the editor, 12 on a device. The closing Tick runs one frame, so tests start from a
    // scene that has already updated once.
    void Build(bool device = false) {
        UseDevice(device);
        AddShadow();
        AddPlayer({0, 0, 0}, 2, 0);
        engine::GameObject& camera = Make("Main Camera", {0, 0, -10});
        camera.AddComponent<engine::Camera>();
        music = &camera.AddComponent<engine::AudioSource>();
        AddMenu();
        menu->musicSlider = &Make("MusicSlider").AddComponent<engine::Slider>();
        // Differs from every volume in the pause cases, so 0.8 after a resume can only have come
        // from the slider.
        menu->musicSlider->value = 0.8f;
        menu->blackFadeDeath = &Make("BlackFade").AddComponent<engine::Image>();
        // Opaque at the start, so the revival test can see the alpha drop to 0.
        menu->blackFadeDeath->color = {0, 0, 0, 1};
        Tick();
    }

    // Changes only these two things. Speed, velocity and the Shadow stay as Build left them, so a
    // test of what the first tap does must not start here.
    void GoLive() {
        player->inMenu = false;
        menu->playMenu->SetActive(true);
    }

    bool Shown(const engine::ObjectRef& object) const { return object->activeSelf(); }
    template <class T>
    bool Shown(const engine::Ref<T>& widget) const {
        return widget.object()->activeSelf();
    }

    engine::AudioSource* music = nullptr;
};

class MenuRunFlow : public ::testing::Test, public MenuWorld {};

TEST_F(MenuRunFlow, CreationPutsTheCharacterInTheMenusAtFullSpeed) {
    // Set before Build, so a time scale of 1 afterwards shows that creating the scene resets it.
    scene.time().timeScale = 0.25f;
    Build();
    EXPECT_TRUE(player->inMenu);
    EXPECT_FLOAT_EQ(scene.time().timeScale, 1);
}

struct PriceCase {
    int money;
    int price;
    bool revives;
    int moneyAfter;
};

class MenuPlayWithStars : public ::testing::TestWithParam<PriceCase>, public MenuWorld {};

TEST_P(MenuPlayWithStars, RevivesOnlyWhenTheStarsCoverThePrice) {
    const PriceCase& c = GetParam();
    Build();
    GoLive();
    player->Death();
    // Set after the death and right before the purchase, so the balance checked below is exactly
    // the case's.
    player->money = c.money;

    menu->PlayWithStars(c.price);

    EXPECT_EQ(player->money, c.moneyAfter);
    EXPECT_EQ(player->revived, c.revives);
    // A refused purchase must leave the death as it was: the death screen stays up and both speeds
    // stay 0.
    EXPECT_EQ(Shown(menu->deathMenu), !c.revives);
    EXPECT_EQ(Shown(menu->playMenu), c.revives);
    EXPECT_FLOAT_EQ(player->speed, c.revives ? 6.0f : 0.0f);  // 6 in the editor
    EXPECT_FLOAT_EQ(player->jumpSpeed, c.revives ? 12.0f : 0.0f);
    EXPECT_EQ(player->isRecovering, c.revives);
}

// An exact match is enough (10 for 10 leaves 0), one short is refused and costs nothing (9 stays
// 9), and a surplus is kept (25 - 10 = 15). A price of -3 is refused although 5 covers it;
// otherwise buying would add money.
INSTANTIATE_TEST_SUITE_P(Prices, MenuPlayWithStars,
                         testing::Values(PriceCase{10, 10, true, 0}, PriceCase{9, 10, false, 9},
                                         PriceCase{25, 10, true, 15}, PriceCase{5, -3, false, 5}));

TEST_F(MenuRunFlow, TheRevivalClearsTheBlackAndRestoresTheRunOnADevice) {
    Build(/*device=*/true);
    GoLive();
    player->Death();
    // Hidden by hand, so finding it shown below proves that Revive brings it back.
    menu->pause.object()->SetActive(false);

    menu->Revive();

    EXPECT_EQ(menu->blackFadeDeath->color, (engine::Color{0, 0, 0, 0}));
    EXPECT_FALSE(Shown(menu->blackFadeDeath));
    EXPECT_TRUE(Shown(menu->pause));
    EXPECT_FLOAT_EQ(player->speed, 12);
    EXPECT_TRUE(player->revived);

    // A second death skips the death screen.
    Tick(200);
    // The refused purchases above show that a first death leaves deathMenu up; with revived set,
    // the same call must end on finalDeathMenu.
    player->Death();
    EXPECT_TRUE(Shown(menu->finalDeathMenu));
    EXPECT_FALSE(Shown(menu->deathMenu));
}

struct MusicCase {
    float before;
    float paused;
};

class MenuPauseMusic : public ::testing::TestWithParam<MusicCase>, public MenuWorld {};

TEST_P(MenuPauseMusic, PauseQuietensTheMusicAndResumeGivesTheSliderBack) {
    const MusicCase& c = GetParam();
    Build();
    GoLive();
    music->volume = c.before;
    // Both children are switched off first, so the checks after Resume fail unless it switches
    // them on again.
    menu->menuPause->transform().GetChild(2)->SetActive(false);
    menu->menuPause->transform().GetChild(3)->SetActive(false);

    menu->Pause();
    EXPECT_FLOAT_EQ(music->volume, c.paused);
    EXPECT_FLOAT_EQ(scene.time().timeScale, 0);
    EXPECT_FALSE(Shown(menu->pause));
    EXPECT_TRUE(Shown(menu->menuPause));

    menu->Resume();
    // Resume reads the slider and not the volume from before the pause: a run paused at 0.1 also
    // comes back at 0.8.
    EXPECT_FLOAT_EQ(music->volume, 0.8f);
    EXPECT_FLOAT_EQ(scene.time().timeScale, 1);
    EXPECT_TRUE(Shown(menu->pause));
    EXPECT_FALSE(Shown(menu->menuPause));
    EXPECT_TRUE(menu->menuPause->transform().GetChild(2)->activeSelf());
    EXPECT_TRUE(menu->menuPause->transform().GetChild(3)->activeSelf());
}

// Pausing caps the volume at 0.2 and does not scale it: 0.5 drops to 0.2, while 0.2, 0.1 and 0
// stay put. A quiet track must not get louder on pause.
INSTANTIATE_TEST_SUITE_P(Volumes, MenuPauseMusic,
                         testing::Values(MusicCase{0.5f, 0.2f}, MusicCase{0.2f, 0.2f},
                                         MusicCase{0.1f, 0.1f}, MusicCase{0, 0}));

// The pause panel's reward parts and the Shadow's glow are the parts the scene named, not
// whatever child happens to stand at their place: a screen that gains a child keeps working.
TEST_F(MenuRunFlow, PartsAreFoundByTheirSlotsNotTheirPlace) {
    Build();
    GoLive();
    // Taken before the extra children go in, so it still names the real glow after the order
    // changes.
    engine::GameObject& glow = *shadow->glow;
    engine::GameObject& shadowExtra = Make("ShadowExtra", {}, &shadow->gameObject());
    // Index 0 pushes the existing children back by one, so code that looked a part up by a fixed
    // index would now hit its neighbour.
    shadowExtra.transform().SetSiblingIndex(0);
    engine::GameObject& pauseExtra = Make("PauseExtra", {}, &*menu->menuPause);
    pauseExtra.transform().SetSiblingIndex(0);
    // The two extras start in opposite states because the calls work in opposite directions:
    // Resume switches parts on, so this one must stay off, while FinalDeathMenu switches the glow
    // off, so shadowExtra must stay on.
    pauseExtra.SetActive(false);
    for (const engine::ObjectRef& part : menu->pauseRewardParts) part->SetActive(false);

    menu->Pause();
    menu->Resume();
    for (const engine::ObjectRef& part : menu->pauseRewardParts) EXPECT_TRUE(part->activeSelf());
    EXPECT_FALSE(pauseExtra.activeSelf());

    menu->FinalDeathMenu();
    EXPECT_FALSE(glow.activeSelf());
    EXPECT_TRUE(shadowExtra.activeSelf());
}

TEST_F(MenuRunFlow, PartsTheSceneLeftOutAreReportedAndSkipped) {
    Build();
    GoLive();
    shadow->glow = {};
    menu->pauseRewardParts = {};
    // Starts listening only after the scene is built and the references are emptied, so the
    // warnings found below come from the three menu calls.
    game_test::WarningLines warnings;

    menu->Pause();
    menu->Resume();
    menu->FinalDeathMenu();

    // The clock is back at 1 and the final screen is up, so the absent parts did not cut the calls
    // short.
    EXPECT_FLOAT_EQ(scene.time().timeScale, 1);
    EXPECT_TRUE(Shown(menu->finalDeathMenu));
    EXPECT_TRUE(warnings.Mentions("reward part of the pause panel"));
    EXPECT_TRUE(warnings.Mentions("Shadow glow"));
}

TEST_F(MenuRunFlow, TheBackKeyOpensTheExitDialogInTheMenusAndPausesARun) {
    Build();
    input().Back();
    // The key press takes effect in the next frame's update, hence the Tick before each check.
    Tick();
    EXPECT_TRUE(Shown(menu->exitMenu));
    EXPECT_FLOAT_EQ(scene.time().timeScale, 1);

    // Closed by hand, so the check below can tell that the second press did not open it again.
    menu->exitMenu->SetActive(false);
    GoLive();
    input().Back();
    Tick();
    EXPECT_FALSE(Shown(menu->exitMenu));
    EXPECT_TRUE(Shown(menu->menuPause));
    EXPECT_FLOAT_EQ(scene.time().timeScale, 0);
}

TEST_F(MenuRunFlow, GoingToTheBackgroundPausesOnlyALiveRun) {
    Build();
    // In the menus the clock must keep running, since there is no run to pause.
    scene.AppPaused(true);
    EXPECT_FLOAT_EQ(scene.time().timeScale, 1);

    GoLive();
    // Coming back to the foreground is reported through the same call with false and must not
    // pause the run.
    scene.AppPaused(false);
    EXPECT_FLOAT_EQ(scene.time().timeScale, 1);
    scene.AppPaused(true);
    EXPECT_FLOAT_EQ(scene.time().timeScale, 0);
    EXPECT_TRUE(Shown(menu->menuPause));
}

TEST_F(MenuRunFlow, TheFinalDeathScreenFadesTheMusicOutIn17Frames) {
    Build();
    GoLive();
    music->volume = 1;
    auto* rumble = shadow->GetComponent<engine::AudioSource>();
    engine::GameObject* edge = shadow->transform().GetChild(0);

    menu->FinalDeathMenu();

    EXPECT_TRUE(Shown(menu->finalDeathMenu));
    EXPECT_FALSE(Shown(menu->deathMenu));
    EXPECT_FALSE(Shown(menu->playMenu));
    EXPECT_FALSE(edge->activeSelf());
    // The Shadow's own sound is cut within the call, before any frame passes; only the music on
    // the camera fades.
    EXPECT_FLOAT_EQ(rumble->volume, 0);
    Tick(15);
    EXPECT_GT(music->volume, 0);
    Tick();
    // Silent after 15 + 1 ticks from full volume. The five further ticks check that the fade stops
    // at 0 and does not carry on below it.
    EXPECT_FLOAT_EQ(music->volume, 0);
    Tick(5);
    EXPECT_FLOAT_EQ(music->volume, 0);
}

class MenuTapToJump : public ::testing::TestWithParam<bool>, public MenuWorld {};

TEST_P(MenuTapToJump, TheFirstTapStartsTheLiveRun) {
    const bool device = GetParam();
    Build(device);
    // A sideways velocity and a zero speed make the effects separable: the jump must keep x at 1
    // and set only y, and the run speed must come from the tap.
    body->SetVelocity({1, 0});
    player->speed = 0;

    menu->TapToJump();

    EXPECT_FALSE(Shown(menu->tapToJump));
    EXPECT_FLOAT_EQ(body->velocity().x, 1);
    EXPECT_FLOAT_EQ(body->velocity().y, 12);
    EXPECT_FLOAT_EQ(shadow->shadowSpeed, 3);
    EXPECT_FALSE(player->inMenu);
    EXPECT_FLOAT_EQ(player->speed, device ? 12.0f : 6.0f);
    EXPECT_EQ(player->playerAudio->clip, player->jumpAudio);
    // The menu jump is not a tap jump: the first tap of the run is still a normal one.
    EXPECT_FLOAT_EQ(probe().t(), 1);
}

INSTANTIATE_TEST_SUITE_P(EditorAndDevice, MenuTapToJump, testing::Bool());

TEST_F(MenuRunFlow, TheKirbyAuraIsShownAndStoppedByTheFirstTap) {
    Build();
    engine::GameObject& aura = Make("KirbyParticle", {}, &character());
    auto& particles = aura.AddComponent<engine::ParticleSystem>();
    // The aura is hidden while its particles are playing, so the test sees two separate effects:
    // the object is switched on and the emission stopped.
    aura.SetActive(false);
    player->kirbyParticle = &aura;
    player->capeWorn[game::Cape::kirby] = true;
    particles.Play();

    menu->TapToJump();

    EXPECT_TRUE(aura.activeSelf());
    EXPECT_FALSE(particles.isPlaying());
}

TEST_F(MenuRunFlow, WithTheJourneyCapeTheBoostTakesOverTheFirstTap) {
    Build();
    auto& generator = Make("Generator").AddComponent<game::TerrainGenerator>();
    generator.enabled = false;  // only its look-ahead matters here
    player->capeWorn[game::Cape::journey] = true;
    player->capeLooks[game::Cape::journey] = TestSprite("journeyCape");
    player->capeAnimators[game::Cape::journey] = TestAnimations();
    // The counts of 1 and later 0 concern the spawned copy, which carries the template's tag; the
    // template itself is not found by the search.
    engine::GameObject& trail = scene.CreateTemplate("JourneyParticle");
    trail.SetTag("Trail");
    player->journeyParticle = &trail;
    // Zeroed so that a 0 after the tap shows the Shadow was not started; an ordinary first tap
    // sets it to 3.
    shadow->shadowSpeed = 0;

    menu->TapToJump();

    EXPECT_FALSE(Shown(menu->tapToJump));
    EXPECT_FLOAT_EQ(body->velocity().y, 0);
    EXPECT_FLOAT_EQ(shadow->shadowSpeed, 0);
    EXPECT_TRUE(player->inMenu);
    // The look-ahead is widened to 100 for the boost and falls back to 8 when the live run begins.
    EXPECT_EQ(generator.distance, 100);
    EXPECT_TRUE(animator->GetBool("BoostJourney"));

    // Both frame counts match 60 frames a second: 84 / 60 = 1.4 s and 170 / 60 = 2.83 s, each just
    // past the moment it waits for.
    Tick(84);  // 1.382 s and a little
    EXPECT_FALSE(player->inMenu);
    EXPECT_EQ(generator.distance, 8);
    EXPECT_NEAR(body->velocity().y, 80.0f / 2, 1e-3f);
    ASSERT_EQ(scene.FindAllWithTag("Trail").size(), 1u);

    Tick(170);  // 2.8 s
    EXPECT_FALSE(animator->GetBool("BoostJourney"));
    EXPECT_TRUE(scene.FindAllWithTag("Trail").empty());
    // Once the boost ends, the character must be left with the cape's own sprite and animations.
    EXPECT_EQ(sprite->sprite, player->capeLooks[game::Cape::journey]);
    EXPECT_EQ(animator->controller(), player->capeAnimators[game::Cape::journey]);
}

}  // namespace
}  // namespace player_test
