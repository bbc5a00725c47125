#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The per-user folder for the save file and the preferences: <data home>/Lumivale/Lumivale,
// or `override` (from --data-dir) in its place. The folder is created when missing (the
// per-user one readable by its owner only). Returned without a trailing separator; nullopt
// with a reason in `error` when it cannot be made. A folder that exists but cannot be
// written is still returned: what it holds is read, and the writers say for themselves that
// they cannot save.
std::optional<std::string> ResolveDataFolder(std::string_view override,
                                             std::string* error = nullptr);

// Where the per-user folder is, from the values of XDG_DATA_HOME and HOME (null when
// unset). The XDG rule: a data home that is empty or relative is ignored, and
// $HOME/.local/share stands in for it.
std::optional<std::string> PerUserDataFolder(const char* xdgDataHome, const char* home,
                                             std::string* error = nullptr);

}  // namespace engine
