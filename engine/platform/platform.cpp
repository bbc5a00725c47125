#include "engine/platform/platform.h"

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/data_folder_lock.h"
#include "engine/platform/device_language.h"
#include "engine/platform/web_page.h"

namespace engine {

// The scene is not needed: the platform's state belongs to the app, not to a scene load.
Platform::Platform(Scene& /*scene*/) {}

void Platform::Configure(const Config& config) {
    const bool folderChanged = config.dataDirOverride != config_.dataDirOverride;
    config_ = config;
    if (!folderChanged || !dataFolder_) return;
    dataFolder_.reset();
    mayWrite_.reset();
    // Assigned in place so a reference a caller kept stays valid.
    if (preferences_) *preferences_ = MakePreferences();
}

const std::string& Platform::dataFolder() {
    if (!dataFolder_) {
        std::string error;
        dataFolder_ = ResolveDataFolder(config_.dataDirOverride, &error);
        if (!dataFolder_) {
            LogError(error + "; nothing will be saved this session");
            dataFolder_.emplace();
        }
    }
    return *dataFolder_;
}

PreferenceStore Platform::MakePreferences() {
    const std::string& folder = dataFolder();
    return PreferenceStore(folder, {.mayWrite = mayWrite(), .failures = &writeFailures_});
}

PreferenceStore& Platform::preferences() {
    if (!preferences_) preferences_.emplace(MakePreferences());
    return *preferences_;
}

bool Platform::mayWrite() {
    if (!mayWrite_) {
        const std::string& folder = dataFolder();
        std::string why;
        // No folder was said when it could not be made.
        mayWrite_ = !folder.empty() && ClaimDataFolder(folder, &why);
        if (!*mayWrite_ && !folder.empty())
            LogWarning(why +
                       "; the game plays on from what it loaded there, but writes nothing "
                       "there this session");
    }
    return *mayWrite_;
}

std::string Platform::deviceLanguage() const {
    return DeviceLanguage(config_.languageOverride);
}

void Platform::OpenWebPage(std::string_view url) {
    if (config_.recordWebPagesOnly) {
        if (AcceptWebAddress(url)) lastOpenedPage_ = url;
        return;
    }
    if (::engine::OpenWebPage(url)) lastOpenedPage_ = url;
}

void Platform::FixedStep(float /*dt*/) {
    ReapWebPageOpeners();
}

}  // namespace engine
