#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/core/scene_system.h"

namespace engine {
class Scene;
}

namespace game {

// What this session did with one save file.
struct SaveRecord {
    int saves = 0;
    bool toldReadOnly = false;
    // The last save that could not reach a read-only folder: the scene reload after a run
    // reads it in place of the file, so the session plays on with its progress.
    std::string unsaved;
};

// Each scene load makes a new GenericSave, but the count of saves and the word that nothing
// can be saved belong to the whole session: the scene's life, which reloads do not end. A
// second scene (another game in the same process) has a session of its own.
class SaveSession : public engine::SceneSystem {
  public:
    explicit SaveSession(engine::Scene& /*scene*/) {}
    SaveRecord& Of(const std::filesystem::path& path) { return records_[path.string()]; }

  private:
    std::map<std::string, SaveRecord, std::less<>> records_;
};

}  // namespace game
