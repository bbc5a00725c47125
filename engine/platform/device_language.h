#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Looks up one environment variable; nullopt when it is not set.
using EnvironmentGetter = std::function<std::optional<std::string>(const char* name)>;

// The language part of a locale name or language code ("es_ES.UTF-8" and "ES" give "es",
// "de_DE@euro" gives "de"), or an empty string when it names no two-letter language ("C",
// "POSIX", "", "fil_PH").
std::string LanguageOfLocale(std::string_view locale);

// The device language as a two-letter lower-case code. A usable `override` (from --lang)
// wins. Otherwise the first entry of LANGUAGE, then the locale the C library would use for
// messages: the first set one of LC_ALL, LC_MESSAGES and LANG. A locale that names no
// language ("C", "POSIX") gives "en", as do empty and unset variables.
std::string DeviceLanguage(const EnvironmentGetter& environment, std::string_view override = {});

// The same, read from the process environment.
std::string DeviceLanguage(std::string_view override = {});

}  // namespace engine
