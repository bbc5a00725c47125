/*
 * Draws labels and world text through an SDL renderer on an offscreen window and checks the
 * textures they end up with: glyphs, reuse, wrapping, release and placement. Text becomes a
 * texture while the UiSystem draws, so a test changes a label, calls Draw and only then reads
 * texture ids and sizes. The canvas is shown at half size, so lengths in reference pixels halve on
 * the screen. The last test uses a backend without pixels and needs neither window nor font.
 */
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/offscreen_window.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/sdl_render_backend.h"
#include "engine/standard_systems.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/world_text.h"

namespace {

using engine::GameObject;
using engine::Label;
using engine::UiElement;

// Every accented letter and sign the Spanish and German texts use.
const char* const kAccents = "á é í ó ú ñ ä ö ü ß ¿ ¡ Á É Í Ó Ú Ñ Ä Ö Ü";

// Decodes the one- and two-byte UTF-8 sequences that the accents above use.
std::vector<Uint32> CodePoints(const char* text) {
    std::vector<Uint32> codes;
    for (const char* p = text; *p; ++p) {
        auto lead = static_cast<unsigned char>(*p);
        // A two-byte sequence starts with the bits 110, then five bits of the code; the next byte
        // adds six more. For "ñ", C3 B1, that is 3 * 64 + 49 = 241, or U+00F1. Testing p[1] keeps
        // a cut-off sequence from stepping past the end of the string.
        if ((lead & 0xe0) == 0xc0 && p[1]) {
            codes.push_back(((lead & 0x1fu) << 6) | (static_cast<unsigned char>(p[1]) & 0x3fu));
            ++p;
        } else {
            // The byte is taken as the code itself, which holds for ASCII such as the spaces
            // between the letters.
            codes.push_back(lead);
        }
    }
    return codes;
}

// Members go in reverse: the scene, then the backend, then the window and SDL.
class UiLabel : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(video.Open(540, 960, error)) << error;
        backend = engine::SdlRenderBackend::Create(video.window(), true, &error);
        ASSERT_TRUE(backend) << error;
        if (!ui.fonts().available()) GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    // Runs after a skipped or failed SetUp too, when there may be no backend. The textures must go
    // back while the backend still exists, before the members are destroyed.
    void TearDown() override {
        if (backend) ui.ReleaseTextures(*backend);
    }
    Label& AddLabel(const std::string& text, engine::Vec2 size = {1000, 200}) {
        GameObject& o = scene.Create("label");
        o.AddComponent<UiElement>().SetSize(size);
        Label& label = o.AddComponent<Label>();
        label.text = text;
        return label;
    }
    void Draw() {
        backend->BeginFrame({0, 0, 0, 1});
        ui.Draw(*backend);
    }
    // Pixels that are not the black background, over the whole screen.
    int LitPixels() {
        // Reads back what was last drawn, so Draw has to come first.
        SDL_Renderer* renderer = backend->renderer();
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                             shot->pitch);
        int lit = 0;
        for (int y = 0; y < h; ++y) {
            // Rows are found by the pitch, which is in bytes and may be more than w * 4. The mask
            // below leaves out alpha, so opaque black does not count as lit.
            auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shot->pixels) +
                                                        y * shot->pitch);
            for (int x = 0; x < w; ++x) lit += (row[x] & 0xffffff) != 0;
        }
        SDL_FreeSurface(shot);
        return lit;
    }

    app::OffscreenWindow video;
    std::unique_ptr<engine::SdlRenderBackend> backend;
    engine::Scene scene{engine::AddStandardSystems};
    engine::UiSystem& ui = scene.System<engine::UiSystem>();
};

TEST_F(UiLabel, SpanishAndGermanAccentsHaveGlyphsAndDrawInBothWeights) {
    for (bool bold : {false, true}) {
        SCOPED_TRACE(bold ? "bold" : "regular");
        TTF_Font* font = ui.fonts().Get(40, bold);
        ASSERT_NE(font, nullptr);
        for (Uint32 code : CodePoints(kAccents)) {
            if (code == ' ') continue;
            EXPECT_TRUE(TTF_GlyphIsProvided32(font, code)) << "U+" << code;
        }
    }
    Label& label = AddLabel("¿Añadir más? ¡Größe über Ökonomie!");
    label.bold = true;
    Draw();
    EXPECT_GT(label.textureWidth(), 0);
    EXPECT_GT(label.textureHeight(), 0);
    // A texture can have a size and still show nothing, so ink on the screen is checked as well.
    EXPECT_GT(LitPixels(), 100);
}

TEST_F(UiLabel, TheTextureIsRemadeOnlyWhenTextOrSizeChanges) {
    Label& label = AddLabel("Puntuación");
    Draw();
    engine::TextureId first = label.texture();
    ASSERT_NE(first, 0u);

    label.color = {1, 0.5f, 0, 0.5f};  // tinted at drawing time
    Draw();
    EXPECT_EQ(label.texture(), first);

    label.text = "Puntuación máxima";
    Draw();
    EXPECT_NE(label.texture(), first);
    // The old texture must be gone from the backend, not merely replaced in the label.
    EXPECT_EQ(backend->Find(first), nullptr);

    engine::TextureId second = label.texture();
    int width = label.textureWidth();
    label.fontSize *= 2;
    Draw();
    EXPECT_NE(label.texture(), second);
    // Half as wide again is enough: glyph widths are fitted to whole pixels, so twice the font
    // size need not give exactly twice the width.
    EXPECT_GT(label.textureWidth(), width * 3 / 2);
}

TEST_F(UiLabel, WrappedTextStaysInsideItsWidth) {
    const std::string text = "Toca la pantalla para saltar sobre las plataformas";
    // Both labels land on the same spot, which does no harm because just their texture sizes are
    // read.
    Label& single = AddLabel(text, {400, 600});
    Label& wrapped = AddLabel(text, {400, 600});
    wrapped.wrap = true;
    Draw();
    // The screen is half the reference size, so the 400-pixel box is 200 pixels wide.
    EXPECT_GT(single.textureWidth(), 200);
    EXPECT_LE(wrapped.textureWidth(), 200);
    // Taller than two unwrapped lines, so the text is expected to break more than once.
    EXPECT_GT(wrapped.textureHeight(), 2 * single.textureHeight());
}

TEST_F(UiLabel, EmptyHiddenAndRemovedLabelsHoldNoTexture) {
    Label& empty = AddLabel("");
    Label& hidden = AddLabel("Pausa");
    hidden.gameObject().SetActive(false);
    Label& removed = AddLabel("Fin");
    Draw();
    EXPECT_EQ(empty.texture(), 0u);
    EXPECT_EQ(hidden.texture(), 0u);
    engine::TextureId texture = removed.texture();
    ASSERT_NE(texture, 0u);
    // The texture id was copied beforehand because `removed` must not be used from here on. A tick
    // and a draw pass before the backend is asked about that id.
    scene.Remove(removed.gameObject());
    scene.Tick(1.0f / 60);
    Draw();
    EXPECT_EQ(backend->Find(texture), nullptr);
}

TEST_F(UiLabel, WorldTextStandsAtItsObjectAsTheCameraSeesIt) {
    GameObject& marker = scene.Create("marker");
    marker.transform().SetPosition({1, 2, 0});
    auto& text = marker.AddComponent<engine::WorldText>();
    text.text = "100 m";
    engine::PixelRect rect;
    // With no camera in the scene there is nowhere to place the text: no rectangle, and no texture
    // after a draw.
    EXPECT_FALSE(text.ScreenRect(540, 960, 0.5f, &rect));
    Draw();
    EXPECT_EQ(text.texture(), 0u);

    GameObject& eye = scene.Create("camera");
    eye.transform().SetPosition({0, 2, 0});
    // The size is half the visible height, so 10 units fill 960 pixels. The marker stands 1 unit
    // to the right of the camera at the same height, which puts its centre at x 270 + 96 = 366 and
    // y 480.
    eye.AddComponent<engine::Camera>().orthographicSize = 5;  // 96 pixels a unit
    ASSERT_TRUE(text.ScreenRect(540, 960, 0.5f, &rect));
    EXPECT_FLOAT_EQ(rect.x + rect.w / 2, 270 + 96);
    EXPECT_FLOAT_EQ(rect.y + rect.h / 2, 480);
    EXPECT_FLOAT_EQ(rect.w, text.boxSize.x / 2);
    Draw();
    EXPECT_GT(text.textureWidth(), 0);
}

// Uses no fixture and no font check: no text should be made here, so the result must not depend on
// an installed font.
TEST(UiLabelHeadless, ABackendWithoutPixelsGetsNoText) {
    engine::Scene scene{engine::AddStandardSystems};
    auto& ui = scene.System<engine::UiSystem>();
    GameObject& o = scene.Create("label");
    o.AddComponent<UiElement>();
    Label& label = o.AddComponent<Label>();
    label.text = "Hola";
    engine::NullRenderBackend backend(540, 960);
    ui.Draw(backend);
    EXPECT_EQ(label.texture(), 0u);
    EXPECT_EQ(backend.counts().texturesCreated, 0);
}

}  // namespace
