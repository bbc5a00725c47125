// Feeds arbitrary bytes to the preference store as the content of its file, and checks what
// a load promises: the store opens (a broken file is moved aside, never fatal), a value set
// afterwards is written and read back by the next start, and what loaded survives a save.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/preference_store.h"

namespace {

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "preference store invariant broken: %s\n", what);
    std::abort();
}

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-prefs-XXXXXX");
        Check(mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
        return std::filesystem::path(pattern);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A broken file is the normal case here; its log lines would only slow the runs down.
    static const bool quiet = (engine::SetLogSink([](engine::LogLevel, std::string_view) {}), true);
    (void)quiet;
    const std::filesystem::path& folder = Folder();
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove_all(entry.path());
    {
        std::ofstream out(folder / engine::PreferenceStore::kFileName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    constexpr std::string_view kProbe = "fuzzProbe";
    int firstValue = 0;
    bool hadFirst = false;
    {
        engine::PreferenceStore store(folder);
        hadFirst = store.HasKey("a");
        firstValue = store.GetInt("a");
        store.SetInt(kProbe, 1234);
        Check(store.GetInt(kProbe) == 1234, "a value set is read back");
    }
    engine::PreferenceStore again(folder);
    Check(again.GetInt(kProbe) == 1234, "a value set is there at the next start");
    Check(again.HasKey("a") == hadFirst, "a loaded key survives a save");
    Check(again.GetInt("a") == firstValue, "a loaded value survives a save");
    return 0;
}
