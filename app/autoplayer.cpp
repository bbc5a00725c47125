#include "app/autoplayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/common/character_state.h"
#include "game/common/saturating.h"
#include "game/menus/ad_mob_script.h"
#include "game/player/player_tuning.h"
#include "game/scene/art_catalog.h"
#include "game/shop/shop_sprites.h"
#include "game/world/star.h"

namespace app {
namespace {

// What one jump reaches (jump speed 12 under gravity 9.81 x 3 rises 2.45); a little
// margin keeps the bot from aiming at platforms it would only graze.
constexpr float kReach = 2.2f;
constexpr float kPlatformTop = 0.14f;
constexpr float kAimTolerance = 0.12f;
// A player's pace, in seconds, so that the bot plays alike at any frame rate.
constexpr double kMenuPause = 1.0 / 3;  // to read a screen
// Far longer than the camera's climb to the star shop; a shop that never comes is left.
constexpr double kLongestShopTrip = 20;
// Landed, a player waits two to seven of these before the next tap.
constexpr double kReactionStep = 1.0 / 60;
constexpr int kFewestReactionSteps = 2;
constexpr int kReactionStepsAbove = 8;
constexpr double kLongestStand = 1.5;  // then it jumps with no target in sight
// A clock that has not ticked yet reads as a common display's rate.
constexpr float kFirstFrameTime = 1.0f / 60;

}  // namespace

Autoplayer::Autoplayer(engine::Scene& scene, uint64_t seed, int runs, float frameTime)
    : scene_(scene), random_(seed ^ 0x5eedb07ULL), runsWanted_(runs), frameTime_(frameTime) {}

Autoplayer::~Autoplayer() {
    Play(false);
}

void Autoplayer::Play(bool on) {
    if (on == playing_) return;
    playing_ = on;
    auto& input = scene_.System<engine::Input>();
    if (on)
        input.AddFeeder(*this);
    else
        input.RemoveFeeder(*this);
}

void Autoplayer::Feed(engine::Input& /*input*/) {
    BeforeFrame();
}

int Autoplayer::FramesFor(double seconds) const {
    float frame = frameTime_ > 0 ? frameTime_ : scene_.time().unscaledDeltaTime;
    if (!(frame > 0)) frame = kFirstFrameTime;
    return std::max(1, static_cast<int>(std::lround(seconds / frame)));
}

std::string Autoplayer::Describe(int index, const RunResult& r) {
    char line[160];
    std::string_view cape = game::CapeName(r.cape);
    std::snprintf(line, sizeof line,
                  "run %d: score %d, stars %d, money %d, frames %lld%s, cape %.*s", index, r.score,
                  r.stars, r.money, static_cast<long long>(r.frames), r.revived ? ", revived" : "",
                  static_cast<int>(cape.size()), cape.data());
    return line;
}

bool Autoplayer::Shown(const char* screen) const {
    for (engine::GameObject* object : scene_.FindAllNamed(screen))
        if (!object->components().empty()) return object->activeInHierarchy();
    return false;
}

bool Autoplayer::Answering(const char* screen) const {
    for (engine::Component* c : scene_.components())
        if (c->gameObject().name() == screen)
            return c->gameObject().activeInHierarchy() &&
                   scene_.System<engine::UiSystem>().TakesInput(c->gameObject());
    return false;
}

bool Autoplayer::PressIfShown(const char* control) {
    auto& ui = scene_.System<engine::UiSystem>();
    engine::Button* button = ui.FindControl(control);
    if (!button || !button->gameObject().activeInHierarchy() || !button->interactable) return false;
    // Taken inside the next frame, like a player's; the recorder reads it from there.
    ui.QueuePress(*button);
    menuCooldown_ = FramesFor(kMenuPause);
    return true;
}

bool Autoplayer::PassTutorialPanel() {
    static constexpr std::array<const char*, 8> kContinues{
        "FirstTutorialContinue",   "SecondTutorialContinue",  "ThirdTutorialContinue",
        "KennenTutorial1Continue", "KennenTutorial2Continue", "FourthTutorialContinue",
        "FifthTutorialContinue",   "SixthTutorialContinue"};
    static constexpr std::array<const char*, 8> kPanels{
        "FirstTutorial",   "SecondTutorial", "ThirdTutorial", "KennenTutorial1",
        "KennenTutorial2", "FourthTutorial", "FifthTutorial", "SixthTutorial"};
    for (const char* control : kContinues)
        if (PressIfShown(control)) return true;
    // A panel still being read holds the player until its continue control comes.
    for (const char* panel : kPanels)
        if (Shown(panel)) return true;
    return false;
}

void Autoplayer::BeforeFrame() {
    // A run ends when its final death screen comes up, also by the bot's own press, and not
    // when the bot, still pausing over the death screen, gets round to it: a replay of the
    // run counts the same frames.
    NoteRunEnd();
    Act();
    NoteRunEnd();
}

void Autoplayer::NoteRunEnd() {
    if (inRun_ && runEndFrame_ < 0 && Shown("FinalDeathMenu"))
        runEndFrame_ = scene_.time().frameCount;
}

void Autoplayer::Act() {
    if (finished_) return;
    auto* pc = game::FindCharacter(scene_);
    if (!pc) return;
    if (leaving_ && Shown("StartMenu")) {
        finished_ = true;
        return;
    }
    auto& input = scene_.System<engine::Input>();
    if (menuCooldown_ > 0) {
        --menuCooldown_;
        input.SetTilt(0);
        return;
    }
    // An advertisement on screen is watched to its end.
    if (Shown("AdCard")) {
        input.SetTilt(0);
        return;
    }
    if (Shown("DeathMenu")) {
        if (!dead_) {
            dead_ = true;
            triedAds_ = false;
            menuCooldown_ = FramesFor(kMenuPause);
            return;
        }
        if (!Answering("DeathMenu")) return;
        // One try of the revival advertisement per death, when the stars cannot pay for it.
        // Without a loaded advertisement nothing happens and the bot goes on as before.
        if (!triedAds_) {
            triedAds_ = true;
            if (pc->money < game::tuning::kRevivalPrice && !revivedThisRun_ &&
                PressIfShown("ReviveAd")) {
                menuCooldown_ = FramesFor(kMenuPause);
                return;
            }
        }
        if (!Shown("DeathMenu")) return;
        // Revive when the stars allow it, as a player would, unless they are being saved for
        // the next cape; otherwise decline.
        int price = 0;
        bool saving =
            NextCape(&price) >= 0 &&
            game::SaturatingAdd(pc->money, pc->inGameStars) - game::tuning::kRevivalPrice < price;
        if (pc->money >= game::tuning::kRevivalPrice && !saving && PressIfShown("StarsPay")) {
            dead_ = false;
            revivedThisRun_ = true;
            return;
        }
        PressIfShown("NoThanks");
        return;
    }
    if (Shown("FinalDeathMenu")) {
        if (!Answering("FinalDeathMenu")) return;
        if (inRun_) {
            // The doubling every third run, tried once before the run is counted, so that
            // its line shows the doubled stars.
            if (!triedDouble_) {
                triedDouble_ = true;
                if (results_.size() % 3 == 2 && PressIfShown("X2Ad")) {
                    menuCooldown_ = FramesFor(kMenuPause);
                    return;
                }
            }
            triedDouble_ = false;
            RunResult r;
            r.score = pc->points;
            r.stars = pc->inGameStars;
            r.money = game::SaturatingAdd(pc->money, pc->inGameStars);
            r.frames = runEndFrame_ - runStartFrame_;
            r.revived = revivedThisRun_ || pc->revived;
            r.cape = std::max(0, game::FirstEquippedCape(*pc));
            results_.push_back(r);
            std::printf("%s\n", Describe(static_cast<int>(results_.size()), r).c_str());
            RunCounted(static_cast<int>(results_.size()), r);
            std::fflush(stdout);
            inRun_ = false;
            pressedPlay_ = false;
            dead_ = false;
            revivedThisRun_ = false;
            menuCooldown_ = FramesFor(kMenuPause);
            return;
        }
        // The death-screen panels of a first run, read through before leaving.
        if (PassTutorialPanel()) return;
        // The last run goes back to the start screen, which banks its stars and saves; so
        // does a run whose stars pay for the next cape, on the way to the shop.
        if (static_cast<int>(results_.size()) >= runsWanted_) {
            if (PressIfShown("GoToStart")) leaving_ = true;
        } else if (int cape = CapeToBuy(game::SaturatingAdd(pc->money, pc->inGameStars));
                   cape >= 0) {
            if (PressIfShown("GoToStart")) {
                shop_ = Shop::kOpen;
                capeWanted_ = cape;
            }
        } else {
            PressIfShown("PlayAgain");
        }
        return;
    }
    // Stars saved from earlier sessions pay for a cape before the first run, too.
    if (!inRun_ && !pressedPlay_ && shop_ == Shop::kNone && Shown("Play"))
        if (int cape = CapeToBuy(pc->money); cape >= 0) {
            shop_ = Shop::kOpen;
            capeWanted_ = cape;
        }
    if (!inRun_ && shop_ != Shop::kNone && Shopping()) return;
    // Not before the first run: that starts at once, as scripts expect of the bot.
    if (!inRun_ && !pressedPlay_ && shop_ == Shop::kNone && !results_.empty() && TakingFreeStars())
        return;
    // One press each, as a player would: the run flow leaves Play on screen during the
    // camera's descent, and a second press would start the sequence again.
    if (!inRun_ && !pressedPlay_ && PressIfShown("Play")) {
        pressedPlay_ = true;
        return;
    }
    if (!inRun_ && PassTutorialPanel()) return;
    if (!inRun_ && PressIfShown("TapToJump")) {
        inRun_ = true;
        // The press lands in the next frame, where the run begins.
        runStartFrame_ = scene_.time().frameCount + 1;
        runEndFrame_ = -1;
        runStartTime_ = scene_.time().unscaledTime;
        RunStarted();
        return;
    }
    if (!pc->inMenu && inRun_) Climb();
}

int Autoplayer::NextCape(int* price) const {
    auto* pc = game::FindCharacter(scene_);
    auto* shop = scene_.FindObjectOfType<game::ShopSprites>();
    if (!pc || !shop) return -1;
    for (int cape = 1; cape < game::kCapeCount; ++cape) {
        if (pc->capeBought[static_cast<size_t>(cape)]) continue;
        *price = shop->prices[static_cast<size_t>(cape)];
        return cape;
    }
    return -1;
}

int Autoplayer::CapeToBuy(int money) const {
    int price = 0;
    int cape = NextCape(&price);
    return cape >= 0 && money >= price ? cape : -1;
}

bool Autoplayer::Shopping() {
    auto* shop = scene_.FindObjectOfType<game::ShopSprites>();
    if (!shop) {
        shop_ = Shop::kNone;
        return false;
    }
    switch (shop_) {
        case Shop::kNone:
            return false;
        case Shop::kOpen:
            // The scene reloads on the way here: the start screen comes with the new one.
            if (PressIfShown("Shop")) shop_ = Shop::kBrowse;
            return true;
        case Shop::kBrowse: {
            // One cape at a time, each once the carousel has come to rest on the last.
            int centred = shop->CentredItem();
            if (centred < 0 || (shop->menu && shop->menu->isAnimating())) return true;
            if (centred == capeWanted_)
                shop_ = Shop::kBuy;
            else
                PressIfShown(centred < capeWanted_ ? "ShopNext" : "ShopPrevious");
            return true;
        }
        case Shop::kBuy:
            shop_ = PressIfShown("Buy") ? Shop::kConfirm : Shop::kLeave;
            return true;
        case Shop::kConfirm:
            if (PressIfShown("BuyYes")) shop_ = Shop::kEquip;
            return true;
        case Shop::kEquip:
            PressIfShown("Equip");
            shop_ = Shop::kLeave;
            return true;
        case Shop::kLeave:
            if (PressIfShown("ShopBack")) shop_ = Shop::kBack;
            return true;
        case Shop::kBack:
            // Home once Play is there again: the camera is back at the start screen.
            if (!Shown("Play")) return true;
            shop_ = Shop::kNone;
            capeWanted_ = -1;
            return false;
    }
    return false;
}

bool Autoplayer::TakingFreeStars() {
    switch (freeStars_) {
        case FreeStars::kNone: {
            if (!Shown("Play")) return false;
            // One trip an hour: whether this hour's stars are still there shows only in the
            // shop, and without an advertisement to watch they stay there.
            const engine::LocalDateTime now = scene_.System<engine::Clock>().Now();
            const int64_t hour =
                ((int64_t{now.year} * 13 + now.month) * 32 + now.day) * 24 + now.hour;
            if (hour == freeStarsHour_ || !PressIfShown("MoneyShop")) return false;
            freeStarsHour_ = hour;
            freeStars_ = FreeStars::kTake;
            freeStarsWait_ = FramesFor(kLongestShopTrip);
            freeStarsSeen_ = false;
            return true;
        }
        case FreeStars::kTake: {
            // The offer refreshes in its first frame on screen, once the camera has climbed
            // to the shop; it is read a frame after it shows.
            auto* offer = scene_.FindObjectOfType<game::ActiveAddButton>();
            const bool there = offer && offer->gameObject().activeInHierarchy();
            if (there && !freeStarsSeen_) {
                freeStarsSeen_ = true;
            } else if (there) {
                if (offer->isActive()) PressIfShown("FreeStars");
                freeStars_ = FreeStars::kLeave;
            } else if (--freeStarsWait_ <= 0) {
                freeStars_ = FreeStars::kLeave;
            }
            return true;
        }
        case FreeStars::kLeave:
            // The advertisement has been watched (the bot waits out its card); the stars'
            // message is read and closed, then back down.
            if (PressIfShown("FreeStarsOk")) return true;
            if (PressIfShown("StarsShopBack") || !Shown("StarsShop")) freeStars_ = FreeStars::kBack;
            return true;
        case FreeStars::kBack:
            if (!Shown("Play")) return true;
            freeStars_ = FreeStars::kNone;
            return false;
    }
    return false;
}

namespace {

float TopOf(const engine::GameObject& platform) {
    return platform.transform().position().y + kPlatformTop;
}

bool Solid(const engine::GameObject& platform) {
    auto* box = platform.GetComponent<engine::BoxCollider>();
    return platform.activeInHierarchy() && box && box->enabled;
}

}  // namespace

engine::GameObject* Autoplayer::ChooseTarget(float feetY, float x) const {
    engine::GameObject* best = nullptr;
    float bestScore = 1e9f;
    for (engine::GameObject* platform : scene_.FindAllWithTag("Terrain")) {
        if (!Solid(*platform)) continue;
        engine::Vec3 at = platform->transform().position();
        float rise = TopOf(*platform) - feetY;
        if (rise < 0.4f || rise > kReach) continue;
        // Lowest level first; among near-equal heights the one closest sideways.
        float score = rise * 10 + std::fabs(at.x - x);
        for (engine::Component* c : scene_.ComponentsOfType(typeid(game::Star))) {
            engine::GameObject& star = c->gameObject();
            if (!star.activeInHierarchy() || star.transform().parent()) continue;
            engine::Vec3 s = star.transform().position();
            if (std::fabs(s.x - at.x) < 0.8f && s.y > at.y && s.y - at.y < 1.5f) score -= 3;
        }
        if (score < bestScore) {
            bestScore = score;
            best = platform;
        }
    }
    return best;
}

// After an overshoot (a perfect jump goes far higher), or falling.
engine::GameObject* Autoplayer::LandingBelow(float feetY, float x) const {
    engine::GameObject* best = nullptr;
    float bestScore = 1e9f;
    for (engine::GameObject* platform : scene_.FindAllWithTag("Terrain")) {
        if (!Solid(*platform)) continue;
        const engine::Vec3 at = platform->transform().position();
        float drop = feetY - TopOf(*platform);
        if (drop < 0 || !Seen(at.x, at.y)) continue;
        float score = drop + 0.5f * std::fabs(at.x - x);
        if (score < bestScore) {
            bestScore = score;
            best = platform;
        }
    }
    return best;
}

engine::GameObject* Autoplayer::Underfoot(float feetY, float x) const {
    for (engine::GameObject* platform : scene_.FindAllWithTag("Terrain")) {
        if (!Solid(*platform)) continue;
        if (std::fabs(TopOf(*platform) - feetY) < 0.06f &&
            std::fabs(platform->transform().position().x - x) < 0.85f)
            return platform;
    }
    return nullptr;
}

void Autoplayer::Climb() {
    auto* pc = game::FindCharacter(scene_);
    engine::GameObject& player = pc->gameObject();
    auto* body = player.GetComponent<engine::Rigidbody>();
    auto& input = scene_.System<engine::Input>();
    engine::Vec3 at = player.transform().position();
    engine::Vec2 velocity = body ? body->velocity() : engine::Vec2{};
    float feetY = at.y - 0.5f;
    auto steer = [&](float aimX) {
        // On ice the body keeps sliding: steer by where it is about to be.
        float predicted = at.x + (pc->isIce ? velocity.x * 0.3f : 0.0f);
        float dx = aimX - predicted;
        input.SetTilt(std::fabs(dx) > kAimTolerance ? (dx > 0 ? 1.0f : -1.0f) : 0.0f);
    };

    if (doubleTapNext_) {
        // The second tap of a chained perfect jump: the feet still touch the platform.
        doubleTapNext_ = false;
        input.KeyTap();
        return;
    }
    if (pc->isGrounded) {
        input.SetTilt(0);
        if (groundedFrames_ == 0)
            waitBeforeJump_ =
                FramesFor(kReactionStep * random_.Range(kFewestReactionSteps, kReactionStepsAbove));
        ++groundedFrames_;
        engine::GameObject* next = ChooseTarget(feetY, at.x);
        if ((next && groundedFrames_ >= waitBeforeJump_) ||
            groundedFrames_ > FramesFor(kLongestStand)) {
            input.KeyTap();
            groundedFrames_ = 0;
            target_ = next;
            // Now and then a quick second tap chains a perfect jump.
            doubleTapNext_ = random_.Range(0, 12) == 0;
            // A long climb tires: one jump in a hundred per minute of play goes unsteered.
            int minutes = static_cast<int>((scene_.time().unscaledTime - runStartTime_) / 60);
            slipping_ = random_.Range(0, 100) < minutes;
        }
        return;
    }
    groundedFrames_ = 0;
    if (std::fabs(velocity.y) < 0.01f) {
        // Resting on an edge with both rays in the air: step back onto the platform.
        if (engine::GameObject* under = Underfoot(feetY, at.x)) {
            steer(under->transform().position().x);
            return;
        }
    }
    if (slipping_) {
        input.SetTilt(0);
        return;
    }
    engine::GameObject* aim = target_.get();
    if (aim && (!Solid(*aim) || (velocity.y < 0 && feetY < TopOf(*aim) - 0.05f))) aim = nullptr;
    if (!aim || (velocity.y < 0 && feetY > TopOf(*aim) + 1.0f)) {
        aim = LandingBelow(feetY, at.x);
        target_ = aim;
    }
    if (aim) steer(aim->transform().position().x);
}

}  // namespace app
