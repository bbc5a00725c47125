#include "engine/ui/label.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/font_library.h"

namespace engine {
namespace {

int WrappedAlign(TextAlign align) {
    switch (align) {
        case TextAlign::kLeft:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::kRight:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlign::kCenter:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

Label::Label(const Label& other)
    : ComponentOf<Label>(other),
      text(other.text),
      color(other.color),
      fontSize(other.fontSize),
      alignment(other.alignment),
      verticalAlignment(other.verticalAlignment),
      wrap(other.wrap),
      bold(other.bold) {}

TextureId Label::TakeTexture() {
    TextureId texture = rendered_.texture;
    rendered_ = Rendered{};
    return texture;
}

bool Label::UpToDate(int pixelSize, int wrapWidth) const {
    const Rendered& r = rendered_;
    return r.valid && r.pixelSize == pixelSize && r.wrapWidth == wrapWidth && r.bold == bold &&
           r.alignment == alignment && r.text == text;
}

void Label::Rasterise(RenderBackend& backend, FontLibrary& fonts, int pixelSize, int wrapWidth) {
    if (rendered_.texture) backend.DestroyTexture(rendered_.texture);
    // The key is recorded even when nothing can be made, so a failure is not retried (and
    // logged) every frame.
    rendered_ = Rendered{0, 0, 0, true, text, pixelSize, wrapWidth, bold, alignment};
    if (text.empty()) return;
    TTF_Font* font = fonts.Get(pixelSize, bold);
    if (!font) return;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    bool multiLine = wrapWidth > 0 || text.find('\n') != std::string::npos;
    if (multiLine) {
        TTF_SetFontWrappedAlign(font, WrappedAlign(alignment));
        surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                 static_cast<Uint32>(wrapWidth));
    } else {
        surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    }
    if (!surface) {
        LogWarning("ui: cannot render the text of label '" + gameObject().name() +
                   "': " + TTF_GetError());
        return;
    }
    rendered_.texture = backend.CreateTexture(surface);
    rendered_.width = surface->w;
    rendered_.height = surface->h;
    SDL_FreeSurface(surface);
}

void Label::Draw(const UiDrawContext& context, FontLibrary& fonts, const PixelRect& rect) {
    // A backend without pixels would only throw the glyphs away.
    if (!context.backend.drawsPixels()) return;
    float pixels = fontSize * context.scale;
    // A nonsense size from the scene draws nothing rather than a screen-sized glyph.
    if (!(pixels > 0) || !std::isfinite(rect.w)) return;
    int pixelSize = std::clamp(static_cast<int>(std::lround(pixels)), 1, kMaxPixelSize);
    int wrapWidth = wrap ? std::clamp(static_cast<int>(std::lround(rect.w)), 1, 1 << 14) : 0;
    if (!UpToDate(pixelSize, wrapWidth)) Rasterise(context.backend, fonts, pixelSize, wrapWidth);
    if (!rendered_.texture) return;
    Color tint = Drawable(color);
    if (tint.a <= 0) return;
    auto w = static_cast<float>(rendered_.width);
    auto h = static_cast<float>(rendered_.height);
    float x = rect.x;
    if (alignment == TextAlign::kCenter) x += (rect.w - w) / 2;
    if (alignment == TextAlign::kRight) x += rect.w - w;
    float y = rect.y;
    if (verticalAlignment == VerticalAlign::kMiddle) y += (rect.h - h) / 2;
    if (verticalAlignment == VerticalAlign::kBottom) y += rect.h - h;
    // Whole pixels keep the glyphs sharp.
    context.backend.DrawTexture(rendered_.texture, {std::round(x), std::round(y), w, h}, tint,
                                false, 0);
}

void Label::Reflect(FieldVisitor& visitor) {
    visitor.Field("text", text);
    visitor.Field("fontSize", fontSize);
    visitor.Field("wrap", wrap);
    visitor.Field("bold", bold);
    visitor.Field("color.r", color.r);
    visitor.Field("color.g", color.g);
    visitor.Field("color.b", color.b);
    visitor.Field("color.a", color.a);
}

}  // namespace engine
