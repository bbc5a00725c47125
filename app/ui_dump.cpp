#include "app/ui_dump.h"

#include <string>

#include "app/dump_fields.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"

namespace app {

void DumpUi(engine::Scene& scene, nlohmann::json& out) {
    nlohmann::json screens = nlohmann::json::object();
    nlohmann::json controls = nlohmann::json::object();
    nlohmann::json labels = nlohmann::json::object();
    // Names repeat ("Text" under many buttons): later ones get "~2", "~3"... in scene order.
    UniqueNames screenNames, controlNames, labelNames;
    scene.System<engine::UiSystem>().ForEachWidget([&](engine::GameObject& object,
                                                       engine::WidgetKind kind) {
        const std::string& name = object.name();
        bool shown = object.activeInHierarchy();
        switch (kind) {
            case engine::WidgetKind::kPanel:
                screens[screenNames.Next(name)] = shown;
                break;
            case engine::WidgetKind::kButton: {
                auto* button = object.GetComponent<engine::Button>();
                controls[controlNames.Next(name)] = {{"shown", shown},
                                                     {"enabled", button && button->interactable}};
                break;
            }
            case engine::WidgetKind::kSlider: {
                auto* slider = object.GetComponent<engine::Slider>();
                controls[controlNames.Next(name)] = {
                    {"shown", shown}, {"value", slider ? static_cast<float>(slider->value) : 0.0f}};
                break;
            }
            case engine::WidgetKind::kLabel:
            case engine::WidgetKind::kWorldText:
                if (auto* label = object.GetComponent<engine::Label>())
                    labels[labelNames.Next(name)] = label->text;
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
