/*
 * Turns a label's string into a white texture, keeps it, and draws it tinted inside a rectangle.
 * Draw works out the pixel size and wrap width, lets UpToDate compare them with what `rendered_`
 * was made from, calls Rasterise on a difference, then places the texture by the two alignments.
 * The texture belongs to the label until TakeTexture hands it over.
 */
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

// `rendered_` is left out, so two labels do not end up destroying the same texture. A field added
// to the class must be added here too, or copies get its default.
Label::Label(const Label& other)
    : ComponentOf<Label>(other),
      text(other.text),
      color(other.color),
      fontSize(other.fontSize),
      alignment(other.alignment),
      verticalAlignment(other.verticalAlignment),
      wrap(other.wrap),
      bold(other.bold),
      display(other.display),
      leadsParent(other.leadsParent) {}

TextureId Label::TakeTexture() {
    TextureId texture = rendered_.texture;
    // Resetting the record also clears `valid`, so the next Draw rasterises again.
    rendered_ = Rendered{};
    return texture;
}

const Label* Label::Lead() const {
    // Direct children only, and the first match in child order wins.
    for (const GameObject* child : transform().children()) {
        if (!child->activeSelf()) continue;
        const Label* mark = child->GetComponent<Label>();
        if (mark && mark->enabled && mark->leadsParent) return mark;
    }
    return nullptr;
}

bool Label::UpToDate(int pixelSize, int wrapWidth, const Label* lead) const {
    const Rendered& r = rendered_;
    if (!r.valid || r.pixelSize != pixelSize || r.wrapWidth != wrapWidth || r.bold != bold ||
        r.display != display || r.alignment != alignment)
        return false;
    // Compared in two parts, so that a frame with nothing new builds no string.
    const size_t leadLength = lead ? lead->text.size() : 0;
    // The size test must come first: it keeps `leadLength` within `r.text`, where compare would
    // otherwise throw. With the lead "¿" (2 bytes) and the text "Hi", the kept string must be 4
    // bytes long.
    return r.text.size() == leadLength + text.size() &&
           (!lead || r.text.compare(0, leadLength, lead->text) == 0) &&
           r.text.compare(leadLength, std::string::npos, text) == 0;
}

void Label::Rasterise(RenderBackend& backend, FontLibrary& fonts, int pixelSize, int wrapWidth,
                      const Label* lead) {
    // Has to happen before `rendered_` is overwritten, which loses the old id.
    if (rendered_.texture) backend.DestroyTexture(rendered_.texture);
    // The key is recorded even when nothing can be made, so a failure is not retried (and
    // logged) every frame.
    rendered_ =
        Rendered{0,         0,         0,    true,    (lead ? lead->text : std::string()) + text,
                 pixelSize, wrapWidth, bold, display, alignment};
    if (rendered_.text.empty()) return;
    const std::string& shown = rendered_.text;
    TTF_Font* font = fonts.Get(pixelSize, bold, display);
    if (!font) return;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    // A '\n' needs the wrapped call even when `wrap` is off; a width of 0 then breaks at newlines
    // only.
    bool multiLine = wrapWidth > 0 || shown.find('\n') != std::string::npos;
    if (multiLine) {
        // The alignment is a setting of the font, not an argument of the render call, so it is set
        // before each wrapped render.
        TTF_SetFontWrappedAlign(font, WrappedAlign(alignment));
        surface = TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), white,
                                                 static_cast<Uint32>(wrapWidth));
    } else {
        surface = TTF_RenderUTF8_Blended(font, shown.c_str(), white);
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
    // A mark is drawn by the label it leads.
    if (leadsParent) {
        // The parent's label counts even when disabled, so its mark is then not drawn at all.
        // Under a parent without a label, the mark draws as ordinary text.
        const GameObject* parent = transform().parent();
        if (parent && parent->GetComponent<Label>()) return;
    }
    const Label* lead = Lead();
    float pixels = fontSize * context.scale;
    // A nonsense size from the scene draws nothing rather than a screen-sized glyph.
    if (!(pixels > 0) || !std::isfinite(rect.w)) return;
    int pixelSize = std::clamp(static_cast<int>(std::lround(pixels)), 1, kMaxPixelSize);
    // 0 stands for no wrapping, so a wrapped label gets at least 1: a width of 0.3 would otherwise
    // round to 0 and switch wrapping off.
    int wrapWidth = wrap ? std::clamp(static_cast<int>(std::lround(rect.w)), 1, 1 << 14) : 0;
    if (!UpToDate(pixelSize, wrapWidth, lead))
        Rasterise(context.backend, fonts, pixelSize, wrapWidth, lead);
    if (!rendered_.texture) return;
    Color tint = Drawable(color);
    if (tint.a <= 0) return;
    auto w = static_cast<float>(rendered_.width);
    auto h = static_cast<float>(rendered_.height);
    float x = rect.x;
    // With a rectangle at x 100, 300 wide, and text 120 wide, centred text starts at 190 and
    // right-aligned text at 280. Text wider than the rectangle is not shrunk; centred, it
    // overhangs both sides equally.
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
