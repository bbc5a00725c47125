/*
 * Finds the font files once and hands out opened SDL_ttf fonts from a small cache keyed by size,
 * weight and face. The public calls go through Locate, whose first run fills the paths and starts
 * SDL_ttf; an empty regular path afterwards means that no font can be had. The library owns the
 * fonts it returns and closes the least recently used one when the cache is full.
 */
#include "engine/ui/font_library.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/asset_paths.h"

namespace engine {
namespace {

constexpr const char* kDebianFontDir = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kDebianDisplayDir = "/usr/share/fonts/truetype/comfortaa/";

bool IsFile(const std::string& path) {
    // The error_code form reports a missing or unreadable path as false instead of throwing.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// The command is fixed text: nothing from outside reaches the shell.
std::string AskFontconfig(const char* command) {
    std::FILE* pipe = popen(command, "r");
    if (!pipe) return {};
    std::string out;
    std::array<char, 256> buffer{};
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), n);
    pclose(pipe);
    // A listing gives a file a line; the first will do.
    out = out.substr(0, out.find('\n'));
    // Without a newline, find gives npos and substr keeps the whole text. The result counts only
    // if it names an existing file, so empty or unexpected output ends up as "not found".
    return IsFile(out) ? out : std::string();
}

std::string FindFont(const char* fileName, const char* fontconfigCommand,
                     const char* debianDir = kDebianFontDir) {
    std::filesystem::path assets = AssetFolder();
    if (!assets.empty()) {
        std::string bundled = (assets / "fonts" / fileName).string();
        if (IsFile(bundled)) return bundled;
    }
    std::string debian = std::string(debianDir) + fileName;
    if (IsFile(debian)) return debian;
    return AskFontconfig(fontconfigCommand);
}

}  // namespace

FontLibrary::~FontLibrary() {
    // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (const Open& o : open_) TTF_CloseFont(o.font);
    if (ttfStarted_) TTF_Quit();
}

void FontLibrary::Locate() {
    if (located_) return;
    // Set before the search, so a failed one is remembered too: messages are logged once and the
    // shell commands aren't run again for each label.
    located_ = true;
    regular_ = FindFont("DejaVuSans.ttf", "fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null");
    bold_ = FindFont("DejaVuSans-Bold.ttf", "fc-match -f '%{file}' 'DejaVu Sans:bold' 2>/dev/null");
    if (regular_.empty()) {
        LogError(
            "ui: no DejaVu Sans font found (assets/fonts, /usr/share/fonts/truetype/dejavu or "
            "fontconfig; Debian package fonts-dejavu-core); labels draw no text");
        return;
    }
    // fc-list, not fc-match: a match always names some font, this one or not.
    display_ =
        FindFont("Comfortaa-Bold.ttf", "fc-list -f '%{file}\\n' 'Comfortaa:style=Bold' 2>/dev/null",
                 kDebianDisplayDir);
    if (display_.empty())
        LogWarning(
            "ui: no Comfortaa Bold font found (Debian package fonts-comfortaa); titles and "
            "numbers use DejaVu Sans Bold");
    // SDL_ttf counts its users: this start is ours to end, whoever else uses it.
    if (TTF_Init() != 0) {
        LogError(std::string("ui: cannot start SDL_ttf: ") + TTF_GetError());
        // The empty path makes available() false, so Get returns null before it touches SDL_ttf.
        regular_.clear();
        return;
    }
    ttfStarted_ = true;
}

bool FontLibrary::available() {
    Locate();
    return !regular_.empty();
}

const std::string& FontLibrary::regularPath() {
    Locate();
    return regular_;
}

const std::string& FontLibrary::boldPath() {
    Locate();
    return bold_;
}

const std::string& FontLibrary::displayPath() {
    Locate();
    return display_;
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold, bool display) {
    if (!available() || pixelSize <= 0) return nullptr;
    // The display face has one weight; without it, titles are DejaVu's bold.
    if (display && display_.empty()) {
        display = false;
        bold = true;
    }
    // Makes both values of `bold` share one cache entry for the display face.
    if (display) bold = true;
    // A counter, not a time: it goes up with each request that gets this far, which is enough to
    // order the fonts by last use.
    ++clock_;
    for (Open& o : open_)
        if (o.pixelSize == pixelSize && o.bold == bold && o.display == display) {
            o.lastUse = clock_;
            return o.font;
        }
    // Without the bold file the regular face is emboldened by SDL_ttf.
    bool boldFile = bold && !bold_.empty();
    const std::string& path = display ? display_ : boldFile ? bold_ : regular_;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        LogError("ui: cannot open font " + path + ": " + TTF_GetError());
        return nullptr;
    }
    // Only the regular file standing in for bold gets the style; a face that is bold already would
    // be thickened twice.
    if (bold && !boldFile && !display) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    // Reached only after the new font has opened, so a failed open costs no cached one. With 24
    // open, the next closes the one unused longest, and a pointer got earlier for that font is no
    // longer valid: ask Get again rather than keep one.
    if (static_cast<int>(open_.size()) >= kMaxOpenFonts) {
        auto oldest =
            std::min_element(open_.begin(), open_.end(),
                             [](const Open& a, const Open& b) { return a.lastUse < b.lastUse; });
        TTF_CloseFont(oldest->font);
        open_.erase(oldest);
    }
    open_.push_back({pixelSize, bold, display, font, clock_});
    return font;
}

}  // namespace engine
