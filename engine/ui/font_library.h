#pragma once

#include <SDL_ttf.h>

#include <string>
#include <vector>

namespace engine {

// DejaVu Sans (regular and bold) at the pixel sizes the labels ask for. The files are
// looked up once, on first use: a copy shipped with the assets, the Debian location, then
// fontconfig. Without any, one error goes to the log and every request gives null.
class FontLibrary {
  public:
    // Fonts kept open at once; labels that animate their size would otherwise pile up.
    static constexpr int kMaxOpenFonts = 24;

    FontLibrary() = default;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    ~FontLibrary();

    TTF_Font* Get(int pixelSize, bool bold);
    bool available();
    const std::string& regularPath();
    const std::string& boldPath();

  private:
    struct Open {
        int pixelSize;
        bool bold;
        TTF_Font* font;
        unsigned long lastUse;
    };
    void Locate();

    bool located_ = false;
    bool ttfStarted_ = false;
    std::string regular_;
    std::string bold_;
    std::vector<Open> open_;
    unsigned long clock_ = 0;
};

}  // namespace engine
