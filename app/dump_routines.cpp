#include "app/dump_routines.h"

#include "app/dump_fields.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace app {

void DumpRoutines(engine::Scene& scene, nlohmann::json& section) {
    using Kind = engine::RoutineWait::Kind;
    section = nlohmann::json::array();
    scene.ForEachRoutine([&](const engine::ObjectRef& owner, const engine::RoutineWait& wait,
                             const char* name, int64_t lastFrame) {
        nlohmann::json r = {{"name", name},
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
