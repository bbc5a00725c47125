#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
};

// Values over time, linear between keys and held before the first and after the last.
class Curve {
  public:
    Curve() = default;
    Curve(std::initializer_list<Keyframe> keys);
    explicit Curve(std::vector<Keyframe> keys);

    bool empty() const { return keys_.empty(); }
    float duration() const { return keys_.empty() ? 0 : keys_.back().time; }
    float Evaluate(float time) const;

  private:
    std::vector<Keyframe> keys_;
};

// One state of an animation: sprite frames and/or transform curves.
struct AnimationState {
    std::string name;
    std::vector<SpriteRef> frames;
    float framesPerSecond = 12;
    bool loop = true;
    Curve scaleX;
    Curve scaleY;
    Curve angle;  // degrees, counter-clockwise
    Curve glow;   // multiplies the sprite's colour (alpha untouched)

    // The longer of the frames and the curves; a looping state repeats after this.
    float Duration() const;
};

enum class Compare { kEquals, kGreater, kLess };

// A test of one animator parameter. Bools and numbers share the parameters: a bool reads
// as 1 or 0 when compared as a number.
struct Condition {
    std::string parameter;
    bool isBool = true;
    bool boolValue = true;
    Compare compare = Compare::kEquals;
    float threshold = 0;

    static Condition Bool(std::string parameter, bool value);
    static Condition Number(std::string parameter, Compare compare, float threshold);
};

struct Transition {
    std::string from;  // empty: from any state (but never into the state it is in)
    std::string to;
    std::vector<Condition> conditions;  // all must hold
    bool afterFinished = false;         // only once the state has run its whole duration
};

// The states and transitions an Animator plays. Built once, then shared read-only by every
// animator that uses it; the first state added is where an animator starts.
class AnimationSet {
  public:
    // The asset's name, e.g. "tree@nimbus": how a field holding the set shows it.
    std::string name;
    // How an animator playing the set shows it: the name of the game's field the set
    // belongs to (e.g. "nimbusAnimator"), given where the set is built.
    std::string fieldName;

    struct Link {
        int from = -1;  // -1: any state
        int to = -1;
        std::vector<Condition> conditions;
        bool afterFinished = false;
    };

    // A repeated name replaces the earlier state. Returns the state's index.
    int AddState(AnimationState state);
    // States must exist first; a transition naming an unknown state is logged and dropped.
    bool AddTransition(Transition transition);

    int FindState(std::string_view stateName) const;
    int stateCount() const { return static_cast<int>(states_.size()); }
    const AnimationState& state(int index) const { return states_[static_cast<size_t>(index)]; }
    // The state's Duration, worked out once when it was added.
    float duration(int index) const { return durations_[static_cast<size_t>(index)]; }
    // Counts the changes to the set, so that what an animator worked out from it can tell
    // when it is out of date.
    unsigned revision() const { return revision_; }
    int defaultState() const { return states_.empty() ? -1 : 0; }
    // In the order added; the first whose conditions hold is taken.
    const std::vector<Link>& links() const { return links_; }

    // The field's name when the game gave one, else the states, "(Rest, Pressed)".
    std::string ShownName() const;

  private:
    std::vector<AnimationState> states_;
    std::vector<float> durations_;
    std::vector<Link> links_;
    unsigned revision_ = 0;
};

using AnimationSetRef = std::shared_ptr<const AnimationSet>;

}  // namespace engine
