#include "game/menus/comfort_options.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/render/animator.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/common/access_preferences.h"
#include "game/common/comfort.h"
#include "game/localisation/traductions.h"
#include "game/scene/comfort_tuning.h"
#include "game/scene/scene_assets.h"
#include "game/world/contrast_rim.h"

namespace game {
namespace {

using engine::KeyAction;
using engine::KeyMap;

void SetText(const LabelRef& label, std::string_view text) {
    if (label && label->text != text) label->text = std::string(text);
}

// The caption a player reads for an action, in the current language.
std::string_view ActionCaption(const Traductions* texts, int action) {
    if (!texts) return engine::KeyActionName(static_cast<KeyAction>(action));
    const std::array<const LabelRef*, engine::kKeyActionCount> captions{
        &texts->saltar, &texts->izquierda, &texts->derecha, &texts->pausa};
    const LabelRef& label = *captions[static_cast<size_t>(action)];
    return label ? std::string_view(label->text)
                 : engine::KeyActionName(static_cast<KeyAction>(action));
}

}  // namespace

void ComfortOptions::Awake() {
    // Once per app run: a scene reload keeps what the player set (and says nothing twice
    // about a broken entry).
    auto& input = scene().System<engine::Input>();
    if (input.keyMapSet()) return;
    engine::PreferenceStore& preferences = scene().System<engine::Platform>().preferences();
    input.SetKeyMap(LoadKeyMap(preferences));
    ComfortSettings() = LoadComfort(preferences);
}

void ComfortOptions::Start() {
    ApplyComfort();
}

void ComfortOptions::Open() {
    if (!panel) return;
    note = Note::kNone;
    panel->SetActive(true);
    RefreshTexts();
}

void ComfortOptions::Close() {
    if (capturing >= 0) {
        scene().System<engine::Input>().EndKeyCapture();
        capturing = -1;
    }
    if (panel) panel->SetActive(false);
}

void ComfortOptions::CaptureKey(int action) {
    if (action < 0 || action >= engine::kKeyActionCount) return;
    capturing = action;
    note = Note::kNone;
    scene().System<engine::Input>().BeginKeyCapture();
    RefreshTexts();
}

void ComfortOptions::ResetKeys() {
    auto& input = scene().System<engine::Input>();
    if (capturing >= 0) input.EndKeyCapture();
    capturing = -1;
    input.SetKeyMap(KeyMap::Defaults());
    SaveKeyMap(scene().System<engine::Platform>().preferences(), input.keyMap());
    note = Note::kNone;
    RefreshTexts();
}

void ComfortOptions::ToggleReducedMotion() {
    ComfortSettings().reducedMotion = !ComfortSettings().reducedMotion;
    SaveComfort(scene().System<engine::Platform>().preferences(), ComfortSettings());
    ApplyComfort();
    RefreshTexts();
}

void ComfortOptions::ToggleHighContrast() {
    ComfortSettings().highContrast = !ComfortSettings().highContrast;
    SaveComfort(scene().System<engine::Platform>().preferences(), ComfortSettings());
    ApplyComfort();
    RefreshTexts();
}

void ComfortOptions::Update() {
    if (capturing >= 0) FinishCapture();
    if (ComfortSettings().highContrast) RimPlatforms();
}

void ComfortOptions::FinishCapture() {
    auto& input = scene().System<engine::Input>();
    const engine::Input::Capture state = input.capture();
    if (state == engine::Input::Capture::kWaiting) return;
    const int action = capturing;
    capturing = -1;
    note = Note::kNone;
    if (state == engine::Input::Capture::kTaken) {
        KeyMap map = input.keyMap();
        const std::optional<KeyAction> loser =
            map.Bind(static_cast<KeyAction>(action), input.capturedKey());
        note = loser ? Note::kCleared : Note::kNone;
        clearedAction = loser ? static_cast<int>(*loser) : -1;
        input.SetKeyMap(map);
        SaveKeyMap(scene().System<engine::Platform>().preferences(), map);
    }
    input.EndKeyCapture();
    RefreshTexts();
}

void ComfortOptions::ApplyComfort() {
    // The glow curves of the thunder jump and the journey boost pulse the character's whole
    // brightness, as do the leaves' shimmer: the flashes a player asking for calm means.
    const bool glow = !ComfortSettings().reducedMotion;
    for (engine::Component* c : scene().ComponentsOfType(typeid(engine::Animator)))
        static_cast<engine::Animator*>(c)->glowEnabled = glow;
    for (const ImageRef& plate : hudPlates)
        if (plate) plate->enabled = ComfortSettings().highContrast;
}

void ComfortOptions::RimPlatforms() {
    if (!rimSprite) return;
    // A platform gets its rim the first frame it is seen; platforms come a few a second,
    // and a rim goes with its platform.
    const std::vector<engine::GameObject*>& platforms = scene().FindAllWithTag("Terrain");
    for (size_t i = 0; i < platforms.size(); ++i) {
        engine::GameObject& platform = *platforms[i];
        // The rim is drawn for the column's platforms; the wide starting ledges are plain
        // to see and shaped otherwise.
        const auto* rock = platform.GetComponent<engine::SpriteRenderer>();
        if (!rock || !rock->sprite || std::fabs(rock->sprite->size.x - rimSprite->size.x) > 0.01f ||
            std::fabs(rock->sprite->size.y - rimSprite->size.y) > 0.01f)
            continue;
        if (platform.GetComponentInChildren<ContrastRim>()) continue;
        engine::GameObject& rim = scene().Create("Contrast Rim", &platform);
        auto& look = rim.AddComponent<engine::SpriteRenderer>(rimSprite);
        look.color = tuning::kContrastRim;
        look.sortingOrder = layer::kPlatform + 1;
        rim.AddComponent<ContrastRim>();
    }
}

void ComfortOptions::RefreshTexts() {
    const auto* texts = scene().FindObjectOfType<Traductions>();
    const KeyMap& map = scene().System<engine::Input>().keyMap();
    for (KeyAction action : engine::kKeyActions) {
        const auto index = static_cast<size_t>(action);
        SetText(keyLabels[index], static_cast<int>(index) == capturing
                                      ? std::string_view("...")
                                      : KeyMap::KeyName(map.key(action)));
    }
    auto onOff = [texts](bool on) -> std::string_view {
        if (!texts) return on ? "On" : "Off";
        return on ? texts->activado : texts->desactivado;
    };
    SetText(reducedMotionValue, onOff(ComfortSettings().reducedMotion));
    SetText(highContrastValue, onOff(ComfortSettings().highContrast));
    std::string message;
    if (capturing >= 0)
        message = texts ? texts->pulsaTecla : "Press a key (Escape cancels)";
    else if (note == Note::kCleared)
        message = (texts ? texts->teclaQuitada : std::string("Now without a key: ")) +
                  std::string(ActionCaption(texts, clearedAction));
    SetText(prompt, message);
}

}  // namespace game
