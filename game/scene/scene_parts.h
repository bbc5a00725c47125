#pragma once

namespace engine {
class Button;
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class GenericSave;
class MenuManager;
class PlayerController;
class Shadow;

// What the builders of the game scene hand each other while they put it together.
struct SceneParts {
    engine::GameObject* camera = nullptr;
    // The camera's children, in their order: the sky, the snow, the foreground and (the
    // fourth) the backdrop holder.
    engine::GameObject* sky = nullptr;
    engine::GameObject* snow = nullptr;
    engine::GameObject* backdrop = nullptr;
    // The opening marks of the question labels, shown only in Spanish.
    engine::GameObject* continueMark = nullptr;
    engine::GameObject* leaveQuestionMark = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* shadow = nullptr;
    engine::GameObject* menu = nullptr;
    engine::GameObject* plat1 = nullptr;
    engine::GameObject* plat2 = nullptr;
    PlayerController* playerController = nullptr;
    MenuManager* menuManager = nullptr;
    // The save beside the menu, handed each part of the scene whose state it keeps.
    GenericSave* save = nullptr;
    Shadow* shadowComponent = nullptr;
    // The star shop's free-stars control, wired to the advertisements.
    engine::Button* freeStars = nullptr;
};

// The world: camera and backdrop, the character, the platform column and its templates,
// the Shadow, the fixed scenery.
void BuildWorld(engine::Scene& scene, SceneParts& parts);
// The screens: run screen, pause panel, death screens, the black fade.
void BuildScreens(engine::Scene& scene, SceneParts& parts);

}  // namespace game
