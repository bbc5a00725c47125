#include "game/player/feedback_shake.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "game/common/comfort.h"
#include "game/player/feedback_tuning.h"

namespace game {

void CameraShake::Start() {
    view = GetComponent<engine::Camera>();
}

void CameraShake::Shake(float amplitude, float seconds) {
    if (ComfortOf(scene()).reducedMotion || !(amplitude > 0) || !(seconds > 0)) return;
    ++shakes_;
    const float left = seconds_ > age_ ? amplitude_ * (1 - age_ / seconds_) : 0;
    if (left > amplitude) return;
    amplitude_ = amplitude;
    seconds_ = seconds;
    age_ = 0;
}

void CameraShake::Update() {
    // Real frame time: a pause must not leave the picture hanging off centre.
    if (age_ < seconds_) age_ += scene().time().unscaledDeltaTime;
    Apply();
}

void CameraShake::Apply() {
    offsetX_ = offsetY_ = 0;
    if (!ComfortOf(scene()).reducedMotion && age_ < seconds_) {
        const float left = 1 - age_ / seconds_;
        const float reach = amplitude_ * left * left;
        // No random draw: the game's chance must not see a presentation effect.
        offsetX_ = reach * std::sin(tuning::kShakeFrequencyX * age_);
        offsetY_ = 0.6f * reach * std::sin(tuning::kShakeFrequencyY * age_ + 1.3f);
    }
    if (view) view->shakeOffset = {offsetX_, offsetY_};
}

}  // namespace game
