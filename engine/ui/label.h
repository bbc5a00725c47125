#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/render_backend.h"
#include "engine/ui/ui_draw.h"

namespace engine {

class FontLibrary;

enum class TextAlign { kLeft, kCenter, kRight };
enum class VerticalAlign { kTop, kMiddle, kBottom };

// UTF-8 text in its element's rectangle. The text is rasterised in white once per change
// of text, pixel size, weight, wrap width or alignment, and tinted with `color` as it is
// drawn, so colour fades cost no new texture.
class Label : public ComponentOf<Label> {
  public:
    static constexpr int kMaxPixelSize = 1024;

    std::string text;
    Color color;
    float fontSize = 48;  // reference pixels
    TextAlign alignment = TextAlign::kCenter;
    VerticalAlign verticalAlignment = VerticalAlign::kMiddle;
    // Break lines at word boundaries to fit the rectangle's width ('\n' always breaks).
    bool wrap = false;
    bool bold = false;
    // Set in the display face (titles and numbers) rather than the body face.
    bool display = false;
    // An opening mark ("¿", "¡"): not drawn where it stands. While it is shown, the label it
    // is a child of sets this text glued to the front of its own, so the mark always sits
    // right before the first word, however the text is aligned or wrapped.
    bool leadsParent = false;

    Label() = default;
    Label(const Label& other);

    void Draw(const UiDrawContext& context, FontLibrary& fonts, const PixelRect& rect);

    // The current text texture (0 when none) and its size in screen pixels.
    TextureId texture() const { return rendered_.texture; }
    int textureWidth() const { return rendered_.width; }
    int textureHeight() const { return rendered_.height; }
    // Hands the texture over to be destroyed; the label makes a new one when drawn again.
    TextureId TakeTexture();
    // The shown child mark set before the text, or null.
    const Label* Lead() const;
    // What the texture shows: the lead's text and the label's, as last rasterised.
    const std::string& drawnText() const { return rendered_.text; }

    void Reflect(FieldVisitor& visitor) override;

  private:
    // What the texture shows; a copied label starts without one.
    struct Rendered {
        TextureId texture = 0;
        int width = 0;
        int height = 0;
        bool valid = false;
        std::string text;
        int pixelSize = 0;
        int wrapWidth = 0;
        bool bold = false;
        bool display = false;
        TextAlign alignment = TextAlign::kCenter;
    };
    bool UpToDate(int pixelSize, int wrapWidth, const Label* lead) const;
    void Rasterise(RenderBackend& backend, FontLibrary& fonts, int pixelSize, int wrapWidth,
                   const Label* lead);

    Rendered rendered_;
};

}  // namespace engine
