/*
 * Passes the high-contrast setting on to the renderer's sky lighting and the interface's modal
 * veil, once at the start and again whenever an update finds the setting changed.
 */
#include "game/scene/comfort_look.h"

#include "engine/core/scene.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "game/common/comfort.h"
#include "game/scene/look_tuning.h"

namespace game {

void ComfortLook::Start() {
    Apply();
}

void ComfortLook::Update() {
    if (!applied || ComfortOf(scene()).highContrast != highContrast) Apply();
}

void ComfortLook::Apply() {
    applied = true;
    highContrast = ComfortOf(scene()).highContrast;
    auto& render = scene().System<engine::RenderSystem>();
    // Works on the current lighting and replaces just the two sky values, so the other settings
    // survive.
    engine::NearLighting lighting = render.nearLighting();
    lighting.skyGlow = highContrast ? tuning::kSkyGlowHighContrast : tuning::kSkyGlow;
    lighting.skyShade = highContrast ? tuning::kSkyShadeHighContrast : 1.0f;
    render.SetNearLighting(lighting);
    scene().System<engine::UiSystem>().SetModalVeil(highContrast ? tuning::kModalVeilHighContrast
                                                                 : tuning::kModalVeil);
}

}  // namespace game
