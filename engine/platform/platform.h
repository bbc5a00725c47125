#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/scene_system.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/write_failure_log.h"

namespace engine {

class Scene;

// What the game asks of the device: where its files live, its integer preferences, the
// device language, opening the studio's web pages, quitting, and whether it runs in the
// editor (the desktop build) or on a device.
class Platform : public SceneSystem {
  public:
    struct Config {
        std::string dataDirOverride{};   // --data-dir
        std::string languageOverride{};  // --lang
        bool device = false;
        // The headless driver records the address instead of starting a browser.
        bool recordWebPagesOnly = false;
    };

    explicit Platform(Scene& scene);

    // A new data folder takes effect at once: the preferences are read again from there.
    void Configure(const Config& config);
    const Config& config() const { return config_; }

    // Resolved and created on first use. Empty (after an error on the log) when the folder
    // cannot be made; the preferences then live in memory only.
    const std::string& dataFolder();
    PreferenceStore& preferences();
    // Whether this game may write the files it keeps in the data folder: only the game that
    // holds the folder's lock does. Asked of the lock once per folder; a refusal (another
    // game holds it, or no lock can be taken there) is said once, and nothing is written.
    bool mayWrite();
    WriteFailureLog& writeFailures() { return writeFailures_; }

    std::string deviceLanguage() const;
    bool isEditor() const { return !config_.device; }

    void OpenWebPage(std::string_view url);
    // The last address that was opened (or recorded); refused addresses do not count.
    const std::string& lastOpenedPage() const { return lastOpenedPage_; }

    // Only asks: the app loop ends when it sees the flag.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    void FixedStep(float dt) override;

  private:
    PreferenceStore MakePreferences();

    Config config_;
    std::optional<std::string> dataFolder_;
    std::optional<bool> mayWrite_;
    WriteFailureLog writeFailures_;
    std::optional<PreferenceStore> preferences_;
    std::string lastOpenedPage_;
    bool quitRequested_ = false;
};

}  // namespace engine
