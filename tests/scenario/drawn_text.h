#pragma once

// Where a label's text lands on the screen, for scenarios that check what covers what.

#include <SDL_ttf.h>

#include <cmath>
#include <string>

#include "engine/ui/font_library.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_system.h"

namespace scenario {

inline bool Overlap(const engine::PixelRect& a, const engine::PixelRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

inline bool Contains(const engine::PixelRect& outer, const engine::PixelRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

inline std::string Describe(const engine::PixelRect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) +
           " x " + std::to_string(r.h) + ")";
}

// The label's single line of text in screen pixels: its size in the font at the pixel size it
// is drawn at (a wrapping label's texture is as wide as its rectangle, so the texture would
// not tell), placed in the label's rectangle as the label places it. Empty without a font.
inline engine::PixelRect TextRect(engine::UiSystem& ui, const engine::Label& label) {
    const engine::PixelRect area = label.GetComponent<engine::UiElement>()->ScreenRect();
    const int pixels = static_cast<int>(std::lround(label.fontSize * ui.canvas().scale));
    TTF_Font* font = ui.fonts().Get(pixels, label.bold);
    int w = 0;
    int h = 0;
    if (!font || TTF_SizeUTF8(font, label.text.c_str(), &w, &h) != 0) return {};
    const auto width = static_cast<float>(w);
    float x = area.x;
    if (label.alignment == engine::TextAlign::kCenter) x += (area.w - width) / 2;
    if (label.alignment == engine::TextAlign::kRight) x += area.w - width;
    return {x, area.y + (area.h - static_cast<float>(h)) / 2, width, static_cast<float>(h)};
}

}  // namespace scenario
