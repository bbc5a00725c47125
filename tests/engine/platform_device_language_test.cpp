/*
 * Checks how DeviceLanguage picks a two-letter code from an override string and locale variables.
 * Both tests pass the variables in through a lookup callback, so the expected results don't depend
 * on the locale of the machine running them. The first test walks a table of rows, while the
 * second captures log output to see which overrides draw a message.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/device_language.h"

namespace {

struct LanguageCase {
    const char* what;
    std::map<std::string, std::string> environment;
    std::string override;
    std::string expected;
};

TEST(PlatformDeviceLanguage, FromTheLocaleEnvironment) {
    const LanguageCase cases[] = {
        {"nothing set", {}, "", "en"},
        {"LANG with codeset", {{"LANG", "es_ES.UTF-8"}}, "", "es"},
        {"LANG with modifier", {{"LANG", "de_DE@euro"}}, "", "de"},
        {"bare language", {{"LANG", "de"}}, "", "de"},
        {"upper case", {{"LANG", "ES_es"}}, "", "es"},
        {"C locale", {{"LANG", "C"}}, "", "en"},
        {"C.UTF-8 locale", {{"LANG", "C.UTF-8"}}, "", "en"},
        {"POSIX locale", {{"LANG", "POSIX"}}, "", "en"},
        {"empty LANG", {{"LANG", ""}}, "", "en"},
        {"three-letter language", {{"LANG", "fil_PH.UTF-8"}}, "", "en"},
        {"LANGUAGE first entry wins", {{"LANGUAGE", "de:es"}, {"LANG", "es_ES.UTF-8"}}, "", "de"},
        {"LANGUAGE empty entries skipped", {{"LANGUAGE", "::es_MX:de"}}, "", "es"},
        {"LANGUAGE naming no language", {{"LANGUAGE", "C"}, {"LANG", "de_DE"}}, "", "de"},
        {"LC_ALL before LANG", {{"LC_ALL", "es_MX.UTF-8"}, {"LANG", "de_DE"}}, "", "es"},
        {"LC_ALL=C is in force", {{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, "", "en"},
        {"empty LC_ALL is unset",
         {{"LC_ALL", ""}, {"LC_MESSAGES", "de_AT.UTF-8"}, {"LANG", "es_ES"}},
         "",
         "de"},
        {"LC_MESSAGES before LANG", {{"LC_MESSAGES", "es"}, {"LANG", "de"}}, "", "es"},
        {"override wins", {{"LANGUAGE", "de"}, {"LANG", "de_DE"}}, "es", "es"},
        {"override normalised", {{"LANG", "es_ES"}}, "DE_at", "de"},
        {"unusable override ignored", {{"LANG", "es_ES.UTF-8"}}, "Spanish", "es"},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A name missing from the row's map comes back as nullopt (unset), while one that is
        // present comes back as stored, even when blank, so rows can tell the two apart.
        auto environment = [&](const char* name) -> std::optional<std::string> {
            auto it = c.environment.find(name);
            if (it == c.environment.end()) return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(engine::DeviceLanguage(environment, c.override), c.expected);
    }
}

TEST(PlatformDeviceLanguage, UnusableOverrideIsLogged) {
    std::string logged;
    // The sink writes into the local string by reference, so the previous sink must be put back
    // before this test returns. The checks in between are EXPECT, not ASSERT, so a failure still
    // reaches that line.
    auto previous = engine::SetLogSink(
        [&](engine::LogLevel, std::string_view line) { logged += std::string(line); });
    auto environment = [](const char*) -> std::optional<std::string> { return std::nullopt; };
    // No variable is set here, so "pt" can only come from the override, with its region dropped.
    EXPECT_EQ(engine::DeviceLanguage(environment, "pt-BR"), "pt");
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(engine::DeviceLanguage(environment, "Deutsch"), "en");
    engine::SetLogSink(std::move(previous));
    EXPECT_NE(logged.find("Deutsch"), std::string::npos) << logged;
}

}  // namespace
