/*
 * Plays an AnimationSet on a SpriteRenderer: Update advances time_, takes at most one transition,
 * and ApplyPose writes the resulting sprite, scale, angle and glow. Transitions test parameters_,
 * a list searched by name; conditionSlots_ caches where each condition's parameter sits so that
 * Update can skip the search. The cache relies on entries keeping their place in the list and on
 * the set's revision staying the same. States and parameters may be set before Awake, but no pose
 * is applied until then.
 */
#include "engine/render/animator.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

void Animator::SetController(AnimationSetRef set) {
    if (!set) {
        set_.reset();
        state_ = -1;
        time_ = 0;
        return;
    }
    // previous views a name held by the old set, so it must be looked up before set_ is replaced.
    std::string_view previous = currentState();
    int keep = previous.empty() ? -1 : set->FindState(previous);
    set_ = std::move(set);
    // Every parameter the set's transitions read gets its slot now, so that setting one
    // during play (a platform's "Break") finds it instead of growing the list.
    for (const AnimationSet::Link& link : set_->links())
        for (const Condition& condition : link.conditions) Declare(condition.parameter);
    // Must follow the Declare calls: its search has no end check and relies on each parameter
    // being in the list.
    FindConditionSlots();
    if (keep >= 0) {
        // The index may differ in the new set, but time_ runs on, so swapping sets does not
        // restart a state they share.
        state_ = keep;
    } else {
        Enter(set_->defaultState());
    }
    ApplyPose();
}

int Animator::GetInteger(std::string_view name) const {
    // Rounds to nearest, halves away from zero: 2.5 gives 3.
    return static_cast<int>(std::lround(Get(name)));
}

// Flattens the conditions of all links, in link order, into one parameter index each. With more
// than kSlotRoom conditions, or an index above 255 that uint8_t cannot hold, slotsFound_ stays
// false and Update looks parameters up by name.
void Animator::FindConditionSlots() {
    slotsFound_ = false;
    size_t next = 0;
    for (const AnimationSet::Link& link : set_->links())
        for (const Condition& condition : link.conditions) {
            if (next == kSlotRoom) return;
            size_t slot = 0;
            while (parameters_[slot].name != condition.parameter) ++slot;
            if (slot > std::numeric_limits<uint8_t>::max()) return;
            conditionSlots_[next++] = static_cast<uint8_t>(slot);
        }
    slotsFound_ = true;
    slotsRevision_ = set_->revision();
}

// An existing value is kept, so parameters set before the controller survive.
void Animator::Declare(std::string_view name) {
    for (const Parameter& p : parameters_)
        if (p.name == name) return;
    parameters_.push_back({std::string(name), 0});
}

void Animator::Set(std::string_view name, float value) {
    for (Parameter& p : parameters_)
        if (p.name == name) {
            p.value = value;
            return;
        }
    parameters_.push_back({std::string(name), value});
}

float Animator::Get(std::string_view name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return p.value;
    // An unknown name reads as 0, so a test for false holds on it.
    return 0;
}

bool Animator::Play(std::string_view state) {
    int index = set_ ? set_->FindState(state) : -1;
    if (index < 0) {
        LogWarning("animator: no state '" + std::string(state) + "' to play");
        return false;
    }
    // Playing the current state restarts it from time 0.
    Enter(index);
    ApplyPose();
    return true;
}

std::string_view Animator::currentState() const {
    if (!set_ || state_ < 0) return {};
    return set_->state(state_).name;
}

bool Animator::stateFinished() const {
    if (!set_ || state_ < 0) return false;
    // time_ is not wrapped for loops, so a looping state of 0.5 s counts as finished from the end
    // of its first pass. A state with no duration is finished at once.
    return time_ >= set_->duration(state_);
}

bool Animator::Holds(const Condition& condition, float value) {
    if (condition.isBool) return (value != 0) == condition.boolValue;
    switch (condition.compare) {
        case Compare::kEquals:
            return value == condition.threshold;
        case Compare::kGreater:
            return value > condition.threshold;
        case Compare::kLess:
            return value < condition.threshold;
    }
    return false;
}

void Animator::Enter(int state) {
    state_ = state;
    time_ = 0;
}

void Animator::Awake() {
    awake_ = true;
    ApplyPose();
}

void Animator::Update() {
    if (!set_ || set_->stateCount() == 0) return;
    if (state_ < 0 || state_ >= set_->stateCount()) Enter(set_->defaultState());
    time_ += scene().time().deltaTime * speed;
    bool finished = stateFinished();
    // Links added after the slots were found would shift the flat order, so a changed revision
    // falls back to names.
    const bool bySlot = slotsFound_ && slotsRevision_ == set_->revision();
    size_t firstSlot = 0;
    for (const AnimationSet::Link& link : set_->links()) {
        // Advanced before any continue, so skipped links still count: links with 2, 0 and 1
        // conditions start at slots 0, 2 and 2.
        const size_t slot = firstSlot;
        firstSlot += link.conditions.size();
        // A link from any state skips its own target, while one that names its state may lead back
        // into it and restart it.
        if (link.from >= 0 ? link.from != state_ : link.to == state_) continue;
        if (link.afterFinished && !finished) continue;
        bool holds = true;
        for (size_t i = 0; holds && i < link.conditions.size(); ++i) {
            const Condition& c = link.conditions[i];
            holds =
                Holds(c, bySlot ? parameters_[conditionSlots_[slot + i]].value : Get(c.parameter));
        }
        if (!holds) continue;
        Enter(link.to);
        break;
    }
    ApplyPose();
}

void Animator::ApplyPose() {
    if (!awake_ || !set_ || state_ < 0) return;
    auto* renderer = GetComponent<SpriteRenderer>();
    if (!renderer) return;
    const AnimationState& s = set_->state(state_);
    float duration = set_->duration(state_);
    float t = time_;
    // With a duration of 0.5 and time_ at 1.3, a looping state samples 0.3 and a non-looping one
    // holds at 0.5.
    if (duration > 0) t = s.loop ? std::fmod(time_, duration) : std::min(time_, duration);

    if (!s.frames.empty()) {
        size_t frame = 0;
        if (s.framesPerSecond > 0) {
            // The lower bound matters when speed is negative, as a negative float must not be cast
            // to size_t. The upper one matters at the very end: 6 frames at 12 per second and t =
            // 0.5 give index 6, held to 5.
            auto index = static_cast<size_t>(std::max(0.0f, std::floor(t * s.framesPerSecond)));
            frame = std::min(index, s.frames.size() - 1);
        }
        if (s.frames[frame]) renderer->sprite = s.frames[frame];
    }
    renderer->drawScale = {s.scaleX.empty() ? 1 : s.scaleX.Evaluate(t),
                           s.scaleY.empty() ? 1 : s.scaleY.Evaluate(t)};
    renderer->drawAngle = s.angle.empty() ? 0 : s.angle.Evaluate(t);
    if (!s.glow.empty() && glowEnabled) {
        // The colour is captured once, when the glow starts. Taking it on each call would
        // compound: 0.8 under a glow of 0.5 would go to 0.4, then 0.2.
        if (!glowing_) baseColor_ = renderer->color;
        glowing_ = true;
        float g = s.glow.Evaluate(t);
        renderer->color = {baseColor_.r * g, baseColor_.g * g, baseColor_.b * g, baseColor_.a};
    } else if (glowing_) {
        renderer->color = baseColor_;
        glowing_ = false;
    }
}

bool Animator::TestedAsFlag(const std::string& parameter) const {
    if (!set_) return false;
    for (const AnimationSet::Link& link : set_->links())
        for (const Condition& condition : link.conditions)
            if (condition.isBool && condition.parameter == parameter) return true;
    return false;
}

void Animator::Reflect(FieldVisitor& visitor) {
    if (set_)
        visitor.ReadOnly("set", set_->ShownName());
    else
        visitor.Absent("set");
    visitor.ReadOnly("state", currentState());
    visitor.ReadOnly("stateTime", time_);
    visitor.Field("speed", speed);
    // Each parameter as the set's transitions read it: a flag, or a number. Setting one
    // never adds a name, so the walk by index stays in bounds.
    for (Parameter& p : parameters_) {
        if (TestedAsFlag(p.name)) {
            // The visitor edits a copy, written back only if the flag flipped, so merely showing a
            // value of 0.5 does not turn it into 1.
            bool flag = p.value != 0;
            visitor.Field("flags." + p.name, flag);
            if (flag != (p.value != 0)) p.value = flag ? 1.0f : 0.0f;
        } else {
            visitor.Field("numbers." + p.name, p.value);
        }
    }
}

}  // namespace engine
