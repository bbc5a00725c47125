#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The per-user folder for the save file and the preferences: SDL's preference path for
// the studio and game, or `override` (from --data-dir) in its place. The folder is created
// when missing. Returned without a trailing separator; nullopt with a reason in `error`
// when it cannot be made. A folder that exists but cannot be written is still returned:
// what it holds is read, and the writers say for themselves that they cannot save.
std::optional<std::string> ResolveDataFolder(std::string_view override,
                                             std::string* error = nullptr);

}  // namespace engine
