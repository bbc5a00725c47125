/*
 * Assembles the game scene by passing one SceneParts through the builders in turn, each able to
 * use what earlier ones recorded; it is local, so it ends with the build.
 */
#include "game/scene/game_scene.h"

#include "game/scene/feedback_builder.h"
#include "game/scene/games_views_builder.h"
#include "game/scene/look_builder.h"
#include "game/scene/scene_parts.h"
#include "game/scene/services_builder.h"
#include "game/scene/shop_builder.h"
#include "game/scene/sound_builder.h"

namespace game {

void BuildGameScene(engine::Scene& scene) {
    SceneParts parts;
    BuildWorld(scene, parts);
    BuildScreens(scene, parts);
    BuildShop(scene, parts);
    BuildServices(scene, parts);
    BuildSounds(scene, parts);
    BuildFeedback(scene, parts);
    BuildGamesViews(scene);
    // Runs last because it looks up labels and panels across the scene by type and name; those
    // added afterwards would miss their styling.
    FinishLook(scene, parts);
}

}  // namespace game
