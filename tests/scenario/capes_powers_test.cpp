/*
 * Checks the power of each special cape in the running game, mostly against nimbus as the plain
 * one. The fixture launches the game wearing one cape and offers helpers to reach a platform,
 * place a star, count the effects on the character and keep the Shadow away. Tests then advance
 * frames and read heights, lights, sprites and effects, so their numbers depend on the frame step
 * and on the game's tuning.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "game/capes/cape_table.h"
#include "game/player/player_controller.h"
#include "game/world/shadow.h"
#include "game/world/star.h"
#include "game/world/star_generator.h"
#include "game/world/terrain_generator.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

using game::Cape;

// Each cape's power as the player sees it, in the real scene.
class CapePowers : public ScenarioTest {
  protected:
    // Sets the cape flags directly, without going through the shop, and turns off Kennen's
    // tutorial so that it does not interrupt the run.
    Game& LaunchWearing(Cape cape) {
        Game& g = Launch();
        g.player().kennenTutorial = false;
        // Owns all the capes but wears exactly one, clearing the flag of whatever was worn before.
        for (const game::CapeRow& each : game::kCapes) {
            g.player().capeBought[each.cape] = true;
            g.player().capeWorn[each.cape] = each.cape == cape;
        }
        // Has to come after the flags, since it applies the cape they mark as worn.
        g.player().LoadCape();
        return g;
    }

    // Effect copies of template `name` riding on the character.
    int EffectsOnCharacter(Game& g, const std::string& name) {
        int n = 0;
        // An effect already marked for removal may still hang on the character for a moment, so it
        // is left out of the count.
        for (engine::GameObject* child : g.player().transform().children())
            n += child->templateName() == name && !child->removalPending();
        return n;
    }

    // Past the first jump, standing again on the first platform.
    void StandAfterFirstJump(Game& g) {
        g.StartRun();
        // Lets the character leave the ground first; otherwise the wait below could be met by the
        // spot it jumps from.
        g.Frames(10);
        ASSERT_TRUE(g.FramesUntil([&] { return g.player().isGrounded; }, 180));
    }

    // A collectible star shown at `offset` from the character, as a revealed one stands.
    game::Star& StarAt(Game& g, engine::Vec3 offset) {
        // Copies the star that the first platform's generator keeps hidden, so the test gets a
        // real star; the copy has to be switched on before it can be seen or collected.
        const ObjectRef& holder = g.generator().normalPlatforms[0];
        const ObjectRef& hidden = holder->GetComponent<game::StarGenerator>()->star;
        engine::GameObject& star =
            g.scene().Instantiate(*hidden, g.player().transform().position() + offset);
        star.SetActive(true);
        return *star.GetComponent<game::Star>();
    }

    // Keeps the Shadow far below, so a test may wait as long as it likes.
    void HoldShadowBack(Game& g) {
        // Works from the character's present height and moves the Shadow once, so a long wait has
        // to call it on each frame.
        engine::Vec3 at = g.player().transform().position();
        g.shadow().transform().SetPosition({0, at.y - 30, -1});
    }

    using ObjectRef = engine::ObjectRef;
};

TEST_F(CapePowers, JourneyLaunchesFarWhileTheColumnIsBuiltAhead) {
    const struct {
        Cape cape;
        int chargeFrames;       // frames before the run begins
        // For journey the speed is 80 and gravity 3 × 9.81, so the height is 80 × 80 / (2 ×
        // 29.43), about 108.7. The limits leave room on both sides, and nimbus has to stay under
        // 4.
        float lowest, highest;  // how far above the start the launch goes
    } cases[] = {
        {Cape::nimbus, 0, 1.5f, 4},
        // An impulse of 80 on a body of mass 1 under gravity 3: about 108 units.
        {Cape::journey, 83, 80, 130},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.cape));
        Game& g = LaunchWearing(c.cape);
        g.ReachFirstTap();
        const float startY = g.player().transform().position().y;
        ASSERT_TRUE(g.Press("TapToJump"));
        int charge = 0;
        if (c.cape == Cape::journey) {
            // While the boost charges, the column is built 100 ahead so that the launch does not
            // outrun it; once the run has begun the distance is down to 8.
            EXPECT_EQ(g.generator().distance, 100);
            EXPECT_TRUE(g.player().inMenu) << "the boost charges before the run begins";
            g.Frame();
            EXPECT_EQ(g.player().GetComponent<engine::Animator>()->currentState(), "BoostJourney");
        }
        // Counts the frames still spent in the menu state, not including the one journey has
        // already used above. The limit of 200 ends the loop if the run does not start.
        while (g.player().inMenu && charge < 200) {
            g.Frame();
            ++charge;
        }
        EXPECT_NEAR(charge, c.chargeFrames, 2);
        EXPECT_EQ(g.generator().distance, c.cape == Cape::journey ? 8 : 12);
        float top = startY;
        // At 60 frames a second journey's climb takes about 80 / 29.43 = 2.7 seconds, or 163
        // frames, so 240 take in its highest point.
        for (int i = 0; i < 240; ++i) {
            g.Frame();
            top = std::max(top, g.player().transform().position().y);
            if (c.cape == Cape::journey && i == 30) {
                EXPECT_EQ(EffectsOnCharacter(g, "Journey Trail"), 1) << "the trail follows";
            }
        }
        EXPECT_GT(top - startY, c.lowest);
        EXPECT_LT(top - startY, c.highest);
        if (c.cape == Cape::journey) {
            EXPECT_EQ(EffectsOnCharacter(g, "Journey Trail"), 0);
            // Back in the cape's own look, in whichever pose the landing has reached.
            const std::string& look =
                g.player().GetComponent<engine::SpriteRenderer>()->sprite->name;
            EXPECT_TRUE(look.ends_with("@journey")) << look;
        }
    }
}

TEST_F(CapePowers, KirbyPullsStarsInAndLinkMarksThePickup) {
    const struct {
        const char* name;
        Cape cape;
        // Kirby's reach lies between the two heights tried: a star 2.5 above is drawn in and one
        // 3.2 above is not.
        engine::Vec3 offset;
        bool pulled, picked;
        int linkBursts;
    } cases[] = {
        {"nimbus leaves a star above it", Cape::nimbus, {0, 2.5f, 0}, false, false, 0},
        {"kirby pulls it in", Cape::kirby, {0, 2.5f, 0}, true, true, 0},
        {"kirby leaves one out of reach", Cape::kirby, {0, 3.2f, 0}, false, false, 0},
        {"nimbus picks one up", Cape::nimbus, {}, false, true, 0},
        {"link picks one up with its mark", Cape::link, {}, false, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game& g = LaunchWearing(c.cape);
        StandAfterFirstJump(g);
        engine::ObjectRef aura = g.player().kirbyParticle;
        engine::ObjectRef star = &StarAt(g, c.offset).gameObject();
        g.Frame();
        if (c.cape == Cape::kirby) {
            EXPECT_TRUE(aura->activeInHierarchy());
            EXPECT_TRUE(aura->GetComponent<engine::ParticleSystem>()->isPlaying())
                << "a star shown lights the aura";
        }
        int linkBursts = 0;
        // Stops at the first pickup and keeps the highest count seen, because a burst is short and
        // could be gone by the end.
        for (int i = 0; i < 45 && g.player().inGameStars == 0; ++i) {
            g.Frame();
            linkBursts = std::max(linkBursts, EffectsOnCharacter(g, "Link Burst"));
        }
        // Needed when the star was already collected in the frame before the loop: the loop then
        // does not run at all and the burst would go uncounted.
        linkBursts = std::max(linkBursts, EffectsOnCharacter(g, "Link Burst"));
        EXPECT_EQ(g.player().inGameStars, c.picked ? 1 : 0);
        // The reference turns empty once the collected star is destroyed, so its state is read
        // only while it still exists.
        if (star) {
            EXPECT_EQ(star->GetComponent<game::Star>()->move, c.pulled);
            if (!c.picked) {
                const engine::Vec3 gap =
                    star->transform().position() - (g.player().transform().position() + c.offset);
                EXPECT_LT(std::abs(gap.y) + std::abs(gap.x), 0.3f) << "the star stays put";
            }
        }
        EXPECT_EQ(linkBursts, c.linkBursts);
        if (c.cape == Cape::kirby && c.picked) {
            EXPECT_FALSE(aura->GetComponent<engine::ParticleSystem>()->isPlaying());
        }
    }
}

TEST_F(CapePowers, LinksLightOutlastsNimbusAfterAMinute) {
    const struct {
        Cape cape;
        // World light starts at 1. Nimbus loses 3600 × 0.0005 = 1.8 and ends at -0.8; link loses a
        // fifth of that, 0.36, and ends at 0.64.
        float world, carriedAbove, carriedBelow;
    } cases[] = {
        // 3600 frames of 0.0005: the world light long out, the carried one at its floor.
        {Cape::nimbus, -0.8f, 0.697f, 0.7f},
        // Five times slower: the world light still above 0.1, the carried one untouched.
        {Cape::link, 0.64f, 2.49f, 2.51f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.cape));
        Game& g = LaunchWearing(c.cape);
        StandAfterFirstJump(g);
        // Set after the first jump, so that the light lost on the way there does not count.
        g.player().dirLight->intensity = 1;
        g.player().playerLight->intensity = 2.5f;
        for (int i = 0; i < 3600; ++i) {
            HoldShadowBack(g);
            g.Frame();
        }
        // A star collected by chance would add light and spoil the sums, so this is checked before
        // the lights are.
        EXPECT_EQ(g.player().inGameStars, 0) << "no star refilled the light";
        EXPECT_NEAR(g.player().dirLight->intensity, c.world, 0.01f);
        EXPECT_GT(g.player().playerLight->intensity, c.carriedAbove);
        EXPECT_LT(g.player().playerLight->intensity, c.carriedBelow);
    }
}

TEST_F(CapePowers, KennensThirdOrbFiresTheThunderJump) {
    Game& g = LaunchWearing(Cape::kennen);
    StandAfterFirstJump(g);
    game::PlayerController& p = g.player();
    auto* counter = p.kennenCounterObject->GetComponent<engine::Image>();
    EXPECT_TRUE(p.kennenCounterObject->activeInHierarchy()) << "the counter shows in the run";
    EXPECT_EQ(counter->sprite, p.kennenCounter[0]);
    for (int orb = 1; orb <= 3; ++orb) {
        SCOPED_TRACE(orb);
        // Waits for the ground before each orb, so the upward speed measured after the third does
        // not come from a jump already under way.
        ASSERT_TRUE(g.FramesUntil([&] { return p.isGrounded; }, 120));
        g.scene().Instantiate(*p.kennenStar, p.transform().position());
        g.Frames(2);
        // The first two orbs each add one to the charge and move the counter to the next picture;
        // the third brings the charge back to 0 and fires the burst.
        if (orb < 3) {
            EXPECT_EQ(p.kennenBoostCount, orb);
            EXPECT_EQ(counter->sprite, p.kennenCounter[static_cast<size_t>(orb)]);
            EXPECT_EQ(EffectsOnCharacter(g, "Thunder Burst"), 0);
        }
    }
    EXPECT_EQ(p.kennenBoostCount, 0) << "the third orb spends the charge";
    EXPECT_EQ(EffectsOnCharacter(g, "Thunder Burst"), 1);
    EXPECT_GT(g.body().velocity().y, 20);
    EXPECT_EQ(p.GetComponent<engine::Animator>()->currentState(), "BoostJump Legend");
    g.Frames(60);
    EXPECT_EQ(EffectsOnCharacter(g, "Thunder Burst"), 0);
}

TEST_F(CapePowers, HollowSurvivesTheFirstCatchOnly) {
    for (Cape cape : {Cape::nimbus, Cape::hollow}) {
        SCOPED_TRACE(static_cast<int>(cape));
        Game& g = LaunchWearing(cape);
        g.StartRun();
        // Either outcome ends the wait, so one condition serves both capes and the checks below
        // tell a rescue from a death.
        auto caught = [&] { return g.player().isRecovering || g.Shown("DeathMenu"); };
        ASSERT_TRUE(g.FramesUntil(caught, Game::kIdleDeathLimit));
        if (cape == Cape::nimbus) {
            EXPECT_TRUE(g.Shown("DeathMenu"));
            continue;
        }
        EXPECT_FALSE(g.Shown("DeathMenu"));
        EXPECT_EQ(EffectsOnCharacter(g, "Rescue Glow"), 0) << "the glow comes with the lift";
        g.Frames(61);
        EXPECT_EQ(EffectsOnCharacter(g, "Rescue Glow"), 1);
        // The rescue has to be over before waiting for the second catch, or `caught` would be true
        // at once on account of the first.
        ASSERT_TRUE(g.FramesUntil([&] { return !g.player().isRecovering; }, 200));
        EXPECT_FALSE(g.shadow().dead);
        ASSERT_TRUE(g.FramesUntil(caught, 3 * Game::kIdleDeathLimit));
        EXPECT_TRUE(g.Shown("DeathMenu")) << "the second catch kills";
        EXPECT_FALSE(g.player().isRecovering);
    }
}

}  // namespace
}  // namespace scenario
