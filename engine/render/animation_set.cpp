/*
 * Builds and samples what an animator plays: keyframe curves, states with their durations, and
 * transitions turned from state names into indices. States go in first because AddTransition
 * resolves names at once; the indices stay good since a state is replaced in place or appended.
 * states_ and durations_ run in parallel, and each accepted change raises revision_.
 */
#include "engine/render/animation_set.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

Curve::Curve(std::initializer_list<Keyframe> keys) : Curve(std::vector<Keyframe>(keys)) {}

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Stable, so keys with equal times keep their given order and can form a jump: with (1, 0)
    // then (1, 5) between other keys, Evaluate(1) gives 5.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    // Written as a negation so that a NaN time also ends here instead of reaching the search.
    if (!(time > keys_.front().time)) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    // The early returns leave a time strictly inside the range, so both neighbours exist. Keys (0,
    // 1) and (2, 3) at time 0.5 give 1 + 2 * 0.25 = 1.5.
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float span = b.time - a.time;
    return span > 0 ? a.value + (b.value - a.value) * ((time - a.time) / span) : b.value;
}

float AnimationState::Duration() const {
    // 6 frames at 12 per second last 0.5 s; a rate of zero counts as no time instead of dividing
    // by it.
    float frameTime = framesPerSecond > 0 && !frames.empty()
                          ? static_cast<float>(frames.size()) / framesPerSecond
                          : 0;
    return std::max(
        {frameTime, scaleX.duration(), scaleY.duration(), angle.duration(), glow.duration()});
}

Condition Condition::Bool(std::string parameter, bool value) {
    Condition c;
    c.parameter = std::move(parameter);
    c.isBool = true;
    c.boolValue = value;
    return c;
}

Condition Condition::Number(std::string parameter, Compare compare, float threshold) {
    Condition c;
    c.parameter = std::move(parameter);
    c.isBool = false;
    c.compare = compare;
    c.threshold = threshold;
    return c;
}

int AnimationSet::AddState(AnimationState state) {
    ++revision_;
    // Worked out before state is moved from below.
    const float duration = state.Duration();
    int existing = FindState(state.name);
    if (existing >= 0) {
        states_[static_cast<size_t>(existing)] = std::move(state);
        durations_[static_cast<size_t>(existing)] = duration;
        return existing;
    }
    states_.push_back(std::move(state));
    durations_.push_back(duration);
    return static_cast<int>(states_.size()) - 1;
}

bool AnimationSet::AddTransition(Transition transition) {
    Link link;
    link.from = transition.from.empty() ? -1 : FindState(transition.from);
    link.to = FindState(transition.to);
    // A from of -1 means both "any state" and "not found", so the name itself tells them apart.
    if (link.to < 0 || (!transition.from.empty() && link.from < 0)) {
        LogError("animation: transition " +
                 (transition.from.empty() ? std::string("(any)") : transition.from) + " -> " +
                 transition.to + " names a state that does not exist; ignored");
        return false;
    }
    link.conditions = std::move(transition.conditions);
    link.afterFinished = transition.afterFinished;
    links_.push_back(std::move(link));
    ++revision_;
    return true;
}

int AnimationSet::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == stateName) return static_cast<int>(i);
    return -1;
}

std::string AnimationSet::ShownName() const {
    if (!fieldName.empty()) return fieldName;
    std::string states = "(";
    for (size_t i = 0; i < states_.size(); ++i) {
        if (i > 0) states += ", ";
        states += states_[i].name;
    }
    return states + ")";
}

}  // namespace engine
