#include "game/world/start_fade.h"
#include "game/world/world_tuning.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"

namespace game {

void StartFade::Start() {
    StartRoutine(Fade());
}

// A fixed step a frame, so the cover lifts in 21 frames whatever they last.
engine::Routine StartFade::Fade() {
    auto* image = GetComponent<engine::Image>();
    if (!image) {
        engine::LogWarning("StartFade: " + gameObject().name() + " has no image to fade");
        co_return;
    }
    engine::Color colour = image->color;
    while (true) {
        ++steps;
        if (colour.a <= 0) break;
        colour.a -= tuning::kStartFadeStep;
        image->color = colour;
        co_await engine::NextFrame{};
    }
    gameObject().SetActive(false);
    co_await engine::NextFrame{};
}

}  // namespace game
