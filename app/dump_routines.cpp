#include "app/dump_routines.h"

#include <string_view>

#include "app/dump_fields.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace app {
namespace {

// "engine::Routine game::Shadow::Fade()" -> "Shadow::Fade": the class and the function.
std::string_view ShortName(std::string_view full) {
    if (size_t open = full.find('('); open != std::string_view::npos) full = full.substr(0, open);
    if (size_t space = full.rfind(' '); space != std::string_view::npos)
        full.remove_prefix(space + 1);
    for (std::string_view space : {"game::", "engine::", "app::"})
        if (full.starts_with(space)) full.remove_prefix(space.size());
    return full;
}

}  // namespace

void DumpRoutines(engine::Scene& scene, nlohmann::json& section) {
    using Kind = engine::RoutineWait::Kind;
    section = nlohmann::json::array();
    scene.ForEachRoutine([&](const engine::ObjectRef& owner, const engine::RoutineWait& wait,
                             const char* name, int64_t lastFrame) {
        nlohmann::json r = {{"name", std::string(ShortName(name))},
                            {"owner", owner ? nlohmann::json(owner->name()) : nullptr}};
        switch (wait.kind) {
            case Kind::kFrame:
            case Kind::kNone:
                r["waits"] = "frame";
                r["frame"] = lastFrame + 1;
                break;
            case Kind::kSeconds:
                r["waits"] = "seconds";
                r["seconds"] = Number(wait.seconds);
                r["until"] = Number(wait.resumeAt);
                break;
            case Kind::kUntil:
                r["waits"] = "until";
                break;
        }
        section.push_back(std::move(r));
    });
}

}  // namespace app
