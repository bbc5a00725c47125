#include "game/player/feedback_swallow.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_element.h"
#include "game/player/feedback_tuning.h"

namespace game {
namespace {

engine::UiElement* ElementOf(const ObjectRef& object) {
    return object ? object->GetComponent<engine::UiElement>() : nullptr;
}

}  // namespace

float DeathSwallow::progress() const {
    if (phase_ == kIdle) return 0;
    if (phase_ != kRising) return 1;
    return std::clamp(age_ / tuning::kSwallowSeconds, 0.0f, 1.0f);
}

void DeathSwallow::Update() {
    const bool caught = blackFade && blackFade->gameObject().activeInHierarchy();
    if (caught && !wasCaught_) Begin();
    // The revival took the overlay away: the cover goes with it, at once.
    if (!caught && phase_ != kIdle) End();
    wasCaught_ = caught;
    if (phase_ == kIdle || phase_ == kDone) return;
    // The Shadow's own fade darkens the world a tenth a frame first; the cover rises over
    // the black once it is whole.
    if (phase_ == kRising && !Darkened()) return;
    if (phase_ == kRising && cover && !cover->activeSelf()) cover->SetActive(true);

    // Real time: a pause taken under the cover must still see the pause panel.
    age_ += scene().time().unscaledDeltaTime;
    if (phase_ == kRising) {
        const float p = progress();
        Place(p * p * (3 - 2 * p));
        if (age_ >= tuning::kSwallowSeconds) Reveal();
    } else if (phase_ == kRevealing) {
        SetAlpha(1 - std::clamp(age_ / tuning::kSwallowRevealSeconds, 0.0f, 1.0f));
        if (age_ >= tuning::kSwallowRevealSeconds) {
            phase_ = kDone;
            if (cover) cover->SetActive(false);
        }
    }
}

void DeathSwallow::Begin() {
    ++swallows_;
    phase_ = kRising;
    age_ = 0;
    if (voice && deathAudio) {
        voice->clip = deathAudio;
        voice->Play();
    }
    Hold(true);
    SetAlpha(1);
    Place(0);
}

bool DeathSwallow::Darkened() const {
    return !blackFade || blackFade->color.a >= 1;
}

void DeathSwallow::Reveal() {
    phase_ = kRevealing;
    age_ = 0;
    Place(1);
    Hold(false);
}

void DeathSwallow::End() {
    phase_ = kIdle;
    age_ = 0;
    Hold(false);
    if (cover) cover->SetActive(false);
}

void DeathSwallow::Hold(bool holding) {
    for (const ObjectRef& screen : held)
        if (engine::UiElement* element = ElementOf(screen)) element->SetDrawHeld(holding);
}

// The rim's top climbs from the screen's bottom edge until its solid part has passed the
// top; the dark below it follows.
void DeathSwallow::Place(float eased) {
    engine::UiElement* screen = ElementOf(cover);
    const float height = screen ? screen->ReferenceLayout().rect.h : 1920.0f;
    const float rimHeight = tuning::kSwallowRimHeight;
    const float rise = eased * (height + rimHeight * tuning::kSwallowRimSolidFrom);
    // Offsets from the bottom edge, y down, of each picture's centre.
    if (engine::UiElement* top = rim ? rim->GetComponent<engine::UiElement>() : nullptr)
        top->SetPosition({top->position().x, rimHeight / 2 - rise});
    if (engine::UiElement* below = body ? body->GetComponent<engine::UiElement>() : nullptr) {
        // A few pixels under the rim's lower edge, so no seam shows between them.
        below->SetPosition({below->position().x, rimHeight - rise + below->size().y / 2 - 4});
    }
}

void DeathSwallow::SetAlpha(float alpha) {
    for (const ImageRef& part : {rim, body})
        if (part) part->color.a = alpha;
}

}  // namespace game
