#include "app/human_autoplayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/key_map.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/common/character_state.h"

namespace app {
namespace {

// A person's limits: what they see reaches their hands this late, each press or release
// lands up to this much early or late, and a key goes down for at least this long.
constexpr double kReactionSeconds = 0.22;
constexpr float kTimingSlack = 0.05f;
constexpr double kShortestHold = 0.08;
// One jump in this many, a person tries the perfect jump the tutorial taught.
constexpr int kPerfectTryOneIn = 8;
// What a jump reaches, with the margin a person leaves; the top of a platform's drawing.
constexpr float kReach = 2.2f;
constexpr float kLowestRise = 0.4f;
constexpr float kPlatformTop = 0.14f;
// Under the aim by this much the keys are let go; off it by this much they go down again.
constexpr float kCloseEnough = 0.15f;
constexpr float kFarEnough = 0.35f;
// With nothing in sight above, a person jumps anyway after standing this long.
constexpr double kLongestStand = 1.5;
// Stuck against something, a person tries each way for this long.
constexpr double kWiggleSeconds = 0.4;
// Rising faster than this, the character has surely jumped, not bounced on landing.
constexpr float kTakingOff = 2.0f;
// The body's centre is this far above its feet.
constexpr float kFeetBelowCentre = 0.5f;

bool Solid(const engine::GameObject& platform) {
    auto* box = platform.GetComponent<engine::BoxCollider>();
    return platform.activeInHierarchy() && box && box->enabled;
}

float TopOf(const engine::GameObject& platform) {
    return platform.transform().position().y + kPlatformTop;
}

int Sign(float value) {
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

}  // namespace

HumanAutoplayer::HumanAutoplayer(engine::Scene& scene, uint64_t seed, int runs, float frameTime)
    : Autoplayer(scene, seed, runs, frameTime), noise_(seed ^ 0x4a11d5ULL) {}

double HumanAutoplayer::Later(double now) {
    return now + kReactionSeconds + noise_.Range(-kTimingSlack, kTimingSlack);
}

void HumanAutoplayer::Queue(double at, Command::Kind kind, int direction) {
    if (commandCount_ == commands_.size()) return;  // a person does not queue this much
    // The hands keep the order the brain asked in: a later change of mind never lands first.
    for (size_t i = 0; i < commandCount_; ++i)
        if (commands_[i].kind == kind) at = std::max(at, commands_[i].at);
    commands_[commandCount_++] = Command{at, kind, direction};
}

int HumanAutoplayer::DirectionAt(double at) const {
    int direction = held_;
    double latest = -1;
    for (size_t i = 0; i < commandCount_; ++i) {
        const Command& c = commands_[i];
        if (c.kind == Command::kSteer && c.at <= at && c.at >= latest) {
            latest = c.at;
            direction = c.direction;
        }
    }
    return direction;
}

float HumanAutoplayer::PredictedX(double now, float x, float velocityX, bool onIce,
                                  float speed) const {
    const double until = now + kReactionSeconds;
    // On ice the body slides on by its own speed; elsewhere the keys move it.
    if (onIce) return x + velocityX * static_cast<float>(kReactionSeconds);
    // The hands played forward: the steering already asked for, in order, each change
    // waiting for the key before it to have been down long enough.
    double travelled = 0;
    double from = now;
    int direction = held_;
    double since = heldSince_;
    for (size_t i = 0; i < commandCount_; ++i) {
        const Command& c = commands_[i];
        if (c.kind != Command::kSteer || c.direction == direction) continue;
        double at = std::max(from, c.at);
        if (direction != 0) at = std::max(at, since + kShortestHold);
        if (at >= until) break;
        travelled += direction * (at - from);
        from = at;
        direction = c.direction;
        since = at;
    }
    travelled += direction * (until - from);
    return x + static_cast<float>(travelled) * speed;
}

int HumanAutoplayer::SteerToward(float aimX, float predictedX) const {
    const float dx = aimX - predictedX;
    if (asked_ != 0 && dx * static_cast<float>(asked_) > kCloseEnough) return asked_;
    if (std::fabs(dx) > kFarEnough) return Sign(dx);
    return 0;
}

bool HumanAutoplayer::Seen(float x, float y) const {
    engine::Camera* camera = engine::Camera::main(scene());
    if (!camera) return true;
    const engine::Screen& screen = scene().System<engine::RenderSystem>().screen();
    const float aspect = screen.height > 0
                             ? static_cast<float>(screen.width) / static_cast<float>(screen.height)
                             : 1.0f;
    const engine::Vec3 eye = camera->transform().position();
    const float halfHeight = camera->orthographicSize;
    return std::fabs(y - eye.y) <= halfHeight && std::fabs(x - eye.x) <= halfHeight * aspect;
}

engine::GameObject* HumanAutoplayer::ChooseTarget(float feetY, float x) const {
    engine::GameObject* best = nullptr;
    float bestScore = 1e9f;
    for (engine::GameObject* platform : scene().FindAllWithTag("Terrain")) {
        if (!Solid(*platform)) continue;
        const engine::Vec3 at = platform->transform().position();
        const float rise = TopOf(*platform) - feetY;
        if (rise < kLowestRise || rise > kReach || !Seen(at.x, at.y)) continue;
        // The nearest level up first; among near-equal heights the nearest sideways.
        const float score = rise * 10 + std::fabs(at.x - x);
        if (score < bestScore) {
            bestScore = score;
            best = platform;
        }
    }
    return best;
}

engine::GameObject* HumanAutoplayer::StandingOn() const {
    auto* pc = game::FindCharacter(scene());
    if (!pc || !pc->isGrounded) return nullptr;
    const engine::Vec3 at = pc->transform().position();
    return Underfoot(at.y - kFeetBelowCentre, at.x);
}

double HumanAutoplayer::SecondsToLand(float feetY, float velocityY, float top, float gravity) {
    // feetY + v t - g t^2 / 2 = top, the later root: the feet come down onto the top.
    const double a = gravity / 2.0;
    const double b = -velocityY;
    const double c = static_cast<double>(top) - feetY;
    const double disc = b * b - 4 * a * c;
    if (a <= 0 || disc < 0) return -1;
    return (-b + std::sqrt(disc)) / (2 * a);
}

void HumanAutoplayer::HoldKeys(int direction) {
    auto& input = scene().System<engine::Input>();
    const engine::KeyMap& keys = input.keyMap();
    const int left = keys.key(engine::KeyAction::kLeft);
    const int right = keys.key(engine::KeyAction::kRight);
    input.SetAxisKeyHeld(left, -1, direction < 0);
    input.SetAxisKeyHeld(right, 1, direction > 0);
}

void HumanAutoplayer::Restart(double now) {
    commandCount_ = 0;
    held_ = 0;
    heldSince_ = now;
    asked_ = 0;
    askedAt_ = -1;
    tapPending_ = false;
    launchAt_ = -1;
    perfectPlanned_ = false;
    perfectAimed_ = false;
    groundedSince_ = -1;
    stuckSince_ = -1;
    target_ = {};
    leftFrom_ = {};
    landingOn_ = {};
    auto& input = scene().System<engine::Input>();
    input.ReleaseAxisKeys();
}

void HumanAutoplayer::Act(double now) {
    auto& input = scene().System<engine::Input>();
    size_t kept = 0;
    bool steerWaits = false;  // the steering goes in order: one that waits holds the rest
    for (size_t i = 0; i < commandCount_; ++i) {
        Command c = commands_[i];
        bool done = false;
        if (c.at <= now && !(c.kind == Command::kSteer && steerWaits)) {
            if (c.kind == Command::kTap) {
                // A key pressed again must have come up first.
                if (lastTap_ < 0 || now - lastTap_ >= 2 * kShortestHold) {
                    input.KeyTap();
                    lastTap_ = now;
                    // A tap jumps from where the feet are, the perfect jump's from where
                    // it was aimed to land if the feet have not quite come down.
                    if (engine::GameObject* under = StandingOn())
                        leftFrom_ = under;
                    else if (c.direction == kLandingTap)
                        leftFrom_ = landingOn_;
                    done = true;
                }
            } else if (c.direction == held_) {
                done = true;
            } else if (held_ == 0 || now - heldSince_ >= kShortestHold) {
                held_ = c.direction;
                heldSince_ = now;
                done = true;
            }
        }
        if (!done && c.kind == Command::kSteer) steerWaits = true;
        if (!done) commands_[kept++] = c;
    }
    commandCount_ = kept;
    HoldKeys(held_);
}

void HumanAutoplayer::Think(double now) {
    auto* pc = game::FindCharacter(scene());
    engine::GameObject& player = pc->gameObject();
    auto* body = player.GetComponent<engine::Rigidbody>();
    const engine::Vec3 at = player.transform().position();
    const engine::Vec2 velocity = body ? body->velocity() : engine::Vec2{};
    const float gravity = -engine::PhysicsWorld::kGravity * (body ? body->gravityScale : 1.0f);
    const float feetY = at.y - kFeetBelowCentre;
    const double reached = now + kReactionSeconds;
    // Where it stands, not a platform the feet pass up through.
    if (pc->isGrounded && std::fabs(velocity.y) < 0.5f)
        if (engine::GameObject* under = Underfoot(feetY, at.x)) leftFrom_ = under;

    // A person changes their mind about a key no faster than they can press it.
    auto ask = [&](int direction) {
        if (direction == asked_ || now - askedAt_ < kShortestHold) return;
        asked_ = direction;
        askedAt_ = now;
        Queue(Later(now), Command::kSteer, direction);
    };
    const float predicted = PredictedX(now, at.x, velocity.x, pc->isIce, pc->speed);

    // Standing: look for the next platform up and jump for it.
    if (pc->isGrounded && !tapPending_ && std::fabs(velocity.y) < 0.5f &&
        (lastTap_ < 0 || now - lastTap_ > 2 * kShortestHold)) {
        if (groundedSince_ < 0) groundedSince_ = now;
        ask(0);
        engine::GameObject* next = ChooseTarget(feetY, at.x);
        if (next || now - groundedSince_ > kLongestStand) {
            launchAt_ = Later(now);
            Queue(launchAt_, Command::kTap, 0);
            tapPending_ = true;
            target_ = next;
            perfectPlanned_ = noise_.Range(0, kPerfectTryOneIn) == 0;
            perfectAimed_ = false;
        }
        return;
    }
    groundedSince_ = -1;
    if (tapPending_ && lastTap_ >= launchAt_ - kTimingSlack - 1e-6) tapPending_ = false;
    // Until the jump the hands keep still, or the character walks off its platform: the
    // arrow goes down once the jump surely has.
    if (tapPending_ && reached < launchAt_ + kTimingSlack) {
        ask(0);
        return;
    }
    // Caught on an edge with both feet in the air: back onto the platform, or, pressed
    // against something, the other way.
    if (!pc->isGrounded && std::fabs(velocity.y) < 0.01f) {
        if (stuckSince_ < 0) stuckSince_ = now;
        if (engine::GameObject* under = Underfoot(feetY, at.x)) {
            ask(SteerToward(under->transform().position().x, predicted));
        } else {
            const int wiggle = static_cast<int>((now - stuckSince_) / kWiggleSeconds) % 2;
            ask(wiggle == 0 ? 1 : -1);
        }
        return;
    }
    stuckSince_ = -1;

    engine::GameObject* aim = target_.get();
    // Jumped off the platform it aimed for (the perfect jump's second tap, or any jump made
    // from the target itself): a person looks up for the next platform, the one a jump from
    // there reaches.
    engine::GameObject* left = leftFrom_.get();
    if (aim && aim == left && !pc->isGrounded && velocity.y > kTakingOff) {
        aim = ChooseTarget(TopOf(*left), at.x);
        target_ = aim;
    }
    if (aim && (!Solid(*aim) || (velocity.y < 0 && feetY < TopOf(*aim) - 0.05f))) aim = nullptr;
    if (!aim || (velocity.y < 0 && feetY > TopOf(*aim) + 1.0f)) {
        aim = velocity.y <= 0 ? LandingBelow(feetY, at.x) : ChooseTarget(feetY, at.x);
        target_ = aim;
    }
    ask(aim ? SteerToward(aim->transform().position().x, predicted) : 0);

    // The perfect jump: a second tap aimed at the moment the feet come down on the target,
    // planned while the character still rises, as a person times it by eye.
    if (perfectPlanned_ && !perfectAimed_ && aim && !pc->isGrounded && velocity.y > 0) {
        const double land = SecondsToLand(feetY, velocity.y, TopOf(*aim), gravity);
        if (land > kReactionSeconds) {
            Queue(now + land + noise_.Range(-kTimingSlack, kTimingSlack), Command::kTap,
                  kLandingTap);
            landingOn_ = target_;
            perfectAimed_ = true;
        }
    }
}

void HumanAutoplayer::Climb() {
    auto& input = scene().System<engine::Input>();
    const int64_t frame = scene().time().frameCount;
    const double now = scene().time().unscaledTime;
    // Back on the climb after a death screen (or in a new run): a fresh start for the hands.
    if (frame - lastClimbFrame_ > 1) {
        if (climbStart_ >= 0 && firstLife_ < 0) firstLife_ = lastClimbTime_ - climbStart_;
        if (climbStart_ < 0) climbStart_ = runStartTime();
        Restart(now);
    }
    lastClimbFrame_ = frame;
    lastClimbTime_ = now;
    // The autoplayer's menus set a scripted tilt; the hands play through the keys.
    input.ClearTilt();
    Think(now);
    Act(now);
}

// The first jump is the press of tap-to-jump, made with the first platform long in sight:
// the arrow toward it goes down with the jump, and the climb goes on without a pause.
void HumanAutoplayer::RunStarted() {
    SkipMenuPause();
    const double now = scene().time().unscaledTime;
    Restart(now);
    climbStart_ = now;
    lastClimbFrame_ = scene().time().frameCount;
    lastClimbTime_ = now;
    lastTap_ = now;
    launchAt_ = now;
    auto* pc = game::FindCharacter(scene());
    if (!pc) return;
    const engine::Vec3 at = pc->transform().position();
    target_ = ChooseTarget(at.y - kFeetBelowCentre, at.x);
    if (engine::GameObject* aim = target_.get()) {
        asked_ = SteerToward(aim->transform().position().x, at.x);
        askedAt_ = now;
        if (asked_ != 0)
            Queue(now + kTimingSlack + noise_.Range(-kTimingSlack, kTimingSlack), Command::kSteer,
                  asked_);
    }
}

void HumanAutoplayer::RunCounted(int index, const RunResult&) {
    const double life = firstLife_ >= 0 ? firstLife_ : lastClimbTime_ - climbStart_;
    std::printf("run %d: first life %.2f s after the first jump\n", index,
                climbStart_ >= 0 ? life : 0.0);
    climbStart_ = -1;
    firstLife_ = -1;
    lastClimbFrame_ = -2;
}

}  // namespace app
