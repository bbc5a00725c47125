#pragma once

#include <array>
#include <cstdint>

#include "app/autoplayer.h"
#include "engine/core/handle.h"
#include "engine/core/random.h"

namespace app {

// The autoplayer with a person's limits, for measuring how the climb plays by hand: it sees
// only what the screen shows, its hands act 0.22 s after what it saw, every key it presses
// or lets go comes up to 50 ms early or late, a key stays down at least 80 ms, and a perfect
// jump is a second tap aimed at the landing, with the same slack. It plays through the real
// keys: the jump key and the player's left and right keys, so the keyboard axis is what it
// steers with. The menus it goes through as the autoplayer does.
class HumanAutoplayer : public Autoplayer {
  public:
    HumanAutoplayer(engine::Scene& scene, uint64_t seed, int runs, float frameTime = 0);

    // The platform it steers for, if any.
    engine::GameObject* target() const { return target_.get(); }

  protected:
    void Climb() override;
    void RunCounted(int index, const RunResult& result) override;
    void RunStarted() override;
    // Only what the screen shows.
    bool Seen(float x, float y) const override;

  private:
    // What the brain asked the hands for, to happen at `at` (unscaled seconds).
    struct Command {
        double at = 0;
        enum Kind { kTap, kSteer } kind = kTap;
        int direction = 0;  // kSteer: -1, 0 or +1; kTap: kLandingTap for the perfect jump's
    };
    static constexpr int kLandingTap = 1;
    static constexpr size_t kMostCommands = 16;

    void Restart(double now);
    void Think(double now);
    void Act(double now);
    void Queue(double at, Command::Kind kind, int direction);
    // When a command asked for now reaches the hands.
    double Later(double now);
    // The sideways keys' direction at `at`, as the hands will hold them by then.
    int DirectionAt(double at) const;
    // Where the character will be along x once a command asked for now takes effect.
    float PredictedX(double now, float x, float velocityX, bool onIce, float speed) const;
    int SteerToward(float aimX, float predictedX) const;
    void HoldKeys(int direction);
    engine::GameObject* ChooseTarget(float feetY, float x) const;
    // The platform the character stands on, if it is grounded on one.
    engine::GameObject* StandingOn() const;
    // When the feet, at `feetY` moving up at `velocityY`, next meet `top` coming down onto it.
    static double SecondsToLand(float feetY, float velocityY, float top, float gravity);

    engine::Random noise_;
    std::array<Command, kMostCommands> commands_{};
    size_t commandCount_ = 0;

    // The hands: the sideways direction held and since when, the last tap.
    int held_ = 0;
    double heldSince_ = 0;
    double lastTap_ = -1;
    // The brain: the direction last asked for, the tap it waits on, the target.
    int asked_ = 0;
    double askedAt_ = -1;
    double launchAt_ = -1;
    bool tapPending_ = false;
    bool perfectPlanned_ = false;
    bool perfectAimed_ = false;
    double groundedSince_ = -1;
    double stuckSince_ = -1;
    engine::ObjectRef target_;
    // The platform the feet last stood on.
    engine::ObjectRef leftFrom_;
    // Where the perfect jump's tap was aimed to land.
    engine::ObjectRef landingOn_;

    // How long the run's first life lasted, from the first jump to the first catch.
    int64_t lastClimbFrame_ = -2;
    double climbStart_ = -1;
    double lastClimbTime_ = 0;
    double firstLife_ = -1;
};

}  // namespace app
