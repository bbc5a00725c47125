#include "app/dump_replay.h"

#include "app/dump_fields.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/platform.h"
#include "engine/render/sprite_renderer.h"
#include "game/replay/ghost.h"
#include "game/replay/replay_desk.h"
#include "game/replay/replay_tuning.h"

namespace app {
namespace {

const char* ModeName(game::ReplayDesk::Mode mode) {
    switch (mode) {
        case game::ReplayDesk::Mode::kDaily:
            return "daily";
        case game::ReplayDesk::Mode::kWatching:
            return "watching";
        case game::ReplayDesk::Mode::kFree:
            break;
    }
    return "free";
}

nlohmann::json Line(const game::RunLine& line) {
    return {{"number", line.number}, {"score", line.score},   {"stars", line.stars},
            {"money", line.money},   {"frames", line.frames}, {"revived", line.revived},
            {"cape", line.cape}};
}

nlohmann::json Kept(const game::RunRecording* run) {
    if (!run) return nullptr;
    return {{"score", run->score},
            {"seed", run->seed},
            {"frames", run->frames},
            {"runFrames", run->runFrames()},
            {"ghostPoints", run->ghost.size()},
            {"daily", run->daily}};
}

}  // namespace

void DumpReplay(engine::Scene& scene, nlohmann::json& out) {
    auto* desk = scene.FindSystem<game::ReplayDesk>();
    if (!desk) return;
    const game::RunRecording& now = desk->current();
    nlohmann::json section;
    section["mode"] = ModeName(desk->mode());
    section["frame"] = desk->frame();
    section["runStart"] = desk->runStart();
    section["recording"] = {
        {"active", desk->recording()},
        {"seed", now.seed},
        {"frames", desk->recording() ? desk->frame() + 1 : 0},
        {"events", desk->recording() ? desk->eventCount() : 0},
        {"bytes", desk->recording() ? desk->recordedBytes() : 0},
        {"ghostPoints", now.ghost.size()},
        {"ghostStride", now.ghostStride > 0 ? now.ghostStride : game::tuning::kGhostStride}};
    section["lastRun"] = desk->lastRun() ? Kept(&*desk->lastRun()) : nullptr;
    if (desk->lastRun()) section["lastRun"]["bytes"] = desk->lastRunBytes();
    nlohmann::json ghost = {{"enabled", desk->ghostEnabled()},
                            {"run", Kept(desk->ghostRun())},
                            {"shown", false},
                            {"position", nullptr},
                            {"height", nullptr}};
    if (auto* figure = scene.FindObjectOfType<game::Ghost>()) {
        auto* look = figure->GetComponent<engine::SpriteRenderer>();
        if (look && look->enabled) {
            engine::Vec3 p = figure->transform().position();
            ghost["shown"] = true;
            ghost["position"] = {{"x", Number(p.x)}, {"y", Number(p.y)}};
            ghost["height"] = figure->height();
        }
    }
    section["ghost"] = std::move(ghost);
    section["daily"] = {{"date", desk->dailyDate()},
                        {"seed", desk->dailySeed()},
                        {"best", desk->dailyBest()},
                        {"active", desk->mode() == game::ReplayDesk::Mode::kDaily}};
    nlohmann::json watch = nullptr;
    if (desk->mode() == game::ReplayDesk::Mode::kWatching) {
        watch = {{"finished", desk->watchFinished()},
                 {"matched", desk->watchMatched()},
                 {"verdict", desk->verdict()},
                 {"divergedAt", desk->divergedAt()}};
        if (desk->watchFinished()) watch["line"] = Line(desk->watchLine());
    }
    section["watch"] = std::move(watch);
    out["replay"] = std::move(section);
}

}  // namespace app
