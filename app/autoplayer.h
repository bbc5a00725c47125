#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/random.h"
#include "engine/input/input_feeder.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace app {

// Plays like a decent player: on the menus it presses what a player would, in a run it
// tilts toward a reachable platform above, taps when it stands, now and then chains a
// perfect jump, and steers through stars on its way. Between runs, once its stars pay for
// the next cape in order, it goes to the cape shop, buys that cape, wears it and comes
// back to Play. It only touches the input and the controls, never the game's state. While it
// plays, its hands are one of the input's feeders: it looks at the scene and puts its input
// in at the start of each frame, before the recorder takes the frame's input down, as a
// headless run, a window and a browser all deliver it.
class Autoplayer : public engine::InputFeeder {
  public:
    struct RunResult {
        int score = 0;
        int stars = 0;
        int money = 0;
        int64_t frames = 0;
        bool revived = false;
        int cape = 0;  // the cape worn, in cape order
    };

    // `frameTime` is the simulated frame's length; 0 follows the clock's last frame, for a
    // window whose frames vary.
    Autoplayer(engine::Scene& scene, uint64_t seed, int runs, float frameTime = 0);
    ~Autoplayer() override;
    Autoplayer(const Autoplayer&) = delete;
    Autoplayer& operator=(const Autoplayer&) = delete;

    // Plays from the next frame on, or leaves the input alone from then on.
    void Play(bool on);
    // Looks at the scene and feeds this frame's input: the input calls it first in each frame
    // while the bot plays. A benchmark that times the bot apart from the game calls it itself
    // before the frame instead.
    void BeforeFrame();
    void Feed(engine::Input& input) override;
    bool finished() const { return finished_; }
    const std::vector<RunResult>& results() const { return results_; }
    static std::string Describe(int index, const RunResult& result);

  protected:
    // One frame of the live climb: the bot's hands on the jump and the sideways keys.
    virtual void Climb();
    // Called once a run's line is printed.
    virtual void RunCounted(int /*index*/, const RunResult& /*result*/) {}
    // Called in the frame of the first jump, which the bot makes by pressing tap-to-jump.
    virtual void RunStarted() {}
    // Goes on at once instead of pausing over the last press.
    void SkipMenuPause() { menuCooldown_ = 0; }
    engine::Scene& scene() const { return scene_; }
    // When the run began: the frame's unscaled time at the first jump.
    double runStartTime() const { return runStartTime_; }
    // How many frames make this long at the current frame rate (at least one).
    int FramesFor(double seconds) const;
    // Whether the bot sees what is at (x, y): this one sees the whole level.
    virtual bool Seen(float /*x*/, float /*y*/) const { return true; }
    // The highest platform below the feet it sees, nearest sideways first.
    engine::GameObject* LandingBelow(float feetY, float x) const;
    // The platform the body rests on, even when both foot rays hang over its edge.
    engine::GameObject* Underfoot(float feetY, float x) const;

  private:
    void Act();
    void NoteRunEnd();
    bool PressIfShown(const char* control);
    bool Shown(const char* screen) const;
    // Shown, and taking input: a death screen answers only after its quiet time.
    bool Answering(const char* screen) const;
    // Goes on from a tutorial panel once its continue control is there, as a player would;
    // true while a panel holds the bot.
    bool PassTutorialPanel();
    // The visit to the cape shop, one step a frame; false once it is over.
    bool Shopping();
    // A trip to the star shop for the free stars while the hour offers them; true while it
    // holds the bot.
    bool TakingFreeStars();
    // The first cape after nimbus the player does not own yet, with its price; -1 when all
    // are owned.
    int NextCape(int* price) const;
    // That cape when `money` pays for it; -1 otherwise.
    int CapeToBuy(int money) const;
    engine::GameObject* ChooseTarget(float feetY, float x) const;

    engine::Scene& scene_;
    bool playing_ = false;
    engine::Random random_;
    int runsWanted_;
    float frameTime_;
    std::vector<RunResult> results_;
    bool finished_ = false;
    bool inRun_ = false;
    bool pressedPlay_ = false;
    bool leaving_ = false;
    bool dead_ = false;
    bool revivedThisRun_ = false;
    bool triedAds_ = false;
    bool triedDouble_ = false;
    int64_t runStartFrame_ = 0;
    int64_t runEndFrame_ = -1;
    double runStartTime_ = 0;
    int groundedFrames_ = 0;
    int waitBeforeJump_ = 0;
    bool doubleTapNext_ = false;
    bool slipping_ = false;
    int menuCooldown_ = 0;
    enum class Shop { kNone, kOpen, kBrowse, kBuy, kConfirm, kEquip, kLeave, kBack };
    Shop shop_ = Shop::kNone;
    int capeWanted_ = -1;
    // The star shop's free stars, taken once each clock hour that offers them.
    enum class FreeStars { kNone, kTake, kLeave, kBack };
    FreeStars freeStars_ = FreeStars::kNone;
    int64_t freeStarsHour_ = -1;
    int freeStarsWait_ = 0;
    bool freeStarsSeen_ = false;
    engine::ObjectRef target_;
};

}  // namespace app
