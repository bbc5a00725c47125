#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/render/particle_system.h"
#include "tests/game/player_fixture.h"

namespace player_test {
namespace {

// Capes in the order the game tests them.
constexpr std::array<const char*, 6> kCapes = {"nimbus", "journey", "kirby",
                                               "link",   "kennen",  "hollow"};

class CapeWorld : public PlayerWorld {
  public:
    void Build() {
        AddPlayer({0, 0, 0}, 1, 0);
        auto& p = *player;
        game::SpriteRef* sprites[] = {
            &p.capeLooks[game::Cape::nimbus], &p.capeLooks[game::Cape::journey],
            &p.capeLooks[game::Cape::kirby],  &p.capeLooks[game::Cape::link],
            &p.capeLooks[game::Cape::kennen], &p.capeLooks[game::Cape::hollow]};
        game::AnimationSetRef* sets[] = {
            &p.capeAnimators[game::Cape::nimbus], &p.capeAnimators[game::Cape::journey],
            &p.capeAnimators[game::Cape::kirby],  &p.capeAnimators[game::Cape::link],
            &p.capeAnimators[game::Cape::kennen], &p.capeAnimators[game::Cape::hollow]};
        for (size_t i = 0; i < kCapes.size(); ++i) {
            *sprites[i] = TestSprite(kCapes[i]);
            *sets[i] = TestAnimations();
            looks[i] = {*sprites[i], *sets[i]};
        }
        Tick();
    }

    void Equip(std::initializer_list<int> capes) {
        auto& p = *player;
        bool* flags[] = {&p.capeWorn[game::Cape::nimbus], &p.capeWorn[game::Cape::journey],
                         &p.capeWorn[game::Cape::kirby],  &p.capeWorn[game::Cape::link],
                         &p.capeWorn[game::Cape::kennen], &p.capeWorn[game::Cape::hollow]};
        for (bool* flag : flags) *flag = false;
        for (int cape : capes) *flags[cape] = true;
    }

    struct Look {
        game::SpriteRef sprite;
        game::AnimationSetRef animations;
    };
    std::array<Look, 6> looks;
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

INSTANTIATE_TEST_SUITE_P(Capes, PlayerLoadCape, testing::Range(0, 6),
                         [](const testing::TestParamInfo<int>& row) {
                             return std::string(kCapes[static_cast<size_t>(row.param)]);
                         });

class PlayerCapes : public ::testing::Test, public CapeWorld {};

TEST_F(PlayerCapes, TheFirstEquippedCapeInCapeOrderWins) {
    Build();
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
    engine::ObjectRef self = &character();
    player->StartHollow(50);
    scene.Remove(platform);
    Tick();
    ASSERT_TRUE(self);
    EXPECT_EQ(self->transform().parent(), nullptr);
}

}  // namespace
}  // namespace player_test
