/*
 * Builds the animation sets, made of keyframe curves and conditional transitions, for the
 * character, the breaking platforms, the tree with its leaves and the pressed button. Each public
 * function keeps its sets in a local static, with one slot per cape where the look depends on it,
 * builds a set on the first request and returns the same shared one afterwards, so a change to a
 * returned set reaches all its users. The cape indexes those slots and the cape table unchecked
 * and must lie between 0 and kCapeCount - 1; the unthemed -1 has no slot here.
 */
#include "game/scene/character_animations.h"

#include <array>
#include <string>

#include "engine/render/animation_set.h"
#include "game/capes/cape_table.h"
#include "game/common/cape.h"
#include "game/scene/art_catalog.h"
#include "game/scene/art_sprites.h"
#include "game/world/broken_platform.h"

namespace game {
namespace {

using engine::AnimationSet;
using engine::AnimationState;
using engine::Compare;
using engine::Condition;
using engine::Transition;

// A looping state with a single frame. Callers add curves to the copy they get back, or switch the
// loop off where the state has to end.
AnimationState Still(const char* name, int cape, const char* drawing) {
    AnimationState state;
    state.name = name;
    state.frames = {ArtSprite(drawing, cape)};
    state.loop = true;
    return state;
}

AnimationSetRef Swaying(int cape, const char* what, float share, bool leaves) {
    // How the wind of the cape's world moves the tree.
    const CapeWind& wind = kCapes[static_cast<size_t>(cape)].wind;
    auto set = std::make_shared<AnimationSet>();
    set->name = std::string(what) + "@" + std::string(CapeName(cape));
    AnimationState sway;
    sway.name = "Sway";
    // The share scales the angle alone, not the flutter or shimmer: a sway of 5 with a share of
    // 0.6 swings the leaves by 3 to each side.
    const float a = wind.sway * share;
    const float t = wind.seconds;
    // One full swing: with t = 4 it peaks at a after 1 second and at -a after 3, and is back at 0
    // after 4, so a repeat joins on without a jump.
    sway.angle = {{0, 0}, {t / 4, a}, {3 * t / 4, -a}, {t, 0}};
    if (leaves) {
        // The leaves widen by the flutter while losing half of it in height; 0.04 gives 1.04 by
        // 0.98 halfway through.
        sway.scaleX = {{0, 1}, {t / 2, 1 + wind.flutter}, {t, 1}};
        sway.scaleY = {{0, 1}, {t / 2, 1 - wind.flutter / 2}, {t, 1}};
        sway.glow = {{0, 1}, {t / 2, wind.shimmer}, {t, 1}};
    }
    set->AddState(sway);
    return set;
}

}  // namespace

AnimationSetRef TreeAnimations(int cape) {
    static std::array<AnimationSetRef, kCapeCount> made;
    AnimationSetRef& cached = made[static_cast<size_t>(cape)];
    if (!cached) cached = Swaying(cape, "tree", 1, false);
    return cached;
}

AnimationSetRef LeafAnimations(int cape) {
    static std::array<AnimationSetRef, kCapeCount> made;
    AnimationSetRef& cached = made[static_cast<size_t>(cape)];
    // The leaves ride the tree's sway and add a little of their own.
    if (!cached) cached = Swaying(cape, "leaves", 0.6f, true);
    return cached;
}

AnimationSetRef CharacterAnimations(int cape) {
    static std::array<AnimationSetRef, kCapeCount> made;
    AnimationSetRef& cached = made[static_cast<size_t>(cape)];
    if (cached) return cached;
    auto set = std::make_shared<AnimationSet>();
    // Shown as the character's field that holds it.
    set->fieldName = kCapes[static_cast<size_t>(cape)].animatorField;

    AnimationState idle = Still("Idle", cape, "character_idle");
    idle.frames.push_back(ArtSprite("character_idle2", cape));
    // Two frames at 1.6 a second last 1.25 seconds, the length of the breathing curve below;
    // change both together to keep them in step.
    idle.framesPerSecond = 1.6f;
    idle.scaleY = {{0, 1}, {0.6f, 1.03f}, {1.25f, 1}};
    set->AddState(idle);
    set->AddState(Still("Jump", cape, "character_jump"));
    set->AddState(Still("Fall", cape, "character_fall"));
    AnimationState crouch = Still("Anticipation Nimbus", cape, "character_anticipation");
    // Not looping gives the state an end, which its transition to Jump waits for. WakeUp needs the
    // same to get back to Idle.
    crouch.loop = false;
    crouch.scaleY = {{0, 0.85f}, {0.12f, 1.1f}, {0.2f, 1}};
    set->AddState(crouch);
    AnimationState thunder = Still("BoostJump Legend", cape, "character_jump");
    thunder.glow = {{0, 1.8f}, {0.45f, 1.2f}, {0.9f, 1.8f}};
    thunder.scaleX = {{0, 0.9f}, {0.2f, 1.05f}, {0.9f, 1}};
    set->AddState(thunder);
    // The journey boost: the character gathers itself, glowing, before the launch.
    AnimationState boost = Still("BoostJourney", cape, "character_anticipation");
    boost.glow = {{0, 1.2f}, {0.35f, 1.9f}, {0.7f, 1.2f}};
    boost.scaleY = {{0, 0.9f}, {0.35f, 1.12f}, {0.7f, 0.9f}};
    set->AddState(boost);
    AnimationState wake = Still("WakeUp", cape, "character_idle2");
    wake.loop = false;
    wake.scaleY = {{0, 0.9f}, {0.4f, 1.08f}, {0.8f, 1}};
    set->AddState(wake);

    auto when = [&](const char* from, const char* to, std::vector<Condition> conditions,
                    bool afterFinished = false) {
        set->AddTransition(Transition{from, to, std::move(conditions), afterFinished});
    };
    when("", "BoostJump Legend", {Condition::Bool("BoostJump", true)});
    // A launch state goes on to Jump only when its flag turns false, so code that sets the flag
    // must also clear it.
    when("BoostJump Legend", "Jump", {Condition::Bool("BoostJump", false)});
    when("", "BoostJourney", {Condition::Bool("BoostJourney", true)});
    when("BoostJourney", "Jump", {Condition::Bool("BoostJourney", false)});
    when("Idle", "WakeUp", {Condition::Bool("WakeUp", true)});
    when("WakeUp", "Idle", {}, true);
    when("Anticipation Nimbus", "Jump", {}, true);
    // The gaps between these limits stop the states from flickering: at -1, Idle stays Idle and
    // Fall stays Fall. Jump has no direct way to Idle; at 0 it passes to Fall, which then passes
    // to Idle because 0 is above -0.5.
    when("Idle", "Jump", {Condition::Number("yPos", Compare::kGreater, 0.5f)});
    when("Idle", "Fall", {Condition::Number("yPos", Compare::kLess, -1.5f)});
    when("Jump", "Fall", {Condition::Number("yPos", Compare::kLess, 0.5f)});
    when("Fall", "Idle", {Condition::Number("yPos", Compare::kGreater, -0.5f)});
    when("Fall", "Jump", {Condition::Number("yPos", Compare::kGreater, 0.5f)});
    cached = set;
    return cached;
}

AnimationSetRef BreakAnimations(int cape) {
    static std::array<AnimationSetRef, kCapeCount> made;
    AnimationSetRef& cached = made[static_cast<size_t>(cape)];
    if (cached) return cached;
    auto set = std::make_shared<AnimationSet>();
    // Shown as the breaking platform's slot that holds it.
    set->fieldName = std::string(kBreakAnimationsField) + "[" + std::to_string(cape) + "]";
    AnimationState whole;
    whole.name = "Whole";
    // Has neither frames nor curves; it is the state that the break starts from.
    set->AddState(whole);
    AnimationState crumble;
    crumble.name = "Break";
    crumble.loop = false;
    // Each cape's platforms shake a little differently; all of them sink and go dark.
    float shake = 3.0f + static_cast<float>(cape);
    // For cape 2 the angle runs 0, 5, -5, 2.5, 0 within 0.2 seconds. The height holds at 1 for
    // just that time, so the platform finishes shaking before it sinks.
    crumble.angle = {{0, 0}, {0.05f, shake}, {0.1f, -shake}, {0.15f, shake * 0.5f}, {0.2f, 0}};
    crumble.scaleY = {{0, 1}, {0.2f, 1}, {0.9f, 0.35f}};
    crumble.glow = {{0, 1}, {0.2f, 0.8f}, {1.0f, 0.2f}};
    set->AddState(crumble);
    // No transition leads out of Break, so clearing the flag does not bring the platform back to
    // Whole.
    set->AddTransition(Transition{"Whole", "Break", {Condition::Bool("Break", true)}, false});
    cached = set;
    return cached;
}

AnimationSetRef PressedAnimation() {
    static AnimationSetRef made;
    if (made) return made;
    auto set = std::make_shared<AnimationSet>();
    AnimationState rest;
    rest.name = "Rest";
    rest.scaleX = {{0, 1}, {0.8f, 1.04f}, {1.6f, 1}};
    // Copies the curve, so the x keys must be complete before this line; equal curves keep the
    // button's proportions.
    rest.scaleY = rest.scaleX;
    set->AddState(rest);
    AnimationState squeeze;
    squeeze.name = "Pressed";
    squeeze.loop = false;
    squeeze.scaleX = {{0, 1}, {0.1f, 0.9f}, {0.3f, 1.06f}, {0.45f, 1}};
    squeeze.scaleY = squeeze.scaleX;
    set->AddState(squeeze);
    set->AddTransition(Transition{"Rest", "Pressed", {Condition::Bool("Pressed", true)}, false});
    made = set;
    return made;
}

}  // namespace game
