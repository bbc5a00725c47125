/*
 * Gathers the readability settings into one section from three sources: the render system's
 * lighting, the constants in game::tuning, and the UI system's panels and fonts. A single pass
 * over the UI elements fills the strip's shown flag, the modal panels and the label faces, so
 * these are stored only after the loop. Values are set key by key, so other keys already in the
 * section stay.
 */
#include "app/dump_look.h"

#include <filesystem>
#include <string>

#include "app/dump_fields.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/render_system.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_system.h"
#include "game/scene/look_tuning.h"

namespace app {
namespace {

using nlohmann::json;

json ColorJson(engine::Color c) {
    return {{"r", Number(c.r)}, {"g", Number(c.g)}, {"b", Number(c.b)}, {"a", Number(c.a)}};
}

// Named, not by path: the same on every machine that has the face.
std::string FaceName(const std::string& path, const char* fallback) {
    if (path.empty()) return fallback;
    // stem() drops the folders and the last extension: "fonts/Some-Bold.ttf" gives "Some-Bold".
    return std::filesystem::path(path).stem().string();
}

}  // namespace

void DumpLook(engine::Scene& scene, json& section) {
    namespace t = game::tuning;
    const auto& render = scene.System<engine::RenderSystem>();
    const engine::NearLighting& near = render.nearLighting();
    // contrastAim is a constant written here, and pools comes from the last frame; the rest are
    // the render system's current lighting values.
    section["lighting"] = {
        {"nearLighting", near.on},          {"farBelowOrder", near.farBelowOrder},
        {"skyGlow", Number(near.skyGlow)},  {"skyShade", Number(near.skyShade)},
        {"skyDusk", Number(near.skyDusk)},  {"fullAtIntensity", Number(near.fullAtIntensity)},
        {"plateau", Number(near.plateau)},  {"contrastAim", 3.0},
        {"pools", render.lastFrame().pools}};
    // "shown" starts false and stays so unless the loop below meets an active element named
    // "HudStrip".
    json strip = {{"height", Number(t::kHudStripHeight)},
                  {"color", ColorJson(t::kHudStripColor)},
                  {"line", Number(t::kHudStripLine)},
                  {"lineColor", ColorJson(t::kHudStripLineColor)},
                  {"shown", false}};
    auto& ui = scene.System<engine::UiSystem>();
    json modals = json::object();
    json faces = json::object();
    for (engine::Component* c : scene.ComponentsOfType(typeid(engine::UiElement))) {
        // The cast is unchecked: it relies on the type lookup returning nothing but UiElements.
        auto& element = static_cast<engine::UiElement&>(*c);
        engine::GameObject& object = element.gameObject();
        if (object.name() == "HudStrip") strip["shown"] = object.activeInHierarchy();
        // Panels are keyed by object name, so a second modal with the same name replaces the
        // first. A panel can be shown and still not be in view, when another modal covers it.
        if (element.modal())
            modals[object.name()] = {
                {"shown", object.activeInHierarchy()},
                {"inView", object.activeInHierarchy() && !ui.CoveredByModal(object)},
                {"dims", element.dimsBehind}};
        // Labels with neither flag are left out. When both are set, "lead" wins.
        if (auto* label = object.GetComponent<engine::Label>())
            if (label->display || label->leadsParent)
                faces[object.name()] = label->leadsParent ? "lead" : "display";
    }
    section["hudStrip"] = strip;
    // topModal() may give null, which is printed as a null "inView".
    engine::GameObject* top = ui.topModal();
    section["panels"] = {{"veil", ColorJson(ui.modalVeil())},
                         {"inView", top ? json(top->name()) : json(nullptr)},
                         {"modal", modals}};
    engine::FontLibrary& fonts = ui.fonts();
    // The second argument is the name printed when the library has no path for that face.
    section["fonts"] = {{"body", FaceName(fonts.regularPath(), "none")},
                        {"bold", FaceName(fonts.boldPath(), "DejaVuSans")},
                        {"display", FaceName(fonts.displayPath(), "DejaVuSans-Bold")},
                        {"labels", faces}};
    // These are the layout constants themselves, not positions measured from the objects on
    // screen.
    section["startScreen"] = {
        {"bestScoreY", Number(t::kBestScoreY)},    {"playY", Number(t::kPlayY)},
        {"rowY", Number(t::kStartRowY)},           {"rowStep", Number(t::kStartRowStep)},
        {"roundSide", Number(t::kStartRoundSide)}, {"exitPanelDrop", Number(t::kExitPanelDrop)}};
}

}  // namespace app
