#pragma once

#include <SDL_ttf.h>

#include <string>
#include <vector>

namespace engine {

// DejaVu Sans (regular and bold) for body text and Comfortaa Bold as the display face of
// titles and numbers, at the pixel sizes the labels ask for. The files are looked up once,
// on first use: a copy shipped with the assets, the Debian location, then fontconfig.
// Without DejaVu, one error goes to the log and every request gives null; without
// Comfortaa, one warning, and the display face is DejaVu Sans Bold.
class FontLibrary {
  public:
    // Fonts kept open at once; labels that animate their size would otherwise pile up.
    static constexpr int kMaxOpenFonts = 24;

    FontLibrary() = default;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    ~FontLibrary();

    TTF_Font* Get(int pixelSize, bool bold, bool display = false);
    bool available();
    const std::string& regularPath();
    const std::string& boldPath();
    // Empty when the display face is missing and DejaVu stands in.
    const std::string& displayPath();

  private:
    struct Open {
        int pixelSize;
        bool bold;
        bool display;
        TTF_Font* font;
        unsigned long lastUse;
    };
    void Locate();

    bool located_ = false;
    bool ttfStarted_ = false;
    std::string regular_;
    std::string bold_;
    std::string display_;
    std::vector<Open> open_;
    unsigned long clock_ = 0;
};

}  // namespace engine
