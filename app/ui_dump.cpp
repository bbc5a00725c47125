/*
 * Turns the scene's widgets into the four JSON objects of the interface dump and moves a slider
 * named by a dump path. DumpUi and SetSlider both walk the widgets through ForEachWidget and build
 * keys with UniqueNames, so a key printed by one finds the same control in the other. That holds
 * only while both count the same widget kinds in the same order: buttons and sliders share one set
 * of names.
 */
#include "app/ui_dump.h"

#include <charconv>
#include <string>
#include <string_view>

#include "app/dump_fields.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"

namespace app {

void DumpUi(engine::Scene& scene, nlohmann::json& out) {
    nlohmann::json screens = nlohmann::json::object();
    nlohmann::json children = nlohmann::json::object();
    nlohmann::json controls = nlohmann::json::object();
    nlohmann::json labels = nlohmann::json::object();
    // Names repeat ("Text" under many buttons): later ones get "~2", "~3"... in scene order.
    UniqueNames screenNames, controlNames, labelNames;
    scene.System<engine::UiSystem>().ForEachWidget(
        [&](engine::GameObject& object, engine::WidgetKind kind) {
            const std::string& name = object.name();
            bool shown = object.activeInHierarchy();
            switch (kind) {
                case engine::WidgetKind::kPanel: {
                    // The same key serves screens and screenChildren, so a second panel of the
                    // same name keeps its own child list.
                    const std::string key = screenNames.Next(name);
                    screens[key] = shown;
                    // In drawing order: a later child is drawn over an earlier one.
                    nlohmann::json order = nlohmann::json::array();
                    for (const engine::GameObject* child : object.transform().children())
                        order.push_back(child->name());
                    // A panel without children gets no entry in screenChildren, rather than an
                    // empty list.
                    if (!order.empty()) children[key] = std::move(order);
                    break;
                }
                case engine::WidgetKind::kButton: {
                    auto* button = object.GetComponent<engine::Button>();
                    // A widget reported as a button but lacking the Button component is still
                    // listed, with enabled false; leaving it out would shift the "~2" numbering
                    // that SetSlider repeats.
                    controls[controlNames.Next(name)] = {
                        {"shown", shown}, {"enabled", button && button->interactable}};
                    break;
                }
                case engine::WidgetKind::kSlider: {
                    auto* slider = object.GetComponent<engine::Slider>();
                    controls[controlNames.Next(name)] = {
                        {"shown", shown},
                        {"value", Number(slider ? static_cast<float>(slider->value) : 0.0f)}};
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
    out["screenChildren"] = std::move(children);
    out["controls"] = std::move(controls);
    out["labels"] = std::move(labels);
}

bool SetSlider(engine::Scene& scene, const std::string& path, const std::string& value,
               std::string& error) {
    constexpr std::string_view kEnd = ".value";
    // The path must have the form controls.NAME.value. sizeof("controls") is 9 because it counts
    // the closing zero, which is also the length of "controls." with its dot:
    // "controls.Volume.value" loses 6 characters at the end, then 9 at the front, leaving
    // "Volume".
    const std::string name = path.substr(0, path.size() - kEnd.size()).substr(sizeof("controls"));
    engine::Slider* found = nullptr;
    UniqueNames names;
    scene.System<engine::UiSystem>().ForEachWidget(
        [&](engine::GameObject& object, engine::WidgetKind kind) {
            if (kind != engine::WidgetKind::kButton && kind != engine::WidgetKind::kSlider) return;
            // Buttons take a name here too, although they cannot match. With a button and a slider
            // both called "Music", the slider's key is "Music~2", as in the dump.
            const std::string key = names.Next(object.name());
            if (kind == engine::WidgetKind::kSlider && NameMatches(key, name))
                found = object.GetComponent<engine::Slider>();
        });
    double number = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (!found) {
        error = "no slider named '" + name + "'";
        return false;
    }
    // The end check refuses trailing text such as "0.5x", and the negated range test also refuses
    // NaN, for which both comparisons are false.
    if (ec != std::errc() || end != value.data() + value.size() || !(number >= 0 && number <= 1)) {
        error = "'" + path + "' needs a number from 0 to 1, not '" + value + "'";
        return false;
    }
    // As a drag would leave it: the slider's listeners hear of the change.
    found->SetValue(static_cast<float>(number));
    return true;
}

}  // namespace app
