#include "game/scene/look_builder.h"

#include "engine/core/scene.h"
#include "engine/render/render_system.h"
#include "game/scene/look_tuning.h"
#include "game/scene/scene_parts.h"

namespace game {

void FinishLook(engine::Scene& scene, SceneParts& /*parts*/) {
    engine::NearLighting lighting;
    lighting.on = true;
    lighting.farBelowOrder = tuning::kFarBelowOrder;
    lighting.skyGlow = tuning::kSkyGlow;
    lighting.fullAtIntensity = tuning::kNearFullAtIntensity;
    lighting.plateau = tuning::kNearPlateau;
    scene.System<engine::RenderSystem>().SetNearLighting(lighting);
}

}  // namespace game
