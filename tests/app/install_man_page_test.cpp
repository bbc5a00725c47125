#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/command_line.h"

namespace {

// The options a text names: "--word" in the help, "\-\-word" (roff's escaped dashes) in
// the manual page.
std::set<std::string> OptionsIn(const std::string& text) {
    std::string plain = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    std::set<std::string> found;
    static const std::regex option(R"((^|[^-\w])(--[a-z][a-z-]*))");
    for (auto it = std::sregex_iterator(plain.begin(), plain.end(), option);
         it != std::sregex_iterator(); ++it)
        found.insert((*it)[2]);
    return found;
}

std::set<std::string> ListedOptions(const std::string& roff) {
    // Only the .TP entries of OPTIONS count; the prose may mention an option in passing.
    std::set<std::string> listed;
    std::istringstream lines(roff);
    std::string line;
    bool entry = false;
    while (std::getline(lines, line)) {
        if (entry && line.starts_with(".B")) {
            std::set<std::string> here = OptionsIn(line);
            listed.insert(here.begin(), here.end());
        }
        entry = line == ".TP";
    }
    return listed;
}

TEST(InstallManPage, ListsExactlyTheOptionsOfHelp) {
    std::ifstream file(std::string(LUMIVALE_SOURCE_DIR) + "/packaging/lumivale.6.in");
    ASSERT_TRUE(file) << "no manual page";
    std::stringstream roff;
    roff << file.rdbuf();
    std::set<std::string> help = OptionsIn(app::HelpText());
    ASSERT_GT(help.size(), 10u);
    EXPECT_EQ(ListedOptions(roff.str()), help);
}

TEST(InstallManPage, EveryHelpOptionIsAccepted) {
    // A help line for an option the parser refuses would put a lie in the manual too.
    for (const std::string& option : OptionsIn(app::HelpText())) {
        std::vector<std::string> args{option};
        app::ParseResult parsed = app::ParseCommandLine(args);
        if (!parsed.options) {
            EXPECT_EQ(parsed.error.find("unknown option"), std::string::npos) << option;
        }
    }
}

}  // namespace
