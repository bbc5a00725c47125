/*
 * Picks a language code by trying sources in order of priority, each parsed by LanguageOfLocale,
 * where an empty result means that no language was named. An unusable override or LANGUAGE falls
 * through to the next source, but the first non-empty locale variable settles the answer. The
 * environment comes in as a function, so the choice can run on supplied values.
 */
#include "engine/platform/device_language.h"

#include <cstdlib>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr std::string_view kFallback = "en";

// Plain range checks keep the result independent of the C library's current locale.
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char ToLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The result is a view into the caller's text, which must outlive it. "::de:fr" gives "de", and
// "C:de" gives "C", as later entries are not tried.
std::string_view FirstEntry(std::string_view list) {
    // LANGUAGE is a colon-separated priority list; empty entries are skipped as gettext does.
    while (!list.empty()) {
        size_t colon = list.find(':');
        std::string_view entry = list.substr(0, colon);
        if (!entry.empty()) return entry;
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
    return {};
}

}  // namespace

std::string LanguageOfLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier], or a BCP 47 tag such as "de-AT".
    size_t end = locale.find_first_of("_.@-");
    // Without a separator, end is npos and the whole text is taken. "pt_BR.UTF-8" is cut to "pt";
    // "C.UTF-8" is cut to "C" and fails the length test.
    std::string_view language = locale.substr(0, end);
    if (language.size() != 2 || !IsAsciiLetter(language[0]) || !IsAsciiLetter(language[1]))
        return {};
    return {ToLower(language[0]), ToLower(language[1])};
}

std::string DeviceLanguage(const EnvironmentGetter& environment, std::string_view override) {
    if (!override.empty()) {
        std::string code = LanguageOfLocale(override);
        if (!code.empty()) return code;
        LogWarning("--lang " + std::string(override) +
                   " is not a two-letter language code; using the device language");
    }
    // An empty getter makes each variable read as unset, which ends in the fallback.
    auto get = [&](const char* name) -> std::string {
        return environment ? environment(name).value_or("") : "";
    };

    std::string list = get("LANGUAGE");
    std::string code = LanguageOfLocale(FirstEntry(list));
    if (!code.empty()) return code;

    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string locale = get(name);
        // Set but empty counts as unset: with LC_ALL="" and LANG="de_DE", the loop goes on and
        // gives "de".
        if (locale.empty()) continue;
        // The first set variable is the locale in force, even when it names no language:
        // LC_ALL=C means untranslated text whatever LANG says.
        code = LanguageOfLocale(locale);
        return code.empty() ? std::string(kFallback) : code;
    }
    return std::string(kFallback);
}

std::string DeviceLanguage(std::string_view override) {
    return DeviceLanguage(
        [](const char* name) -> std::optional<std::string> {
            const char* value = std::getenv(name);
            if (!value) return std::nullopt;
            return std::string(value);
        },
        override);
}

}  // namespace engine
