/*
 * Tests how the character is dressed by its capes and how it is rescued from the Shadow. The cape
 * tests give every cape its own sprite and animations, mark some capes as worn, call LoadCape
 * directly and look at the renderer and animator with no frame in between. The rescue tests call
 * StartHollow and then step the scene frame by frame, because the hang, the lift and the Shadow's
 * return are spread over almost three seconds.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/render/particle_system.h"
#include "game/capes/cape_table.h"
#include "tests/game/player_fixture.h"

namespace player_test {
namespace {

class CapeWorld : public PlayerWorld {
  public:
    // Gravity scale 0 keeps the character in place without a platform. TestSprite and
    // TestAnimations make a new object on each call, so no two capes share a look, and the copy in
    // looks tells which cape was put on.
    void Build() {
        AddPlayer({0, 0, 0}, 1, 0);
        auto& p = *player;
        for (const game::CapeRow& row : game::kCapes) {
            p.capeLooks[row.cape] = TestSprite(std::string(row.name));
            p.capeAnimators[row.cape] = TestAnimations();
            looks[row.cape] = {p.capeLooks[row.cape], p.capeAnimators[row.cape]};
        }
        Tick();
    }

    void Equip(std::initializer_list<int> capes) {
        // Clears the earlier choice first, so that exactly the listed capes are worn afterwards.
        player->capeWorn = {};
        for (int cape : capes) player->capeWorn[static_cast<size_t>(cape)] = true;
    }

    struct Look {
        game::SpriteRef sprite;
        game::AnimationSetRef animations;
    };
    game::PerCape<Look> looks;
};

class PlayerLoadCape : public ::testing::TestWithParam<int>, public CapeWorld {};

TEST_P(PlayerLoadCape, DressesTheCharacterInTheEquippedCape) {
    const int cape = GetParam();
    Build();
    Equip({cape});
    player->LoadCape();
    EXPECT_EQ(sprite->sprite, looks[static_cast<size_t>(cape)].sprite);
    EXPECT_EQ(animator->controller(), looks[static_cast<size_t>(cape)].animations);
}

// Range stops before kCapeCount. The cape names become test names, so googletest needs them unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Capes, PlayerLoadCape, testing::Range(0, game::kCapeCount),
                         [](const testing::TestParamInfo<int>& row) {
                             return std::string(game::kCapes[static_cast<size_t>(row.param)].name);
                         });

class PlayerCapes : public ::testing::Test, public CapeWorld {};

TEST_F(PlayerCapes, TheFirstEquippedCapeInCapeOrderWins) {
    Build();
    // Equip only sets flags, so the order of this list leaves no trace and the choice rests with
    // LoadCape.
    Equip({3, 2});  // link and kirby: kirby comes first
    player->LoadCape();
    EXPECT_EQ(sprite->sprite, looks[2].sprite);
}

TEST_F(PlayerCapes, WithNoCapeTheSpriteStaysAndTheAnimationsGo) {
    Build();
    const auto before = TestSprite("before");
    sprite->sprite = before;
    Equip({});
    player->LoadCape();
    EXPECT_EQ(sprite->sprite, before);
    EXPECT_EQ(animator->controller(), nullptr);
}

// The rescue from the Shadow: a hang, a lift, and the Shadow alive again.
class PlayerHollowRescue : public ::testing::Test, public PlayerWorld {
  protected:
    // The starting values differ from those expected later, so that each change shows: light
    // intensities 0.01 and 0.7 against 1 and 2, gravity scale 1 against 3, and a fall that the
    // hang must stop. With playOnAwake off, an effect that plays was started by the rescue.
    void SetUp() override {
        AddShadow();
        AddPlayer({0, 5, 0}, 2, 1);
        engine::GameObject& effect = scene.CreateTemplate("HollowParticle");
        effect.SetTag("HollowEffect");
        effect.AddComponent<engine::ParticleSystem>().playOnAwake = false;
        player->hollowParticle = &effect;
        Tick();
        player->inMenu = false;
        player->dirLight->intensity = 0.01f;
        player->playerLight->intensity = 0.7f;
        shadow->dead = true;
        body->SetVelocity({2, -6});
    }
    const std::vector<engine::GameObject*>& effects() const {
        return scene.FindAllWithTag("HollowEffect");
    }
};

TEST_F(PlayerHollowRescue, HangsLiftsAndBringsTheShadowBack) {
    player->StartHollow(50);
    EXPECT_TRUE(player->isRecovering);
    EXPECT_TRUE(animator->GetBool("BoostJump"));
    EXPECT_EQ(animator->currentState(), "Idle");
    // Half a second in, the character still hangs: the velocity from SetUp is gone and the height
    // has not changed.
    Tick(30);
    EXPECT_FLOAT_EQ(body->velocity().x, 0);
    EXPECT_FLOAT_EQ(body->velocity().y, 0);
    EXPECT_NEAR(character().transform().position().y, 5, 1e-4f);

    Tick(30);  // one second
    EXPECT_FLOAT_EQ(player->dirLight->intensity, 1);
    EXPECT_FLOAT_EQ(player->playerLight->intensity, 2);
    EXPECT_FLOAT_EQ(body->gravityScale, 3);
    EXPECT_GT(body->velocity().y, 20);  // 50 / mass 2, less a little gravity
    ASSERT_EQ(effects().size(), 1u);
    EXPECT_EQ(effects()[0]->transform().parent(), &character());
    EXPECT_TRUE(effects()[0]->GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_TRUE(shadow->dead);
    EXPECT_TRUE(player->isRecovering);

    Tick(110);  // 1.8 s more
    EXPECT_FALSE(player->isRecovering);
    EXPECT_FALSE(shadow->dead);
    EXPECT_FALSE(animator->GetBool("BoostJump"));
    EXPECT_TRUE(effects().empty());
    EXPECT_FLOAT_EQ(body->gravityScale, 3);
}

TEST_F(PlayerHollowRescue, LetsGoOfThePlatformItStoodOn) {
    engine::GameObject& platform = Make("Platform", {0, 4.4f, 0});
    character().transform().SetParent(&platform);
    // The reference can still be tested once the platform is gone. The character is the platform's
    // child when the rescue begins, and has to be detached by then to outlive it.
    engine::ObjectRef self = &character();
    player->StartHollow(50);
    scene.Remove(platform);
    Tick();
    ASSERT_TRUE(self);
    EXPECT_EQ(self->transform().parent(), nullptr);
}

}  // namespace
}  // namespace player_test
