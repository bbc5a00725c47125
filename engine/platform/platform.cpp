#include "engine/platform/platform.h"

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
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
    // Assigned in place so a reference a caller kept stays valid.
    if (preferences_) *preferences_ = PreferenceStore(dataFolder());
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

PreferenceStore& Platform::preferences() {
    if (!preferences_) preferences_.emplace(dataFolder());
    return *preferences_;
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
