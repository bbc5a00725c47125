#include "app/ui_dump.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"

namespace app {
namespace {

// Names repeat ("Text" under many buttons); later ones get "#2", "#3"... in scene order.
std::string UniqueKey(const nlohmann::json& section, const std::string& name) {
    if (!section.contains(name)) return name;
    for (int n = 2;; ++n) {
        std::string key = name + "#" + std::to_string(n);
        if (!section.contains(key)) return key;
    }
}

}  // namespace

void DumpUi(engine::Scene& scene, nlohmann::json& out) {
    nlohmann::json screens = nlohmann::json::object();
    nlohmann::json controls = nlohmann::json::object();
    nlohmann::json labels = nlohmann::json::object();
    scene.System<engine::UiSystem>().ForEachWidget([&](engine::GameObject& object,
                                                       engine::WidgetKind kind) {
        const std::string& name = object.name();
        bool shown = object.activeInHierarchy();
        switch (kind) {
            case engine::WidgetKind::kPanel:
                screens[UniqueKey(screens, name)] = shown;
                break;
            case engine::WidgetKind::kButton: {
                auto* button = object.GetComponent<engine::Button>();
                controls[UniqueKey(controls, name)] = {{"shown", shown},
                                                       {"enabled", button && button->interactable}};
                break;
            }
            case engine::WidgetKind::kSlider: {
                auto* slider = object.GetComponent<engine::Slider>();
                controls[UniqueKey(controls, name)] = {
                    {"shown", shown}, {"value", slider ? static_cast<float>(slider->value) : 0.0f}};
                break;
            }
            case engine::WidgetKind::kLabel:
            case engine::WidgetKind::kWorldText:
                if (auto* label = object.GetComponent<engine::Label>())
                    labels[UniqueKey(labels, name)] = label->text;
                break;
            default:
                break;
        }
    });
    out["screens"] = std::move(screens);
    out["controls"] = std::move(controls);
    out["labels"] = std::move(labels);
}

}  // namespace app
