#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/capturing_audio_backend.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/slider.h"
#include "game/capes/cape_table.h"
#include "game/common/cape.h"
#include "game/player/feedback_jump.h"
#include "game/player/player_controller.h"
#include "game/world/broken_platform.h"
#include "game/world/shadow.h"
#include "game/world/star_generator.h"
#include "game/world/terrain_generator.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

using engine::CapturingAudioBackend;
using game::Cape;
using Played = CapturingAudioBackend::Played;

// A sound this loud in the first tenth of a second after its start is heard; the quietest
// shipped clip peaks near 0.3 at full volume.
constexpr float kAudible = 0.02f;

// The real game heard through a capturing sound card, with the music muted so that the
// stream carries the effects alone.
class Sound : public ScenarioTest {
  protected:
    // Each game in a data folder of its own unless `again`: one case's save (a tutorial
    // reset, say) must not reach the next.
    Game& Listen(Cape cape = Cape::nimbus, bool music = false, bool again = false) {
        game_.reset();
        if (!again) dirs_.push_back(std::make_unique<DataDir>());
        game_ = std::make_unique<Game>(1, dirs_.back()->path());
        Game& g = *game_;
        g.player().kennenTutorial = false;
        for (const game::CapeRow& each : game::kCapes) {
            g.player().capeBought[each.cape] = true;
            g.player().capeWorn[each.cape] = each.cape == cape;
        }
        g.player().LoadCape();
        auto capture = std::make_unique<CapturingAudioBackend>(120);
        capture_ = capture.get();
        g.scene().System<engine::AudioSystem>().SetBackend(std::move(capture));
        g.music().mute = !music;
        return g;
    }
    CapturingAudioBackend& capture() { return *capture_; }

    // The first play of `clip` at frame `from` or later.
    const Played* Started(const std::string& clip, int64_t from) {
        plays_ = capture().RecentPlays();
        for (const Played& p : plays_)
            if (p.clip == clip && p.frame >= from) return &p;
        return nullptr;
    }
    std::string WhatPlayed() {
        std::ostringstream out;
        for (const Played& p : capture().RecentPlays())
            out << " " << p.clip << "@" << p.frame << "(" << p.volume << ")";
        return out.str();
    }

    // `clip` starts within `frames` frames from `from`, and the stream is not silent there.
    void ExpectHeard(Game& g, const std::string& clip, int64_t from, int frames) {
        ASSERT_TRUE(g.FramesUntil([&] { return Started(clip, from) != nullptr; }, frames))
            << clip << " did not play; what played:" << WhatPlayed();
        const Played heard = *Started(clip, from);
        EXPECT_GT(heard.volume, 0) << clip;
        g.Frames(8);  // the clock runs past the start, so the mix has it
        EXPECT_GT(capture().LevelBetween(heard.time, heard.time + 0.1).peak, kAudible)
            << clip << " started on frame " << heard.frame << " but nothing was heard";
    }

    // Past the first jump, standing again on the first platform.
    static void StandAfterFirstJump(Game& g) {
        g.StartRun();
        g.Frames(10);
        ASSERT_TRUE(g.FramesUntil([&] { return g.player().isGrounded; }, 180));
    }
    static void HoldShadowBack(Game& g) {
        engine::Vec3 at = g.player().transform().position();
        g.shadow().transform().SetPosition({0, at.y - 30, -1});
    }
    static void Tap(Game& g) {
        g.input().KeyTap();
        g.Frame();
    }
    static void PickStar(Game& g) {
        const engine::ObjectRef& holder = g.generator().normalPlatforms[0];
        const engine::ObjectRef& hidden = holder->GetComponent<game::StarGenerator>()->star;
        g.scene().Instantiate(*hidden, g.player().transform().position()).SetActive(true);
    }
    // A breaking platform in open air with the character dropped onto it.
    static void LandOnBreakingPlatform(Game& g) {
        engine::GameObject* breaking = nullptr;
        for (const engine::ObjectRef& slot : g.generator().normalPlatforms)
            if (slot && slot->GetComponent<game::BrokenPlatform>()) breaking = slot.get();
        ASSERT_TRUE(breaking) << "no breaking platform among the templates";
        const engine::Vec3 at = g.player().transform().position() + engine::Vec3{0, 4, 0};
        g.scene().Instantiate(*breaking, at);
        g.player().transform().SetPosition(at + engine::Vec3{0, 0.8f, 0});
        g.body().SetVelocity({0, 0});
    }

    CapturingAudioBackend* capture_ = nullptr;
    std::vector<Played> plays_;
    std::vector<std::unique_ptr<DataDir>> dirs_;
};

// Every sound of a run at its moment: the clip starts when the thing happens and is heard.
TEST_F(Sound, EachMomentPlaysItsSound) {
    struct Moment {
        const char* name;
        Cape cape;
        std::function<void(Game&)> prepare;  // not listened to
        std::function<void(Game&)> act;      // the moment begins here
        const char* clip;
        int frames;  // the clip starts within this many frames of the act
    };
    auto none = [](Game&) {};
    const Moment moments[] = {
        {"first jump", Cape::nimbus, [](Game& g) { g.ReachFirstTap(); },
         [](Game& g) { g.Press("TapToJump"); }, "jump", 1},
        {"jump", Cape::nimbus, StandAfterFirstJump, Tap, "jump", 1},
        // A second tap while the feet still touch the platform just after a jump began.
        {"perfect jump", Cape::nimbus,
         [](Game& g) {
             StandAfterFirstJump(g);
             Tap(g);
         },
         Tap, "perfect_jump", 1},
        {"orb pickup", Cape::kennen,
         [](Game& g) {
             StandAfterFirstJump(g);
             HoldShadowBack(g);
         },
         [](Game& g) {
             g.scene().Instantiate(*g.player().kennenStar, g.player().transform().position());
         },
         "orb_pickup", 3},
        {"thunder jump", Cape::kennen, StandAfterFirstJump,
         [](Game& g) { g.player().kennenBoostCount = 3; }, "thunder_jump", 2},
        {"platform crack", Cape::nimbus,
         [](Game& g) {
             StandAfterFirstJump(g);
             HoldShadowBack(g);
         },
         LandOnBreakingPlatform, "platform_crack", 60},
        {"journey wind-up", Cape::journey, [](Game& g) { g.ReachFirstTap(); },
         [](Game& g) { g.Press("TapToJump"); }, "boost_start", 1},
        // 1.382 s after the wind-up.
        {"journey launch", Cape::journey, [](Game& g) { g.ReachFirstTap(); },
         [](Game& g) { g.Press("TapToJump"); }, "boost_launch", 90},
        {"rescue after a revival", Cape::nimbus,
         [](Game& g) {
             g.player().money = 10;
             g.StartRun();
             g.IdleUntilDeath();
             ASSERT_TRUE(g.FramesUntil([&] { return g.Pressable("StarsPay"); }, 120));
         },
         [](Game& g) { g.Press("StarsPay"); }, "rescue", 70},
        {"hollow rescue", Cape::hollow, [](Game& g) { g.StartRun(); }, none, "rescue",
         Game::kIdleDeathLimit + 70},
        {"the Shadow near", Cape::nimbus, [](Game& g) { g.StartRun(); }, none, "shadow_rumble",
         Game::kIdleDeathLimit},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        Game& g = Listen(m.cape);
        ASSERT_NO_FATAL_FAILURE(m.prepare(g));
        const int64_t from = g.frame();
        m.act(g);
        ASSERT_NO_FATAL_FAILURE(ExpectHeard(g, m.clip, from, m.frames));
    }
}

TEST_F(Sound, StarsRingEachOfTheirThreeChimes) {
    Game& g = Listen();
    ASSERT_NO_FATAL_FAILURE(StandAfterFirstJump(g));
    HoldShadowBack(g);
    std::set<std::string> rung;
    for (int pickup = 0; pickup < 40 && rung.size() < 3; ++pickup) {
        const int64_t from = g.frame();
        const int before = g.player().inGameStars;
        PickStar(g);
        ASSERT_TRUE(g.FramesUntil([&] { return g.player().inGameStars > before; }, 5));
        for (const char* chime : {"star_chime_1", "star_chime_2", "star_chime_3"}) {
            if (!Started(chime, from)) continue;
            ASSERT_NO_FATAL_FAILURE(ExpectHeard(g, chime, from, 0));
            rung.insert(chime);
        }
        g.Frames(30);
    }
    EXPECT_EQ(rung.size(), 3u) << "chimes heard:" << WhatPlayed();
}

// The Shadow throbs only while it hunts a live run, quicker and louder as it comes.
TEST_F(Sound, TheShadowThrobsQuickerAndLouderAsItNears) {
    Game& g = Listen();
    g.ReachFirstTap();
    g.Frames(120);
    EXPECT_FALSE(Started("shadow_rumble", 0)) << "the Shadow throbbed in the menus";
    ASSERT_TRUE(g.Press("TapToJump"));
    g.IdleUntilDeath();
    std::vector<Played> throbs;
    for (const Played& p : capture().RecentPlays())
        if (p.clip == "shadow_rumble") throbs.push_back(p);
    ASSERT_GE(throbs.size(), 3u) << WhatPlayed();
    for (size_t i = 1; i < throbs.size(); ++i) {
        EXPECT_GE(throbs[i].volume, throbs[i - 1].volume) << "throb " << i;
        if (i >= 2) {
            EXPECT_LE(throbs[i].time - throbs[i - 1].time,
                      throbs[i - 1].time - throbs[i - 2].time + 1e-6)
                << "throb " << i;
        }
    }
    const int64_t caught = g.frame();
    g.Frames(300);
    EXPECT_FALSE(Started("shadow_rumble", caught + 1)) << "the Shadow throbbed after the catch";
    EXPECT_LT(capture()
                  .LevelBetween(g.scene().time().unscaledTime - 1, g.scene().time().unscaledTime)
                  .peak,
              kAudible)
        << "the death screen is not quiet";
}

// A press on any kind of button clicks, at the effects volume.
TEST_F(Sound, EveryKindOfButtonClicks) {
    struct Case {
        const char* button;
        std::function<void(Game&)> reach;
    };
    auto start = [](Game& g) { g.Frame(); };
    auto options = [](Game& g) {
        g.Frame();
        g.Press("Options");
        g.Frames(40);
    };
    auto capeShop = [](Game& g) {
        g.Frame();
        g.Press("Shop");
        g.Frames(60);
    };
    auto starShop = [](Game& g) {
        g.Frame();
        g.Press("MoneyShop");
        g.Frames(60);
    };
    auto death = [](Game& g) {
        g.player().money = 10;
        g.StartRun();
        g.IdleUntilDeath();
    };
    auto finalDeath = [death](Game& g) {
        death(g);
        g.Press("NoThanks");
        g.Frames(30);
    };
    const Case cases[] = {
        {"Play", start},
        {"Options", start},
        {"Shop", start},
        {"MoneyShop", start},
        {"BackOptions", options},
        {"LanguageTitle", options},
        {"ResetTutorial", options},
        {"ShopNext", capeShop},
        {"ShopBack", capeShop},
        {"StarsShopBack", starShop},
        {"Pause", [](Game& g) { g.StartRun(); }},
        {"Resume",
         [](Game& g) {
             g.StartRun();
             g.Press("Pause");
         }},
        {"StarsPay", death},
        {"NoThanks", death},
        {"GoToStart", finalDeath},
        {"PlayAgain", finalDeath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Game& g = Listen();
        ASSERT_NO_FATAL_FAILURE(c.reach(g));
        ASSERT_TRUE(g.FramesUntil([&] { return g.Pressable(c.button); }, 300)) << "not shown";
        const int64_t from = g.frame() + 1;  // the frame the press arrives in
        ASSERT_TRUE(g.Press(c.button)) << "not pressable";
        const Played* click = Started("ui_click", from);
        ASSERT_TRUE(click) << "no click; what played:" << WhatPlayed();
        EXPECT_EQ(click->frame, from);
        ASSERT_NO_FATAL_FAILURE(ExpectHeard(g, "ui_click", from, 0));
    }
}

// The effects volume reaches every effect: live from the options' slider, and from the
// save file at the next start.
TEST_F(Sound, TheEffectsVolumeReachesEverySound) {
    constexpr float kVolume = 0.3f;
    {
        Game& g = Listen();
        g.Frame();
        ASSERT_TRUE(g.Press("Options"));
        g.Frames(30);
        g.menu().sfxSlider->SetValue(kVolume);
        g.Frames(2);
        const int64_t from = g.frame();
        ASSERT_TRUE(g.Press("BackOptions"));  // saves
        ASSERT_TRUE(Started("ui_click", from));
        EXPECT_FLOAT_EQ(Started("ui_click", from)->volume, kVolume) << "click, live";
        ASSERT_NO_FATAL_FAILURE(StandAfterFirstJump(g));
        HoldShadowBack(g);
        const int64_t picked = g.frame();
        PickStar(g);
        g.Frames(3);
        bool chimed = false;
        for (const Played& p : capture().RecentPlays())
            if (p.frame >= picked && p.clip.starts_with("star_chime")) {
                chimed = true;
                EXPECT_FLOAT_EQ(p.volume, kVolume) << "chime, live";
            }
        EXPECT_TRUE(chimed) << WhatPlayed();
    }
    Game& g = Listen(Cape::nimbus, false, true);
    struct Moment {
        const char* clip;
        std::function<void(Game&)> act;
    };
    const Moment moments[] = {
        {"ui_click", [](Game& g2) { g2.Press("Play"); }},
        {"jump", [](Game& g2) { StandAfterFirstJump(g2); }},
        {"shadow_rumble", [](Game& g2) { g2.IdleUntilDeath(); }},
    };
    g.Frame();
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.clip);
        const int64_t from = g.frame();
        ASSERT_NO_FATAL_FAILURE(m.act(g));
        const Played* heard = Started(m.clip, from);
        ASSERT_TRUE(heard) << WhatPlayed();
        EXPECT_LE(heard->volume, kVolume + 1e-6f) << "louder than the saved effects volume";
        if (m.clip != std::string("shadow_rumble")) {
            EXPECT_FLOAT_EQ(heard->volume, kVolume);
        }
    }
}

// Walks every source there is, the templates' included, so a source added to the scene
// later is held to the effects volume without this test naming it. Only the music keeps
// its own.
std::vector<std::string> SourcesOffVolume(Game& g, float volume) {
    std::vector<std::string> off;
    const engine::AudioSource* music = &g.music();
    auto check = [&](const engine::AudioSource& source, const char* kind) {
        if (&source == music || source.volume == volume) return;
        off.push_back(std::string(kind) + " " + source.gameObject().name() + " at " +
                      std::to_string(source.volume));
    };
    for (engine::Component* c : g.scene().ComponentsOfType(typeid(engine::AudioSource)))
        check(*static_cast<engine::AudioSource*>(c), "live");
    g.scene().ForEachTemplateObject([&](const engine::GameObject& object) {
        for (const auto& c : object.components())
            if (auto* source = dynamic_cast<const engine::AudioSource*>(c.get()))
                check(*source, "template");
    });
    return off;
}

// Landing, the death and every other effect follow the effects volume, at the next start
// from the save file and live while the options are open; what a run plays meanwhile is
// never louder.
TEST_F(Sound, EverySourceButTheMusicFollowsTheEffectsVolume) {
    constexpr float kSaved = 0.3f;
    constexpr float kLive = 0.55f;
    {
        Game& g = Listen();
        g.Frame();
        ASSERT_TRUE(g.Press("Options"));
        g.Frames(30);
        g.menu().sfxSlider->SetValue(kLive);
        g.Frames(2);
        EXPECT_THAT(SourcesOffVolume(g, kLive), testing::IsEmpty()) << "live, options open";
        g.menu().sfxSlider->SetValue(kSaved);
        g.Frames(2);
        ASSERT_TRUE(g.Press("BackOptions"));  // saves
        g.Frames(2);
    }
    Game& g = Listen(Cape::nimbus, false, true);
    g.Frame();
    EXPECT_THAT(SourcesOffVolume(g, kSaved), testing::IsEmpty()) << "at the next start";
    const int64_t from = g.frame();
    ASSERT_NO_FATAL_FAILURE(StandAfterFirstJump(g));
    ASSERT_NO_FATAL_FAILURE(g.IdleUntilDeath());
    g.Frames(60);
    std::set<std::string> heard;
    for (const Played& p : capture().RecentPlays()) {
        if (p.frame < from) continue;
        heard.insert(p.clip);
        EXPECT_LE(p.volume, kSaved + 1e-6f) << p.clip << " on frame " << p.frame;
    }
    for (const char* clip : {"jump", "landing", "death"})
        EXPECT_TRUE(heard.contains(clip)) << clip << " never played;" << WhatPlayed();
}

// Standing on a breaking platform asks for its crack every physics step; the crack starts
// over each time instead of piling up copies of itself.
TEST_F(Sound, ABreakingPlatformCracksOnceNotInAPile) {
    Game& g = Listen();
    ASSERT_NO_FATAL_FAILURE(StandAfterFirstJump(g));
    HoldShadowBack(g);
    // The landing's own thump would share the window with the crack.
    if (auto* feel = g.scene().FindObjectOfType<game::JumpFeedback>()) feel->enabled = false;
    const int64_t from = g.frame();
    ASSERT_NO_FATAL_FAILURE(LandOnBreakingPlatform(g));
    ASSERT_TRUE(g.FramesUntil([&] { return Started("platform_crack", from) != nullptr; }, 60));
    const double start = Started("platform_crack", from)->time;
    g.Frames(40);
    int cracks = 0;
    for (const Played& p : capture().RecentPlays()) cracks += p.clip == "platform_crack";
    ASSERT_GT(cracks, 5) << "the character did not stand on it for long";
    // One crack at full volume peaks at its recipe's 0.6, in the mix's headroom.
    EXPECT_LT(capture().LevelBetween(start, start + 0.6).peak, 0.65f * engine::kMixGain);
}

// A whole short run, music and all, stays under full scale. With LUMIVALE_SOUND_WAV set
// the stream is written there to listen to.
TEST_F(Sound, AShortRunNeverClips) {
    Game& g = Listen(Cape::kennen, true);
    ASSERT_NO_FATAL_FAILURE(StandAfterFirstJump(g));
    for (int i = 0; i < 3; ++i) {
        PickStar(g);
        g.Frames(20);
        Tap(g);
        g.Frames(15);
        Tap(g);
        g.Frames(30);
    }
    g.player().kennenBoostCount = 3;
    g.player().money = 10;
    g.IdleUntilDeath();
    ASSERT_TRUE(g.FramesUntil([&] { return g.Pressable("StarsPay"); }, 120));
    g.Press("StarsPay");
    g.Frames(200);
    const double now = g.scene().time().unscaledTime;
    const std::vector<float> stream = capture().Samples(0, now);
    const CapturingAudioBackend::Level level = capture().LevelBetween(0, now);
    RecordProperty("peak", std::to_string(level.peak));
    RecordProperty("rms", std::to_string(level.rms));
    EXPECT_GT(level.rms, 0.01f);
    EXPECT_LT(level.peak, 1.0f) << "the mix clips";
    if (const char* path = std::getenv("LUMIVALE_SOUND_WAV")) {
        std::string error;
        EXPECT_TRUE(engine::WriteWav(path, stream, CapturingAudioBackend::kSampleRate, error))
            << error;
        std::cout << "peak " << level.peak << " rms " << level.rms << " over " << now << " s\n";
    }
}

}  // namespace
}  // namespace scenario
