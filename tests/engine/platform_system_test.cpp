/*
 * Covers the platform layer: which web addresses may be opened, where the data folder lies and
 * when it is created, and how the Platform system passes its configuration on to preferences,
 * language and flags. The Platform tests build a scene with the standard systems, fetch the system
 * from it, and mostly configure it through one helper that redirects the data folder and records
 * web pages rather than opening them. The rules for addresses and data homes are also tested
 * directly, as tables, without a scene.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/platform.h"
#include "engine/platform/web_page.h"
#include "engine/standard_systems.h"

namespace fs = std::filesystem;
using engine::Platform;

namespace {

TEST(PlatformWebPage, OnlyHttpAndHttpsAddressesAreOpened) {
    // The scheme is matched without regard to case, and a single character is enough for a host.
    for (const char* url : {"https://www.instagram.com/lumivale", "http://example.com",
                            "HTTPS://Example.com/a?b=c&d=%20#top", "https://x"}) {
        EXPECT_TRUE(engine::IsWebAddress(url)) << url;
    }
    // Refused for different reasons: no host after the slashes, another scheme or none, a single
    // slash, something in front of the scheme, or a space or control character (including \x7f)
    // anywhere in the address.
    for (const char* url : {"", "https://", "http://", "https:///etc/passwd", "file:///etc/passwd",
                            "ftp://x.org", "javascript:alert(1)", "www.example.com", "mailto:a@b.c",
                            "httpx://a.b", "https:/a.b", " https://a.b", "https://a.b/c d",
                            "https://a.b/\n--x", "https://a.b/\x7f", "-https://a.b"}) {
        EXPECT_FALSE(engine::IsWebAddress(url)) << url;
    }
}

class PlatformSystem : public ::testing::Test {
  protected:
    void SetUp() override {
        static std::atomic<int> serial{0};
        // The folder is named but not created here, because several tests check who creates it and
        // when.
        folder_ = fs::temp_directory_path() / ("lumivale-platform-" + std::to_string(::getpid()) +
                                               "-" + std::to_string(serial++));
        // Lines are joined into one text, which is enough for tests that look for a path or an
        // address in it.
        previousSink_ = engine::SetLogSink(
            [this](engine::LogLevel, std::string_view line) { log_ += std::string(line) + "\n"; });
    }
    void TearDown() override {
        engine::SetLogSink(std::move(previousSink_));
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // Recording keeps a test run from starting a browser. The returned reference belongs to the
    // scene and is valid as long as the scene is.
    Platform& Configured(engine::Scene& scene, fs::path dataDir) {
        Platform& platform = scene.System<Platform>();
        platform.Configure({.dataDirOverride = dataDir.string(), .recordWebPagesOnly = true});
        return platform;
    }

    fs::path folder_;
    std::string log_;
    engine::LogSink previousSink_;
};

TEST_F(PlatformSystem, RecordsWebPagesInsteadOfOpeningThem) {
    engine::Scene scene{engine::AddStandardSystems};
    Platform& platform = Configured(scene, folder_);
    EXPECT_EQ(platform.lastOpenedPage(), "");
    platform.OpenWebPage("https://www.patreon.com/lumivale");
    EXPECT_EQ(platform.lastOpenedPage(), "https://www.patreon.com/lumivale");

    platform.OpenWebPage("file:///etc/passwd");
    // A refused address leaves the last page as it was; the log line is the sign that something
    // was turned down.
    EXPECT_EQ(platform.lastOpenedPage(), "https://www.patreon.com/lumivale");
    EXPECT_NE(log_.find("file:///etc/passwd"), std::string::npos) << log_;
}

TEST_F(PlatformSystem, PreferencesLiveInTheDataFolderCreatedOnFirstUse) {
    const fs::path dataDir = folder_ / "nested" / "data";
    {
        engine::Scene scene{engine::AddStandardSystems};
        Platform& platform = Configured(scene, dataDir);
        // Configuring alone does not touch the disk; the folder appears when dataFolder is first
        // asked for.
        EXPECT_FALSE(fs::exists(dataDir));
        EXPECT_EQ(platform.dataFolder(), dataDir.string());
        EXPECT_TRUE(fs::is_directory(dataDir));
        // The scene ends with this block, so the one built afterwards has to get the value from
        // the file.
        platform.preferences().SetInt("PlayAgain", 1);
    }
    EXPECT_TRUE(fs::exists(dataDir / "preferences.json"));

    engine::Scene scene{engine::AddStandardSystems};
    Platform& platform = Configured(scene, dataDir);
    EXPECT_EQ(platform.preferences().GetInt("PlayAgain"), 1);

    // A later folder takes over, and a reference taken earlier follows it.
    engine::PreferenceStore& preferences = platform.preferences();
    platform.Configure({.dataDirOverride = (folder_ / "other").string()});
    // The new folder has no preferences file yet, so values read from the first folder must be
    // dropped and not carried over.
    EXPECT_FALSE(preferences.HasKey("PlayAgain"));
    EXPECT_EQ(platform.dataFolder(), (folder_ / "other").string());
}

TEST_F(PlatformSystem, UncreatableDataFolderIsAnErrorAndPreferencesStayInMemory) {
    fs::create_directories(folder_);
    std::ofstream(folder_ / "file") << "x";
    // A path below a plain file can never become a folder, whatever rights the test runs with, so
    // the failure is dependable.
    const fs::path dataDir = folder_ / "file" / "data";

    std::string error;
    EXPECT_EQ(engine::ResolveDataFolder(dataDir.string(), &error), std::nullopt);
    EXPECT_NE(error.find(dataDir.string()), std::string::npos) << error;

    engine::Scene scene{engine::AddStandardSystems};
    Platform& platform = Configured(scene, dataDir);
    // The empty string is how the platform says that it has no data folder; the preferences then
    // work in memory.
    EXPECT_EQ(platform.dataFolder(), "");
    EXPECT_NE(log_.find(dataDir.string()), std::string::npos) << log_;
    platform.preferences().SetInt("PlayAgain", 1);
    EXPECT_EQ(platform.preferences().GetInt("PlayAgain"), 1);
}

TEST_F(PlatformSystem, DataFolderOverrideIsGivenWithoutTrailingSeparator) {
    // Both trailing slashes go, so callers can append "/name" without doubling the separator. The
    // folder is created by the same call.
    EXPECT_EQ(engine::ResolveDataFolder(folder_.string() + "/a//"), folder_.string() + "/a");
    EXPECT_TRUE(fs::is_directory(folder_ / "a"));
}

// The XDG rule: a data home that is empty or relative is no data home.
TEST(PlatformDataFolder, AnEmptyOrRelativeDataHomeIsIgnored) {
    // nullptr stands for a variable that is not set and "" for one that is set but empty; both
    // have to lead to the same result.
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<std::string> folder;
    };
    // For example "./data" is relative and ignored, so "/home/ana/" is used, and its trailing
    // slash must not appear twice in the result. When neither value is absolute there is no
    // folder.
    const Case cases[] = {
        {"/srv/data", "/home/ana", "/srv/data/Lumivale/Lumivale"},
        {"/srv/data/", "/home/ana", "/srv/data/Lumivale/Lumivale"},
        {nullptr, "/home/ana", "/home/ana/.local/share/Lumivale/Lumivale"},
        {"", "/home/ana", "/home/ana/.local/share/Lumivale/Lumivale"},
        {"data", "/home/ana", "/home/ana/.local/share/Lumivale/Lumivale"},
        {"./data", "/home/ana/", "/home/ana/.local/share/Lumivale/Lumivale"},
        {"", "", std::nullopt},
        {nullptr, "home/ana", std::nullopt},
        {nullptr, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") +
                     " HOME=" + (c.home ? c.home : "(unset)"));
        std::string error;
        EXPECT_EQ(engine::PerUserDataFolder(c.xdg, c.home, &error), c.folder);
        // There is an error text exactly when there is no folder.
        EXPECT_EQ(error.empty(), c.folder.has_value()) << error;
    }
}

TEST_F(PlatformSystem, TheGameFindsItsFolderUnderHomeWhenTheDataHomeIsEmpty) {
    const fs::path home = folder_ / "home";
    fs::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", "", 1);
    // With no override, the folder comes from the environment set just above, where the empty data
    // home must give way to HOME.
    const std::optional<std::string> folder = engine::ResolveDataFolder("");
    ::unsetenv("XDG_DATA_HOME");
    // The lines below dereference the optional, so the test has to stop here if it is empty.
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, (home / ".local/share/Lumivale/Lumivale").string());
    EXPECT_TRUE(fs::is_directory(*folder));
    // Made for its owner alone, as the system's own folders of this kind are.
    EXPECT_EQ(fs::status(*folder).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(PlatformSystem, FlagsAndLanguageFollowTheConfiguration) {
    engine::Scene scene{engine::AddStandardSystems};
    Platform& platform = scene.System<Platform>();
    // Before any configuration the platform counts as the editor; setting device below is what
    // turns that off.
    EXPECT_TRUE(platform.isEditor());
    EXPECT_FALSE(platform.quitRequested());
    // Quit only records the request: the process goes on, and the flag can be read afterwards.
    platform.Quit();
    EXPECT_TRUE(platform.quitRequested());

    platform.Configure({.languageOverride = "de", .device = true});
    EXPECT_FALSE(platform.isEditor());
    EXPECT_EQ(platform.deviceLanguage(), "de");
    // The scene hands out the same system each time, so a configuration made through one reference
    // is seen by later callers.
    EXPECT_EQ(&scene.System<Platform>(), &platform);
}

}  // namespace
