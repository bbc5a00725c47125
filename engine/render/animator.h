#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/animation_set.h"

namespace engine {

class SpriteRenderer;

// Plays an AnimationSet on its object's SpriteRenderer: each Update advances the state by
// scaled frame time, takes the first transition whose conditions hold, then writes the
// frame's sprite and the curves (drawScale, drawAngle, colour glow).
class Animator : public ComponentOf<Animator> {
  public:
    Animator() = default;
    explicit Animator(AnimationSetRef set) { SetController(std::move(set)); }

    // Swaps the whole set. Parameters stay; a state of the same name carries on where it
    // was, otherwise the new set starts from its first state. Null stops animating and
    // leaves the sprite as it is.
    void SetController(AnimationSetRef set);
    const AnimationSetRef& controller() const { return set_; }

    void SetBool(std::string_view name, bool value) { Set(name, value ? 1.0f : 0.0f); }
    bool GetBool(std::string_view name) const { return Get(name) != 0; }
    void SetInteger(std::string_view name, int value) { Set(name, static_cast<float>(value)); }
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value) { Set(name, value); }
    float GetFloat(std::string_view name) const { return Get(name); }

    // Jumps to the state now (from its start). False, and a warning, for an unknown name.
    bool Play(std::string_view state);

    // Empty without a set.
    std::string_view currentState() const;
    float stateTime() const { return time_; }
    bool stateFinished() const;

    // Flags and numbers share one list: a flag is a number that is 1 or 0.
    struct Parameter {
        std::string name;
        float value = 0;
    };
    const std::vector<Parameter>& parameters() const { return parameters_; }

    float speed = 1;
    // Off, glow curves leave the colour alone: for players who asked for fewer flashes.
    bool glowEnabled = true;

    void Awake() override;
    void Update() override;
    void Reflect(FieldVisitor& visitor) override;

  private:
    // Adds a parameter at 0 unless it is there already.
    void Declare(std::string_view name);

    void Set(std::string_view name, float value);
    float Get(std::string_view name) const;
    static bool Holds(const Condition& condition, float value);
    // Works out conditionSlots_ for the set just taken.
    void FindConditionSlots();
    // Whether the set's transitions read the parameter as a flag.
    bool TestedAsFlag(const std::string& parameter) const;
    void Enter(int state);
    void ApplyPose();

    AnimationSetRef set_;
    // Only an attached animator has a renderer to write to.
    bool awake_ = false;
    int state_ = -1;
    float time_ = 0;
    // Names are few: a flat vector beats a map and never allocates once a name exists.
    std::vector<Parameter> parameters_;
    // Where each condition of the set's transitions, in their order, finds its parameter in
    // parameters_ (a name never leaves the list), so that a frame compares no names. Worked
    // out when the set is taken and read only while the set is as it was then; a set with
    // more conditions than there is room for reads them by name. In place rather than on
    // the heap: a platform copied in play allocates nothing more for it.
    static constexpr size_t kSlotRoom = 16;
    std::array<uint8_t, kSlotRoom> conditionSlots_{};
    bool slotsFound_ = false;
    unsigned slotsRevision_ = 0;
    // The colour before a glow curve took over, put back when the glow ends.
    bool glowing_ = false;
    Color baseColor_;
};

}  // namespace engine
