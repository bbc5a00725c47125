/*
 * Exercises the things a player collects or sees in the sky: stars, the holders that reveal them,
 * thunder orbs and shooting stars. A star is pulled in when the right cape is worn, is collected
 * through a trigger contact and leaves the scene a little later. Tests call OnTriggerEnter
 * directly instead of steering the character into a collider, and tick once beforehand so that
 * start code has run. Holders decide by chance, so their test makes a large batch and checks loose
 * limits on the totals.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>

#include "engine/render/particle_system.h"
#include "game/world/kennen_star.h"
#include "game/world/shooting_star.h"
#include "game/world/star.h"
#include "game/world/star_generator.h"
#include "tests/game/log_lines.h"
#include "tests/game/world_fixture.h"

namespace world_test {
namespace {

using game::Star;

class StarTest : public WorldFixture {
  protected:
    void SetUp() override {
        player = &AddPlayer();
        // Each bowl gets a clip of its own, so the pickup test can recognise the sound by
        // comparing pointers.
        for (auto& bowl : player->bowls) bowl = std::make_shared<engine::AudioClip>();
        player->thunderTouchSound = std::make_shared<engine::AudioClip>();
        engine::GameObject& aura = Make("KirbyAura", {}, "Untagged", &player->gameObject());
        // Automatic play is off, so an aura found playing was started by the code under test.
        aura.AddComponent<engine::ParticleSystem>().playOnAwake = false;
        player->kirbyParticle = &aura;
        // Halo and spark are templates; their copies are counted by name among the player's
        // children.
        player->haloParticle = &scene.CreateTemplate("halo");
        player->linkParticle = &scene.CreateTemplate("linkSpark");
    }

    // A revealed star: sprite, trigger, the waiting glow (child 0), the pickup effect
    // (child 1, hidden).
    Star& AddStar(engine::Vec3 at) {
        engine::GameObject& object = Make("Star", at);
        object.AddComponent<engine::SpriteRenderer>();
        AddTrigger(object);
        engine::GameObject& glow = Make("Glow", at, "Untagged", &object);
        engine::GameObject& burst = Make("Burst", at, "Untagged", &object);
        burst.AddComponent<engine::ParticleSystem>().playOnAwake = false;
        // The burst starts hidden, so a pickup has to activate it before its particles can be
        // seen.
        burst.SetActive(false);
        Star& star = object.AddComponent<Star>();
        star.glow = &glow;
        star.pickup = &burst;
        return star;
    }

    int ChildrenNamed(const std::string& name) const {
        int count = 0;
        // Each comparison adds 0 or 1, so the sum is the number of direct children with that name.
        for (auto* child : player->transform().children()) count += child->name() == name;
        return count;
    }

    game::PlayerController* player = nullptr;
};

struct AttractCase {
    const char* name;
    bool kirby;
    float distance;
    // The value star.move must have after one frame; it also selects the position the test
    // expects.
    bool moves;
};

class StarAttractionTest : public StarTest, public ::testing::WithParamInterface<AttractCase> {};

TEST_P(StarAttractionTest, KirbyPullsStarsNearerThanThree) {
    const AttractCase& c = GetParam();
    player->capeWorn[game::Cape::kirby] = c.kirby;
    // Without kirby the player wears nimbus, so the other cases test a different cape rather than
    // none.
    player->capeWorn[game::Cape::nimbus] = !c.kirby;
    Star& star = AddStar({c.distance, 0, 0});
    Tick();
    EXPECT_EQ(star.move, c.moves);
    // A pulled star covers 6 units a second, so one frame takes 6 * kFrame off its distance. A
    // star that is not pulled must stay exactly where it was put.
    float expected = c.moves ? c.distance - 6 * kFrame : c.distance;
    EXPECT_NEAR(star.transform().position().x, expected, 1e-5f);
}

// The limit itself is outside the reach: 2.9 moves and 3.0 does not. Without kirby even a star at
// 0.5 stays put.
INSTANTIATE_TEST_SUITE_P(Distances, StarAttractionTest,
                         ::testing::Values(AttractCase{"KirbyNear", true, 2.9f, true},
                                           AttractCase{"KirbyAtThree", true, 3.0f, false},
                                           AttractCase{"NoCapeNear", false, 2.9f, false},
                                           AttractCase{"NoCapeTouching", false, 0.5f, false}),
                         CaseName{});

TEST_F(StarTest, AttractedStarFollowsAndLandsExactlyOnTheCharacter) {
    player->capeWorn[game::Cape::kirby] = true;
    Star& star = AddStar({2.5f, 0, 0});
    Tick();
    ASSERT_TRUE(star.move);
    // Far away now, it still follows.
    player->transform().SetPosition({0, 10, 0});
    // The gap is at most about 10.3 units, from (2.5, 0) to (0, 10), well beyond the reach of 3
    // that starts the pull. The exact comparison below also requires the last step to stop on the
    // character instead of passing it.
    Tick(60 * 2);
    EXPECT_EQ(star.transform().position(), player->transform().position());
}

TEST_F(StarTest, RevealingAStarStartsTheKirbyAura) {
    player->capeWorn[game::Cape::kirby] = true;
    auto* aura = player->kirbyParticle->GetComponent<engine::ParticleSystem>();
    // At 10 units the star is out of reach, so the aura must start because the star appeared and
    // not because it was pulled.
    AddStar({10, 0, 0});
    Tick();
    EXPECT_TRUE(aura->isPlaying());
}

TEST_F(StarTest, PickupCountsOnceRefillsTheLightAndGoes) {
    player->capeWorn[game::Cape::kirby] = true;
    Star& star = AddStar({10, 0, 0});
    // The reference is taken now because Alive has to be asked about the star after it has been
    // destroyed.
    engine::ObjectRef ref = &star.gameObject();
    Tick();
    // Both lights are set almost dark, so the refill to 2.5 and 1 cannot be mistaken for their
    // earlier values.
    player->playerLight->intensity = 0.05f;
    player->dirLight->intensity = 0.02f;
    player->inGameStars = 4;

    star.OnTriggerEnter(*playerCollider);
    star.OnTriggerEnter(*playerCollider);  // a second touch in the same step
    EXPECT_EQ(player->inGameStars, 5);
    EXPECT_FLOAT_EQ(player->playerLight->intensity, 2.5f);
    EXPECT_FLOAT_EQ(player->dirLight->intensity, 1);
    // Collider, sprite and glow go off at once, while the object itself stays for half a second so
    // that the burst can play.
    EXPECT_FALSE(star.GetComponent<engine::BoxCollider>()->enabled);
    EXPECT_FALSE(star.GetComponent<engine::SpriteRenderer>()->enabled);
    EXPECT_FALSE(star.transform().GetChild(0)->activeSelf());
    engine::GameObject* burst = star.transform().GetChild(1);
    EXPECT_TRUE(burst->activeSelf());
    EXPECT_TRUE(burst->GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_FALSE(player->kirbyParticle->GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_EQ(ChildrenNamed("halo"), 1);
    // The link cape is not worn, so only the halo is added.
    EXPECT_EQ(ChildrenNamed("linkSpark"), 0);
    bool bowl = false;
    // The clip may be any one of the bowls, so a single match is enough.
    for (auto& clip : player->bowls) bowl |= player->myAudio->clip == clip;
    EXPECT_TRUE(bowl);

    // The star must last until just before half a second and be gone a frame or so after it. The
    // two ticks that follow leave room for rounding in the frame count.
    Tick(static_cast<int>(0.5f / kFrame) - 1);
    EXPECT_TRUE(Alive(ref));
    Tick(2);
    EXPECT_FALSE(Alive(ref));
    EXPECT_EQ(player->inGameStars, 5);
}

TEST_F(StarTest, OnlyTheCharacterPicksUp) {
    Star& star = AddStar({10, 0, 0});
    Tick();
    engine::GameObject& other = Make("Platform", {10, 0, 0}, "Terrain");
    // The contact has the same shape as a real pickup except for its owner, so the star has to
    // look at who touched it.
    star.OnTriggerEnter(AddTrigger(other));
    EXPECT_EQ(player->inGameStars, 0);
    EXPECT_TRUE(star.GetComponent<engine::BoxCollider>()->enabled);
}

TEST_F(StarTest, LinkPickupAddsBothEffectsOnTheCharacter) {
    player->capeWorn[game::Cape::link] = true;
    player->capeWorn[game::Cape::nimbus] = false;
    // The character is moved off the origin, so a spark left at (0, 0, 0) would fail the position
    // check below.
    player->transform().SetPosition({1, 2, 0});
    Star& star = AddStar({10, 0, 0});
    Tick();
    star.OnTriggerEnter(*playerCollider);
    EXPECT_EQ(ChildrenNamed("halo"), 1);
    EXPECT_EQ(ChildrenNamed("linkSpark"), 1);
    for (auto* child : player->transform().children()) {
        if (child->name() == "linkSpark") {
            EXPECT_EQ(child->transform().position(), (engine::Vec3{1, 2, 0}));
        }
    }
}

// The glow and the pickup effect are the star's named parts, wherever they stand among its
// children; a star the scene gave neither is still collected.
TEST_F(StarTest, PickupUsesTheStarsNamedParts) {
    Star& star = AddStar({10, 0, 0});
    engine::GameObject& extra = Make("Extra", {10, 0, 0}, "Untagged", &star.gameObject());
    // The extra child takes index 0 and pushes the glow to 1 and the burst to 2. Finding the parts
    // by index would hide the extra child and activate the glow.
    extra.transform().SetSiblingIndex(0);
    Tick();
    star.OnTriggerEnter(*playerCollider);
    EXPECT_FALSE(star.glow->activeSelf());
    EXPECT_TRUE(star.pickup->activeSelf());
    EXPECT_TRUE(star.pickup->GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_TRUE(extra.activeSelf());
}

TEST_F(StarTest, AStarWithoutItsPartsIsStillCollected) {
    Star& star = AddStar({10, 0, 0});
    // Both parts are cleared before the first tick, so the star never runs a frame with them. The
    // touch must still count and refill the light, with a warning for each absent part.
    star.glow = {};
    star.pickup = {};
    Tick();
    game_test::WarningLines warnings;
    star.OnTriggerEnter(*playerCollider);
    EXPECT_EQ(player->inGameStars, 1);
    EXPECT_FLOAT_EQ(player->playerLight->intensity, 2.5f);
    EXPECT_TRUE(warnings.Mentions("glow"));
    EXPECT_TRUE(warnings.Mentions("pickup effect"));
}

TEST_F(StarTest, StarCountSaturates) {
    Star& star = AddStar({10, 0, 0});
    Tick();
    // One more increment would overflow a signed int, which is undefined in C++, so the count has
    // to stay at its maximum.
    player->inGameStars = INT_MAX;
    star.OnTriggerEnter(*playerCollider);
    EXPECT_EQ(player->inGameStars, INT_MAX);
}

// --- star holders ----------------------------------------------------------------------

class StarGeneratorTest : public StarTest {
  protected:
    engine::GameObject& HolderTemplate() {
        engine::GameObject& holder = scene.CreateTemplate("holder");
        holder.SetTag("Terrain");
        auto& generator = holder.AddComponent<game::StarGenerator>();
        engine::GameObject& star = scene.Create("Star", &holder);
        star.transform().SetLocalPosition({0, 0.5f, 0});
        star.AddComponent<Star>();
        // The star starts hidden under its holder; revealing it means activating it and detaching
        // it, which the holder test checks through its parent.
        star.SetActive(false);
        generator.star = &star;
        engine::GameObject& orb = scene.CreateTemplate("orb");
        // The template carries the tag too, yet the case without kennen expects no tagged objects,
        // so the tag search must leave templates out.
        orb.SetTag("Thunder");
        player->kennenStar = &orb;
        return holder;
    }
};

struct HolderCase {
    const char* name;
    bool kennen;
};

class StarHolderTest : public StarGeneratorTest,
                       public ::testing::WithParamInterface<HolderCase> {};

TEST_P(StarHolderTest, RevealsOneStarInTenAndPlacesOrbsOnlyWithKennen) {
    player->capeWorn[game::Cape::kennen] = GetParam().kennen;
    player->capeWorn[game::Cape::nimbus] = !GetParam().kennen;
    engine::GameObject& holder = HolderTemplate();
    constexpr int kHolders = 1000;
    // Holders stand 3 apart, more than the 1.5 a star can end up above its own. The remainder of a
    // star's height divided by 3 therefore gives its rise.
    for (int i = 0; i < kHolders; ++i) scene.Instantiate(holder, {1, 3.0f * i, 0});
    Tick();

    int revealed = 0;
    for (auto* star : scene.ComponentsOfType(typeid(Star))) {
        engine::GameObject& object = star->gameObject();
        // The component search also returns hidden stars. One that was not revealed must still
        // hang under its holder.
        if (!object.activeSelf()) {
            EXPECT_NE(object.transform().parent(), nullptr);
            continue;
        }
        ++revealed;
        EXPECT_EQ(object.transform().parent(), nullptr);
        engine::Vec3 at = object.transform().position();
        EXPECT_GE(at.x, -2);
        EXPECT_LE(at.x, 2);
        // Its holder sat on a multiple of 3; the star was 0.5 above and rises up to 1 more.
        float above = at.y - 3.0f * std::floor(at.y / 3.0f);
        // For the holder at y 6, a revealed star lies between 6.5 and 7.5, which leaves 0.5 to
        // 1.5. The slack covers float rounding, whose steps are about 0.00024 near the top of the
        // column at 3000.
        EXPECT_GE(above, 0.5f - 1e-3f);
        EXPECT_LE(above, 1.5f + 1e-3f);
    }
    // One in ten of 1000 holders is about 100 stars. The limits of 50 and 200 lie far enough away
    // that chance alone should not fail the test.
    EXPECT_GT(revealed, kHolders / 20);
    EXPECT_LT(revealed, kHolders / 5);

    int orbs = static_cast<int>(scene.FindAllWithTag("Thunder").size());
    if (GetParam().kennen) {
        EXPECT_GT(orbs, kHolders / 20);
        EXPECT_LT(orbs, kHolders / 5);
        for (auto* orb : scene.FindAllWithTag("Thunder")) {
            engine::Vec3 at = orb->transform().position();
            // Holders stand at x 1 and an orb may shift from 0.8 left to 1 right, so it must lie
            // between 0.2 and 2.
            EXPECT_GE(at.x, 1 - 0.8f - 1e-4f);
            EXPECT_LE(at.x, 1 + 1 + 1e-4f);
        }
    } else {
        EXPECT_EQ(orbs, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Capes, StarHolderTest,
                         ::testing::Values(HolderCase{"Kennen", true}, HolderCase{"Nimbus", false}),
                         CaseName{});

// --- thunder orbs ----------------------------------------------------------------------

TEST_F(StarTest, ThunderOrbChargesOnceAndGoes) {
    // A particular volume is set on the player so that the orb's own source can be seen to take it
    // over in its first frame.
    player->myAudio->volume = 0.4f;
    engine::GameObject& orb = Make("Orb", {5, 0, 0}, "Thunder");
    auto& own = orb.AddComponent<engine::AudioSource>();
    AddTrigger(orb);
    auto& kennenStar = orb.AddComponent<game::KennenStar>();
    engine::ObjectRef ref = &orb;
    Tick();
    EXPECT_FLOAT_EQ(own.volume, 0.4f);

    engine::GameObject& other = Make("Platform", {5, 0, 0}, "Terrain");
    kennenStar.OnTriggerEnter(AddTrigger(other));
    EXPECT_EQ(player->kennenBoostCount, 0);

    // Starting from 2, two touches must give 3, which proves that the charge is added to the count
    // and only once.
    player->kennenBoostCount = 2;
    kennenStar.OnTriggerEnter(*playerCollider);
    kennenStar.OnTriggerEnter(*playerCollider);
    EXPECT_EQ(player->kennenBoostCount, 3);
    EXPECT_EQ(player->myAudio->clip, player->thunderTouchSound);
    // A single frame is enough for a touched orb to go, unlike a star, which waits for its effect.
    Tick();
    EXPECT_FALSE(Alive(ref));
}

// --- shooting stars --------------------------------------------------------------------

struct ShootingCase {
    const char* name;
    float startAlpha;
};

class ShootingStarTest : public WorldFixture, public ::testing::WithParamInterface<ShootingCase> {};

// Frames of 1/16 s: 32 of them make the 2 s exactly.
TEST_P(ShootingStarTest, LivesTwoSecondsFadingAHundredthPerFrame) {
    // A power of two is exact in a float, so the 32 steps add up without rounding and the timer
    // ends on a known frame.
    constexpr float kStep = 1.0f / 16;
    engine::GameObject& object = Make("ShootingStar", {0, 10, 0});
    auto& sprite = object.AddComponent<engine::SpriteRenderer>();
    sprite.color.a = GetParam().startAlpha;
    object.AddComponent<game::ShootingStar>();
    engine::ObjectRef ref = &object;

    for (int frame = 1; frame <= 32; ++frame) {
        Tick(1, kStep);
        ASSERT_TRUE(Alive(ref)) << "frame " << frame;
        // The fade goes by frames, not seconds. An opaque star reaches 0.68 at frame 32, while a
        // transparent one has to stay at 0 instead of turning negative.
        float expected = std::max(0.0f, GetParam().startAlpha - 0.01f * frame);
        EXPECT_NEAR(sprite.color.a, expected, 1e-4f) << "frame " << frame;
        // The star flies left and down at 5 units a second, or 0.3125 a frame. After 32 frames it
        // has gone from (0, 10) to (-10, 0).
        EXPECT_NEAR(object.transform().position().x, -5 * kStep * frame, 1e-4f);
        EXPECT_NEAR(object.transform().position().y, 10 - 5 * kStep * frame, 1e-4f);
    }
    // The timer ran out with the 32nd frame; the loop sees it next frame, then one more
    // frame passes before the star goes.
    Tick(1, kStep);
    ASSERT_TRUE(Alive(ref));
    // Alpha is still 0.68 in this extra frame, so the fade stops when the timer ends, although the
    // object is still there.
    EXPECT_NEAR(sprite.color.a, std::max(0.0f, GetParam().startAlpha - 0.32f), 1e-4f);
    Tick(1, kStep);
    EXPECT_FALSE(Alive(ref));
}

INSTANTIATE_TEST_SUITE_P(Alphas, ShootingStarTest,
                         ::testing::Values(ShootingCase{"Opaque", 1},
                                           ShootingCase{"Transparent", 0}),
                         CaseName{});

}  // namespace
}  // namespace world_test
